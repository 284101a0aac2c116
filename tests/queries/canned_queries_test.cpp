/*
 * Checks the ready-made change queries. changeQueryKinds reads which change kinds a query means,
 * changeRecordQuery lists the change records of those kinds within a period, and changeQueryTitle
 * and monthOf give the window title and the default month. SetUp adds nine change records around
 * May 2005 to the QueryArchive fixture, so each query has records just inside and just outside its
 * period.
 */
#include "query_fixture.h"

#include "queries/canned_queries.h"

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::queries;

namespace {

class CannedQueries : public test::QueryArchive {
protected:
    void SetUp() override
    {
        QueryArchive::SetUp();
        // Records on 04-30 and 06-01 sit one day outside the May period, and those on 05-01 and
        // 05-31 fall on its two ends.
        const struct {
            const char *no;
            const char16_t *kind;
            const char *on;
        } records[] = {
            {"000001", u"调入本单位", "2005-05-01"}, {"000002", u"调入本单位", "2005-05-31"},
            {"000005", u"调入本单位", "2005-06-01"}, {"000002", u"内部调动", "2005-05-10"},
            {"000003", u"外调", "2005-05-11"},      {"000004", u"请辞", "2005-05-12"},
            {"000009", u"退休", "2005-05-13"},      {"000001", u"停薪留职", "2005-04-30"},
            {"000001", u"复职", "2005-05-20"},
        };
        for (const auto &r : records)
            test::ChangeRecordRow(QString::fromLatin1(r.no)).says(r.kind).on(r.on).insert(*c);
    }
    QStringList kindsOf(ChangeQuery which) { return changeQueryKinds(*c, which); }
    // Always the whole of May 2005, both ends included.
    QStringList changeRecords(ChangeQuery which)
    {
        return numbersOf(changeRecordQuery(kindsOf(which), QDate(2005, 5, 1), QDate(2005, 5, 31)));
    }
};

TEST_F(CannedQueries, EachChangeQueryListsItsKindWithinThePeriodBothEndsIncluded)
{
    // 000005 arrived on 06-01, one day after the period, so only the two May arrivals count.
    EXPECT_EQ(changeRecords(ChangeQuery::NewArrivals), (QStringList{u"000001"_qs, u"000002"_qs}));
    EXPECT_EQ(changeRecords(ChangeQuery::Transfers), QStringList{u"000002"_qs});
    // The leave kinds of the installation: 请辞, 外调, 停薪留职, 退休.
    EXPECT_EQ(changeRecords(ChangeQuery::Leavers), (QStringList{u"000003"_qs, u"000004"_qs, u"000009"_qs}));
    EXPECT_EQ(changeRecords(ChangeQuery::Retirees), QStringList{u"000009"_qs});
    // 000001's 停薪留职 on 04-30 is before the period, so the leavers hold only 外调, 请辞 and 退休, and
    // 000001 shows up only here, through its 复职 on 05-20.
    EXPECT_EQ(changeRecords(ChangeQuery::Reinstated), QStringList{u"000001"_qs});

    const data::ResultSet rs =
        c->select(changeRecordQuery(kindsOf(ChangeQuery::Transfers), QDate(2005, 5, 1), QDate(2005, 5, 31)));
    EXPECT_EQ(rs.columnNames(),
              (QStringList{u"员工编号"_qs, u"姓名"_qs, u"部门"_qs, u"职务"_qs, u"进本单位日期"_qs, u"变动日期"_qs,
                           u"学历"_qs, u"毕业院校"_qs, u"毕业日期"_qs, u"专业"_qs, u"状态"_qs}));
}

TEST_F(CannedQueries, LeaversFallBackToTheThreeKindsWhenTheLeaveTableIsEmpty)
{
    EXPECT_EQ(kindsOf(ChangeQuery::Leavers), (QStringList{u"请辞"_qs, u"外调"_qs, u"停薪留职"_qs, u"退休"_qs}));
    // With 离职类别表 empty, the fixed three kinds are used. 退休 is not among them, so 000009 drops out
    // of the leavers.
    c->execute(data::Query("DELETE FROM 离职类别表"));
    EXPECT_EQ(kindsOf(ChangeQuery::Leavers), (QStringList{u"请辞"_qs, u"外调"_qs, u"停薪留职"_qs}));
    EXPECT_EQ(changeRecords(ChangeQuery::Leavers), (QStringList{u"000003"_qs, u"000004"_qs}));
}

TEST_F(CannedQueries, TitlesAndTheMonth)
{
    const QDate from(2005, 5, 1), to(2005, 5, 31);
    EXPECT_EQ(changeQueryTitle(ChangeQuery::NewArrivals, from, to), u"2005-05-01~2005-05-31 新调入本单位人员"_qs);
    EXPECT_EQ(changeQueryTitle(ChangeQuery::Transfers, from, to), u"2005-05-01~2005-05-31 内部调动人员"_qs);
    EXPECT_EQ(changeQueryTitle(ChangeQuery::Leavers, from, to), u"2005-05-01~2005-05-31 离职人员"_qs);
    EXPECT_EQ(changeQueryTitle(ChangeQuery::Retirees, from, to), u"2005-05-01~2005-05-31退休人员"_qs);
    EXPECT_EQ(changeQueryTitle(ChangeQuery::Reinstated, from, to), u"2005-05-01~2005-05-31 复职人员"_qs);
    // 2004 is a leap year, so February ends on the 29th. A month's last day is its own end.
    EXPECT_EQ(monthOf(QDate(2004, 2, 10)).end, QDate(2004, 2, 29));
    EXPECT_EQ(monthOf(QDate(2005, 12, 31)).start, QDate(2005, 12, 1));
    EXPECT_EQ(monthOf(QDate(2005, 12, 31)).end, QDate(2005, 12, 31));
}

TEST_F(CannedQueries, WithoutContractListsOnlyEmployeesInServiceWithoutOne)
{
    // 000001 has a contract. 000003 has one too but is 外调, not in service, so it would be left out
    // either way.
    test::ContractRow("000001").insert(*c);
    test::ContractRow("000003").insert(*c); // 外调
    // In service without a contract: 000002, 000005, 000006, 000007, 000008
    // (the list needs neither salary row nor department).
    EXPECT_EQ(numbersOf(withoutContractQuery()),
              (QStringList{u"000002"_qs, u"000005"_qs, u"000006"_qs, u"000007"_qs, u"000008"_qs}));
    const QStringList columns = c->select(withoutContractQuery()).columnNames();
    // Sixteen columns, from the department to the state.
    EXPECT_EQ(columns.size(), 16);
    EXPECT_EQ(columns.front(), u"所属部门"_qs);
    EXPECT_EQ(columns.back(), u"状态"_qs);
}

} // namespace
