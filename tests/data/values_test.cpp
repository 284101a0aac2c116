/*
 * Tests the date helpers, the lenient Value conversions and ResultSetBuilder. Dates are written as
 * zero-padded year-month-day and read back strictly by parseDateText, while parseTypedDate accepts
 * the spellings people type. The builder settles each column's kind as cells arrive, widening it
 * to Number or Text rather than losing a value. A row ends with endRow once every column has a
 * cell, and take hands over the finished set.
 */
#include "data/dates.h"
#include "data/result_set.h"
#include "data/value.h"

#include <gtest/gtest.h>

using namespace pelora::data;

TEST(DateText, IsAlwaysYearMonthDayWithLeadingZeros)
{
    // The year is padded to four digits, so 987 becomes 0987. An invalid QDate gives an empty
    // text, which is why the round trip is only checked for valid dates.
    const struct {
        QDate date;
        const char *text;
    } cases[] = {
        {QDate(2024, 5, 7), "2024-05-07"},
        {QDate(1990, 12, 31), "1990-12-31"},
        {QDate(987, 1, 2), "0987-01-02"},
        {QDate(), ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dateText(c.date), QString::fromLatin1(c.text));
        if (c.date.isValid()) {
            EXPECT_EQ(parseDateText(QString::fromLatin1(c.text)), c.date);
        }
    }
}

TEST(DateText, ParsingRefusesWhatIsNotADate)
{
    // Parsing wants two-digit months and days, hyphens and a real calendar day: 2023 has no
    // February 29. Trailing text fails, except a time after a space, which is dropped.
    for (const char *bad : {"", "2024-5-7", "2024/05/07", "2024-13-01", "2023-02-29", "abcd-ef-gh", "2024-05-07x"})
        EXPECT_FALSE(parseDateText(QString::fromLatin1(bad)).isValid()) << bad;
    EXPECT_EQ(parseDateText(u"2024-05-07 13:45:00"), QDate(2024, 5, 7));
}

TEST(Dates, TypedDatesReadInEverySpellingAClerkUses)
{
    // Full-width digits and separators, the 年月日 form, dots, slashes, eight run-together digits and
    // surrounding spaces, an ideographic space included, all parse. A two-digit year, an
    // impossible day, trailing letters or a text that is no date give an invalid QDate.
    const struct {
        const char16_t *typed;
        QDate date;
    } cases[] = {
        {u"2024-05-01", QDate(2024, 5, 1)},
        {u"1989-7-8", QDate(1989, 7, 8)},
        {u"1986/4/5", QDate(1986, 4, 5)},
        {u"1987.05.06", QDate(1987, 5, 6)},
        {u"1985年3月12日", QDate(1985, 3, 12)},
        {u"19880607", QDate(1988, 6, 7)},
        {u"１９９０－０８－０９", QDate(1990, 8, 9)},
        {u"１９９０年８月９日", QDate(1990, 8, 9)},
        {u"１９９０／８／９", QDate(1990, 8, 9)},
        {u"　1990-08-09 ", QDate(1990, 8, 9)},
        {u"1990-02-30", QDate()},
        {u"90-8-9", QDate()},
        {u"1990-08-09x", QDate()},
        {u"不详", QDate()},
        {u"", QDate()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseTypedDate(QString::fromUtf16(c.typed)), c.date) << QString::fromUtf16(c.typed).toStdString();
}

TEST(Dates, YearsBetweenAreCalendarYears)
{
    // Only the years are subtracted; month and day are ignored. 1990-12-31 to 2024-01-01 is barely
    // over 33 years yet counts 34, the same as 1990-01-01 to 2024-12-31.
    EXPECT_EQ(calendarYearsBetween(QDate(1990, 12, 31), QDate(2024, 1, 1)), 34);
    EXPECT_EQ(calendarYearsBetween(QDate(1990, 1, 1), QDate(2024, 12, 31)), 34);
}

TEST(Dates, TodayCanBeFixed)
{
    // A valid date fixes today(), and an invalid QDate lifts the fix so today() follows the clock
    // again. Without the reset, the fixed date would remain in effect for later tests in the
    // process.
    setTodayForTesting(QDate(2024, 12, 28));
    EXPECT_EQ(today(), QDate(2024, 12, 28));
    setTodayForTesting(QDate());
    EXPECT_EQ(today(), QDate::currentDate());
}

TEST(ValueText, FormatsEveryKind)
{
    // Whole doubles print without a fraction, 0.1 + 0.2 prints as 0.3, a yes/no prints True, and
    // both the null Value and an invalid date give an empty text.
    const struct {
        Value v;
        const char16_t *text;
    } cases[] = {
        {Value(), u""},
        {Value(u"张三"), u"张三"},
        {Value(42), u"42"},
        {Value(3500.0), u"3500"},
        {Value(3500.5), u"3500.5"},
        {Value(0.1 + 0.2), u"0.3"},
        {Value(QDate(2024, 5, 1)), u"2024-05-01"},
        {Value(true), u"True"},
        {Value(QDate()), u""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.v.toText(), QString::fromUtf16(c.text));
}

TEST(ValueConversions, AreLenientAsTheWindowsNeed)
{
    // Text is trimmed before conversion. A text that does not convert gives 0 or an invalid date,
    // and "True" and "False" read as yes and no.
    EXPECT_EQ(Value(u" 12 ").toInteger(), 12);
    EXPECT_EQ(Value(u"abc").toNumber(), 0);
    EXPECT_TRUE(Value(u"True").toYesNo());
    EXPECT_FALSE(Value(u"False").toYesNo());
    EXPECT_EQ(Value(u"2024-05-01").toDate(), QDate(2024, 5, 1));
    EXPECT_FALSE(Value(u"not a date").toDate().isValid());
}

namespace {
// Builds a one-column set named c of the declared kind, with one cell per row.
ResultSet build(Kind declared, const std::vector<Value> &cells)
{
    ResultSetBuilder b({ColumnInfo{QStringLiteral("c"), declared, {}, {}}});
    for (const Value &v : cells) {
        b.add(v);
        b.endRow();
    }
    return b.take();
}
} // namespace

// A column keeps the kind it is declared with or that its first value gives,
// and turns to text rather than lose a value that does not fit.
TEST(ResultSetBuilder, KeepsEveryValueWhateverTheKindsMeet)
{
    // Each row gives the declared kind, the cells, the kind the column ends with and the expected
    // text per row. An undeclared (Null) column takes Date from its first non-null cell. A cell
    // that does not fit widens the column: 2.5 turns Integer into Number, and a non-matching text
    // turns any kind into Text. Cells of 1 and 0 in a YesNo column show as True and False.
    const struct {
        const char *name;
        Kind declared;
        std::vector<Value> cells;
        Kind expected;
        std::vector<const char16_t *> texts;
    } cases[] = {
        {"integers", Kind::Integer, {1, Value(), 3}, Kind::Integer, {u"1", u"", u"3"}},
        {"integer then fraction", Kind::Integer, {1, 2.5}, Kind::Number, {u"1", u"2.5"}},
        {"integer then text", Kind::Integer, {1, u"x"}, Kind::Text, {u"1", u"x"}},
        {"date column with garbage", Kind::Date, {u"2024-01-02", u"oops"}, Kind::Text, {u"2024-01-02", u"oops"}},
        {"undeclared dates", Kind::Null, {Value(), u"2024-01-02", u"2024-03-04"}, Kind::Date,
         {u"", u"2024-01-02", u"2024-03-04"}},
        {"undeclared date then text", Kind::Null, {u"2024-01-02", u"二月"}, Kind::Text, {u"2024-01-02", u"二月"}},
        {"yes/no from integers", Kind::YesNo, {1, 0, Value()}, Kind::YesNo, {u"True", u"False", u""}},
        {"all empty", Kind::Null, {Value(), Value()}, Kind::Null, {u"", u""}},
    };
    for (const auto &c : cases) {
        const ResultSet rs = build(c.declared, c.cells);
        EXPECT_EQ(rs.column(0).kind, c.expected) << c.name;
        ASSERT_EQ(rs.rowCount(), static_cast<int>(c.texts.size())) << c.name;
        for (int r = 0; r < rs.rowCount(); ++r) {
            EXPECT_EQ(rs.text(r, 0), QString::fromUtf16(c.texts[r])) << c.name << " row " << r;
            // Widening keeps nulls: a cell is null exactly when its input Value was.
            EXPECT_EQ(rs.isNull(r, 0), c.cells[r].isNull()) << c.name << " row " << r;
        }
    }
}

TEST(ResultSet, FindsColumnsWithoutRegardToCase)
{
    ResultSetBuilder b({ColumnInfo{QStringLiteral("EMAIL"), Kind::Text, {}, {}}});
    b.add(u"a@b.cn");
    b.endRow();
    const ResultSet rs = b.take();
    // Column lookup ignores letter case, and a name no column has gives -1.
    EXPECT_EQ(rs.columnIndex(u"Email"), 0);
    EXPECT_EQ(rs.value(0, u"email").toText(), QStringLiteral("a@b.cn"));
    EXPECT_EQ(rs.columnIndex(u"姓名"), -1);
}

TEST(ResultSetBuilder, RefusesRowsOfTheWrongWidth)
{
    ResultSetBuilder b({ColumnInfo{QStringLiteral("a"), Kind::Text, {}, {}}});
    // endRow before the row is full throws std::logic_error, and so does a second cell in a
    // one-column row.
    EXPECT_THROW(b.endRow(), std::logic_error);
    b.addNull();
    EXPECT_THROW(b.addNull(), std::logic_error);
}

TEST(ResultSetBuilder, DecodesUtf8IntoItsTextColumns)
{
    const QString texts[] = {QStringLiteral("张三"), QStringLiteral("a😀b"), QString(), QStringLiteral("Ünïcode ✓")};
    ResultSetBuilder b({ColumnInfo{QStringLiteral("t"), Kind::Text, {}, {}}});
    for (const QString &t : texts) {
        const QByteArray u = t.toUtf8();
        b.addUtf8(u.constData(), static_cast<int>(u.size()));
        b.endRow();
    }
    // Bytes that do not form UTF-8 characters are replaced with U+FFFD rather than refused, while
    // 'a' and 'b' around them are kept.
    const char bad[] = {'a', char(0xE4), char(0xB8), 'b', char(0xFF)};
    b.addUtf8(bad, sizeof bad);
    b.endRow();
    const ResultSet rs = b.take();
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(rs.text(r, 0), texts[r]);
    EXPECT_EQ(rs.text(4, 0), QStringLiteral("a\uFFFD\uFFFDb\uFFFD"));
}
