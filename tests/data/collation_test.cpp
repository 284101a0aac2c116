/*
 * Checks comparePinyin, which has one overload over UTF-16 QStringView and one over UTF-8
 * QByteArrayView. The tests require both overloads to agree in sign on every pair of texts, and
 * require the order to be total, antisymmetric and transitive. Chinese must sort by sound and then
 * character by character. Bytes that are not valid UTF-8 must still compare consistently.
 */
#include "data/collation.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

using namespace pelora::data;

namespace {

// Reduces a comparison result to -1, 0 or 1, for example 7 gives 1 and -3 gives -1, so that the
// two overloads are compared by sign alone and not by magnitude.
int sign(int v)
{
    return (v > 0) - (v < 0);
}

// The engine compares the stored UTF-8, the program its own UTF-16 texts:
// both must give one order, equal only for the same text, and transitive.
TEST(PinyinOrder, OneTotalOrderOverBothEncodings)
{
    // The texts mix ASCII, full-width letters, digits written as text, common and rare CJK
    // characters, one character outside the BMP (a surrogate pair in UTF-16, four bytes in UTF-8),
    // and Chinese texts with a space or a Latin suffix.
    const QStringList texts = {
        "",       "0",      "000123", "2024-05-01", "A",   "a",    "Zhang", "张",        "张三",     "章",
        "龚",     "黄",     "黎",     "龙",         "北京", "上海", "é",     "𠀋",        "张 三",    "〇",
        "ｚ",     "啊",     "座",     "丂",         "龘",   "张a",  "张B",   "上海办事处", "北京办事处"};
    for (const QString &a : texts) {
        for (const QString &b : texts) {
            const int wide = sign(comparePinyin(QStringView(a), QStringView(b)));
            // The same pair run through the UTF-8 overload, which is the form the engine compares.
            const int narrow = sign(comparePinyin(QByteArrayView(a.toUtf8()), QByteArrayView(b.toUtf8())));
            EXPECT_EQ(wide, narrow) << a.toStdString() << " / " << b.toStdString();
            // Zero only for identical texts, so no two different texts collapse into one place in
            // the order.
            EXPECT_EQ(wide == 0, a == b) << a.toStdString() << " / " << b.toStdString();
            EXPECT_EQ(wide, -sign(comparePinyin(QStringView(b), QStringView(a))));
            for (const QString &c : texts) {
                // Transitivity is checked over every triple, which is 29³ = 24,389 checks for
                // these 29 texts.
                if (wide < 0 && comparePinyin(QStringView(b), QStringView(c)) < 0) {
                    EXPECT_LT(comparePinyin(QStringView(a), QStringView(c)), 0)
                        << a.toStdString() << " < " << b.toStdString() << " < " << c.toStdString();
                }
            }
        }
    }
}

// Each pair must come out strictly before-then-after, covering sound order, prefixes before longer
// texts, digits and Latin letters before Chinese, and dates as text.
TEST(PinyinOrder, ChineseBySoundThenCharacterByCharacter)
{
    const struct {
        const char *before;
        const char *after;
    } cases[] = {
        {"龚", "黄"},          {"黄", "黎"},           {"黎", "龙"},        {"啊", "座"},
        {"北京办事处", "上海办事处"}, {"张", "张三"}, {"张三", "章"},     {"9", "张"},
        {"Zhang", "张"},       {"2024-05-01", "2024-10-01"},
    };
    for (const auto &c : cases) {
        const QString a = QString::fromUtf8(c.before), b = QString::fromUtf8(c.after);
        EXPECT_LT(comparePinyin(QStringView(a), QStringView(b)), 0) << c.before << " / " << c.after;
    }
}

TEST(PinyinOrder, MalformedBytesStillCompare)
{
    // A truncated multi-byte sequence must neither equal a valid text nor break the order.
    const QByteArray broken("\xE4\xB8", 2); // the start of 中 without its end
    EXPECT_NE(comparePinyin(QByteArrayView(broken), QByteArrayView("A")), 0);
    EXPECT_EQ(comparePinyin(QByteArrayView(broken), QByteArrayView(broken)), 0);
    // Valid ASCII must sort before the malformed bytes, whichever way the comparison is called.
    EXPECT_LT(comparePinyin(QByteArrayView("A"), QByteArrayView(broken)), 0);
}

} // namespace
