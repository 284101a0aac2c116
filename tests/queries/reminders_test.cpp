/*
 * Checks the reminder queries for birthdays, contract ends and probation ends against rows added
 * on top of the QueryArchive fixture, then the reminder texts and the parsing of typed day counts.
 * Each fixture test inserts its rows before it builds a query for a fixed date. It compares the
 * employee numbers returned and, through select, the column list.
 */
#include "query_fixture.h"

#include "queries/reminders.h"

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::queries;

namespace {

class Reminders : public test::QueryArchive {};

TEST_F(Reminders, BirthdaysAreComparedByMonthAndDayAcrossTheYearsEnd)
{
    // With today 2004-12-28 and 7 days ahead, the window is 12-28 to 01-04, so only the month and
    // day of birth count: 01-02 and 12-28 fall inside, 01-05 is a day late and 12-27 was
    // yesterday.
    test::EmployeeRow("000011").department("J001").born("1970-01-02").insert(*c);
    test::EmployeeRow("000012").department("J001").born("1971-01-05").insert(*c);
    test::EmployeeRow("000013").department("J001").born("1972-12-28").insert(*c);
    test::EmployeeRow("000014").department("J001").born("1972-12-27").insert(*c);
    // Same birthday as 000011, but it is left out because of its status 退休.
    test::EmployeeRow("000015").department("J001").born("1973-01-02").status(u"退休").insert(*c);
    test::EmployeeRow("000016").born("1973-01-02").insert(*c); // no department
    // 000006 and 000007 of the fixture were born on 1 January.
    EXPECT_EQ(numbersOf(birthdayReminderQuery(QDate(2004, 12, 28), 7)),
              (QStringList{u"000006"_qs, u"000007"_qs, u"000011"_qs, u"000013"_qs}));
    // No days ahead (or fewer): today only.
    EXPECT_EQ(numbersOf(birthdayReminderQuery(QDate(2004, 12, 28), 0)), QStringList{u"000013"_qs});
    // A negative count gives the same result as zero, not an empty window.
    EXPECT_EQ(numbersOf(birthdayReminderQuery(QDate(2004, 12, 28), -3)), QStringList{u"000013"_qs});
    // The birthday result has a fixed 12 columns, whatever the window.
    EXPECT_EQ(c->select(birthdayReminderQuery(QDate(2004, 12, 28), 7)).columnNames().size(), 12);
}

TEST_F(Reminders, TheTwentyNinthOfFebruaryOnlyInLeapYears)
{
    test::EmployeeRow("000011").department("J001").born("1980-02-29").insert(*c);
    // 2004 is a leap year, so the window 02-25 to 03-03 contains 02-29; in 2005 it does not.
    EXPECT_EQ(numbersOf(birthdayReminderQuery(QDate(2004, 2, 25), 7)), QStringList{u"000011"_qs});
    EXPECT_TRUE(numbersOf(birthdayReminderQuery(QDate(2005, 2, 25), 7)).isEmpty());
    // The list holds today plus the given number of days: 2 days from 02-27 gives three
    // month-days, and 2005 has no 02-29.
    EXPECT_EQ(birthdayMonthDays(QDate(2005, 2, 27), 2), (QStringList{u"02-27"_qs, u"02-28"_qs, u"03-01"_qs}));
    // However many days: each day of the year once.
    EXPECT_EQ(birthdayMonthDays(QDate(2005, 1, 1), 100000).size(), 366);
}

TEST_F(Reminders, ContractEndsOfEmployeesInServiceUpToTheEndOfTheWindow)
{
    // The date passed is the last day counted: expiries on or before 2005-06-08 match, even a year
    // past, while 06-09 is one day too late.
    test::ContractRow("000001").expires("2004-03-01").insert(*c); // ended last year
    test::ContractRow("000002").expires("2005-06-08").insert(*c);
    test::ContractRow("000005").expires("2005-06-09").insert(*c);
    test::ContractRow("000003").expires("2005-06-02").insert(*c); // 外调
    test::ContractRow("000008").expires("2005-06-02").insert(*c); // no department
    // 000003 and 000008 would be in range, but are left out by their state and by their missing
    // department.
    EXPECT_EQ(numbersOf(contractReminderQuery(QDate(2005, 6, 8), true)), (QStringList{u"000001"_qs, u"000002"_qs}));

    const QStringList with = c->select(contractReminderQuery(QDate(2005, 6, 8), true)).columnNames();
    const QStringList without = c->select(contractReminderQuery(QDate(2005, 6, 8), false)).columnNames();
    // The flag adds the two salary columns 试用期工资 and 转正工资: 19 columns with them and 17 without,
    // with 部门名称 last and 合同状态 at index 12 when they are left out.
    EXPECT_EQ(with.size(), 19);
    EXPECT_EQ(with.back(), u"部门名称"_qs);
    EXPECT_TRUE(with.contains(u"试用期工资"_qs));
    EXPECT_EQ(without.size(), 17);
    EXPECT_FALSE(without.contains(u"试用期工资"_qs));
    EXPECT_FALSE(without.contains(u"转正工资"_qs));
    EXPECT_EQ(without.indexOf(u"合同状态"_qs), 12);
}

TEST_F(Reminders, ProbationEndsFromTodayToTheLastDayIncluded)
{
    // Today is 2005-06-01; 90 days of probation.
    const struct {
        const char *no;
        const char *signed_;
    } contracts[] = {
        {"000001", "2005-03-02"}, // ended yesterday
        {"000002", "2005-03-03"}, // ends today
        {"000003", "2005-03-10"}, // ends in 7 days (外调: the state does not count)
        {"000004", "2005-03-11"}, // in 8 days
    };
    // Probation ends 90 days after the first signing: 03-03 plus 90 is 06-01, which is today, and
    // 03-10 plus 90 is 06-08, the seventh day ahead and included.
    for (const auto &k : contracts)
        test::ContractRow(QString::fromLatin1(k.no)).firstSigned(k.signed_).probationDays(90).insert(*c);
    // Without a probation length the row never matches, even with the same signing date as 000002.
    test::ContractRow("000005").firstSigned("2005-03-03").insert(*c); // no probation
    EXPECT_EQ(numbersOf(probationReminderQuery(QDate(2005, 6, 1), 7, true)), (QStringList{u"000002"_qs, u"000003"_qs}));
    EXPECT_EQ(numbersOf(probationReminderQuery(QDate(2005, 6, 1), 0, true)), QStringList{u"000002"_qs});

    const QStringList with = c->select(probationReminderQuery(QDate(2005, 6, 1), 7, true)).columnNames();
    const QStringList without = c->select(probationReminderQuery(QDate(2005, 6, 1), 7, false)).columnNames();
    // As for contracts, the flag adds or drops two salary columns, here 17 against 15.
    EXPECT_EQ(with.size(), 17);
    EXPECT_EQ(without.size(), 15);
    EXPECT_FALSE(without.contains(u"转正工资"_qs));
    EXPECT_EQ(without.back(), u"部门级码"_qs);
}

TEST_F(Reminders, TheirTexts)
{
    const ReminderTexts b = reminderTexts(Reminder::Birthday, 7);
    EXPECT_EQ(b.boxTitle, u"生日提醒功能"_qs);
    // The count goes into the messages with spaces around it, but into resultTitle without them.
    EXPECT_EQ(b.noneSwitchedOn, u"生日提醒功能已打开，最近 7 天内没有员工生日！"_qs);
    EXPECT_EQ(b.none, u"最近 7 天内没有员工生日！"_qs);
    EXPECT_EQ(b.foundSwitchedOn, u"生日提醒功能已打开，最近 7 天内有员工生日！"_qs);
    EXPECT_EQ(b.resultTitle, u"生日提醒(提前7天)"_qs);
    const ReminderTexts k = reminderTexts(Reminder::Contract, 30);
    EXPECT_EQ(k.noneSwitchedOn, u"合同到期功能已打开，最近 30 天内没有员工合同到期！"_qs);
    EXPECT_EQ(k.foundSwitchedOn, u"合同到期提醒功能已打开，最近 30 天内有员工合同到期！"_qs);
    EXPECT_EQ(k.resultTitle, u"合同到期提醒(提前30天)"_qs);
    const ReminderTexts p = reminderTexts(Reminder::Probation, 0);
    EXPECT_EQ(p.boxTitle, u"试用期提醒功能"_qs);
    EXPECT_EQ(p.none, u"最近 0 天内没有员工试用期到期！"_qs);
    EXPECT_EQ(p.resultTitle, u"试用期到期提醒(提前0天)"_qs);
    // Unlike resultTitle, this title puts spaces around the number.
    EXPECT_EQ(contractQueryTitle(7), u"合同到期查询(提前 7 天)"_qs);
}

TEST(ReminderNumbers, DaysAndTheAttendanceDayAsTyped)
{
    const struct {
        const char16_t *typed;
        int days;
        std::optional<int> attendanceDay;
    } cases[] = {
        {u"7", 7, 7},           {u"15天", 15, 15},      {u" 2.5", 2, 2},     {u"3.5", 4, 4},
        {u"abc", 0, std::nullopt}, {u"", 0, std::nullopt}, {u"32", 32, std::nullopt}, {u"0", 0, std::nullopt},
        {u"31.4", 31, std::nullopt},      {u"0.6", 1, std::nullopt}, {u"-5", -5, std::nullopt}, {u"1e9", 99999, std::nullopt},
    };
    for (const auto &k : cases) {
        const QString typed = QString::fromUtf16(k.typed);
        EXPECT_EQ(daysFromText(typed), k.days) << typed.toStdString();
        EXPECT_EQ(attendanceDayFromText(typed), k.attendanceDay) << typed.toStdString();
    }
}

} // namespace
