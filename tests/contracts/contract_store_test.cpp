// The contract rules and stores: numbers, dates, the renewal rule, saving a
// contract, the whole-archive totals and indefinite rule, the list and query
// builders and the regularisation.

#include "contracts/contract_store.h"
#include "data/connection.h"
#include "data/db_error.h"
#include "data/result_set.h"
#include "support/engines.h"
#include "support/window_fixture.h"

using namespace pelora;
using namespace Qt::StringLiterals;
using contracts::RenewalCells;

namespace {

// Every store test runs on both engines.
class ContractStore : public ::testing::TestWithParam<test::Engine> {
protected:
    // Today is set to 2005-01-01 for every case; the fatal assertion ends SetUp, and gtest then
    // skips the test body, when the engine gives no connection.
    void SetUp() override
    {
        test::resetSharedState(QDate(2005, 1, 1));
        c = test::archiveConnection(GetParam(), inst);
        ASSERT_TRUE(c);
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        // The birth date 1970-05-06 yields the indefinite end 2030-05-06 below; 王五 has none, for
        // the no-birth-date cases.
        test::EmployeeRow("000001").name(u"张三").born("1970-05-06").department("J001").insert(*c);
        test::EmployeeRow("000002").name(u"李四").born("1965-03-01").department("J001").insert(*c);
        test::EmployeeRow("000003").name(u"王五").department("J001").insert(*c);
    }
    // Resets the shared state so no later suite inherits this suite's today.
    void TearDown() override { test::resetSharedState(); }

    data::ResultSet rows(const QString &sql) { return c->select(data::Query(sql)); }
    QString text(const QString &sql) { return c->scalar(data::Query(sql)).toText(); }
    // The contract columns the test compares, one text per contract by employee.
    QStringList contractTexts(const QString &columns)
    {
        const data::ResultSet rs = rows(u"SELECT "_s + columns + u" FROM 合同表 ORDER BY 员工编号"_s);
        QStringList out;
        for (int r = 0; r < rs.rowCount(); ++r) {
            QStringList cells;
            for (int col = 0; col < rs.columnCount(); ++col)
                cells << (rs.value(r, col).isNull() ? u"∅"_s : rs.text(r, col));
            out << cells.join(u'|');
        }
        return out;
    }
    // A complete contract: it starts 2004-07-01 and runs three years to 2007-06-30, the
    // first-period end; its last expiry equals that end.
    contracts::ContractFields fields(const char *employee, const char *number)
    {
        contracts::ContractFields f;
        f.employeeNo = QString::fromLatin1(employee);
        f.name = u"张三"_s;
        f.status = u"生效"_s;
        f.number = QString::fromLatin1(number);
        f.kind = u"劳动合同"_s;
        f.start = QDate(2004, 7, 1);
        f.end = QDate(2007, 6, 30);
        f.lastExpiry = f.end;
        f.firstYears = 3;
        f.probationPay = 1200.5;
        return f;
    }

    // The installation the engine's connection is drawn from; the fixture owns it.
    test::TestInstallation inst;
    std::unique_ptr<data::Connection> c;
};

// --- numbers and dates -------------------------------------------------------------------

TEST_P(ContractStore, TheProposedNumberFollowsTheGreatestNumericNumberOfTheStartMonth)
{
    struct Case {
        const char *name;
        QStringList existing;
        QDate start;
        const char *expected;
    };
    // Worked cases: with 2004070001 and 2004070015 the next is 2004070016; 200407A999 is not
    // numeric and is skipped; 2004079999 plus one spills into the month digits and gives
    // 2004080000.
    const Case cases[] = {
        {"first of its month", {u"2004060007"_s}, QDate(2004, 7, 1), "2004070001"},
        {"after a typed number", {u"2004070001"_s, u"2004070015"_s}, QDate(2004, 7, 20), "2004070016"},
        {"typed text with letters ignored", {u"2004070003"_s, u"200407A999"_s}, QDate(2004, 7, 2), "2004070004"},
        {"serial past 9999 runs on", {u"2004079999"_s}, QDate(2004, 7, 2), "2004080000"},
        {"december", {}, QDate(2004, 12, 31), "2004120001"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        c->execute(data::Query("DELETE FROM 合同表"));
        // Each existing number gets a fresh employee 9 plus five digits, 900001, 900002 and so on.
        int employee = 1;
        for (const QString &n : k.existing) {
            const QString no = QStringLiteral("9%1").arg(employee++, 5, 10, QLatin1Char('0'));
            test::EmployeeRow(no).name(u"某").insert(*c);
            test::ContractRow(no).number(n).insert(*c);
        }
        EXPECT_EQ(contracts::proposeContractNumber(*c, k.start), QString::fromLatin1(k.expected));
        // Cleanup between cases; seeded employees start with 0, so LIKE '9%' removes only this
        // loop's rows.
        c->execute(data::Query("DELETE FROM 合同表"));
        c->execute(data::Query("DELETE FROM 基本表 WHERE 员工编号 LIKE '9%'"));
    }
}

TEST_P(ContractStore, AFirstPeriodEndsTheDayBeforeARenewalDoesNot)
{
    // First period: 2004-07-01 plus 3 years is 2007-07-01, less a day is 2007-06-30; a renewal
    // ends on the anniversary with no day off.
    EXPECT_EQ(contracts::firstPeriodEnd(QDate(2004, 7, 1), 3), QDate(2007, 6, 30));
    EXPECT_EQ(contracts::renewalEnd(QDate(2007, 7, 1), 3), QDate(2010, 7, 1));
    // Adding a year to 2004-02-29 in Qt gives 2005-02-28, and taking the day off gives 2005-02-27.
    EXPECT_EQ(contracts::firstPeriodEnd(QDate(2004, 2, 29), 1), QDate(2005, 2, 27));
    // An invalid start yields an invalid end rather than a date.
    EXPECT_FALSE(contracts::firstPeriodEnd(QDate(), 3).isValid());
}

// --- the renewal rule -------------------------------------------------------------------

TEST_P(ContractStore, AnEditedRenewalRowIsCompletedByItsRule)
{
    // The same today as the fixture; the no-start case expects it as the filled start.
    const QDate today(2005, 1, 1);
    const QDate born(1970, 5, 6);
    const QString rule = QString::fromUtf16(contracts::IndefiniteRuleMessage);
    // before and after are renewal cells in the order start, end, term, indefinite flag; column is
    // the cell the clerk edited.
    struct Case {
        const char *name;
        RenewalCells before;
        int column;
        QDate born;
        RenewalCells after;
        QStringList messages;
    };
    // Indefinite end is birth date plus 60, 2030-05-06, with term 2030 minus 2007, 23; without a
    // birth date the start plus 60 gives 2067-07-01 and 60.
    const Case cases[] = {
        {"indefinite: birth date plus 60", {QDate(2007, 7, 1), {}, {}, true}, contracts::RenewalFlagColumn, born,
         {QDate(2007, 7, 1), QDate(2030, 5, 6), 23, true}, {rule}},
        {"indefinite whatever cell was edited", {QDate(2007, 7, 1), QDate(2008, 1, 1), 1, true},
         contracts::RenewalEndColumn, born, {QDate(2007, 7, 1), QDate(2030, 5, 6), 23, true}, {rule}},
        {"indefinite without birth date: start plus 60", {QDate(2007, 7, 1), {}, {}, true},
         contracts::RenewalFlagColumn, QDate(), {QDate(2007, 7, 1), QDate(2067, 7, 1), 60, true},
         {rule, QString::fromUtf16(contracts::NoBirthDateMessage)}},
        {"indefinite without start: today, then stop", {{}, {}, {}, true}, contracts::RenewalFlagColumn, born,
         {today, {}, {}, true}, {rule, QString::fromUtf16(contracts::ConfirmStartMessage)}},
        {"flag cleared: one year", {QDate(2007, 7, 1), QDate(2030, 5, 6), 23, false}, contracts::RenewalFlagColumn,
         born, {QDate(2007, 7, 1), QDate(2008, 7, 1), 1, false}, {}},
        {"flag cleared without start: unchanged", {{}, QDate(2030, 5, 6), 23, false}, contracts::RenewalFlagColumn,
         born, {{}, QDate(2030, 5, 6), 23, false}, {}},
        {"term: end without a day off", {QDate(2007, 7, 1), {}, 3, false}, contracts::RenewalTermColumn, born,
         {QDate(2007, 7, 1), QDate(2010, 7, 1), 3, false}, {}},
        {"dates: calendar years", {QDate(2004, 12, 31), QDate(2005, 1, 1), {}, false}, contracts::RenewalEndColumn,
         born, {QDate(2004, 12, 31), QDate(2005, 1, 1), 1, false}, {}},
        {"one date only: no term", {QDate(2004, 12, 31), {}, {}, false}, contracts::RenewalStartColumn, born,
         {QDate(2004, 12, 31), {}, {}, false}, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // applyRenewalEdit touches no database; messages must come back in the listed order.
        const contracts::RenewalOutcome out = contracts::applyRenewalEdit(k.before, k.column, k.born, today);
        EXPECT_EQ(out.cells.start, k.after.start);
        EXPECT_EQ(out.cells.end, k.after.end);
        EXPECT_EQ(out.cells.term, k.after.term);
        EXPECT_EQ(out.messages, k.messages);
    }
}

// --- saving a contract ----------------------------------------------------------------

TEST_P(ContractStore, ANewContractWritesItsDepartmentEmptyNumbersAsZeroAndTheEmploymentKind)
{
    // The department J001 is copied from the employee's archive row, unset numbers are stored as
    // 0, and the kind is written to 基本表 as 雇用性质.
    contracts::insertContract(*c, fields("000001", "2004070001"));
    EXPECT_EQ(contractTexts(u"合同编号, 部门级码, 首次合同期限, 试用期, 续签次数, 合同累计期限, 试用期工资, 转正工资, 合同类别"_s),
              QStringList{u"2004070001|J001|3|0|0|0|1200.5|0|劳动合同"_s});
    EXPECT_EQ(text(u"SELECT 雇用性质 FROM 基本表 WHERE 员工编号 = '000001'"_s), u"劳动合同"_s);
}

TEST_P(ContractStore, ANumberAnotherContractHoldsIsRefusedAndNothingIsWritten)
{
    test::ContractRow("000002").number(u"2004070001"_s).kind(u"特聘合同"_s).insert(*c);
    test::ContractRow("000003").number(u"2004070002"_s).kind(u"特聘合同"_s).insert(*c);
    // The refusal throws ContractNumberTaken before anything is written, so 雇用性质 stays null.
    EXPECT_THROW(contracts::insertContract(*c, fields("000001", "2004070001")), contracts::ContractNumberTaken);
    EXPECT_TRUE(c->scalar(data::Query("SELECT 雇用性质 FROM 基本表 WHERE 员工编号 = '000001'")).isNull());

    // Modifying 000003's contract to 000002's number: refused, unchanged.
    contracts::ContractFields f = fields("000003", "2004070001");
    EXPECT_THROW(contracts::updateContract(*c, f), contracts::ContractNumberTaken);
    EXPECT_EQ(contractTexts(u"合同编号, 合同类别"_s),
              (QStringList{u"2004070001|特聘合同"_s, u"2004070002|特聘合同"_s}));
    // Its own number is no clash.
    f.number = u"2004070002"_s;
    // Updating with the contract's own number goes through.
    contracts::updateContract(*c, f);
    // 000002's pay stays null because its seed row set none.
    EXPECT_EQ(contractTexts(u"合同编号, 合同类别, 试用期工资"_s),
              (QStringList{u"2004070001|特聘合同|∅"_s, u"2004070002|劳动合同|1200.5"_s}));
    EXPECT_EQ(text(u"SELECT 雇用性质 FROM 基本表 WHERE 员工编号 = '000003'"_s), u"劳动合同"_s);
}

// --- whole-archive steps ---------------------------------------------------------------

TEST_P(ContractStore, TotalsFollowTheRenewalRows)
{
    // 000001 without renewals; 000002 with two (one without an end); 000003
    // with a renewal that has no start date.
    test::ContractRow("000001").number(u"1"_s).firstSigned("2004-07-01").firstEnds("2007-06-30")
        .expires("2020-01-01").renewals(5).renewedYears(9).insert(*c);
    // Two renewals follow: one with an end and a 3-year term, one with only a start.
    test::ContractRow("000002").number(u"2"_s).firstSigned("2001-03-01").firstEnds("2003-02-28").insert(*c);
    test::RenewalRow("000002").from("2003-03-01").to("2006-03-01").years(3).insert(*c);
    test::RenewalRow("000002").from("2006-03-01").insert(*c);
    test::ContractRow("000003").number(u"3"_s).firstSigned("2004-12-31").firstEnds("2005-12-30").insert(*c);
    // A renewal with only an end date.
    test::RenewalRow("000003").to("2009-12-31").insert(*c);

    // Expected totals: the stale last expiry, renewal count and years of 000001 are replaced by
    // 2007-06-30, 0 and null; 000002's last expiry is the only renewal end, 2006-03-01.
    contracts::recomputeContractTotals(*c);
    // Each expected 合同累计期限 equals the calendar years from first signing to last expiry, e.g. 2001
    // to 2006 gives 5, and 首次合同期限 the years of the first period, e.g. 2001 to 2003 gives 2.
    EXPECT_EQ(contractTexts(u"最后到期日期, 续签次数, 续签年数, 合同累计期限, 首次合同期限"_s),
              (QStringList{u"2007-06-30|0|∅|3|3"_s, u"2006-03-01|2|3|5|2"_s, u"2009-12-31|1|∅|5|1"_s}));
    // Run again, nothing changes.
    contracts::recomputeContractTotals(*c);
    // The renewal counts are set, not added to, so a second run keeps 0, 2 and 1.
    EXPECT_EQ(contractTexts(u"续签次数"_s), (QStringList{u"0"_s, u"2"_s, u"1"_s}));
}

TEST_P(ContractStore, TheIndefiniteRuleMarksClearsAndDatesContracts)
{
    // 000001: both kinds of renewals -> indefinite, ends at 60.
    // 000002: marked by hand, one renewal not indefinite -> cleared.
    // 000003: indefinite renewal, no birth date -> marked, expiry kept.
    test::ContractRow("000001").number(u"1"_s).kind(u"劳动合同"_s).expires("2010-01-01").insert(*c);
    test::RenewalRow("000001").from("2005-01-01").openEnded(true).insert(*c);
    test::RenewalRow("000001").from("2004-01-01").openEnded(false).insert(*c);
    test::ContractRow("000002").number(u"2"_s).kind(u"无固定期限合同"_s).expires("2025-03-01").insert(*c);
    test::RenewalRow("000002").from("2004-01-01").openEnded(false).insert(*c);
    test::ContractRow("000003").number(u"3"_s).kind(u"特聘合同"_s).expires("2065-01-01").insert(*c);
    test::RenewalRow("000003").from("2005-01-01").openEnded(true).insert(*c);

    // Expected: 000001 marked and its expiry set to birth plus 60, 2030-05-06; 000002's kind
    // cleared to null with its expiry kept; 000003 marked with 2065-01-01 kept.
    contracts::syncIndefiniteContracts(*c);
    EXPECT_EQ(contractTexts(u"合同类别, 最后到期日期"_s),
              (QStringList{u"无固定期限合同|2030-05-06"_s, u"∅|2025-03-01"_s, u"无固定期限合同|2065-01-01"_s}));
    // The employment kind in 基本表 is expected to match the contract's.
    const data::ResultSet kinds = rows(u"SELECT 雇用性质 FROM 基本表 ORDER BY 员工编号"_s);
    EXPECT_EQ(kinds.text(0, 0), u"无固定期限合同"_s);
    EXPECT_TRUE(kinds.value(1, 0).isNull());
    EXPECT_EQ(kinds.text(2, 0), u"无固定期限合同"_s);
}

TEST_P(ContractStore, AFailingStepLeavesTheDatabaseAsItWas)
{
    test::ContractRow("000001").number(u"1"_s).kind(u"劳动合同"_s).expires("2010-01-01").insert(*c);
    test::RenewalRow("000001").from("2005-01-01").to("2008-01-01").openEnded(true).insert(*c);
    // The last statement of each step is refused.
    test::refuseOn(*c, u"refuse_kind"_s, u"UPDATE OF 雇用性质"_s, u"基本表"_s);
    EXPECT_THROW(contracts::syncIndefiniteContracts(*c), data::DbError);
    // The contract's kind and expiry are still the seeded ones, so the earlier statements did not
    // persist.
    EXPECT_EQ(contractTexts(u"合同类别, 最后到期日期"_s), QStringList{u"劳动合同|2010-01-01"_s});

    // Same check for the totals step, refused at its update of 续签次数.
    test::refuseOn(*c, u"refuse_totals"_s, u"UPDATE OF 续签次数"_s, u"合同表"_s);
    EXPECT_THROW(contracts::recomputeContractTotals(*c), data::DbError);
    // 续签次数 stays null as seeded.
    EXPECT_EQ(contractTexts(u"最后到期日期, 续签次数"_s), QStringList{u"2010-01-01|∅"_s});
}

// --- lists and the query ----------------------------------------------------------------

TEST_P(ContractStore, ListsShowTheSalariesOnlyToThoseWhoMaySeeThem)
{
    test::ContractRow("000001").number(u"1"_s).expires("2005-01-20").set(u"转正工资", 3000).insert(*c);
    for (bool salaries : {false, true}) {
        SCOPED_TRACE(salaries);
        // The three builders each take the salary flag; the contract query is built with no
        // conditions.
        const data::Query queries[] = {
            contracts::contractListQuery({salaries, {}, {}, {}, {}}),
            contracts::probationListQuery(QDate(2005, 1, 1), 30, salaries),
            contracts::contractQuery({}, salaries),
        };
        for (const data::Query &q : queries) {
            const data::ResultSet rs = c->select(q);
            QStringList names;
            for (int col = 0; col < rs.columnCount(); ++col)
                names << rs.column(col).name;
            EXPECT_EQ(names.contains(u"转正工资"_s), salaries) << names.join(u',').toStdString();
            EXPECT_EQ(names.contains(u"试用期工资"_s), salaries);
            // The two pay columns are the whole difference: 17 with them, 15 without.
            EXPECT_EQ(names.size(), salaries ? 17 : 15);
        }
    }
}

TEST_P(ContractStore, TheContractListFiltersByPeriodDepartmentAndStatus)
{
    test::DepartmentRow("J002").name(u"生产部").insert(*c);
    test::ContractRow("000001").number(u"1"_s).expires("2005-01-01").department(u"J001"_s).status(u"生效"_s).insert(*c);
    test::ContractRow("000002").number(u"2"_s).expires("2005-01-31").department(u"J002"_s).status(u"失效"_s).insert(*c);
    test::ContractRow("000003").number(u"3"_s).expires("2005-02-01").department(u"J001"_s).status(u"生效"_s).insert(*c);
    struct Case {
        const char *name;
        contracts::ContractFilter filter;
        QStringList numbers;
    };
    // Period bounds are inclusive: 2005-01-01 and 2005-01-31 are in and 2005-02-01 is out; the
    // quoted department text is expected to match no contract.
    const Case cases[] = {
        {"all", {false, {}, {}, {}, {}}, {u"1"_s, u"2"_s, u"3"_s}},
        {"period, both ends", {false, QDate(2005, 1, 1), QDate(2005, 1, 31), {}, {}}, {u"1"_s, u"2"_s}},
        {"department", {false, {}, {}, u"J001"_s, {}}, {u"1"_s, u"3"_s}},
        {"status", {false, {}, {}, {}, u"失效"_s}, {u"2"_s}},
        {"hostile department", {false, {}, {}, u"J%' OR '1'='1"_s, {}}, {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        data::Query q = contracts::contractListQuery(k.filter);
        // Ordered by number so the comparison does not depend on each engine's row order.
        q.append(u" ORDER BY 合同编号"_s);
        const data::ResultSet rs = c->select(q);
        QStringList numbers;
        for (int r = 0; r < rs.rowCount(); ++r)
            numbers << rs.text(r, 0);
        EXPECT_EQ(numbers, k.numbers);
    }
}

TEST_P(ContractStore, TheContractQueryAppliesEachGivenCondition)
{
    test::ContractRow("000001").number(u"2004070001"_s).name(u"张三"_s).kind(u"劳动合同"_s)
        .firstSigned("2004-07-01").expires("2007-06-30").firstYears(3).probationDays(60)
        .set(u"转正工资", 3000).set(u"试用期工资", 2000).insert(*c);
    test::ContractRow("000002").number(u"2004080001"_s).name(u"李四"_s).kind(u"特聘合同"_s)
        .firstSigned("2004-08-01").expires("2005-07-31").firstYears(1).probationDays(90)
        .set(u"转正工资", 5000.5).set(u"试用期工资", 4000).insert(*c);
    using Range = std::pair<double, double>;
    using Dates = std::pair<QDate, QDate>;
    struct Case {
        const char *name;
        contracts::ContractConditions k;
        QStringList employees;
    };
    // Builds a ContractConditions with only the fields the lambda sets; the others keep their
    // defaults and add no condition.
    const auto with = [](auto set) {
        contracts::ContractConditions k;
        set(k);
        return k;
    };
    // Ranges are inclusive: start 2004-07-02 to 2004-08-01 takes only 2004-08-01; expiry shifted a
    // day inside at both ends finds nothing; a term of 2 to 99 takes 3 and leaves 1.
    const Case cases[] = {
        {"none", {}, {u"000001"_s, u"000002"_s}},
        {"number", with([](auto &k) { k.number = u"2004080001"_s; }), {u"000002"_s}},
        {"employee", with([](auto &k) { k.employeeNo = u"000001"_s; }), {u"000001"_s}},
        {"name", with([](auto &k) { k.name = u"李四"_s; }), {u"000002"_s}},
        {"kind", with([](auto &k) { k.kind = u"劳动合同"_s; }), {u"000001"_s}},
        {"start range", with([](auto &k) { k.start = Dates{QDate(2004, 7, 2), QDate(2004, 8, 1)}; }), {u"000002"_s}},
        {"expiry range, both ends", with([](auto &k) { k.expiry = Dates{QDate(2005, 7, 31), QDate(2007, 6, 30)}; }),
         {u"000001"_s, u"000002"_s}},
        {"expiry range, outside", with([](auto &k) { k.expiry = Dates{QDate(2005, 8, 1), QDate(2007, 6, 29)}; }), {}},
        {"term", with([](auto &k) { k.years = Range{2, 99}; }), {u"000001"_s}},
        {"probation", with([](auto &k) { k.probation = Range{61, 90}; }), {u"000002"_s}},
        {"regular pay", with([](auto &k) { k.regularPay = Range{5000.5, 999999.99}; }), {u"000002"_s}},
        {"probation pay", with([](auto &k) { k.probationPay = Range{0, 2000}; }), {u"000001"_s}},
        {"two conditions", with([](auto &k) {
             // Both conditions must hold: 劳动合同 has probation 60, outside 61 to 90, so no contract
             // matches.
             k.kind = u"劳动合同"_s;
             k.probation = Range{61, 90};
         }),
         {}},
        {"hostile name", with([](auto &k) { k.name = u"x' OR '1'='1"_s; }), {}},
        {"hostile number", with([](auto &k) { k.number = u"1; DELETE FROM 合同表"_s; }), {}},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Built with salaries so the pay ranges have columns to compare; column 1 holds the
        // employee number.
        data::Query q = contracts::contractQuery(k.k, true);
        q.append(u" ORDER BY 合同表.员工编号"_s);
        const data::ResultSet rs = c->select(q);
        QStringList employees;
        for (int r = 0; r < rs.rowCount(); ++r)
            employees << rs.text(r, 1);
        EXPECT_EQ(employees, k.employees);
    }
    // The hostile number text deleted nothing: both contracts remain.
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 合同表"_s), u"2"_s);
}

// --- regularisation -------------------------------------------------------------------

TEST_P(ContractStore, RegularisationWritesPayFlagAndChangeRecordTogether)
{
    test::SalaryRow("000001").basic(1000).grade(u"一级"_s).insert(*c);
    // The four amounts sum to the change record's total: 2000 + 300.5 + 0 + 100 = 2400.5.
    contracts::Regularisation r{u"000001"_s, QDate(2005, 1, 15), u"三级"_s, 2000, 300.5, 0, 100};
    contracts::regularise(*c, r);
    const data::ResultSet pay = rows(u"SELECT 工资级别, 基本工资, 岗位工资, 级别工资, 其它补贴 FROM 工资表"_s);
    EXPECT_EQ(pay.text(0, 0), u"三级"_s);
    EXPECT_EQ(pay.value(0, 1).toNumber(), 2000.0);
    EXPECT_EQ(pay.value(0, 3).toNumber(), 0.0);
    const data::ResultSet staff = rows(u"SELECT 是否转正, 转正日期 FROM 基本表 WHERE 员工编号 = '000001'"_s);
    // 是否转正 is compared as nonzero, as engines may store true differently.
    EXPECT_TRUE(staff.value(0, 0).toInteger() != 0);
    EXPECT_EQ(staff.value(0, 1).toDate(), QDate(2005, 1, 15));
    const data::ResultSet change = rows(u"SELECT 员工编号, 变动日期, 工资总额 FROM 工资变动表"_s);
    ASSERT_EQ(change.rowCount(), 1);
    EXPECT_EQ(change.value(0, 1).toDate(), QDate(2005, 1, 15));
    EXPECT_EQ(change.value(0, 2).toNumber(), 2400.5);

    // Without a 工资表 row: still regular, still the record.
    contracts::regularise(*c, {u"000002"_s, QDate(2005, 1, 15), {}, 0, 0, 0, 0});
    EXPECT_EQ(text(u"SELECT 工资总额 FROM 工资变动表 WHERE 员工编号 = '000002'"_s), u"0"_s);
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 工资表"_s), u"1"_s);
}

// The current pay is the latest change's: a regularisation dated before a
// later change is history, not the current pay.
TEST_P(ContractStore, ARegularisationBeforeALaterChangeLeavesTheCurrentPay)
{
    test::SalaryRow("000001").basic(3000).grade(u"一级"_s).insert(*c);
    // A change dated 2006-01-01, later than the regularisation below.
    c->execute(data::Query("INSERT INTO 工资变动表 (员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴, 工资总额) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?)",
                           {u"000001"_s, QDate(2006, 1, 1), 3000.0, 0.0, 0.0, 0.0, 3000.0}));
    contracts::regularise(*c, {u"000001"_s, QDate(2005, 1, 15), u"三级"_s, 2000, 0, 0, 0});
    // The basic pay keeps the later change's 3000 while the grade takes 三级.
    EXPECT_EQ(c->scalar(data::Query("SELECT 基本工资 FROM 工资表")).toNumber(), 3000.0);
    EXPECT_EQ(text(u"SELECT 工资级别 FROM 工资表"_s), u"三级"_s);
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 工资变动表"_s), u"2"_s);
}

TEST_P(ContractStore, ARefusedRegularisationWritesNothing)
{
    test::SalaryRow("000001").basic(1000).grade(u"一级"_s).insert(*c);
    // A trigger refuses the insert into 工资变动表.
    test::refuseOn(*c, u"refuse_change"_s, u"INSERT"_s, u"工资变动表"_s);
    EXPECT_THROW(contracts::regularise(*c, {u"000001"_s, QDate(2005, 1, 15), u"三级"_s, 2000, 0, 0, 0}),
                 data::DbError);
    // The grade, pay and regularisation date are unchanged, so the pay update and flag did not
    // persist.
    EXPECT_EQ(text(u"SELECT 工资级别 FROM 工资表"_s), u"一级"_s);
    EXPECT_EQ(c->scalar(data::Query("SELECT 基本工资 FROM 工资表")).toNumber(), 1000.0);
    EXPECT_TRUE(c->scalar(data::Query("SELECT 转正日期 FROM 基本表 WHERE 员工编号 = '000001'")).isNull());
}

// Runs every ContractStore case once per engine, each instance named by engineName.
INSTANTIATE_TEST_SUITE_P(BothEngines, ContractStore, test::bothEngines(), test::engineName);

} // namespace
