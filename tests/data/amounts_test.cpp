// Amounts as clerks type them into boxes and sheets.

#include "data/amounts.h"

#include <gtest/gtest.h>

using namespace pelora::data;

TEST(TypedAmount, ReadsWhatAClerkMeantAndNothingElse)
{
    const struct {
        const char16_t *typed;
        std::optional<double> amount;
    } cases[] = {
        {u"3500", 3500},
        {u" 3500.50 ", 3500.5},
        {u"-200", -200},
        {u".5", 0.5},
        {u"3,500", 3500},
        {u"1,234,567.25", 1234567.25},
        {u"３７００", 3700},
        {u"３，５００．５", 3500.5},
        {u"－２００", -200},
        {u"¥3500", 3500},
        {u"￥3,500", 3500},
        {u"¥ 3500", 3500},
        {u"-¥200", -200},
        {u"1200元", 1200},
        {u"\u3000３５００\u3000", 3500},
        // Refused: no amount, or not one a clerk would mean.
        {u"", std::nullopt},
        {u"   ", std::nullopt},
        {u"¥", std::nullopt},
        {u".", std::nullopt},
        {u"一千", std::nullopt},
        {u"35,00", std::nullopt},
        {u"3,5000", std::nullopt},
        {u",500", std::nullopt},
        {u"3,500,", std::nullopt},
        {u"1.5.2", std::nullopt},
        {u"1e3", std::nullopt},
        {u"3500元整", std::nullopt},
        {u"约1200", std::nullopt},
        {u"12 00", std::nullopt},
        {u"--5", std::nullopt},
        {u"-¥-5", std::nullopt},
        {u"inf", std::nullopt},
        {u"nan", std::nullopt},
    };
    for (const auto &k : cases) {
        const QString typed = QString::fromUtf16(k.typed);
        EXPECT_EQ(parseTypedAmount(typed), k.amount) << typed.toStdString();
    }
}
