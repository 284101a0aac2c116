// The salary archive window, the change dialog and the bank-account window.

#include "data/connection.h"
#include "data/data_source.h"
#include "data/paths.h"
#include "data/result_set.h"
#include "data/settings.h"
#include "reports/excel_export.h"
#include "reports/xls_reader.h"
#include "salary/bank_accounts.h"
#include "salary/list_rows.h"
#include "salary/salary_import.h"
#include "salary/salary_records.h"
#include "salary/ui/dlgSaraly.h"
#include "salary/ui/frmBankAccountNum.h"
#include "salary/ui/frmSalary.h"
#include "salary/ui/salary_import_flow.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/interaction.h"
#include "reports/ui/workbook_progress.h"
#include "shell/ui/date_box.h"
#include "shell/ui/qt_interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/tool_bar.h"
#include "salary_support.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace pelora;
using namespace Qt::StringLiterals;
using test::ModalScript;

namespace {

// Fixture for the salary windows: it fixes today at 2006-06-15 and seeds two departments, three
// employees, their salary rows and three change rows. Employee 000001 has changes from 2005 and
// 2006, 000002 has none, and 000003 has one and is already regular. Each test leans on this seeded
// set.
class SalaryWindows : public test::WindowTest {
protected:
    // The date handed to the base fixture is the "today" the code sees. The dialog's default
    // change date and the dates the batch import fills in both come out as 2006-06-15.
    SalaryWindows() : WindowTest(QDate(2006, 6, 15)) {}
    // The base fixture's setup runs first because `inst` and `ui` belong to it and are used just
    // below and in every test.
    void SetUp() override
    {
        WindowTest::SetUp();
        // The salary list rows are registered before any window is built, since the windows read
        // them when they open.
        salary::registerSalaryListRows();
        // The connection is owned by the fixture and shared by every query and helper below.
        c = inst.connect();
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        test::DepartmentRow("J002").name(u"生产部").insert(*c);
        test::EmployeeRow("000001").name(u"张三").department("J001").insert(*c);
        test::EmployeeRow("000002").name(u"李四").department("J001").insert(*c);
        // Only 000003 is regular, with a regularisation date. That is why it is not offered the
        // regularisation button and why its last change can raise the regularisation question.
        test::EmployeeRow("000003").name(u"王五").department("J002").confirmed(true).confirmedOn("2005-05-01").insert(*c);
        // Only 000001 carries a bank account. The bank tests check that this '0012345' survives or
        // comes back.
        test::SalaryRow("000001").basic(1200).account(u"0012345"_s).insert(*c);
        // 000002 has a salary row but no change row. It is the employee "without changes" in
        // several tests.
        test::SalaryRow("000002").basic(900).insert(*c);
        test::SalaryRow("000003").basic(800).insert(*c);
        // Two changes for 000001, oldest first here. The history grid must still show 2006-01-01
        // first.
        test::SalaryChangeRow("000001").on("2005-01-01").amounts(1000, 0, 0, 0).insert(*c);
        test::SalaryChangeRow("000001").on("2006-01-01").amounts(1200, 0, 0, 0).insert(*c);
        test::SalaryChangeRow("000003").on("2005-05-01").amounts(800, 0, 0, 0).insert(*c);
        shell::AppContext &ctx = shell::appContext();
        // The company name is the prefix of the exported workbook's file name in the export tests.
        ctx.companyName = u"朔岚示范有限公司"_s;
        // SalaryRight enables the window's writing buttons. One test turns it off to see them
        // disabled.
        ctx.userRights[shell::SalaryRight] = true;
    }

    // Gives an employee's four amounts as "basic/post/level/other", with "-" for a null amount.
    // For example, "1500/200.5/0/30" means no amount is null.
    QString current(const char *no) { return test::currentSalary(*c, no); }
    // Reads the first column of the first row as an integer. It serves both COUNT(*) queries and
    // single amounts such as 工资总额 or 公积金基数.
    qint64 count(const char *sql) { return c->scalar(data::Query(sql)).toInteger(); }
    // The dialog for an employee, as the window opens it.
    void forEmployee(const char *no, const char16_t *name, const char16_t *mode)
    {
        // The dialog reads these three context fields when it is constructed, so this must run
        // before each dlgSaraly is built. The modes used here are "AddNew" and "Repaire".
        shell::AppContext &ctx = shell::appContext();
        ctx.selectedEmployeeNo = QString::fromLatin1(no);
        ctx.selectedEmployeeName = QString::fromUtf16(name);
        ctx.salaryDialogMode = QString::fromUtf16(mode);
    }
    // Finds a line edit by object name. findChild gives nullptr when no child has that name.
    static QLineEdit *box(QWidget *w, const char16_t *name) { return w->findChild<QLineEdit *>(QString::fromUtf16(name)); }

    std::unique_ptr<data::Connection> c;
};

// --- the menu -------------------------------------------------------------------------------

TEST_F(SalaryWindows, TheMenuCommandsOpenTheSalaryAndBankAccountWindows)
{
    // Commands must be registered before runCommand can find mnuPay and mnuBankNum. They are
    // cleared at the end so later tests start without them.
    salary::registerSalaryCommands();
    // Each expected window is handled in the order given. Its handler returns the code the window
    // ends with, and `opened` records the names of the windows seen.
    ModalScript windows;
    windows.expect(u"frmSalary"_s, [](QWidget *w) {
        // All three seeded employees are listed because no department is chosen yet.
        EXPECT_EQ(static_cast<salary::frmSalary *>(w)->listGrid()->rowCount(), 3);
        return int(QDialog::Rejected);
    });
    windows.expect(u"frmBankAccountNum"_s, [](QWidget *) { return int(QDialog::Rejected); });
    EXPECT_TRUE(shell::runCommand(u"mnuPay"_s));
    EXPECT_TRUE(shell::runCommand(u"mnuBankNum"_s));
    EXPECT_EQ(windows.opened, (QStringList{u"frmSalary"_s, u"frmBankAccountNum"_s}));
    shell::clearCommands();
}

// --- frmSalary ------------------------------------------------------------------------------

TEST_F(SalaryWindows, TheSalaryListShowsTheHistoryOfItsCurrentRow)
{
    // With no department chosen, the list holds all three employees, ordered by department level
    // code and then employee number. So row 0 is 000001, row 1 is 000002 and row 2 is 000003.
    salary::frmSalary w;
    EXPECT_EQ(w.windowTitle(), u"档案工资浏览"_s);
    ASSERT_EQ(w.listGrid()->rowCount(), 3);
    EXPECT_EQ(w.panelText(3), u"记录数=3"_s);
    EXPECT_EQ(w.panelText(4), u"在职状态：在职"_s);
    EXPECT_EQ(w.panelText(5), u"排序:基本表.部门级码, 基本表.员工编号"_s);
    // The history grid follows the list's current row. On opening, that is row 0 (000001, with two
    // changes).
    shell::ListGrid *history = w.changeGrid();
    ASSERT_EQ(history->rowCount(), 2);
    EXPECT_EQ(history->cellText(0, 2), u"2006-01-01"_s); // newest first
    EXPECT_EQ(history->cellText(0, 0), u"张三"_s);
    // Moving to 000002, who has no changes, empties the history.
    w.listGrid()->setCurrentRowIndex(1);
    EXPECT_EQ(history->rowCount(), 0);

    // Choosing J002 leaves only 000003. The history then follows the new current row and shows its
    // single change.
    w.nodeClicked(u"J002"_s, u"生产部"_s, false);
    EXPECT_EQ(w.listGrid()->rowCount(), 1);
    EXPECT_EQ(w.panelText(2), u"生产部"_s);
    EXPECT_EQ(history->rowCount(), 1);
}

TEST_F(SalaryWindows, ModifyingAnEmployeeWithoutChangesTellsWhyAndOpensNothing)
{
    salary::frmSalary w;
    // 000002 has no change rows, so there is nothing to modify.
    w.listGrid()->setCurrentRowIndex(1); // 000002
    ModalScript windows;
    // The message is given instead of opening the dialog, which is why `opened` stays empty.
    w.modifyChanges();
    EXPECT_EQ(ui.messageTexts(), QStringList{u"编号000002 的员工还没有工资调整记录。应先新增加一条工资变动记录"_s});
    EXPECT_TRUE(windows.opened.isEmpty());
}

// Adds changes through the dialog for 000002. Only the newest date sets the current salary, while
// earlier dates only extend the history.
TEST_F(SalaryWindows, AChangeAddedInTheDialogBecomesTheCurrentSalaryAndTheListShowsIt)
{
    salary::frmSalary w;
    w.listGrid()->setCurrentRowIndex(1); // 000002, without changes
    {
        ModalScript windows;
        windows.expect(u"dlgSaraly"_s, [this](QWidget *d) -> int {
            auto *dialog = static_cast<salary::dlgSaraly *>(d);
            EXPECT_EQ(box(d, u"txt姓名")->text(), u"李四"_s);
            // With no change yet, there is nothing to delete or modify, so both actions start
            // disabled.
            EXPECT_FALSE(dialog->action(u"删除记录")->isEnabled());
            EXPECT_FALSE(dialog->action(u"修改保存")->isEnabled());
            // The default change date is the fixture's today.
            EXPECT_EQ(d->findChild<shell::DateBox *>(u"txt变动日期"_s)->date(), QDate(2006, 6, 15));
            // Nothing typed: no change.
            dialog->saveNew();
            // Saving with every amount box empty is refused with this question, and nothing is
            // written.
            EXPECT_EQ(ui.messageTexts(), QStringList{u"工资数值？"_s});
            ui.clear();
            box(d, u"txt基本工资")->setText(u"1500"_s);
            box(d, u"txt岗位工资")->setText(u"200.5"_s);
            box(d, u"txt其它补助")->setText(u"30"_s);
            // The total is derived from the typed amounts: 1500 + 200.5 + 0 + 30 = 1730.5. The
            // level box was left empty and counts as 0.
            EXPECT_EQ(box(d, u"txt工资总额")->text(), u"1730.5"_s);
            dialog->saveNew();
            EXPECT_EQ(dialog->grid()->rowCount(), 1);
            // The same date again is refused.
            dialog->saveNew();
            // The earlier messages were cleared, so this critical message is the only one
            // recorded.
            EXPECT_EQ(ui.messages.size(), 1u);
            EXPECT_EQ(ui.messages.back().text, u"工资变动表中发现有相同日期的记录，请修改日期后再保存。"_s);
            EXPECT_EQ(ui.messages.back().icon, shell::Icon::Critical);
            // An earlier change stays in the history only.
            d->findChild<shell::DateBox *>(u"txt变动日期"_s)->setDate(QDate(2004, 1, 1));
            box(d, u"txt基本工资")->setText(u"100"_s);
            dialog->saveNew();
            EXPECT_EQ(dialog->grid()->rowCount(), 2);
            dialog->reject();
            return dialog->result();
        });
        w.addChange();
    }
    // The current salary comes from the newest change (2006-06-15) even though the 2004 change was
    // saved last.
    EXPECT_EQ(current("000002"), u"1500/200.5/0/30"_s);
    // After the dialog closes, the list is re-read but keeps 000002 as current. Its column 3 shows
    // the new basic amount of 1500.
    EXPECT_EQ(w.listGrid()->currentRowIndex(), 1);
    EXPECT_EQ(w.listGrid()->cellText(1, 3), u"1500"_s);
    EXPECT_EQ(w.changeGrid()->rowCount(), 2);
}

// Amounts are parsed from what a clerk types: a thousands separator, a currency sign with a
// separator and decimals, and full-width digits. For example, "¥1,200.50" is stored as 1200.5.
TEST_F(SalaryWindows, TheDialogsAmountBoxesReadWhatAClerkTypes)
{
    forEmployee("000002", u"李四", u"AddNew");
    const struct {
        const char16_t *basic;
        const char16_t *current; // after 新增保存
    } cases[] = {{u"3,500", u"3500/200/0/0"}, {u"¥1,200.50", u"1200.5/200/0/0"}, {u"３７００", u"3700/200/0/0"}};
    // Each case saves on a later day (June 1, 2 and 3). This avoids the same-date refusal and
    // makes each change the newest, so the current salary reflects that case.
    int day = 1;
    for (const auto &k : cases) {
        salary::dlgSaraly d;
        d.findChild<shell::DateBox *>(u"txt变动日期"_s)->setDate(QDate(2006, 6, day++));
        box(&d, u"txt基本工资")->setText(QString::fromUtf16(k.basic));
        box(&d, u"txt岗位工资")->setText(u"200"_s);
        d.saveNew();
        EXPECT_EQ(current("000002"), QString::fromUtf16(k.current)) << QString::fromUtf16(k.basic).toStdString();
    }
}

// Deletes 000003's only change. The first question asks about clearing the salary; the second,
// about the regularisation, is asked only after Ok to the first.
TEST_F(SalaryWindows, DeletingTheLastChangeAsksAboutTheSalaryAndThenTheRegularisation)
{
    const struct {
        const char *what;
        std::vector<shell::Answer> answers;
        const char16_t *salary;
        bool regularKept;
    } cases[] = {
        {"keep the salary", {shell::Answer::Cancel}, u"800/0/0/0", true},
        {"drop the salary only", {shell::Answer::Ok, shell::Answer::Cancel}, u"-/-/-/-", true},
        {"drop both", {shell::Answer::Ok, shell::Answer::Ok}, u"-/-/-/-", false},
    };
    // Each case first restores 000003's salary of 800, its regular status dated 2005-05-01 and its
    // single change row.
    for (const auto &k : cases) {
        c->execute(data::Query("UPDATE 工资表 SET 基本工资 = 800, 岗位工资 = 0, 级别工资 = 0, 其它补贴 = 0 "
                               "WHERE 员工编号 = '000003'"));
        c->execute(data::Query("UPDATE 基本表 SET 是否转正 = ?, 转正日期 = '2005-05-01' WHERE 员工编号 = '000003'", {true}));
        c->execute(data::Query("DELETE FROM 工资变动表 WHERE 员工编号 = '000003'"));
        test::SalaryChangeRow("000003").on("2005-05-01").amounts(800, 0, 0, 0).insert(*c);
        forEmployee("000003", u"王五", u"Repaire");
        salary::dlgSaraly d;
        // In "Repaire" mode, adding a new change is disabled.
        EXPECT_FALSE(d.action(u"新增保存")->isEnabled());
        // The queued answers are consumed in order. Answering Cancel to the first question means
        // no second question is asked, so the message count equals the number of answers.
        for (shell::Answer a : k.answers)
            ui.answer(a);
        d.grid()->setCurrentRowIndex(0);
        d.deleteRecord();
        EXPECT_EQ(ui.messages.size(), k.answers.size()) << k.what;
        EXPECT_EQ(ui.messages[0].text, u"删除本条记录成功。\n工资变动表中已没有记录了，是否要删除员工档案资料中的 工资？"_s);
        ui.clear();
        EXPECT_EQ(d.grid()->rowCount(), 0);
        // "-/-/-/-" means all four amounts were set to null. With Cancel, they stay at 800/0/0/0.
        EXPECT_EQ(current("000003"), QString::fromUtf16(k.salary)) << k.what;
        EXPECT_EQ(count("SELECT COUNT(*) FROM 基本表 WHERE 员工编号 = '000003' AND 是否转正 AND 转正日期 IS NOT NULL"),
                  k.regularKept ? 1 : 0)
            << k.what;
    }
}

// Grid edits are collected and saved together. The current salary and each row's total are then
// derived again from the newest change.
TEST_F(SalaryWindows, ChangesEditedInTheGridAreSavedTogetherAndDerived)
{
    forEmployee("000001", u"张三", u"Repaire");
    salary::dlgSaraly d;
    shell::ListGridModel *m = d.grid()->gridModel();
    ASSERT_EQ(m->rowCount(), 2);
    // The employee number and the derived total are read-only. The amounts and the date can be
    // edited.
    EXPECT_FALSE(m->isCellEditable(0, m->columnIndex(u"员工编号")));
    EXPECT_FALSE(m->isCellEditable(0, m->columnIndex(u"工资总额")));
    EXPECT_TRUE(m->isCellEditable(0, m->columnIndex(u"基本工资")));
    // Row 0 is the newest change (2006-01-01), since the history is newest first. Its post amount
    // becomes 300, so its total is 1200 + 300 = 1500.
    ASSERT_TRUE(m->setText(0, m->columnIndex(u"岗位工资"), u"300"_s));
    // Row 1, the 2005-01-01 change, moves to 2004-01-01. Its date no longer clashes with any
    // other, so the save is accepted.
    ASSERT_TRUE(m->setText(1, m->columnIndex(u"变动日期"), u"2004-01-01"_s));
    d.saveEdits();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(current("000001"), u"1200/300/0/0"_s);
    EXPECT_EQ(count("SELECT 工资总额 FROM 工资变动表 WHERE 员工编号 = '000001' AND 变动日期 = '2006-01-01'"), 1500);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 工资变动表 WHERE 员工编号 = '000001' AND 变动日期 = '2004-01-01'"), 1);

    // Closing with an edit not saved asks first; "No" keeps the dialog.
    {
        salary::dlgSaraly pending;
        // A dialog with an unsaved edit must be shown, so that isVisible reports whether reject
        // actually closed it.
        ASSERT_TRUE(pending.grid()->gridModel()->setText(0, 3, u"1"_s));
        pending.show();
        // The answer No keeps the dialog open with its edit.
        ui.answer(shell::Answer::No);
        pending.reject();
        EXPECT_TRUE(pending.isVisible());
        // The answer Yes closes the dialog without saving. The current salary is still the one
        // saved above.
        ui.answer(shell::Answer::Yes);
        pending.reject();
        EXPECT_FALSE(pending.isVisible());
        EXPECT_EQ(current("000001"), u"1200/300/0/0"_s);
        ui.clear();
    }

    // A date edited onto another change's is refused with the same-date message.
    salary::dlgSaraly again;
    shell::ListGridModel *m2 = again.grid()->gridModel();
    // Row 1 (now 2004-01-01) is set to the date of row 0. The whole save is refused, the dialog is
    // not accepted, and the table still holds two changes.
    ASSERT_TRUE(m2->setText(1, m2->columnIndex(u"变动日期"), u"2006-01-01"_s));
    again.saveEdits();
    EXPECT_EQ(ui.messageTexts(), QStringList{u"工资变动表中发现有相同日期的记录，请修改日期后再保存。"_s});
    EXPECT_NE(again.result(), QDialog::Accepted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 工资变动表 WHERE 员工编号 = '000001'"), 2);
}

// Regularising from the contract's probation period: a first signing on 2006-01-01 plus 90 days
// gives 2006-04-01 (31 + 28 + 31 days). That date becomes both the change date and the
// regularisation date.
TEST_F(SalaryWindows, RegularisationByTheContractsProbationWritesTheChangeOfItsEnd)
{
    test::ContractRow("000002").firstSigned("2006-01-01").probationDays(90).set(u"转正工资", 2000).insert(*c);
    forEmployee("000002", u"李四", u"AddNew");
    salary::dlgSaraly d;
    auto *button = d.findChild<QPushButton *>(u"cmd转正"_s);
    EXPECT_EQ(box(&d, u"txt试用到期")->text(), u"2006-04-01"_s);
    ASSERT_TRUE(button->isEnabled());
    // One click regularises and then disables the button and the new-save action, so it cannot be
    // done twice.
    button->click();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(d.action(u"新增保存")->isEnabled());
    EXPECT_TRUE(d.findChild<QCheckBox *>(u"chk是否转正"_s)->isChecked());
    // The contract's 转正工资 of 2000 becomes the basic amount, and the other amounts are 0.
    EXPECT_EQ(current("000002"), u"2000/0/0/0"_s);
    EXPECT_EQ(count("SELECT COUNT(*) FROM 基本表 WHERE 员工编号 = '000002' AND 是否转正 AND 转正日期 = '2006-04-01'"), 1);

    // Someone already regular, and someone without a contract: not offered.
    for (const char *no : {"000003", "000001"}) {
        forEmployee(no, u"", u"AddNew");
        salary::dlgSaraly other;
        EXPECT_FALSE(other.findChild<QPushButton *>(u"cmd转正"_s)->isEnabled()) << no;
    }
}

// Refresh derives every employee's salary from their newest change. An employee without changes
// gets zeros rather than nulls.
TEST_F(SalaryWindows, RefreshDerivesEveryoneAndSaysSo)
{
    // A newer 2006-02-01 change for 000003 outdates both its 2005 change and its salary row's 800.
    test::SalaryChangeRow("000003").on("2006-02-01").amounts(850, 0, 0, 0).insert(*c);
    salary::frmSalary w;
    w.listGrid()->setCurrentRowIndex(2);
    w.refreshAll();
    // The list is re-read but the current row is kept.
    EXPECT_EQ(w.listGrid()->currentRowIndex(), 2);
    EXPECT_EQ(ui.messageTexts(), QStringList{u"更新工资表至最后变动日期完成。"_s});
    // 000002 has no change rows, so refresh writes 0 into each amount.
    EXPECT_EQ(current("000002"), u"0/0/0/0"_s);
    EXPECT_EQ(current("000003"), u"850/0/0/0"_s);
    EXPECT_EQ(w.listGrid()->cellText(2, 3), u"850"_s);
}

TEST_F(SalaryWindows, TheButtonsThatWriteNeedTheSalaryRightAndAmountsAreMaskedWithoutASight)
{
    // Without SalaryRight, the four writing actions are disabled and column 3 is masked, so its
    // cells read empty. Export stays enabled.
    shell::appContext().userRights[shell::SalaryRight] = false;
    {
        salary::frmSalary w;
        for (const char16_t *caption : {u"新增", u"修改", u"刷新", u"导入"})
            EXPECT_FALSE(w.action(caption)->isEnabled());
        EXPECT_EQ(w.listGrid()->cellText(0, 3), QString());
        EXPECT_TRUE(w.listGrid()->gridModel()->isColumnMasked(3));
        EXPECT_TRUE(w.action(u"导出")->isEnabled());
    }
    // BrowseRight alone is enough to unmask the amounts. SalaryRight is still false at this point.
    shell::appContext().userRights[shell::BrowseRight] = true;
    salary::frmSalary w;
    EXPECT_FALSE(w.listGrid()->gridModel()->isColumnMasked(3));
}

TEST_F(SalaryWindows, TheAllChangesExportLeavesTheSalaryListAsItWas)
{
    salary::frmSalary w;
    // A descending employee order is applied and the list re-run first, so row 0 is 000003. This
    // lets the test check that exporting does not reset the order.
    shell::appContext().currentOrderBy = u" ORDER BY 基本表.员工编号 DESC"_s;
    w.rerunList();
    w.listGrid()->setCurrentRowIndex(1);
    // The answer No declines opening the exported workbook.
    ui.answer(shell::Answer::No);
    w.exportAllChanges();
    // The file takes the department shown as its prefix.
    const QString path =
        reports::exportFilePath(reports::exportFile(reports::ListExport::SalaryChanges), u"朔岚示范有限公司"_s);
    ASSERT_TRUE(QFile::exists(path));
    const data::ResultSet rows = reports::readWorkbook(path).rows;
    // The workbook holds all three changes in the table, whatever row is current.
    EXPECT_EQ(rows.rowCount(), 3);
    EXPECT_EQ(w.listGrid()->rowCount(), 3);
    EXPECT_EQ(w.listGrid()->cellText(0, 1), u"000003"_s);
    EXPECT_EQ(w.listGrid()->currentRowIndex(), 1);
    // Row 1 in descending order is 000002, which has no history, so the change grid is empty.
    EXPECT_EQ(w.changeGrid()->rowCount(), 0); // 000002's history, none
    // After the export, the list is still the salary list with its own columns, not the export's.
    EXPECT_EQ(w.listGrid()->gridModel()->columnName(0), u"部门名称"_s);
}

TEST_F(SalaryWindows, TheAllChangesExportStopsWhenTheChangesCannotBeRead)
{
    salary::frmSalary w;
    w.listGrid()->setCurrentRowIndex(1);
    // Renaming the change table makes reading the changes fail. The export must stop with one
    // message naming the table.
    c->execute(data::Query("ALTER TABLE 工资变动表 RENAME TO 工资变动表_旧"));
    // The failure comes before the workbook is written, so no question about opening it is asked
    // and no file exists afterwards.
    w.exportAllChanges(); // no question about opening a workbook
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(u"工资变动表"_s)) << ui.messages[0].text.toStdString();
    const QString path =
        reports::exportFilePath(reports::exportFile(reports::ListExport::SalaryChanges), u"朔岚示范有限公司"_s);
    EXPECT_FALSE(QFile::exists(path));
    // The list keeps its rows, columns and current row after the failed export.
    EXPECT_EQ(w.listGrid()->rowCount(), 3);
    EXPECT_EQ(w.listGrid()->gridModel()->columnName(0), u"部门名称"_s);
    EXPECT_EQ(w.listGrid()->currentRowIndex(), 1);
}

// Another program moving the workstation to the server (a migration) changes
// the settings under a running program: its lists go on reaching the file
// they were opened on in the file's own syntax.
TEST_F(SalaryWindows, ListsStayOnTheFileWhenTheSettingsTurnToTheServerMeanwhile)
{
    PELORA_FILE_ENGINE_ONLY();
    salary::frmSalary w;
    // The setting is switched to the server type while the window is open. The re-run and the
    // header sort below must still reach the file the window was opened on, with no error
    // messages.
    data::saveSetting(data::setting::DataType, QString::fromUtf16(data::ServerDataType));
    shell::appContext().currentOrderBy = salary::salaryListOrder();
    w.rerunList();
    EXPECT_EQ(w.listGrid()->rowCount(), 3);
    w.sortByHeader(1);
    EXPECT_EQ(w.listGrid()->rowCount(), 3);
    EXPECT_TRUE(ui.messageTexts().isEmpty()) << ui.messageTexts().join(u'\n').toStdString();
}

TEST_F(SalaryWindows, TheTwoReportsPrintTheSalaryListAndEveryChange)
{
    salary::frmSalary w;
    // Choosing J001 limits the list to 000001 and 000002.
    w.nodeClicked(u"J001"_s, u"行政部"_s, false);
    shell::AppContext &ctx = shell::appContext();
    {
        ModalScript windows;
        windows.expect(u"frmprint"_s, [&](QWidget *) {
            // The salary-list report reuses the list as it is shown, so it has two rows.
            EXPECT_EQ(ctx.printKind, u"档案工资表"_s);
            EXPECT_EQ(c->select(ctx.printQuery).rowCount(), 2); // the department shown
            return 0;
        });
        windows.expect(u"frmprint"_s, [&](QWidget *) {
            EXPECT_EQ(ctx.printKind, u"工资变动表"_s);
            // The change report ignores the department and includes all three change rows.
            EXPECT_EQ(c->select(ctx.printQuery).rowCount(), 3); // every change
            return 0;
        });
        // Both reports are started from the 打印 menu on the tool bar. The list must still hold the
        // J001 selection afterwards.
        shell::findToolMenuItem(w.toolBar(), u"打印"_s, u"档案工资表"_s)->trigger();
        shell::findToolMenuItem(w.toolBar(), u"打印"_s, u"工资变动表"_s)->trigger();
        EXPECT_EQ(windows.opened.size(), 2);
    }
    EXPECT_EQ(w.listGrid()->rowCount(), 2);
}

// --- the batch adjustment through the window --------------------------------------------------

TEST_F(SalaryWindows, TheDraftSheetComesBackAsABatchOfTodayAndCanBeCancelledByItsDate)
{
    // The batch adjustment path: export a draft sheet, import it as a batch dated today, then
    // cancel that batch by its date.
    salary::frmSalary w;
    ui.answer(shell::Answer::No); // do not open the sheet
    w.exportAdjustmentSheet();
    ASSERT_TRUE(QFile::exists(salary::adjustmentWorkbookPath()));
    ui.clear();

    // Its date column is empty throughout: today, on the person's word.
    ui.answer(shell::Answer::Ok);
    ui.answer(shell::Answer::Ok);
    w.importAdjustments();
    const QStringList said = ui.messageTexts();
    // Three messages in order: the instructions, the missing-dates question and the result for
    // three rows.
    ASSERT_EQ(said.size(), 3);
    EXPECT_EQ(said[0], salary::adjustmentInstructions());
    EXPECT_EQ(said[1], salary::missingDatesQuestion());
    EXPECT_EQ(said[2], salary::importedText(3));
    ui.clear();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 工资变动表 WHERE 变动日期 = '2006-06-15'"), 3);
    // The sheet carries each person's current amounts, so importing it leaves 000001 at
    // 1200/0/0/0.
    EXPECT_EQ(current("000001"), u"1200/0/0/0"_s);

    // Cancelled by its date: a date without leading zeros is asked again.
    ui.answerInput(u"2006-6-15"_s);
    ui.answerInput(u"2006-06-15"_s);
    w.cancelBatch();
    ASSERT_EQ(ui.inputs.size(), 2u);
    EXPECT_EQ(ui.inputs[0].title, u"取消批量导入的调整工资记录"_s);
    EXPECT_EQ(ui.inputs[0].prompt, u"请输入您要取消的工资  变动日期,正确格式为：YYYY-MM-DD "_s);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, u"格式不对或没有该日期。"_s);
    EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);
    EXPECT_EQ(ui.messages[1].text, u"批量删除 2006-06-15 工资调整记录，已完成！"_s);
    // Only the three rows of 2006-06-15 are removed, leaving the fixture's three changes.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 工资变动表"), 3);
    // 000002 has no change left, so its salary is derived again as zeros.
    EXPECT_EQ(current("000002"), u"0/0/0/0"_s);

    // Cancelling the cancel does nothing.
    ui.answerInput(std::nullopt);
    w.cancelBatch();
    EXPECT_EQ(count("SELECT COUNT(*) FROM 工资变动表"), 3);
}

TEST_F(SalaryWindows, AnImportWithoutItsWorkbookSaysSoAndAnImportCancelledAtTheInstructionsReadsNothing)
{
    salary::frmSalary w;
    // Cancel at the instructions ends the import after its first message, before any workbook is
    // read.
    ui.answer(shell::Answer::Cancel);
    w.importAdjustments();
    EXPECT_EQ(ui.messages.size(), 1u);
    ui.clear();
    // Ok goes past the instructions. No sheet was exported in this test, so the second message
    // reports the missing file.
    ui.answer(shell::Answer::Ok);
    w.importAdjustments();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, u"供导入的文件文件不存在"_s);
}

// --- progress windows and questions, through the real event loop -----------------------------

TEST_F(SalaryWindows, EveryQuestionAndMessageOfTheImportIsTheActiveWindowWithNoProgressOverIt)
{
    // Runs the import with the real message boxes. Each box must be the active modal window, with
    // no progress dialog visible over it.
    salary::frmSalary w;
    ui.answer(shell::Answer::No); // do not open the sheet
    // The sheet's empty dates make the import ask its missing-dates question, so three boxes
    // appear.
    w.exportAdjustmentSheet();    // its dates are empty: the import asks about them
    ui.clear();

    // The real message boxes; each is looked at once it has been up longer
    // than a progress dialog waits before it shows itself, then answered.
    shell::QtInteraction real;
    // Real boxes replace the stub for the import only. The stub is put back right after.
    shell::setInteraction(&real);
    struct Seen {
        QString text;
        bool active;
        bool progressShown;
    };
    std::vector<Seen> seen;
    int ticks = 0;
    QTimer watch;
    // Every 50 ms the watcher looks for a visible message box among the top-level windows.
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QMessageBox *box = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *b = qobject_cast<QMessageBox *>(top); b && b->isVisible())
                box = b;
        // With no box up, the count restarts, so each box is timed from when it appeared.
        if (!box) {
            ticks = 0;
            return;
        }
        // A box is examined only after 14 consecutive ticks, which is 14 × 50 = 700 ms of being
        // shown.
        if (++ticks < 14) // 700 ms
            return;
        ticks = 0;
        bool progressShown = false;
        // A visible progress dialog under the window would be covering the box.
        for (QProgressDialog *p : w.findChildren<QProgressDialog *>())
            progressShown = progressShown || p->isVisible();
        const bool active = QApplication::activeModalWidget() == box;
        seen.push_back({box->text(), active, progressShown});
        // Each box is answered with Ok. This also answers the missing-dates question with today,
        // as the date count below checks.
        QAbstractButton *ok = box->button(QMessageBox::Ok);
        ASSERT_NE(ok, nullptr);
        // A real click reaches the box only when nothing covers it; a box
        // under another window is closed all the same, to report it.
        if (active)
            QTest::mouseClick(ok, Qt::LeftButton);
        else
            ok->click();
    });
    watch.start();
    w.importAdjustments();
    watch.stop();
    shell::setInteraction(&ui);

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].text, salary::adjustmentInstructions());
    EXPECT_EQ(seen[1].text, salary::missingDatesQuestion());
    EXPECT_EQ(seen[2].text, salary::importedText(3));
    for (const Seen &k : seen) {
        EXPECT_TRUE(k.active) << k.text.toStdString();
        EXPECT_FALSE(k.progressShown) << k.text.toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM 工资变动表 WHERE 变动日期 = '2006-06-15'"), 3);
}

TEST_F(SalaryWindows, TheProgressWindowsCancelStopsTheWorkWhenClicked)
{
    salary::frmSalary w;
    // A progress window that allows cancelling is checked on its own. Its callback must throw once
    // the button is clicked.
    reports::WorkbookProgress progress(&w, u"正在导入工资调整记录……"_s, reports::WorkbookProgress::Cancel::Allowed);
    QProgressDialog *dialog = progress.dialog();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    auto *cancel = dialog->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->text(), u"取消"_s);
    // The click is queued for the event loop. It runs during the first qWait, after reporting has
    // begun.
    QTimer::singleShot(0, cancel, [cancel] { QTest::mouseClick(cancel, Qt::LeftButton); });
    const reports::Progress report = progress.callback();
    int calls = 0;
    EXPECT_THROW(
        {
            for (; calls < 1000; ++calls) {
                // The clicked cancel makes a later call throw WorkCancelled, so the loop ends
                // early.
                report(calls, 1000);
                QTest::qWait(1);
            }
        },
        reports::WorkCancelled);
    // Fewer than 1000 calls shows the click stopped the work before it finished.
    EXPECT_LT(calls, 1000);
}

TEST_F(SalaryWindows, AnImportCancelledWhileWritingWritesNothing)
{
    // The draft sheet is exported and read back with a window that is gone before the plan is
    // written.
    const data::ResultSet sheet = [&] {
        salary::frmSalary w;
        ui.answer(shell::Answer::No);
        w.exportAdjustmentSheet();
        ui.clear();
        return salary::readAdjustmentSheet(salary::adjustmentWorkbookPath());
    }();
    // Ok answers the missing-dates question, which gives the three adjustments today's date.
    ui.answer(shell::Answer::Ok); // today for the missing dates
    salary::AdjustmentPlan plan = salary::planSalaryAdjustments(*c, sheet);
    ASSERT_TRUE(salary::askAdjustmentQuestions(plan));
    ASSERT_EQ(plan.adjustments.size(), 3u);
    const QString before1 = current("000001"), before2 = current("000002");
    int calls = 0;
    // This callback throws at the final report of the writing (done equals total). The first call
    // never throws, even if done already equals total then.
    const reports::Progress cancelAtTheEnd = [&](qint64 done, qint64 total) {
        ++calls;
        if (done == total && calls > 1)
            throw reports::WorkCancelled{};
    };
    EXPECT_THROW(salary::writeSalaryAdjustments(*c, plan, cancelAtTheEnd), reports::WorkCancelled);
    // Cancelling at the end leaves no adjustment written: the fixture's three changes and both
    // salaries are as before.
    EXPECT_EQ(count("SELECT COUNT(*) FROM 工资变动表"), 3); // the three of the fixture
    EXPECT_EQ(current("000001"), before1);
    EXPECT_EQ(current("000002"), before2);
}

// --- frmBankAccountNum ------------------------------------------------------------------------

TEST_F(SalaryWindows, TheBankGridEditsOnlyTheAccountsAndClosingWithoutSavingWritesNothing)
{
    // The bank grid: employee number and the next column are read-only, while columns 2 to 6 can
    // be edited. An unsaved edit is dropped when closing with Yes.
    salary::frmBankAccountNum w;
    EXPECT_EQ(w.windowTitle(), u"员工银行帐号"_s);
    shell::ListGridModel *m = w.listGrid()->gridModel();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->columnName(0), u"员工编号"_s);
    EXPECT_FALSE(m->isCellEditable(0, 0));
    EXPECT_FALSE(m->isCellEditable(0, 1));
    for (int col = 2; col <= 6; ++col)
        EXPECT_TRUE(m->isCellEditable(0, col)) << col;
    // The bank names of the code table, in its order.
    EXPECT_EQ(m->columnChoices(2),
              c->select(data::Query("SELECT 银行名称 FROM 银行名称表 ORDER BY 编码")).columnTexts(0));
    EXPECT_EQ(m->columnChoices(2).value(0), u"中国工商银行"_s);
    // 公积金基数 is an amount.
    QString why;
    // Text that is not a number is refused for the amount column, and the reason is returned
    // through why.
    EXPECT_FALSE(m->setText(0, 6, u"三千"_s, &why));

    ASSERT_TRUE(m->setText(0, 3, u"0099887766"_s));
    // The answer No keeps the window and its pending edit.
    ui.answer(shell::Answer::No);
    w.reject();
    EXPECT_TRUE(m->hasPendingChanges()); // "No": the window stays with its edit
    // The answer Yes closes without saving, so 000001 keeps '0012345'.
    ui.answer(shell::Answer::Yes);
    w.reject();
    EXPECT_EQ(c->scalar(data::Query("SELECT 银行帐号 FROM 工资表 WHERE 员工编号 = '000001'")).toText(), u"0012345"_s);
}

TEST_F(SalaryWindows, SavedAccountsAreWrittenTogether)
{
    salary::frmBankAccountNum w;
    shell::ListGridModel *m = w.listGrid()->gridModel();
    ASSERT_TRUE(m->setText(0, 3, u"0099887766"_s));
    // Row 2 is 000003, in department-then-number order. Both edits are written by the one save.
    ASSERT_TRUE(m->setText(2, 6, u"3500"_s));
    w.save();
    EXPECT_FALSE(w.listGrid()->gridModel()->hasPendingChanges());
    EXPECT_EQ(c->scalar(data::Query("SELECT 银行帐号 FROM 工资表 WHERE 员工编号 = '000001'")).toText(), u"0099887766"_s);
    EXPECT_EQ(count("SELECT 公积金基数 FROM 工资表 WHERE 员工编号 = '000003'"), 3500);
}

// Re-reading the list with a pending edit asks once. No drops the edit, Yes saves it; either way,
// nothing stays pending.
TEST_F(SalaryWindows, ReadingTheListAgainSavesOrDropsPendingAccountsOnThePersonsWord)
{
    const struct {
        shell::Answer answer;
        bool sort; // a header click instead of another department
        const char16_t *stored;
    } cases[] = {{shell::Answer::No, false, u"0012345"}, {shell::Answer::Yes, false, u"777"},
                 {shell::Answer::Yes, true, u"777"}};
    for (const auto &k : cases) {
        // Each case starts from the stored account '0012345'.
        c->execute(data::Query("UPDATE 工资表 SET 银行帐号 = '0012345' WHERE 员工编号 = '000001'"));
        salary::frmBankAccountNum w;
        ASSERT_TRUE(w.listGrid()->gridModel()->setText(0, 3, u"777"_s));
        ui.answer(k.answer);
        // A header sort keeps all three rows, while choosing J002 leaves only 000003.
        if (k.sort)
            w.sortByHeader(0);
        else
            w.nodeClicked(u"J002"_s, u"生产部"_s, false);
        EXPECT_EQ(ui.messages.size(), 1u);
        ui.clear();
        EXPECT_EQ(w.listGrid()->rowCount(), k.sort ? 3 : 1);
        EXPECT_FALSE(w.listGrid()->gridModel()->hasPendingChanges());
        EXPECT_EQ(c->scalar(data::Query("SELECT 银行帐号 FROM 工资表 WHERE 员工编号 = '000001'")).toText(),
                  QString::fromUtf16(k.stored));
    }
}

// Exports J001's accounts, overwrites every account behind the workbook, and imports again. Only
// the two exported rows are put back.
TEST_F(SalaryWindows, TheBankAccountsGoToTheirWorkbookAndComeBackWithEveryDigit)
{
    salary::frmBankAccountNum w;
    w.nodeClicked(u"J001"_s, u"行政部"_s, false);
    ui.answer(shell::Answer::No);
    w.exportList();
    ASSERT_TRUE(QFile::exists(salary::bankWorkbookPath()));
    ui.clear();
    // Someone changes the accounts behind the workbook's back; the import
    // puts back what the workbook holds, for the department exported only.
    c->execute(data::Query("UPDATE 工资表 SET 银行帐号 = '1', 代发银行 = '某行'"));
    ui.answer(shell::Answer::Ok);
    w.importAccounts();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].title, u"导入银行帐号。"_s);
    EXPECT_EQ(ui.messages[1].text, u"导入操作完成，Excel文档中共有2条记录。"_s);
    // 000001's account comes back from the workbook.
    EXPECT_EQ(c->scalar(data::Query("SELECT 银行帐号 FROM 工资表 WHERE 员工编号 = '000001'")).toText(), u"0012345"_s);
    // 000002 had no bank, and the import writes that null back.
    EXPECT_TRUE(c->scalar(data::Query("SELECT 代发银行 FROM 工资表 WHERE 员工编号 = '000002'")).isNull());
    // 000003 was not in the J001 workbook, so it keeps the overwritten account.
    EXPECT_EQ(c->scalar(data::Query("SELECT 银行帐号 FROM 工资表 WHERE 员工编号 = '000003'")).toText(), u"1"_s);
    // The grid is re-read after the import and shows the restored account.
    EXPECT_EQ(w.listGrid()->cellText(0, 3), u"0012345"_s);
}

TEST_F(SalaryWindows, ABankImportWithoutItsWorkbookTellsHowToMakeOne)
{
    salary::frmBankAccountNum w;
    // Ok goes past the first message. No bank workbook was exported here, so the second message
    // says to export first.
    ui.answer(shell::Answer::Ok);
    w.importAccounts();
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[1].text, salary::bankWorkbookMissingText());
    EXPECT_TRUE(ui.messages[1].text.contains(u"先导出本表至Excel文档"_s));
}

} // namespace
