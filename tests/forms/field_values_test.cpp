/*
 * Checks the forms layer's conversions between stored values and field text: masked amount text,
 * parsing of typed amounts and leading numbers, and the two-way yes/no mapping.
 */
#include "forms/field_values.h"

#include <gtest/gtest.h>

using namespace pelora;
using data::Value;

namespace {

TEST(FieldValues, AmountsAreMaskedCharacterByCharacter)
{
    // Each case pairs a value and a visibility flag with the expected text; a hidden value becomes
    // one asterisk per character of its visible text, so 1200.5 (six characters) yields six
    // asterisks, and a null value yields an empty string either way.
    const struct {
        Value value;
        bool visible;
        const char16_t *shown;
    } cases[] = {
        {3500.0, true, u"3500"},  {3500.0, false, u"****"},   {1200.5, true, u"1200.5"},
        {1200.5, false, u"******"}, {Value(), false, u""},    {u"B3", true, u"B3"},
        {u"B3", false, u"**"},    {Value(qint64(0)), true, u"0"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(forms::amountText(c.value, c.visible), QString::fromUtf16(c.shown)) << c.value.toText().toStdString();
}

TEST(FieldValues, TypedAmountsAndLeadingNumbers)
{
    EXPECT_EQ(forms::amountValue(u" 3500 "_qs), Value(3500.0));
    EXPECT_EQ(forms::amountValue(QString()), Value());
    // A masked string, or a number followed by a non-digit, yields no value at all, unlike empty
    // input, which yields a null Value.
    EXPECT_FALSE(forms::amountValue(u"****"_qs).has_value());
    EXPECT_FALSE(forms::amountValue(u"3千"_qs).has_value());
    // The contract dialog's salary boxes and the other amount boxes read
    // what a clerk types.
    EXPECT_EQ(forms::amountValue(u"3,500"_qs), Value(3500.0));
    // Full-width digits, a thousands comma, a currency sign and surrounding spaces are all
    // accepted, and a lone ideographic space counts as empty.
    EXPECT_EQ(forms::amountValue(u"３７００"_qs), Value(3700.0));
    EXPECT_EQ(forms::amountValue(u"¥3500"_qs), Value(3500.0));
    EXPECT_EQ(forms::amountValue(u"\u3000"_qs), Value());
    EXPECT_EQ(forms::notAnAmountText(u"abc"_qs), u"“abc”不是有效的金额，请输入数字。"_qs);

    // leadingNumber reads the number at the start of the text, ignores what follows and gives 0
    // when there is none; an inner space is skipped, so "1 200" reads as 1200.
    const struct {
        const char16_t *text;
        double value;
    } cases[] = {{u"3000元", 3000}, {u"", 0}, {u"元", 0}, {u" 12.5万", 12.5}, {u"-20", -20}, {u"1 200", 1200},
                 {u".5", 0.5}};
    for (const auto &c : cases)
        EXPECT_EQ(forms::leadingNumber(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
}

TEST(FieldValues, YesNoBothWays)
{
    EXPECT_EQ(forms::yesNoText(Value(true)), u"是"_qs);
    EXPECT_EQ(forms::yesNoText(Value(qint64(0))), u"否"_qs);
    EXPECT_EQ(forms::yesNoText(Value()), QString());
    EXPECT_EQ(forms::yesNoValue(u"是"_qs), Value(true));
    EXPECT_EQ(forms::yesNoValue(u"否"_qs), Value(false));
    // An empty text maps back to a null Value, matching the empty string yesNoText gives for a
    // null input.
    EXPECT_TRUE(forms::yesNoValue(QString()).isNull());
}

} // namespace
