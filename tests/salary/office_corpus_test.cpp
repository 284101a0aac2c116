// The salary adjustment and the bank-account import over every workbook of
// their kind in the office-workbook corpus: whatever a clerk typed, an import
// either stores what was meant or refuses the sheet naming the employee and
// writes nothing.

#include "data/connection.h"
#include "data/result_set.h"
#include "salary/bank_accounts.h"
#include "salary/salary_import.h"
#include "salary/ui/salary_import_flow.h"
#include "shell/interaction.h"
#include "reports/xls_reader.h"
#include "support/engines.h"
#include "support/window_fixture.h"

#include <QDir>
#include <QRegularExpression>

#include <map>

using namespace pelora;
using namespace Qt::StringLiterals;
using data::Value;

namespace {

// Answers as a clerk going on would: OK to taking today for missing dates,
// Ignore at duplicates; keeps every text.
class GoingOn : public shell::Interaction {
public:
    // Each message's text is kept in the order it came, and the answer depends only on the button
    // set. AbortRetryIgnore, the duplicate question, gets Ignore, so one answer lets the import go
    // on past all later duplicates. YesNo and YesNoCancel get Yes. Every other set, including
    // OkCancel for missing dates and plain notices, gets Ok. With these answers an import can end
    // only as Finished or Refused.
    shell::Answer message(const shell::Message &m) override
    {
        texts << m.text;
        switch (m.buttons) {
        case shell::Buttons::AbortRetryIgnore: return shell::Answer::Ignore;
        case shell::Buttons::YesNo:
        case shell::Buttons::YesNoCancel: return shell::Answer::Yes;
        default: return shell::Answer::Ok;
        }
    }
    // Input, file choice and opening outside are all declined, and beep does nothing. An import
    // that reached any of them would see a clerk who gave nothing.
    std::optional<QString> input(const shell::InputRequest &) override { return std::nullopt; }
    std::optional<QString> chooseFile(const shell::FileRequest &) override { return std::nullopt; }
    bool openExternally(const QString &) override { return false; }
    void beep() override {}
    // Every message text in arrival order. On a refusal the test expects exactly one entry here,
    // the refusal itself.
    QStringList texts;
};

// Lists the full paths of the files named "<prefix>_*.xls" in the corpus folder built in through
// PELORA_OFFICE_CORPUS, sorted by name. A missing folder or no match gives an empty list, which
// each test rejects before its loop.
QStringList corpus(const char *prefix)
{
    const QDir dir(QStringLiteral(PELORA_OFFICE_CORPUS));
    QStringList paths;
    for (const QString &name : dir.entryList({QString::fromLatin1(prefix) + u"_*.xls"_s}, QDir::Files, QDir::Name))
        paths << dir.filePath(name);
    return paths;
}

// True when the cell's sheet text, trimmed, is empty or exactly "0". For example " 0 " counts,
// while "12" and "0012" do not. Such cells are the ones an import may store as 0, so the amount
// and fund-base checks skip them.
bool emptyOrZero(const Value &cell)
{
    const QString t = salary::sheetText(cell).trimmed();
    return t.isEmpty() || t == u"0";
}

// Each test runs once per database engine. WindowTest is given 2024-06-15 as its date.
class OfficeCorpus : public test::WindowTest, public ::testing::WithParamInterface<test::Engine> {
protected:
    OfficeCorpus() : WindowTest(QDate(2024, 6, 15)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        // ASSERT_TRUE only leaves SetUp. Gtest then skips the test body, so no test runs without a
        // connection.
        c = test::archiveConnection(GetParam(), inst);
        ASSERT_TRUE(c);
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        // Six employees in department J001. Each has a salary row of 111/22/3/4 and one history
        // row dated 2020-01-01 with the same amounts. That row is the baseline every corpus file
        // starts from, and it is why each employee keeps at least one change.
        for (const char *no : {"1001", "1002", "1003", "1004", "1005", "1006"}) {
            test::EmployeeRow(QString::fromLatin1(no)).department("J001").insert(*c);
            test::SalaryRow(QString::fromLatin1(no)).basic(111).post(22).level(3).other(4).insert(*c);
            test::SalaryChangeRow(QString::fromLatin1(no)).on("2020-01-01").amounts(111, 22, 3, 4).insert(*c);
        }
    }
    void TearDown() override
    {
        // Puts the recording ui back even when an ASSERT or an exception skipped the reset after
        // an import. Otherwise a pointer to the destroyed local GoingOn would stay installed.
        shell::setInteraction(&ui);
        WindowTest::TearDown();
    }
    // The SQL is taken as UTF-8 so the Chinese table and column names reach the database intact.
    data::ResultSet table(const char *sql) { return c->select(data::Query(QString::fromUtf8(sql))); }
    // The whole salary state, to see that a refusal wrote nothing.
    QString salaryState()
    {
        // Every cell of 工资表, then the chosen history columns, joined by '|' in a fixed ORDER BY.
        // Two snapshots are equal only when no value, row or order changed.
        QStringList parts;
        for (const char *sql : {"SELECT * FROM 工资表 ORDER BY 员工编号",
                                "SELECT 员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴 FROM 工资变动表 "
                                "ORDER BY 员工编号, 变动日期"}) {
            const data::ResultSet rs = table(sql);
            for (int r = 0; r < rs.rowCount(); ++r)
                for (int k = 0; k < rs.columnCount(); ++k)
                    parts << rs.value(r, k).toText();
        }
        return parts.join(u'|');
    }
    // A refusal names an employee of the sheet.
    void expectNamesAnEmployee(const QString &text, const data::ResultSet &sheet, int noColumn, const QString &file)
    {
        // Captures the run of non-space characters after "员工编号 " up to the full-width closing
        // parenthesis. For the message "名单第2条记录（员工编号 000002）…" the capture is "000002".
        static const QRegularExpression named(QStringLiteral("员工编号 (\\S+)）"));
        const QRegularExpressionMatch m = named.match(text);
        // An ASSERT in a void helper returns only from the helper. The calling test goes on, and
        // the failure is still recorded.
        ASSERT_TRUE(m.hasMatch()) << file.toStdString() << ": " << text.toStdString();
        QStringList numbers;
        for (int r = 0; r < sheet.rowCount(); ++r)
            numbers << salary::sheetText(sheet.value(r, noColumn)).trimmed();
        // The named number must be one of the sheet's own employee numbers, compared after
        // sheetText and trimming as the import sees them.
        EXPECT_TRUE(numbers.contains(m.captured(1))) << file.toStdString() << ": " << text.toStdString();
    }

    std::unique_ptr<data::Connection> c;
};

TEST_P(OfficeCorpus, EverySalaryAdjustmentSheetImportsWhatWasMeantOrIsRefusedNamingTheEmployee)
{
    // Every salary_*.xls workbook in the corpus, checked one by one against the same six
    // employees.
    const QStringList files = corpus("salary");
    ASSERT_FALSE(files.isEmpty());
    // In the same order as columns 2 to 5 of the history query below, so column k of a sheet maps
    // to changes column 2 + k.
    const char *amountColumns[] = {"基本工资", "岗位工资", "级别工资", "其它补贴"};
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        // Brings each file back to the baseline. It drops every change but the 2020-01-01 ones and
        // derives 工资表 from them, so the snapshot and the later counts see only this file's import.
        c->execute(data::Query("DELETE FROM 工资变动表 WHERE 变动日期 <> '2020-01-01'"));
        salary::refreshSalaryTable(*c);
        const QString before = salaryState();
        // Read with the same reader the import flow uses, so the checks below see the cells the
        // import saw.
        const data::ResultSet sheet = salary::readAdjustmentSheet(file);
        const int noColumn = sheet.columnIndex(u"员工编号");
        ASSERT_GE(noColumn, 0);
        GoingOn clerk;
        // The clerk is installed only around the import. The snapshot and table reads before and
        // after use the ui fixture.
        shell::setInteraction(&clerk);
        const salary::ImportOutcome out = salary::importSalaryAdjustments(*c, sheet);
        shell::setInteraction(&ui);

        // A sheet made to be refused is refused; the typed ones (full-width
        // dates among them) import.
        if (file.contains(u"_bad_")) {
            EXPECT_EQ(out.ending, salary::ImportOutcome::Ending::Refused);
        } else if (file.contains(u"_typed") || file.contains(u"_fullwidth_")) {
            EXPECT_EQ(out.ending, salary::ImportOutcome::Ending::Finished) << clerk.texts.join(u'\n').toStdString();
        }
        // A refusal must come with no question before it: one text, naming an employee on the
        // sheet, with 工资表 and the history unchanged.
        if (out.ending == salary::ImportOutcome::Ending::Refused) {
            ASSERT_EQ(clerk.texts.size(), 1);
            expectNamesAnEmployee(clerk.texts[0], sheet, noColumn, file);
            EXPECT_EQ(salaryState(), before);
            continue;
        }
        // GoingOn answers Ok to the missing-date question and Ignore to duplicates, so Cancelled
        // or Aborted here means the import asked something else.
        ASSERT_EQ(out.ending, salary::ImportOutcome::Ending::Finished);
        EXPECT_GT(out.imported, 0);
        // The first row of each employee is the one imported.
        std::map<QString, int> firstRow;
        // Walks the rows backwards so an earlier row overwrites a later one for the same number.
        // With one employee on rows 0 and 3, r = 3 stores 3, then r = 0 stores 0.
        for (int r = sheet.rowCount() - 1; r >= 0; --r)
            firstRow[salary::sheetText(sheet.value(r, noColumn)).trimmed()] = r;
        const data::ResultSet changes = table("SELECT 员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴 "
                                              "FROM 工资变动表 WHERE 变动日期 <> '2020-01-01'");
        // Each history row other than the baseline must be one imported row: none lost, none
        // extra.
        ASSERT_EQ(changes.rowCount(), out.imported);
        static const QRegularExpression isoDate(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
        for (int r = 0; r < changes.rowCount(); ++r) {
            const QString no = changes.value(r, 0).toText();
            // An employee number read from a number cell must be stored as its digits, not in a
            // form like "1001.0".
            EXPECT_FALSE(no.endsWith(u".0")) << no.toStdString();
            EXPECT_TRUE(isoDate.match(changes.value(r, 1).toText()).hasMatch()) << changes.value(r, 1).toText().toStdString();
            // Every written change must belong to an employee listed on the sheet.
            ASSERT_TRUE(firstRow.count(no)) << no.toStdString();
            for (int k = 0; k < 4; ++k) {
                const Value cell = sheet.value(firstRow[no], sheet.columnIndex(QString::fromUtf8(amountColumns[k])));
                // Only a typed non-zero amount is checked, and only against being stored as 0,
                // since the import takes 0 for an empty cell. The exact value is not compared.
                if (!emptyOrZero(cell)) {
                    EXPECT_NE(changes.value(r, 2 + k).toNumber(), 0)
                        << no.toStdString() << " " << amountColumns[k] << " " << salary::sheetText(cell).toStdString();
                }
            }
        }
        // 工资表 holds each employee's latest change.
        const data::ResultSet current = table(
            "SELECT 工资表.员工编号, 工资表.基本工资, 工资表.岗位工资, 工资表.级别工资, 工资表.其它补贴, "
            "v.基本工资, v.岗位工资, v.级别工资, v.其它补贴 FROM 工资表 INNER JOIN 工资变动表 v "
            "ON v.员工编号 = 工资表.员工编号 AND v.变动日期 = (SELECT MAX(变动日期) FROM 工资变动表 w "
            "WHERE w.员工编号 = 工资表.员工编号)");
        // Each of the six employees has at least the baseline change, so the join must give one
        // row apiece. Two latest changes on the same date would push the count past 6.
        ASSERT_EQ(current.rowCount(), 6);
        // Columns 1 to 4 are 工资表's amounts, and columns 5 to 8 are the latest change's amounts in
        // the same order.
        for (int r = 0; r < current.rowCount(); ++r)
            for (int k = 1; k <= 4; ++k)
                EXPECT_EQ(current.value(r, k).toNumber(), current.value(r, k + 4).toNumber())
                    << current.value(r, 0).toText().toStdString();
    }
}

TEST_P(OfficeCorpus, EveryBankSheetImportsWhatWasMeantOrIsRefusedNamingTheEmployee)
{
    // Every bank_*.xls workbook in the corpus, against the same six employees.
    const QStringList files = corpus("bank");
    ASSERT_FALSE(files.isEmpty());
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        // Clears every bank field first, so anything stored afterwards can only have come from
        // this file.
        c->execute(data::Query("UPDATE 工资表 SET 代发银行 = NULL, 银行帐号 = NULL, 养保帐号 = NULL, 公积金帐号 = NULL, "
                               "公积金基数 = NULL"));
        const QString before = salaryState();
        // Every column is read as text, so long account numbers and leading zeros reach
        // bankAccountsFromSheet as typed.
        const data::ResultSet sheet = reports::readWorkbook(file, {}, {}, reports::ColumnKinds::AllText).rows;
        QString problem;
        const std::vector<salary::BankAccount> accounts = salary::bankAccountsFromSheet(sheet, &problem);
        // A problem must be reported exactly for the "_bad_" files, and never for the others.
        EXPECT_EQ(problem.isEmpty(), !file.contains(u"_bad_")) << problem.toStdString();
        if (!problem.isEmpty()) {
            // A refusal returns no accounts at all. Column 1 holds the employee number, which the
            // message must name. Nothing is saved, so the snapshot must match.
            EXPECT_TRUE(accounts.empty());
            expectNamesAnEmployee(problem, sheet, 1, file);
            EXPECT_EQ(salaryState(), before);
            continue;
        }
        salary::saveBankAccounts(*c, accounts);
        // The last row of each employee is the one that stays.
        std::map<QString, int> lastRow;
        // Walks forwards, so a later row overwrites an earlier one for the same number and the map
        // ends at each employee's last row.
        for (int r = 0; r < sheet.rowCount(); ++r)
            lastRow[salary::sheetText(sheet.value(r, 1)).trimmed()] = r;
        const data::ResultSet stored =
            table("SELECT 员工编号, 代发银行, 银行帐号, 养保帐号, 公积金帐号, 公积金基数 FROM 工资表 ORDER BY 员工编号");
        int written = 0;
        for (int r = 0; r < stored.rowCount(); ++r) {
            const QString no = stored.value(r, 0).toText();
            // Fixture employees absent from the sheet keep the cleared fields and are not checked.
            if (!lastRow.count(no))
                continue;
            ++written;
            const int s = lastRow[no];
            for (int k = 1; k <= 4; ++k) {
                const QString text = stored.value(r, k).toText();
                // Bans a ".0" ending and any exponent letter, so an account number such as
                // 6222021234567890 was not stored as a floating-point form.
                EXPECT_FALSE(text.endsWith(u".0") || text.contains(u'e') || text.contains(u'E')) << text.toStdString();
                // Every digit as the clerk typed it, leading zeros too.
                EXPECT_EQ(text, salary::sheetText(sheet.value(s, 2 + k)).trimmed()) << no.toStdString();
            }
            // A sheet with no eighth column has no fund base. The empty Value then counts as
            // empty.
            const Value base = sheet.columnCount() > 7 ? sheet.value(s, 7) : Value();
            // An empty or zero base may be stored as NULL or 0. Any other base must not be stored
            // as 0.
            if (emptyOrZero(base)) {
                EXPECT_TRUE(stored.isNull(r, 5) || stored.value(r, 5).toNumber() == 0) << no.toStdString();
            } else {
                EXPECT_NE(stored.value(r, 5).toNumber(), 0) << no.toStdString() << " " << base.toText().toStdString();
            }
        }
        // At least one sheet row must have matched a fixture employee. Otherwise the per-field
        // checks above checked nothing.
        EXPECT_GT(written, 0);
    }
}

} // namespace

// Runs every OfficeCorpus test on each engine, naming each run by test::engineName.
INSTANTIATE_TEST_SUITE_P(BothEngines, OfficeCorpus, test::bothEngines(), test::engineName);
