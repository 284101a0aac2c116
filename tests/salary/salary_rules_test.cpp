// The salary history and its derivation, the batch adjustment through a
// workbook and the bank-account exchange: the rules without windows.

#include "data/connection.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/paths.h"
#include "data/result_set.h"
#include "reports/workbook_table.h"
#include "reports/xls_reader.h"
#include "salary/bank_accounts.h"
#include "salary/salary_import.h"
#include "salary/ui/salary_import_flow.h"
#include "salary/salary_records.h"
#include "shell/interaction.h"
#include "salary_support.h"
#include "support/engines.h"
#include "support/window_fixture.h"

#include <QDir>

using namespace pelora;
using namespace Qt::StringLiterals;
using data::Value;

namespace {

// A sheet written with the project's own workbook writer: the captions and
// rows given, each value written as its kind (a QDate a date cell, a
// number a number cell, a text a text cell).
class Sheet : public reports::WorkbookTable {
public:
    // Captions and rows are taken by value and moved in, so a braced list of rows can be passed
    // directly.
    Sheet(QStringList captions, std::vector<std::vector<Value>> rows)
        : captions_(std::move(captions)), rows_(std::move(rows))
    {
    }
    int rowCount() const override { return static_cast<int>(rows_.size()); }
    int columnCount() const override { return static_cast<int>(captions_.size()); }
    // No bounds check: column must be below columnCount.
    QString caption(int column) const override { return captions_[column]; }
    // A row shorter than the captions reads as empty Values past its end, so a case may leave out
    // trailing cells. The row index is not checked.
    Value value(int row, int column) const override
    {
        const auto &r = rows_[static_cast<std::size_t>(row)];
        return column < static_cast<int>(r.size()) ? r[static_cast<std::size_t>(column)] : Value();
    }

    // Written to a workbook and read back as the import reads it.
    data::ResultSet roundTrip(reports::ColumnKinds kinds = reports::ColumnKinds::ByMajority) const
    {
        // Every round trip writes the same file in the report folder, so each call overwrites the
        // previous sheet. The folder is created first in case it does not exist.
        const QString path = data::reportFolder() + u"/测试名单.xls"_s;
        QDir().mkpath(data::reportFolder());
        reports::writeWorkbook(path, *this);
        // ByMajority is the default kind. As the case comments below describe, a typed cell among
        // number or date cells may read back empty this way, which is why some tests read with
        // AllText or through readAdjustmentSheet instead.
        return reports::readWorkbook(path, {}, {}, kinds).rows;
    }

private:
    QStringList captions_;
    std::vector<std::vector<Value>> rows_;
};

// The adjustment sheet's eight captions in the order adjustment() fills them. The sheet query must
// also return exactly this list.
const QStringList kAdjustmentColumns{u"部门名称"_s, u"姓名"_s, u"员工编号"_s, u"基本工资"_s,
                                     u"岗位工资"_s, u"级别工资"_s, u"其它补贴"_s, u"变动日期"_s};

// One adjustment row with a fixed department and name. Only the number, the four amounts and the
// date vary, and an empty Value stands for a blank cell.
std::vector<Value> adjustment(const char *no, Value basic, Value post, Value level, Value other, Value date)
{
    return {u"行政部"_s, u"某人"_s, QString::fromLatin1(no), basic, post, level, other, date};
}

// Every rule runs on both engines.
class Salary : public test::WindowTest, public ::testing::WithParamInterface<test::Engine> {
protected:
    // The fixture's date is 2006-06-15, which is the date a row with no date receives when the
    // clerk agrees. Several tests check '2006-06-15' for this.
    Salary() : WindowTest(QDate(2006, 6, 15)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        c = test::archiveConnection(GetParam(), inst);
        ASSERT_TRUE(c);
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        test::DepartmentRow("J002").name(u"生产部").insert(*c);
        // Three employees: no[5] == '3' puts 000003 in J002 and the other two in J001. Each has a
        // salary row of 111/22/3/4 but, unlike the corpus fixture, no history row.
        for (const char *no : {"000001", "000002", "000003"}) {
            test::EmployeeRow(QString::fromLatin1(no)).department(no[5] == '3' ? "J002" : "J001").insert(*c);
            test::SalaryRow(QString::fromLatin1(no)).basic(111).post(22).level(3).other(4).insert(*c);
        }
    }

    // The current amounts as "basic/post/level/other". As the clearing test shows, a NULL amount
    // appears as "-".
    QString current(const char *no) { return test::currentSalary(*c, no); }
    // Counts history rows matching a raw SQL condition, by default all of them.
    qint64 changes(const char *where = "1 = 1")
    {
        return c->scalar(data::Query(u"SELECT COUNT(*) FROM 工资变动表 WHERE "_s + QString::fromUtf8(where)))
            .toInteger();
    }
    // Inserts a history row directly, with no derivation, so 工资表 keeps its old amounts until a
    // refresh or another call derives it.
    void change(const char *no, const char *date, double basic, double post = 0, double level = 0, double other = 0)
    {
        test::SalaryChangeRow(QString::fromLatin1(no)).on(date).amounts(basic, post, level, other).insert(*c);
    }

    std::unique_ptr<data::Connection> c;
};

// --- the history and the current salary ---------------------------------------------

TEST_P(Salary, TheCurrentSalaryFollowsTheLatestChangeWhateverOrderTheyAreAddedIn)
{
    using salary::Amounts;
    // Changes dated 2005, then 2004, then 2006: only a change later than every other one moves the
    // current salary.
    ASSERT_TRUE(salary::addSalaryChange(*c, u"000001"_s, QDate(2005, 3, 1), Amounts{1000, 200, 30, 4}));
    EXPECT_EQ(current("000001"), u"1000/200/30/4"_s);
    // An earlier change goes into the history only.
    ASSERT_TRUE(salary::addSalaryChange(*c, u"000001"_s, QDate(2004, 1, 1), Amounts{900, 100, 10, 0}));
    EXPECT_EQ(current("000001"), u"1000/200/30/4"_s);
    ASSERT_TRUE(salary::addSalaryChange(*c, u"000001"_s, QDate(2006, 1, 1), Amounts{1500, 0, 0, 0}));
    EXPECT_EQ(current("000001"), u"1500/0/0/0"_s);
    // The total is the sum of the four amounts, 1000 + 200 + 30 + 4 = 1234.
    EXPECT_EQ(c->scalar(data::Query("SELECT 工资总额 FROM 工资变动表 WHERE 变动日期 = '2005-03-01'")).toNumber(), 1234);
    // Nobody else moved.
    EXPECT_EQ(current("000002"), u"111/22/3/4"_s);
}

// change() does not derive, so the current salary stays at the fixture's 111/22/3/4. The refused
// second change must leave both that and the single history row alone.
TEST_P(Salary, ASecondChangeOnTheSameDateIsRefusedAndChangesNothing)
{
    change("000001", "2005-03-01", 1000);
    EXPECT_FALSE(salary::addSalaryChange(*c, u"000001"_s, QDate(2005, 3, 1), {2000, 0, 0, 0}));
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(current("000001"), u"111/22/3/4"_s);
    // Another employee may have a change of that date.
    EXPECT_TRUE(salary::addSalaryChange(*c, u"000002"_s, QDate(2005, 3, 1), {2000, 0, 0, 0}));
}

// 000001 takes its 2005-07-01 change over its 2005-01-01 one. 000002 takes its only change. 000003
// has none and is set to zeros rather than left at 111/22/3/4.
TEST_P(Salary, RefreshDerivesEveryoneAndZeroesEmployeesWithoutChanges)
{
    change("000001", "2005-01-01", 1000, 100);
    change("000001", "2005-07-01", 1200, 100, 10, 1);
    change("000002", "2004-01-01", 800);
    salary::refreshSalaryTable(*c);
    EXPECT_EQ(current("000001"), u"1200/100/10/1"_s);
    EXPECT_EQ(current("000002"), u"800/0/0/0"_s);
    EXPECT_EQ(current("000003"), u"0/0/0/0"_s);
    // A second run finds everything in step.
    salary::refreshSalaryTable(*c);
    EXPECT_EQ(current("000001"), u"1200/100/10/1"_s);
}

// Removing the 2005-07-01 change falls back to 2005-01-01. Removing that last remaining change is
// refused with false and leaves 1000/0/0/0, and UpdateMaintable also returns false for this
// employee.
TEST_P(Salary, DeletingAChangeFallsBackToThePreviousOneAndTheLastOneLeavesTheSalaryToThePerson)
{
    change("000001", "2005-01-01", 1000);
    change("000001", "2005-07-01", 1200);
    salary::refreshSalaryTable(*c);
    EXPECT_TRUE(salary::deleteSalaryChange(*c, u"000001"_s, QDate(2005, 7, 1)));
    EXPECT_EQ(current("000001"), u"1000/0/0/0"_s);
    EXPECT_FALSE(salary::deleteSalaryChange(*c, u"000001"_s, QDate(2005, 1, 1)));
    EXPECT_EQ(current("000001"), u"1000/0/0/0"_s);
    EXPECT_FALSE(salary::UpdateMaintable(*c, u"000001"_s));

    // After both clears, the four amounts are NULL, shown as "-", and the regularisation date is
    // NULL with the flag off.
    test::EmployeeRow("000009").confirmed(true).confirmedOn("2005-02-01").insert(*c);
    test::SalaryRow("000009").basic(5).insert(*c);
    salary::clearCurrentSalary(*c, u"000009"_s);
    salary::clearRegularisation(*c, u"000009"_s);
    EXPECT_EQ(current("000009"), u"-/-/-/-"_s);
    const data::ResultSet rs = c->select(data::Query("SELECT 转正日期, 是否转正 FROM 基本表 WHERE 员工编号 = '000009'"));
    EXPECT_TRUE(rs.isNull(0, 0));
    EXPECT_FALSE(rs.value(0, 1).toYesNo());
}

TEST_P(Salary, EditedChangesMayTradeDatesAndTheTotalsAndCurrentSalaryFollow)
{
    change("000001", "2005-01-01", 1000);
    change("000001", "2005-07-01", 1200);
    // Each entry is (old date, new date, amounts). The two rows swap dates in one save, so
    // 2005-07-01 now carries 1000/50/0/0, which becomes current with a total of 1050.
    salary::saveEditedChanges(*c, u"000001"_s,
                              {{QDate(2005, 1, 1), QDate(2005, 7, 1), {1000, 50, 0, 0}},
                               {QDate(2005, 7, 1), QDate(2005, 1, 1), {1200, 0, 0, 0}}});
    EXPECT_EQ(current("000001"), u"1000/50/0/0"_s);
    EXPECT_EQ(c->scalar(data::Query("SELECT 工资总额 FROM 工资变动表 WHERE 变动日期 = '2005-07-01'")).toNumber(), 1050);

    // A date moved onto another change's date is refused, nothing written.
    change("000001", "2006-01-01", 2000);
    // Moving 2006-01-01 onto the existing 2005-01-01 throws DbError, and the 2006 row keeps its
    // 2000.
    EXPECT_THROW(salary::saveEditedChanges(*c, u"000001"_s, {{QDate(2006, 1, 1), QDate(2005, 1, 1), {1, 0, 0, 0}}}),
                 data::DbError);
    EXPECT_EQ(changes("变动日期 = '2006-01-01' AND 基本工资 = 2000"), 1);
}

// Regularisation by probation is offered only with a signing date and a number of probation days,
// and only when the employee is not already regular with a date. Ticked without a date still
// counts as offered.
TEST_P(Salary, RegularisationByProbationIsOfferedOnlyWithProbationDataAndNotTwice)
{
    struct Case {
        const char *no;
        const char *signed_;
        Value days;
        bool regular;
        const char *regularOn;
        bool offered;
    } cases[] = {
        {"100001", "2005-01-10", 90, false, nullptr, true},
        {"100002", nullptr, 90, false, nullptr, false},            // no signing date: no end of probation
        {"100003", "2005-01-10", Value(), false, nullptr, false},  // no probation days
        {"100004", "2005-01-10", 90, true, "2005-04-10", false},   // already regular
        {"100005", "2005-01-10", 90, true, nullptr, true},         // ticked without a date
    };
    for (const Case &k : cases) {
        const QString no = QString::fromLatin1(k.no);
        // A null regularOn or signed_ is inserted as an empty Value, meaning a NULL column.
        test::EmployeeRow(no).confirmed(k.regular).confirmedOn(k.regularOn ? Value(k.regularOn) : Value()).insert(*c);
        test::ContractRow(no).firstSigned(k.signed_ ? Value(k.signed_) : Value()).probationDays(k.days).insert(*c);
        const salary::EmployeePanel p = salary::readEmployeePanel(*c, no);
        EXPECT_EQ(salary::canRegulariseByProbation(p), k.offered) << k.no;
    }
    // The probation end is the signing date plus the probation days: 2005-01-10 + 90 days, that is
    // 21 to the end of January, 28 in February, 31 in March and 10 more, gives 2005-04-10.
    EXPECT_EQ(salary::readEmployeePanel(*c, u"100001"_s).probationEnd, QDate(2005, 4, 10));
    // Without a contract at all.
    EXPECT_FALSE(salary::canRegulariseByProbation(salary::readEmployeePanel(*c, u"000001"_s)));
}

TEST_P(Salary, RegularisationAddsTheChangeOfItsDateUnlessThereIsOne)
{
    // With no change on that date, one is added and derived as current, and 基本表 gets the date and
    // the flag.
    EXPECT_TRUE(salary::regulariseByProbation(*c, u"000001"_s, QDate(2005, 4, 10), {2500, 0, 0, 0}));
    EXPECT_EQ(current("000001"), u"2500/0/0/0"_s);
    const data::ResultSet rs = c->select(data::Query("SELECT 转正日期, 是否转正 FROM 基本表 WHERE 员工编号 = '000001'"));
    EXPECT_EQ(rs.value(0, 0).toDate(), QDate(2005, 4, 10));
    EXPECT_TRUE(rs.value(0, 1).toYesNo());

    // With a change already on 2005-04-10, false is returned and no second change is added. The
    // flag is still expected to be on afterwards.
    change("000002", "2005-04-10", 1800);
    EXPECT_FALSE(salary::regulariseByProbation(*c, u"000002"_s, QDate(2005, 4, 10), {2500, 0, 0, 0}));
    EXPECT_EQ(changes("员工编号 = '000002'"), 1);
    EXPECT_TRUE(c->scalar(data::Query("SELECT 是否转正 FROM 基本表 WHERE 员工编号 = '000002'")).toYesNo());
}

// All three 2006-01-01 rows go, whoever entered them. 000001 falls back to 2005, 000002 drops to
// zeros, and 000003 keeps its later 2006-02-01 change, leaving 2 rows.
TEST_P(Salary, CancellingABatchRemovesEveryChangeOfItsDateAndDerivesEveryone)
{
    change("000001", "2005-01-01", 1000);
    change("000001", "2006-01-01", 1300); // the batch
    change("000002", "2006-01-01", 900);  // the batch, his only change
    change("000003", "2006-01-01", 700);  // entered by hand on the same day
    change("000003", "2006-02-01", 750);
    salary::refreshSalaryTable(*c);
    EXPECT_EQ(salary::cancelBatchByDate(*c, QDate(2006, 1, 1)), 3);
    EXPECT_EQ(current("000001"), u"1000/0/0/0"_s);
    EXPECT_EQ(current("000002"), u"0/0/0/0"_s);
    EXPECT_EQ(current("000003"), u"750/0/0/0"_s);
    EXPECT_EQ(changes(), 2);
}

// Only the exact zero-padded yyyy-MM-dd form of a real date is accepted. "2007-1-1", slashes, a
// leading space, an empty text and 2007-02-30 all give a null QDate.
TEST_P(Salary, TheCancelDateMustBeTenCharactersAndARealDate)
{
    const struct {
        const char16_t *typed;
        QDate date;
    } cases[] = {
        {u"2007-01-01", QDate(2007, 1, 1)}, {u"2007-1-1", {}},  {u"2007-01-1", {}}, {u"2007-02-30", {}},
        {u"2007/01/01", {}},                {u" 2007-01-01", {}}, {u"", {}},          {u"abcdefghij", {}},
    };
    for (const auto &k : cases)
        EXPECT_EQ(salary::cancelDate(QString::fromUtf16(k.typed)), k.date) << QString::fromUtf16(k.typed).toStdString();
}

// Only employees with a salary row are listed, so 000005 is left out. A missing department or
// contract leaves NULLs, and a row without a department sorts first. Column 7 is 转正工资.
TEST_P(Salary, TheSalaryListShowsContractsAndDepartmentsWhereThereAreAny)
{
    test::EmployeeRow("000004").insert(*c); // no department
    test::SalaryRow("000004").insert(*c);
    test::EmployeeRow("000005").department("J001").insert(*c); // no salary row: not listed
    test::ContractRow("000001").set(u"转正工资", 2500).set(u"试用期工资", 1800).insert(*c);
    data::Query all = salary::salaryListQuery({});
    all.append(salary::salaryListOrder());
    const data::ResultSet rs = c->select(all);
    ASSERT_EQ(rs.rowCount(), 4);
    EXPECT_EQ(rs.columnNames(), (QStringList{u"部门名称"_s, u"员工编号"_s, u"姓名"_s, u"基本工资"_s, u"岗位工资"_s,
                                             u"级别工资"_s, u"其它补贴"_s, u"转正工资"_s, u"转正日期"_s,
                                             u"试用期工资"_s}));
    EXPECT_EQ(rs.text(0, 1), u"000004"_s); // no code sorts first
    EXPECT_TRUE(rs.isNull(0, 0));
    EXPECT_EQ(rs.text(1, 0), u"行政部"_s);
    EXPECT_EQ(rs.value(1, 7).toNumber(), 2500);
    EXPECT_TRUE(rs.isNull(2, 7));
    // With a department code, only that department's employees are listed: here 000003 alone in
    // J002.
    EXPECT_EQ(c->select(salary::salaryListQuery(u"J002"_s)).rowCount(), 1);
}

// --- the batch adjustment ------------------------------------------------------------------

TEST_P(Salary, TheAdjustmentSheetImportsEveryRowAndDerivesTheCurrentSalaries)
{
    // 000001's 2006 row outranks its 2005 change. 000003's 2004 row becomes current because it is
    // its only change. Blank amounts go in as 0, so the total for 000001 is 1500 + 200 + 0 + 10 =
    // 1710.
    change("000001", "2005-01-01", 1000);
    const Sheet sheet(kAdjustmentColumns,
                      {adjustment("000001", 1500, 200, Value(), 10, QDate(2006, 1, 1)),
                       adjustment("000002", Value(), Value(), Value(), Value(), QDate(2006, 1, 1)),
                       adjustment("000003", 900, 0, 0, 0, QDate(2004, 1, 1))});
    const salary::ImportOutcome out = salary::importSalaryAdjustments(*c, sheet.roundTrip());
    EXPECT_EQ(out.ending, salary::ImportOutcome::Ending::Finished);
    EXPECT_EQ(out.imported, 3);
    // A clean import shows a single notice, the imported count.
    EXPECT_EQ(ui.messageTexts(), QStringList{salary::importedText(3)});
    EXPECT_EQ(current("000001"), u"1500/200/0/10"_s);
    EXPECT_EQ(current("000002"), u"0/0/0/0"_s); // empty amounts are 0
    EXPECT_EQ(current("000003"), u"900/0/0/0"_s);
    EXPECT_EQ(c->scalar(data::Query("SELECT 工资总额 FROM 工资变动表 WHERE 员工编号 = '000001' AND 变动日期 = "
                                    "'2006-01-01'"))
                  .toNumber(),
              1710);
}

TEST_P(Salary, ASheetThatFailsACheckIsRefusedWithItsMessageAndNothingIsWritten)
{
    // Seven captions, so the first case's rows have seven cells.
    QStringList withoutOther = kAdjustmentColumns;
    withoutOther.removeAll(u"其它补贴"_s);
    // Each case carries the one message the refusal must show, and nothing may be written. In the
    // date case only the first row is named, followed by dateColumnText. In the amount case row
    // 1's text "1000" passes, and row 2 is named.
    const struct {
        const char *what;
        Sheet sheet;
        QString message;
    } cases[] = {
        {"no 其它补贴 column",
         Sheet(withoutOther, {{u"行政部"_s, u"某人"_s, u"000001"_s, 1, 2, 3, QDate(2006, 1, 1)}}),
         salary::missingColumnText()},
        {"dates typed as texts",
         Sheet(kAdjustmentColumns, {adjustment("000001", 1, 2, 3, 4, u"明年一月"_s),
                                    adjustment("000002", 1, 2, 3, 4, u"下月"_s)}),
         u"名单第1条记录（员工编号 000001）的“变动日期”不是日期：明年一月\n"_s + salary::dateColumnText()},
        {"an amount that is no number",
         Sheet(kAdjustmentColumns, {adjustment("000001", u"1000"_s, 0, 0, 0, QDate(2006, 1, 1)),
                                    adjustment("000002", u"一千"_s, 0, 0, 0, QDate(2006, 1, 1))}),
         u"名单第2条记录（员工编号 000002）的“基本工资”不是数字：一千\n现在退出导入操作。请修改工资调整名单。"_s},
    };
    // ui.clear keeps each case's messages apart, and the count stays 0 across the cases.
    for (const auto &k : cases) {
        const salary::ImportOutcome out = salary::importSalaryAdjustments(*c, k.sheet.roundTrip());
        EXPECT_EQ(out.ending, salary::ImportOutcome::Ending::Refused) << k.what;
        EXPECT_EQ(ui.messageTexts(), QStringList{k.message}) << k.what;
        ui.clear();
        EXPECT_EQ(changes(), 0) << k.what;
    }
    EXPECT_EQ(current("000001"), u"111/22/3/4"_s);
}

// Each case goes through adjustmentWorkbookPath and readAdjustmentSheet, the import's own path.
// Full-width digits, thousands commas, ¥ and ￥ signs, and dates written in Chinese, with slashes,
// as eight digits or as the number 20060304 all must read as meant.
TEST_P(Salary, AmountsAndDatesTypedAsTextAmongNumbersAreReadAsAClerkMeantThem)
{
    // Each typed cell stands among number and date cells, where a reader
    // going by the column's majority would drop it to empty (and the import
    // would take 0 for it).
    const struct {
        Value basic;
        Value date;
        const char16_t *current; // 000002 afterwards
        const char *dated;       // its change's date
    } cases[] = {
        {u"３７００"_s, QDate(2006, 3, 1), u"3700/0/0/0", "2006-03-01"},
        {u"3,500"_s, QDate(2006, 3, 1), u"3500/0/0/0", "2006-03-01"},
        {u"¥3500"_s, QDate(2006, 3, 1), u"3500/0/0/0", "2006-03-01"},
        {u"￥1,200.50"_s, QDate(2006, 3, 1), u"1200.5/0/0/0", "2006-03-01"},
        {2500, u"2006年3月1日"_s, u"2500/0/0/0", "2006-03-01"},
        {2500, u"2006/3/2"_s, u"2500/0/0/0", "2006-03-02"},
        {2500, u"20060303"_s, u"2500/0/0/0", "2006-03-03"},
        {2500, 20060304.0, u"2500/0/0/0", "2006-03-04"},
    };
    for (const auto &k : cases) {
        const Sheet sheet(kAdjustmentColumns, {adjustment("000001", 1000, 10, 0, 0, QDate(2006, 3, 1)),
                                               adjustment("000002", k.basic, Value(), Value(), 0, k.date),
                                               adjustment("000003", 3000, 30, 0, 0, QDate(2006, 3, 1))});
        QDir().mkpath(data::reportFolder());
        reports::writeWorkbook(salary::adjustmentWorkbookPath(), sheet);
        const salary::ImportOutcome out =
            salary::importSalaryAdjustments(*c, salary::readAdjustmentSheet(salary::adjustmentWorkbookPath()));
        // Labels failures with the typed basic and date, for example "3,500 2006-03-01".
        const QString what = k.basic.toText() + u' ' + k.date.toText();
        EXPECT_EQ(out.imported, 3) << what.toStdString();
        EXPECT_EQ(ui.messageTexts(), QStringList{salary::importedText(3)}) << what.toStdString();
        ui.clear();
        EXPECT_EQ(current("000002"), QString::fromUtf16(k.current)) << what.toStdString();
        EXPECT_EQ(changes((u"员工编号 = '000002' AND 变动日期 = '"_s + QString::fromLatin1(k.dated) + u"'"_s)
                              .toUtf8()
                              .constData()),
                  1)
            << what.toStdString();
        // Empties the history so each case's 000002 change is counted alone. 工资表 is overwritten by
        // the next import in any case.
        c->execute(data::Query("DELETE FROM 工资变动表"));
    }
}

// These texts are no amount: Chinese numerals, a comma not grouping three digits as in "35,00",
// and a trailing "元整". Each refuses the whole sheet with row 2 and its number named, quoting the
// cell as typed.
TEST_P(Salary, AnAmountTypedAsTextThatIsNoAmountRefusesTheSheetNamingTheEmployee)
{
    const struct {
        Value basic;
        const char16_t *shown;
    } cases[] = {{u"一千"_s, u"一千"}, {u"35,00"_s, u"35,00"}, {u"3500元整"_s, u"3500元整"}};
    for (const auto &k : cases) {
        const Sheet sheet(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, QDate(2006, 3, 1)),
                                               adjustment("000002", k.basic, 0, 0, 0, QDate(2006, 3, 1)),
                                               adjustment("000003", 3000, 0, 0, 0, QDate(2006, 3, 1))});
        QDir().mkpath(data::reportFolder());
        reports::writeWorkbook(salary::adjustmentWorkbookPath(), sheet);
        const salary::ImportOutcome out =
            salary::importSalaryAdjustments(*c, salary::readAdjustmentSheet(salary::adjustmentWorkbookPath()));
        EXPECT_EQ(out.ending, salary::ImportOutcome::Ending::Refused);
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{u"名单第2条记录（员工编号 000002）的“基本工资”不是数字："_s + QString::fromUtf16(k.shown)
                              + u"\n现在退出导入操作。请修改工资调整名单。"_s});
        ui.clear();
        EXPECT_EQ(changes(), 0);
        EXPECT_EQ(current("000002"), u"111/22/3/4"_s);
    }
}

// Cancel at the missing-date question writes nothing, even for the sheet whose first row has a
// date, since the question comes before any write. Agreeing then gives both rows today's date,
// 2006-06-15.
TEST_P(Salary, RowsWithoutADateTakeTodayOnlyWhenThePersonAgrees)
{
    // One sheet with some dates missing, one whose date column is empty
    // throughout (it reads as a text column).
    const Sheet some(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, QDate(2006, 1, 1)),
                                          adjustment("000002", 2000, 0, 0, 0, Value())});
    const Sheet none(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, Value()),
                                          adjustment("000002", 2000, 0, 0, 0, Value())});
    for (const Sheet *sheet : {&some, &none}) {
        ui.answer(shell::Answer::Cancel);
        EXPECT_EQ(salary::importSalaryAdjustments(*c, sheet->roundTrip()).ending,
                  salary::ImportOutcome::Ending::Cancelled);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, salary::missingDatesQuestion());
        EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::OkCancel);
        EXPECT_EQ(changes(), 0);
        ui.clear();
    }
    ui.answer(shell::Answer::Ok);
    EXPECT_EQ(salary::importSalaryAdjustments(*c, none.roundTrip()).imported, 2);
    EXPECT_EQ(ui.messageTexts(), (QStringList{salary::missingDatesQuestion(), salary::importedText(2)}));
    EXPECT_EQ(changes("变动日期 = '2006-06-15'"), 2);
    EXPECT_EQ(current("000002"), u"2000/0/0/0"_s);
}

TEST_P(Salary, DuplicatesAskUnlessIgnoredAndAnAbortWritesNothing)
{
    // reset removes every 2006-01-01 change, puts back 000003's hand-entered one and derives.
    // 000001, who is left without changes and so zeroed, is then set back to 111/22/3/4 by hand.
    const auto reset = [this] {
        salary::cancelBatchByDate(*c, QDate(2006, 1, 1));
        change("000003", "2006-01-01", 700);
        salary::refreshSalaryTable(*c);
        c->execute(data::Query("UPDATE 工资表 SET 基本工资 = 111, 岗位工资 = 22, 级别工资 = 3, 其它补贴 = 4 "
                               "WHERE 员工编号 = '000001'"));
    };
    reset();
    // Row 2 repeats row 1, row 3 is in the history already, row 4 again.
    const Sheet sheet(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("000001", 1100, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("000003", 800, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("000002", 900, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("000002", 950, 0, 0, 0, QDate(2006, 1, 1))});
    // Read once and reused, so every case plans from the same rows.
    const data::ResultSet rows = sheet.roundTrip();
    const QString first = salary::duplicateQuestion(u"000001"_s, u"2006-01-01"_s);
    const QString second = salary::duplicateQuestion(u"000003"_s, u"2006-01-01"_s);
    const QString third = salary::duplicateQuestion(u"000002"_s, u"2006-01-01"_s);
    const struct {
        const char *what;
        std::vector<shell::Answer> answers;
        QStringList asked; // the questions, then the messages
        // The questions come in sheet order: 000001 repeated, 000003 already in the history,
        // 000002 repeated. Ignore stops all further asking. Retry asks at the next duplicate.
        // Abort writes nothing and ends with abortedText.
        qint64 imported;
    } cases[] = {
        {"ignore at the first", {shell::Answer::Ignore}, {first, salary::importedText(2)}, 2},
        {"retry asks each time",
         {shell::Answer::Retry, shell::Answer::Retry, shell::Answer::Retry},
         {first, second, third, salary::importedText(2)},
         2},
        {"retry, then ignore", {shell::Answer::Retry, shell::Answer::Ignore}, {first, second, salary::importedText(2)}, 2},
        {"abort at the second", {shell::Answer::Retry, shell::Answer::Abort}, {first, second, salary::abortedText()}, 0},
    };
    for (const auto &k : cases) {
        for (shell::Answer a : k.answers)
            ui.answer(a);
        const salary::ImportOutcome out = salary::importSalaryAdjustments(*c, rows);
        EXPECT_EQ(out.imported, k.imported) << k.what;
        EXPECT_EQ(ui.messageTexts(), k.asked) << k.what;
        ui.clear();
        // The first row of each employee went in, or nothing at all.
        EXPECT_EQ(changes(), 1 + k.imported) << k.what;
        EXPECT_EQ(current("000001"), k.imported ? u"1000/0/0/0"_s : u"111/22/3/4"_s) << k.what;
        EXPECT_EQ(current("000003"), u"700/0/0/0"_s) << k.what;
        reset();
    }
}

// The store of the import asks nothing itself: it plans its questions, takes
// the answers and writes what they leave, while the window does the asking.
TEST_P(Salary, TheImportPlansItsQuestionsWithoutAskingAnything)
{
    using Kind = salary::AdjustmentQuestion::Kind;
    QStringList withoutOther = kAdjustmentColumns;
    withoutOther.removeAll(u"其它补贴"_s);
    change("000003", "2006-01-01", 700);
    // A question expected of the plan. Only duplicates carry an employee number and date.
    struct Asked {
        Kind kind;
        const char *employeeNo; // of a duplicate
        QDate date;
    };
    const struct {
        const char *what;
        Sheet sheet;
        QString refusal;
        std::vector<Asked> questions;
        std::size_t toWrite;
        // Rows of employees not in the database, such as 777777, are counted here and never become
        // adjustments.
        qint64 missingEmployees;
    } cases[] = {
        {"a missing column", Sheet(withoutOther, {{u"行政部"_s, u"某人"_s, u"000001"_s, 1, 2, 3, QDate(2006, 1, 1)}}),
         salary::missingColumnText(), {}, 0, 0},
        {"an amount that is no number",
         Sheet(kAdjustmentColumns, {adjustment("000001", u"一千"_s, 0, 0, 0, QDate(2006, 1, 1))}),
         u"名单第1条记录（员工编号 000001）的“基本工资”不是数字：一千\n现在退出导入操作。请修改工资调整名单。"_s, {}, 0, 0},
        {"nothing to ask",
         Sheet(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, QDate(2006, 2, 1)),
                                    adjustment("777777", 1000, 0, 0, 0, QDate(2006, 2, 1))}),
         {}, {}, 1, 1},
        {"a missing date, then duplicates of the history and of the sheet",
         Sheet(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, Value()),
                                    adjustment("000001", 1100, 0, 0, 0, QDate(2006, 6, 15)),
                                    adjustment("000003", 800, 0, 0, 0, QDate(2006, 1, 1)),
                                    adjustment("000002", 900, 0, 0, 0, QDate(2006, 1, 1))}),
         {},
         {{Kind::MissingDates, "", {}},
          {Kind::Duplicate, "000001", QDate(2006, 6, 15)}, // today, given to the first row
          {Kind::Duplicate, "000003", QDate(2006, 1, 1)}},
         2, 0},
    };
    for (const auto &k : cases) {
        // Planning only: the ui must record no message and the database must not change.
        salary::AdjustmentPlan plan = salary::planSalaryAdjustments(*c, k.sheet.roundTrip());
        EXPECT_TRUE(ui.recordedMessages().empty()) << k.what;
        EXPECT_EQ(plan.refusal, k.refusal) << k.what;
        EXPECT_EQ(plan.outcome.ending, k.refusal.isEmpty() ? salary::ImportOutcome::Ending::Finished
                                                           : salary::ImportOutcome::Ending::Refused)
            << k.what;
        ASSERT_EQ(plan.questions.size(), k.questions.size()) << k.what;
        for (std::size_t i = 0; i < k.questions.size(); ++i) {
            const salary::AdjustmentQuestion &q = plan.questions[i];
            EXPECT_EQ(q.kind, k.questions[i].kind) << k.what << " " << i;
            const bool duplicate = q.kind == Kind::Duplicate;
            EXPECT_EQ(q.employeeNo, QString::fromLatin1(k.questions[i].employeeNo)) << k.what << " " << i;
            EXPECT_EQ(q.date, k.questions[i].date) << k.what << " " << i;
            EXPECT_EQ(q.message.text, duplicate ? salary::duplicateQuestion(q.employeeNo, data::dateText(q.date))
                                                : salary::missingDatesQuestion())
                << k.what << " " << i;
            // Duplicates offer Abort, Retry or Ignore. The missing-date question offers Ok or
            // Cancel, and both carry a warning icon.
            EXPECT_EQ(q.message.buttons, duplicate ? shell::Buttons::AbortRetryIgnore : shell::Buttons::OkCancel);
            EXPECT_EQ(q.message.icon, shell::Icon::Warning);
        }
        EXPECT_EQ(plan.adjustments.size(), k.toWrite) << k.what;
        EXPECT_EQ(plan.outcome.missingEmployees, k.missingEmployees) << k.what;
        // A plan is ready only with no refusal and no questions left. A clean plan with nothing to
        // ask, like the third case, is ready at once.
        EXPECT_EQ(plan.readyToWrite(), k.refusal.isEmpty() && k.questions.empty()) << k.what;
        // Only 000003's 2006-01-01 row, inserted before the loop, may be in the history.
        EXPECT_EQ(changes(), 1) << k.what; // the planning wrote nothing
    }
}

TEST_P(Salary, TheAnswersDecideWhatTheImportWritesWhollyOrNotAtAll)
{
    using A = shell::Answer;
    using Ending = salary::ImportOutcome::Ending;
    change("000003", "2006-01-01", 700);
    // Questions: the missing date, 000003 in the history, 000002 twice in the sheet.
    const Sheet sheet(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, Value()),
                                           adjustment("000003", 800, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("000002", 900, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("000002", 950, 0, 0, 0, QDate(2006, 1, 1))});
    const data::ResultSet rows = sheet.roundTrip();
    const struct {
        const char *what;
        // The questions in order: missing date, 000003 in the history, 000002 repeated. Cancel
        // ends everything. Ignore skips the rest, so only two answers are needed. Retry asks the
        // third question.
        std::vector<A> answers; // each given while a question is left
        std::size_t asked;
        Ending ending;
        qint64 imported;
    } cases[] = {
        {"cancel at the missing date", {A::Cancel}, 1, Ending::Cancelled, 0},
        {"ok, then ignore", {A::Ok, A::Ignore}, 2, Ending::Finished, 2},
        {"ok, retry, retry", {A::Ok, A::Retry, A::Retry}, 3, Ending::Finished, 2},
        {"ok, retry, abort", {A::Ok, A::Retry, A::Abort}, 3, Ending::Aborted, 0},
    };
    for (const auto &k : cases) {
        salary::AdjustmentPlan plan = salary::planSalaryAdjustments(*c, rows);
        std::size_t asked = 0;
        for (A a : k.answers) {
            // Each answer must meet a pending question. nextQuestion returns nullptr once the plan
            // has none left.
            ASSERT_NE(plan.nextQuestion(), nullptr) << k.what;
            plan.answer(a);
            ++asked;
        }
        EXPECT_EQ(plan.nextQuestion(), nullptr) << k.what;
        EXPECT_EQ(asked, k.asked) << k.what;
        EXPECT_EQ(plan.outcome.ending, k.ending) << k.what;
        EXPECT_EQ(plan.readyToWrite(), k.ending == Ending::Finished) << k.what;
        // Called whatever the ending. For Cancelled or Aborted it must write nothing and leave
        // imported at 0.
        salary::writeSalaryAdjustments(*c, plan);
        EXPECT_EQ(plan.outcome.imported, k.imported) << k.what;
        EXPECT_EQ(changes(), 1 + k.imported) << k.what;
        EXPECT_EQ(current("000001"), k.imported ? u"1000/0/0/0"_s : u"111/22/3/4"_s) << k.what;
        EXPECT_EQ(current("000002"), k.imported ? u"900/0/0/0"_s : u"111/22/3/4"_s) << k.what;
        // The notices follow the ending: abortedText on Aborted, the imported count on Finished,
        // nothing on Cancelled.
        std::vector<QString> told;
        for (const salary::AdjustmentNotice &n : salary::adjustmentOutcomeNotices(plan.outcome))
            told.push_back(n.text);
        EXPECT_EQ(told, k.ending == Ending::Aborted    ? std::vector<QString>{salary::abortedText()}
                        : k.ending == Ending::Finished ? std::vector<QString>{salary::importedText(2)}
                                                       : std::vector<QString>{})
            << k.what;
        EXPECT_TRUE(ui.recordedMessages().empty()) << k.what;
        // Removes all but 000003's history row and restores the other salaries, so the next case
        // starts as this one did.
        c->execute(data::Query("DELETE FROM 工资变动表 WHERE 员工编号 <> '000003'"));
        c->execute(data::Query("UPDATE 工资表 SET 基本工资 = 111, 岗位工资 = 22, 级别工资 = 3, 其它补贴 = 4 "
                               "WHERE 员工编号 <> '000003'"));
    }

    // A plan is written only once every question is answered.
    salary::AdjustmentPlan unanswered = salary::planSalaryAdjustments(*c, rows);
    // A plan still holding questions is rejected with logic_error before anything is written.
    EXPECT_THROW(salary::writeSalaryAdjustments(*c, unanswered), std::logic_error);
    EXPECT_EQ(changes(), 1);

    // A failure of the database halfway leaves nothing behind.
    salary::AdjustmentPlan answered = salary::planSalaryAdjustments(*c, rows);
    answered.answer(A::Ok);
    answered.answer(A::Ignore);
    // Makes UPDATEs of 工资表 fail, so the write fails at the derivation after its history rows went
    // in. The DbError must leave no row behind and 000001 at 111/22/3/4.
    test::refuseOn(*c, u"refuse_derivation"_s, u"UPDATE"_s, u"工资表"_s);
    EXPECT_THROW(salary::writeSalaryAdjustments(*c, answered), data::DbError);
    test::dropRefusal(*c, u"refuse_derivation"_s, u"工资表"_s);
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(current("000001"), u"111/22/3/4"_s);
}

// 777777 and 888888 are unknown: they are counted, left out and reported after the imported count.
TEST_P(Salary, RowsOfUnknownEmployeesAreCountedApartAndLeftOut)
{
    const Sheet sheet(kAdjustmentColumns, {adjustment("000001", 1000, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("777777", 1000, 0, 0, 0, QDate(2006, 1, 1)),
                                           adjustment("888888", 1000, 0, 0, 0, QDate(2006, 1, 1))});
    const salary::ImportOutcome out = salary::importSalaryAdjustments(*c, sheet.roundTrip());
    EXPECT_EQ(out.imported, 1);
    EXPECT_EQ(out.missingEmployees, 2);
    EXPECT_EQ(ui.messageTexts(), (QStringList{salary::importedText(1), salary::missingEmployeesText(2)}));
    EXPECT_EQ(changes(), 1);
}

TEST_P(Salary, AnAdjustmentSheetLibreOfficeWroteImportsWithItsDateCells)
{
    // These employees have salary rows but no history, so each change of the fixture becomes their
    // current salary.
    for (const char *no : {"1001", "1002", "1003"}) {
        test::EmployeeRow(QString::fromLatin1(no)).department("J001").insert(*c);
        test::SalaryRow(QString::fromLatin1(no)).insert(*c);
    }
    const data::ResultSet rows =
        reports::readWorkbook(QStringLiteral(PELORA_SALARY_FIXTURES "/adjustment_libreoffice.xls")).rows;
    // The fixture's date column must read as dates, so the import takes the date cells themselves.
    ASSERT_EQ(rows.column(rows.columnIndex(u"变动日期")).kind, data::Kind::Date);
    ui.answer(shell::Answer::Ok); // the row without a date takes today
    EXPECT_EQ(salary::importSalaryAdjustments(*c, rows).imported, 3);
    EXPECT_EQ(ui.messageTexts(), (QStringList{salary::missingDatesQuestion(), salary::importedText(3)}));
    EXPECT_EQ(current("1001"), u"1500/200/0/30"_s);
    EXPECT_EQ(current("1002"), u"1600/0/0/0"_s);
    EXPECT_EQ(changes("员工编号 = '1001' AND 变动日期 = '2007-01-01'"), 1);
    // The row without a date took the fixture's date of 2006-06-15.
    EXPECT_EQ(changes("员工编号 = '1003' AND 变动日期 = '2006-06-15'"), 1);
}

TEST_P(Salary, TheAdjustmentSheetListsEveryoneWithADepartmentAndReadsBackAsAnImport)
{
    test::EmployeeRow("000004").insert(*c); // no department: left out
    test::SalaryRow("000004").insert(*c);
    // 000004 has no department and is left out, leaving the three fixture employees.
    const data::ResultSet rs = c->select(salary::adjustmentSheetQuery());
    EXPECT_EQ(rs.columnNames(), kAdjustmentColumns);
    ASSERT_EQ(rs.rowCount(), 3);
    // By department name in pinyin order: 生产部 (sheng) before 行政部 (xing).
    EXPECT_EQ(rs.text(0, 0), u"生产部"_s);
    // 000003 of 生产部 comes first, and 000002 is last.
    EXPECT_EQ(rs.text(0, 2), u"000003"_s);
    EXPECT_EQ(rs.text(2, 2), u"000002"_s);
}

// Numbers come out as their digits, with no exponent and no ".0" on whole values.
// 6.2220212345678901e18 shows the digits a double holds, 6222021234567890000. A text keeps its
// leading zeros, and an empty cell gives "".
TEST_P(Salary, NumberCellsReadAsTheDigitsShown)
{
    const struct {
        Value cell;
        const char16_t *text;
    } cases[] = {
        {Value(6222021234567890.0), u"6222021234567890"}, {Value(1234.0), u"1234"},
        {Value(3500.5), u"3500.5"},                       {Value(6.2220212345678901e18), u"6222021234567890000"},
        {Value(u"0012345"_s), u"0012345"},                {Value(), u""},
    };
    for (const auto &k : cases)
        EXPECT_EQ(salary::sheetText(k.cell), QString::fromUtf16(k.text)) << QString::fromUtf16(k.text).toStdString();
}

// --- bank accounts --------------------------------------------------------------------------

const QStringList kBankColumns{QString(), u"员工编号"_s, u"姓名"_s, u"代发银行"_s, u"银行帐号"_s,
                               u"养保帐号"_s, u"公积金帐号"_s, u"公积金基数"_s};

TEST_P(Salary, BankAccountsComeBackFromTheWorkbookWithTheirLeadingZeros)
{
    // 999999 is not an employee. It still comes back as an account, but saving stores two and adds
    // no salary row, so the count stays 3.
    const Sheet sheet(kBankColumns,
                      {{Value(), u"000001"_s, u"某人"_s, u"工商银行"_s, u"0062220212345678"_s, u"00123"_s, Value(), 3500.5},
                       {Value(), u"000002"_s, u"某人"_s, Value(), Value(), Value(), u"0042"_s, Value()},
                       {Value(), u"999999"_s, u"无此人"_s, u"农业银行"_s, u"1"_s, u"2"_s, u"3"_s, 4}});
    QString problem;
    // Read back as text, so "0062220212345678" keeps both leading zeros.
    const std::vector<salary::BankAccount> accounts = salary::bankAccountsFromSheet(sheet.roundTrip(reports::ColumnKinds::AllText), &problem);
    EXPECT_TRUE(problem.isEmpty());
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(salary::saveBankAccounts(*c, accounts), 2);
    const data::ResultSet rs = c->select(data::Query(
        "SELECT 代发银行, 银行帐号, 养保帐号, 公积金帐号, 公积金基数 FROM 工资表 ORDER BY 员工编号"));
    EXPECT_EQ(rs.text(0, 1), u"0062220212345678"_s);
    EXPECT_EQ(rs.text(0, 2), u"00123"_s);
    EXPECT_EQ(rs.value(0, 4).toNumber(), 3500.5);
    // 000002's blank bank stays NULL, while its fund account keeps "0042".
    EXPECT_TRUE(rs.isNull(1, 0));
    EXPECT_EQ(rs.text(1, 3), u"0042"_s);
    EXPECT_EQ(c->scalar(data::Query("SELECT COUNT(*) FROM 工资表")).toInteger(), 3);
}

// The fixture holds number cells. Read as text, they must give the full account digits, and text
// like "HF-0042" must pass through unchanged.
TEST_P(Salary, AWorkbookOfNumberCellsFromLibreOfficeKeepsEveryDigit)
{
    const data::ResultSet rows =
        reports::readWorkbook(QStringLiteral(PELORA_SALARY_FIXTURES "/bank_accounts_libreoffice.xls"), {}, {},
                              reports::ColumnKinds::AllText)
            .rows;
    QString problem;
    const std::vector<salary::BankAccount> accounts = salary::bankAccountsFromSheet(rows, &problem);
    EXPECT_TRUE(problem.isEmpty());
    ASSERT_EQ(accounts.size(), 3u);
    EXPECT_EQ(accounts[0].employeeNo, u"1001"_s);
    EXPECT_EQ(accounts[0].account.toText(), u"6222021234567890"_s);
    EXPECT_EQ(accounts[0].pension.toText(), u"12345678901"_s);
    EXPECT_EQ(accounts[0].fundBase.toNumber(), 3500.5);
    EXPECT_EQ(accounts[1].account.toText(), u"1234567890123"_s);
    EXPECT_EQ(accounts[1].fund.toText(), u"HF-0042"_s);
}

TEST_P(Salary, AHousingFundBaseIsReadAsAClerkTypedIt)
{
    const struct {
        Value base;
        double read;
    } cases[] = {{u"3,500"_s, 3500}, {u"３５００"_s, 3500}, {u"¥3500.5"_s, 3500.5}, {u"￥1,200"_s, 1200}};
    for (const auto &k : cases) {
        const Sheet sheet(kBankColumns, {{Value(), u"000001"_s, u"某人"_s, Value(), u"1"_s, Value(), Value(), 100},
                                         {Value(), u"000002"_s, u"某人"_s, Value(), u"2"_s, Value(), Value(), k.base}});
        QString problem;
        const std::vector<salary::BankAccount> accounts =
            salary::bankAccountsFromSheet(sheet.roundTrip(reports::ColumnKinds::AllText), &problem);
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
        ASSERT_EQ(accounts.size(), 2u);
        EXPECT_EQ(accounts[1].fundBase.toNumber(), k.read) << k.base.toText().toStdString();
    }
}

// One unreadable base empties the whole result, and the problem names the row and the employee
// with the text as typed.
TEST_P(Salary, AHousingFundBaseThatIsNoNumberRefusesTheWholeSheetNamingTheRow)
{
    const Sheet sheet(kBankColumns, {{Value(), u"000001"_s, u"某人"_s, Value(), u"1"_s, Value(), Value(), u"100"_s},
                                     {Value(), u"000002"_s, u"某人"_s, Value(), u"2"_s, Value(), Value(), u"三千"_s}});
    QString problem;
    EXPECT_TRUE(salary::bankAccountsFromSheet(sheet.roundTrip(reports::ColumnKinds::AllText), &problem).empty());
    EXPECT_TRUE(problem.contains(u"第2条记录（员工编号 000002）的公积金基数“三千”不是数字"_s)) << problem.toStdString();
}

// Runs every Salary test on each engine, naming each run by test::engineName.
INSTANTIATE_TEST_SUITE_P(BothEngines, Salary, test::bothEngines(), test::engineName);

} // namespace
