/*
 * Tests the numbering and hire-record helpers of the change journal on a test installation with
 * two employees. Records are seeded by number through the row builders. The tests then call
 * nextRecordNumber, isLatestOfStem, writeHireRecord, updateHireRecord and insertWithFreshNumber,
 * and check their results or the stored rows. A number is a two-letter kind prefix, a
 * year-and-month stem and a four-digit serial, as the cases show.
 */
#include "changes/change_records.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "support/row_builders.h"
#include "support/test_installation.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

using namespace pelora;
using namespace pelora::changes;

namespace {

// A journal with two employees; records are written as they are given.
class ChangeJournal : public ::testing::Test {
protected:
    void SetUp() override
    {
        c = inst.connect();
        // Both employees exist so that records of either can be inserted; every other column takes
        // the builder's defaults.
        for (const char *no : {"000001", "000002"})
            test::EmployeeRow(QString::fromLatin1(no)).insert(*c);
    }

    // Inserts one record per number for the employee, in the order given, with builder defaults
    // for the other columns.
    void records(const char *employee, std::initializer_list<const char *> numbers)
    {
        for (const char *n : numbers)
            test::ChangeRecordRow(QString::fromLatin1(employee)).number(n).insert(*c);
    }

    QStringList numbers()
    {
        const data::ResultSet rs = c->select(data::Query("SELECT 记录编号 FROM 调动记录 ORDER BY 记录编号"));
        return rs.columnTexts(0);
    }

    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

TEST(ChangeKinds, PrefixesTextsAndStems)
{
    EXPECT_EQ(kindPrefix(ChangeKind::Hire), QStringLiteral("JZ"));
    EXPECT_EQ(kindPrefix(ChangeKind::Transfer), QStringLiteral("TZ"));
    EXPECT_EQ(kindPrefix(ChangeKind::Leave), QStringLiteral("LZ"));
    EXPECT_EQ(kindPrefix(ChangeKind::Reinstatement), QStringLiteral("FZ"));
    EXPECT_EQ(kindText(ChangeKind::Hire), QStringLiteral("调入本单位"));
    EXPECT_EQ(kindText(ChangeKind::Transfer), QStringLiteral("内部调动"));
    EXPECT_EQ(kindText(ChangeKind::Reinstatement), QStringLiteral("复职"));
    EXPECT_TRUE(kindText(ChangeKind::Leave).isEmpty());
    // recordStem pads the month to two digits: month 3 gives 03.
    EXPECT_EQ(recordStem(QStringLiteral("TZ"), 2005, 3), QStringLiteral("TZ200503"));
    EXPECT_EQ(recordStem(QStringLiteral("LZ"), 2004, 12), QStringLiteral("LZ200412"));
}

TEST_F(ChangeJournal, SerialsRunPerKindAndMonthOverAllEmployees)
{
    // TZ2005030003 belongs to the second employee, so the March transfer serial runs on across
    // employees.
    records("000001", {"TZ2005030001", "TZ2005030002", "TZ2005020009", "LZ2005030007", "JZ2005030004"});
    records("000002", {"TZ2005030003", "TZ2006030008"});
    const struct {
        const char *prefix;
        int year, month;
        const char *next;
    } cases[] = {
        {"TZ", 2005, 3, "TZ2005030004"}, // over both employees
        {"TZ", 2005, 2, "TZ2005020010"},
        {"TZ", 2005, 4, "TZ2005040001"}, // every month starts again
        {"TZ", 2006, 3, "TZ2006030009"},
        {"LZ", 2005, 3, "LZ2005030008"}, // other kinds have their own serials
        {"FZ", 2005, 3, "FZ2005030001"},
        {"JZ", 2005, 3, "JZ2005030005"},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.next);
        // The next serial is one past the highest for the prefix and month: TZ 2005-03 has 0001 to
        // 0003, so 0004 follows.
        EXPECT_EQ(nextRecordNumber(*c, QString::fromLatin1(k.prefix), k.year, k.month), QString::fromLatin1(k.next));
    }
}

TEST_F(ChangeJournal, EditedNumbersOfOtherShapesAreNotCounted)
{
    // A leave number overwritten by hand in its dialog need not end in four
    // digits; it must neither stop the numbering nor be drawn over.
    records("000001", {"LZ2005030002", "LZ200503999", "LZ20050300X9", "LZ2005039999X", "LZ200503abcd"});
    // Of the five numbers only LZ2005030002 has the counted shape, so the next serial is 0003.
    EXPECT_EQ(nextRecordNumber(*c, QStringLiteral("LZ"), 2005, 3), QStringLiteral("LZ2005030003"));
}

TEST_F(ChangeJournal, TheSerialEndsAt9999)
{
    records("000001", {"TZ2005039998"});
    // 9998 plus one gives 9999, which is still handed out.
    EXPECT_EQ(nextRecordNumber(*c, QStringLiteral("TZ"), 2005, 3), QStringLiteral("TZ2005039999"));
    records("000001", {"TZ2005039999"});
    // With 9999 in use the draw fails with a DbError whose text names the stem and the limit.
    try {
        nextRecordNumber(*c, QStringLiteral("TZ"), 2005, 3);
        FAIL() << "a tenth thousand record of a month was numbered";
    } catch (const data::DbError &e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("TZ200503"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("9999")));
    }
    // Other months and kinds go on.
    EXPECT_EQ(nextRecordNumber(*c, QStringLiteral("TZ"), 2005, 4), QStringLiteral("TZ2005040001"));
}

TEST_F(ChangeJournal, TheLatestRecordComparesOnlyTheSameKindAndMonth)
{
    // isLatestOfStem compares serials of the employee's numbers with the same stem, so 000002's
    // TZ2005030009 makes TZ2005030003 not the latest for him.
    records("000001", {"TZ2005030002", "TZ2005030005", "TZ2005040001", "LZ2005030009"});
    records("000002", {"TZ2005030009"});
    const struct {
        const char *record;
        const char *employee;
        bool latest;
    } cases[] = {
        {"TZ2005030002", "000001", false}, // an older transfer of the same month
        {"TZ2005030005", "000001", true},  // later months and other kinds do not count
        {"TZ2005040001", "000001", true},
        {"LZ2005030009", "000001", true},
        {"TZ2005030003", "000002", false}, // only the employee's own records count
        {"TZ2005030009", "000002", true},
        {"TZ2005030006", "000001", true}, // a number not (or no longer) in the journal
        {"FZ2005030001", "000001", true}, // a stem the employee has no record of
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(std::string(k.record) + " " + k.employee);
        EXPECT_EQ(isLatestOfStem(*c, QString::fromLatin1(k.record), QString::fromLatin1(k.employee)), k.latest);
    }
}

TEST_F(ChangeJournal, AHireRecordIsNumberedByTheDayItIsSaved)
{
    records("000001", {"JZ2005040001", "JZ2005030007"});
    // The number's month comes from the save day, 2005-04-02, and continues after JZ2005040001;
    // the record's own 2005-03-15 goes only into 变动日期.
    const QString number = writeHireRecord(
        *c, {QStringLiteral("000002"), QStringLiteral("李四"), QDate(2005, 3, 15), QStringLiteral("生产部"), {}},
        QDate(2005, 4, 2));
    EXPECT_EQ(number, QStringLiteral("JZ2005040002"));
    const data::ResultSet rs = c->select(data::Query(
        "SELECT 员工编号, 姓名, 变动日期, 变更说明, 部门, 部门级码, 原部门, 职务 FROM 调动记录 WHERE 记录编号 = ?", {number}));
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 0), QStringLiteral("000002"));
    EXPECT_EQ(rs.text(0, 1), QStringLiteral("李四"));
    EXPECT_EQ(rs.value(0, 2).toDate(), QDate(2005, 3, 15));
    EXPECT_EQ(rs.text(0, 3), QStringLiteral("调入本单位"));
    EXPECT_EQ(rs.text(0, 4), QStringLiteral("生产部"));
    EXPECT_TRUE(rs.isNull(0, 5)); // no department: no code, never an empty one
    // A hire record leaves 原部门 and 职务 null.
    EXPECT_TRUE(rs.isNull(0, 6));
    EXPECT_TRUE(rs.isNull(0, 7));
}

TEST_F(ChangeJournal, AnEditedHireDateCarriesItsYearsWithTheCompany)
{
    // Today is fixed so the years with the company come from a known date; an invalid QDate resets
    // it afterwards.
    data::setTodayForTesting(QDate(2005, 4, 2));
    const QString number = writeHireRecord(
        *c, {QStringLiteral("000002"), QStringLiteral("李四"), QDate(2005, 3, 15), QStringLiteral("生产部"), {}},
        QDate(2005, 4, 2));
    updateHireRecord(*c, {QStringLiteral("000002"), QStringLiteral("李四"), QDate(2001, 6, 1), QStringLiteral("生产部"),
                          {}, number});
    data::setTodayForTesting(QDate());
    const data::ResultSet rs =
        c->select(data::Query("SELECT 进本单位日期, 本单位工龄 FROM 基本表 WHERE 员工编号 = '000002'"));
    EXPECT_EQ(rs.value(0, 0).toDate(), QDate(2001, 6, 1));
    // The expected 4 is the difference of the years 2005 and 2001; counted in full years from
    // 2001-06-01 to 2005-04-02 it would be 3.
    EXPECT_EQ(rs.value(0, 1).toInteger(), 4);
}

// Another workstation writes the number between our drawing and our
// writing: the database refuses ours, and the number is drawn again.
TEST_F(ChangeJournal, ANumberTakenMeanwhileIsDrawnAgainOnce)
{
    records("000001", {"JZ2005040001"});
    // A second connection to the same installation writes rows the first one did not draw.
    auto rival = inst.connect();
    auto rivalTakes = [&](const QString &number) {
        test::ChangeRecordRow("000002").number(number).insert(*rival);
    };
    QStringList tried;
    // The callback inserts our record under the number it is given. insertWithFreshNumber draws
    // the number and, on a duplicate-number refusal, draws again and calls the callback once more.
    const QString written = insertWithFreshNumber(*c, QStringLiteral("JZ"), QDate(2005, 4, 30), [&](const QString &n) {
        tried << n;
        // On the first try the rival inserts the number first, so our insert with it is refused.
        if (tried.size() == 1)
            rivalTakes(n);
        test::ChangeRecordRow("000001").number(n).insert(*c);
    });
    // JZ2005040001 exists, so the first draw is 0002; with 0002 taken by the rival, the second
    // draw is 0003.
    EXPECT_EQ(tried, (QStringList{QStringLiteral("JZ2005040002"), QStringLiteral("JZ2005040003")}));
    EXPECT_EQ(written, QStringLiteral("JZ2005040003"));
    EXPECT_EQ(c->scalar(data::Query("SELECT 员工编号 FROM 调动记录 WHERE 记录编号 = 'JZ2005040003'")).toText(),
              QStringLiteral("000001"));

    // Taken twice: the user is told, and nothing of ours is written.
    tried.clear();
    try {
        insertWithFreshNumber(*c, QStringLiteral("JZ"), QDate(2005, 4, 30), [&](const QString &n) {
            tried << n;
            // Here the rival takes every number first, so both tries fail.
            rivalTakes(n);
            test::ChangeRecordRow("000001").number(n).insert(*c);
        });
        FAIL() << "a taken number was reported as written";
    } catch (const data::DbError &e) {
        EXPECT_EQ(e.condition(), data::DbCondition::UniqueViolation);
        // The error carries recordNumberTakenText of the last number tried, 0005.
        EXPECT_EQ(e.description(), recordNumberTakenText(QStringLiteral("JZ2005040005")));
    }
    EXPECT_EQ(tried, (QStringList{QStringLiteral("JZ2005040004"), QStringLiteral("JZ2005040005")}));
    // Only JZ2005040001 and JZ2005040003 belong to 000001, so the failed tries wrote nothing of
    // ours.
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 调动记录 WHERE 员工编号 = '000001'")).toInteger(), 2);

    // Other refusals are not retried.
    tried.clear();
    EXPECT_THROW(insertWithFreshNumber(*c, QStringLiteral("JZ"), QDate(2005, 4, 30),
                                       [&](const QString &n) {
                                           tried << n;
                                           // The row names no seeded employee, and that refusal is
                                           // not a duplicate number, so the callback runs just
                                           // once.
                                           test::ChangeRecordRow("nobody").number(n).insert(*c);
                                       }),
                 data::DbError);
    EXPECT_EQ(tried.size(), 1);
}

} // namespace
