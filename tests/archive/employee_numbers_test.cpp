/*
 * Tests employee numbering and saving in the archive module. numberPrefix takes the letters of a
 * typed number; nextEmployeeNumber reads the numbers already in 基本表 and draws the next free one of
 * a prefix and width; defaultNumberWidth and readWidthAnswer handle the stored width;
 * saveNewEmployee and changeEmployeeNumber write employees. The fixture's employees() inserts bare
 * rows in one transaction. Each table-driven case first empties 基本表 so no earlier case's numbers
 * count. A DrawnNumber has either a number or a problem text, and each case checks that the other
 * one is empty.
 */
#include "archive/employee_numbers.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/settings.h"
#include "support/engines.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

using namespace pelora;
using namespace pelora::archive;

namespace {

class EmployeeNumbers : public ::testing::Test {
protected:
    void SetUp() override { c = inst.connect(); }

    // Inserts one bare employee row per number and commits once, after the last insert.
    void employees(const QStringList &numbers)
    {
        data::Transaction t(*c);
        for (const QString &n : numbers)
            test::EmployeeRow(n).insert(*c);
        t.commit();
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

// Splits on single spaces and drops empty parts, so "" gives no numbers and a case that starts
// from an empty table.
QStringList split(const char *numbers)
{
    return QString::fromLatin1(numbers).split(u' ', Qt::SkipEmptyParts);
}

TEST(NumberPrefix, IsTheTextUpToTheFirstDigitInUpperCase)
{
    // The prefix is everything before the first digit, upper-cased: "x1y2" gives "X", and a number
    // that starts with a digit, or an empty one, gives "".
    const std::pair<const char *, const char *> cases[] = {
        {"a12", "A"}, {"123456", ""}, {"", ""}, {"ab", "AB"}, {"AB0001", "AB"}, {"x1y2", "X"},
    };
    for (const auto &[typed, prefix] : cases)
        EXPECT_EQ(numberPrefix(QString::fromLatin1(typed)), QString::fromLatin1(prefix)) << typed;
}

TEST_F(EmployeeNumbers, TheNextNumberOfThePrefixInTheWidth)
{
    const struct {
        const char *existing;
        const char *prefix;
        int width;
        const char *next;
    } cases[] = {
        {"", "", 6, "000001"},
        {"000041 000007", "", 6, "000042"},
        // Typed numbers without a leading zero are not part of the series.
        {"000041 123456 999999", "", 6, "000042"},
        {"000041", "A", 6, "A00001"},
        {"A00007 A0009 A000010 B00009 000041", "A", 6, "A00008"},
        // Only numbers of exactly the width count: a new width starts again.
        {"00007 000041 0000099", "", 5, "00008"},
        {"000041", "", 8, "00000001"},
        // Characters after the prefix that are not digits: not of the series.
        {"AB0001 ABX999 ABZZZZ", "AB", 6, "AB0002"},
        {"ABX999", "AB", 6, "AB0001"},
        // The zero-numbers run into numbers that exist (an archive numbered
        // 000001 ... 100000): the next free one.
        {"099999 100000", "", 6, "100001"},
        {"099998 099999 100000 100001 100003", "", 6, "100002"},
        {"0999 1000 1001 100A", "", 4, "1002"},
    };
    // Worked case: with 000041 and 000007, no prefix and width 6, the highest serial is 41, so the
    // next number is 000042; 123456 and 999999 have no leading zero and do not count.
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.existing) + " / " + k.prefix);
        // The DELETE runs before employees() opens its transaction, so each case sees only its own
        // numbers.
        c->execute(data::Query("DELETE FROM 基本表"));
        employees(split(k.existing));
        const DrawnNumber drawn = nextEmployeeNumber(*c, QString::fromLatin1(k.prefix), k.width);
        EXPECT_EQ(drawn.number, QString::fromLatin1(k.next));
        // A number that could be drawn never comes with a problem text.
        EXPECT_TRUE(drawn.problem.isEmpty()) << drawn.problem.toStdString();
    }
}

TEST_F(EmployeeNumbers, NoNumberIsMadeUpWhenTheWidthHasNoRoomLeft)
{
    // A null told means there is still room: the case only checks that some number was drawn.
    const struct {
        const char *existing;
        const char *prefix;
        int width;
        const char16_t *told;
    } cases[] = {
        {"", "ABCDEF", 6, u"没有留给序号的位置"},
        {"", "ABCDEFG", 6, u"没有留给序号的位置"},
        {"AB99", "AB", 4, u"以“AB”开头的 4 位员工编号已经用完"},
        {"0999 1000 1001", "", 4, nullptr}, // still room: 1002
    };
    // A prefix of six or more letters leaves no digit at width 6; with AB99 at width 4, the
    // two-digit serials of AB are used up.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.prefix);
        c->execute(data::Query("DELETE FROM 基本表"));
        employees(split(k.existing));
        const DrawnNumber drawn = nextEmployeeNumber(*c, QString::fromLatin1(k.prefix), k.width);
        // 0999 1000 1001 at width 4 still leaves 1002, so only a non-empty number is expected.
        if (!k.told) {
            EXPECT_FALSE(drawn.number.isEmpty());
            continue;
        }
        // When there is no room, no number is returned and the problem text holds the expected
        // sentence.
        EXPECT_TRUE(drawn.number.isEmpty()) << drawn.number.toStdString();
        EXPECT_TRUE(drawn.problem.contains(QString::fromUtf16(k.told))) << drawn.problem.toStdString();
    }

    // The last free serials of the zero-numbers, then none.
    c->execute(data::Query("DELETE FROM 基本表"));
    // 0999 to 9998 are every four-digit number from the first zero-number up, so 9999 is the one
    // free number left; once it is taken, the message names the width 4.
    QStringList all;
    for (int i = 999; i <= 9998; ++i)
        all << QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0'));
    // About nine thousand inserts, all in one transaction.
    employees(all);
    EXPECT_EQ(nextEmployeeNumber(*c, {}, 4).number, QStringLiteral("9999"));
    employees({QStringLiteral("9999")});
    const DrawnNumber none = nextEmployeeNumber(*c, {}, 4);
    EXPECT_TRUE(none.number.isEmpty());
    EXPECT_TRUE(none.problem.contains(QStringLiteral("4 位的员工编号已经用完"))) << none.problem.toStdString();
}

TEST(DefaultWidth, IsTheSettingFrom4To8Else6)
{
    // With a new profile the width reads 6. Stored values below 4 or above 8, or values that are
    // not numbers, also give 6.
    test::TestProfile profile;
    EXPECT_EQ(defaultNumberWidth(), 6);
    const std::pair<const char *, int> cases[] = {{"5", 5}, {"8", 8}, {"4", 4}, {"3", 6}, {"12", 6}, {"x", 6}};
    for (const auto &[stored, width] : cases) {
        data::saveSetting(data::setting::NumberWidth, QString::fromLatin1(stored));
        EXPECT_EQ(defaultNumberWidth(), width) << stored;
    }
}

TEST(DefaultWidth, AnswersToThePrompt)
{
    EXPECT_EQ(widthPrompt(6), QStringLiteral("员工编号宽度的有效宽度范围为4-8位，\n当前已设定的默认宽度是:6\n\n请输入希望的宽度值："));
    const struct {
        const char *answer;
        std::optional<int> store;
        const char16_t *warning;
    } cases[] = {
        {"7", 7, nullptr},
        {" 4 ", 4, nullptr},
        {"9", 6, u"设定值 9 超出有效范围（4-8），请重新设置。"},
        {"3", 6, u"设定值 3 超出有效范围（4-8），请重新设置。"},
        {"-5", 6, u"设定值 -5 超出有效范围（4-8），请重新设置。"},
        {"5.5", 6, u"设定值 5.5 超出有效范围（4-8），请重新设置。"},
        {"abc", std::nullopt, nullptr},
        {"", std::nullopt, nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.answer);
        // Answers are trimmed before reading. A number outside 4 to 8, or one with a fraction,
        // stores 6 and warns with the text as typed. Text that is no number stores nothing and
        // gives no warning.
        const WidthAnswer a = readWidthAnswer(QString::fromLatin1(k.answer));
        EXPECT_EQ(a.store, k.store);
        EXPECT_EQ(a.warning, k.warning ? QString::fromUtf16(k.warning) : QString());
    }
}

TEST_F(EmployeeNumbers, ANewEmployeeIsAllOrNothing)
{
    employees({QStringLiteral("000001")});
    test::DepartmentRow("J001").name(u"行政部").insert(*c);

    NewEmployee e{QStringLiteral("000002"), QStringLiteral("张三"), QStringLiteral("行政部"), QStringLiteral("J001"),
                  QDate(2005, 3, 15), true};
    // The hire record is refused after the employee's rows were written:
    // none of them stays, so that saving again can succeed.
    test::refuseOn(*c, QStringLiteral("refuse"), QStringLiteral("INSERT"), QStringLiteral("调动记录"));
    // The refusal on inserts into 调动记录 makes the save throw DbError. The counts show that 基本表
    // still holds only 000001 and 工资表 has no row, so the rows written before the refusal were
    // undone.
    EXPECT_THROW(saveNewEmployee(*c, e, QDate(2005, 4, 2)), data::DbError);
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger(), 1);
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 工资表")).toInteger(), 0);

    test::dropRefusal(*c, QStringLiteral("refuse"), QStringLiteral("调动记录"));
    // With the refusal dropped, the same employee saves, gets a hire record number and writes
    // exactly one salary row.
    EXPECT_EQ(saveNewEmployee(*c, e, QDate(2005, 4, 2)).hireRecordNo, QStringLiteral("JZ2005040001"));
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 工资表 WHERE 员工编号 = '000002'")).toInteger(), 1);
}

// Two workstations were proposed the same number: the one that saves second
// gets the next free number; a number the person typed is his and is refused.
TEST_F(EmployeeNumbers, AProposedNumberTakenMeanwhileIsDrawnAgainATypedOneIsRefused)
{
    employees({QStringLiteral("A00001")});
    const DrawnNumber proposed = nextEmployeeNumber(*c, QStringLiteral("A"), 6);
    ASSERT_EQ(proposed.number, QStringLiteral("A00002"));
    employees({QStringLiteral("A00002")}); // the other workstation's save

    // The NumberProposal of prefix A and width 6 marks the number as drawn, not typed. A00002 is
    // already taken, so the save draws again and stores the employee and his salary row as A00003.
    NewEmployee e{proposed.number, QStringLiteral("张三"), {}, {}, {}, false, NumberProposal{QStringLiteral("A"), 6}};
    const SavedEmployee saved = saveNewEmployee(*c, e, QDate(2005, 4, 2));
    EXPECT_EQ(saved.number, QStringLiteral("A00003"));
    EXPECT_EQ(employeeName(*c, QStringLiteral("A00003")), QStringLiteral("张三"));
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 工资表 WHERE 员工编号 = 'A00003'")).toInteger(), 1);

    // With no proposal, the number A00002 counts as typed. It exists, so the save throws a unique
    // violation and adds no row, leaving A00001, A00002 and A00003.
    e.proposal.reset(); // typed
    try {
        saveNewEmployee(*c, e, QDate(2005, 4, 2));
        FAIL() << "a typed number that exists was saved";
    } catch (const data::DbError &err) {
        EXPECT_EQ(err.condition(), data::DbCondition::UniqueViolation);
    }
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 基本表")).toInteger(), 3);
}

TEST_F(EmployeeNumbers, ANewEmployeeIsStoredWithoutBlanksAndWithHisYearsWithTheCompany)
{
    const struct {
        const char *typed;
        const char *stored;
        QDate hired;
        std::optional<int> years;
    } cases[] = {
        {" T0009 ", "T0009", QDate(2001, 3, 15), 4},
        {"T0010", "T0010", QDate(), std::nullopt},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.typed);
        // " T0009 " is stored trimmed. Hired 2001-03-15 and saved 2005-04-02 gives 4 years with
        // the company; with no hire date, 本单位工龄 stays null.
        saveNewEmployee(*c, {QString::fromLatin1(k.typed), QStringLiteral("张三"), {}, {}, k.hired, false},
                        QDate(2005, 4, 2));
        // The subquery counts the salary rows stored under the same number as the employee.
        const data::ResultSet rs = c->select(data::Query(
            "SELECT b.本单位工龄, (SELECT count(*) FROM 工资表 s WHERE s.员工编号 = b.员工编号) FROM 基本表 b "
            "WHERE b.员工编号 = ?",
            {QString::fromLatin1(k.stored)}));
        ASSERT_EQ(rs.rowCount(), 1);
        EXPECT_EQ(rs.isNull(0, 0) ? std::nullopt : std::optional<int>(int(rs.value(0, 0).toInteger())), k.years);
        EXPECT_EQ(rs.value(0, 1).toInteger(), 1) << "the salary row under the same number";
    }
    // The new number is trimmed as well, tab included, before it replaces T0010.
    EXPECT_TRUE(changeEmployeeNumber(*c, QStringLiteral("T0010"), QStringLiteral("  T0011\t")));
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 基本表 WHERE 员工编号 = 'T0011'")).toInteger(), 1);
}

} // namespace
