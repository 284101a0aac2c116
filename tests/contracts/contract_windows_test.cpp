// The contract windows: the contract dialog in its three modes, the browse
// window, the query dialog and the regularisation dialog.

#include "contracts/contract_store.h"
#include "contracts/list_rows.h"
#include "contracts/ui/dlgContract.h"
#include "contracts/ui/dlgContractquery.h"
#include "contracts/ui/dlgtransform.h"
#include "contracts/ui/frmContract.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/result_set.h"
#include "lists/ui/dlgSelectperson.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/tool_bar.h"
#include "support/real_message_boxes.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QTest>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>

#include <memory>
#include <optional>

using namespace pelora;
using namespace Qt::StringLiterals;
using test::ModalScript;

namespace {

// Fixture shared by every test here: it sets "today" to 2005-01-10, stores two departments and
// three employees in service, and grants the contract and salary rights, so each test starts from
// the same data and only narrows the rights when it needs to.
class ContractWindows : public test::WindowTest {
protected:
    ContractWindows() : WindowTest(QDate(2005, 1, 10)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        // Registers the contract list rows before the connection is opened and any row is
        // inserted.
        contracts::registerContractListRows();
        c = inst.connect();
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        test::DepartmentRow("J002").name(u"生产部").insert(*c);
        // 000001's birth date feeds the renewal rule that ends an indefinite contract at sixty
        // (1970-05-06 gives 2030-05-06), and his hire date is where a new contract starts.
        test::EmployeeRow("000001").name(u"张三").born("1970-05-06").joined("2004-07-01").department("J001")
            .status(u"在职").insert(*c);
        test::EmployeeRow("000002").name(u"李四").joined("2003-02-01").department("J002").status(u"在职").insert(*c);
        // 000003 is stored with no hire date.
        test::EmployeeRow("000003").name(u"王五").department("J002").status(u"在职").insert(*c);
        shell::AppContext &ctx = shell::appContext();
        ctx.companyName = u"朔岚示范有限公司"_s;
        // Both rights start granted; the tests about masked salaries or disabled buttons switch
        // one off themselves.
        ctx.userRights[shell::ContractRight] = true;
        ctx.userRights[shell::SalaryRight] = true;
    }
    void TearDown() override
    {
        // Some tests register menu commands on the shell; clearing them here stops one test's
        // commands from leaking into the next.
        shell::clearCommands();
        WindowTest::TearDown();
    }

    // Stores an in-force contract for `employee`, always under the name 李四, with a first term of
    // one year from 2003-02-01 and salaries of 1500 and 2500, which the masking test expects back
    // unchanged after a save.
    void contract(const char *employee, const char *number, const char *expires, const char *department = "J002")
    {
        test::ContractRow(QString::fromLatin1(employee)).number(QString::fromLatin1(number)).name(u"李四"_s)
            .kind(u"劳动合同"_s).firstSigned("2003-02-01").firstEnds("2004-01-31").firstYears(1)
            .expires(expires).status(u"生效"_s).department(QString::fromLatin1(department))
            .set(u"试用期工资", 1500).set(u"转正工资", 2500).insert(*c);
    }
    // The dialogs read their mode and employee from the app context, so this must run before
    // `load()`.
    void openDialog(const char16_t *mode, const char *employee)
    {
        shell::AppContext &ctx = shell::appContext();
        ctx.dialogMode = QString::fromUtf16(mode);
        ctx.selectedEmployeeNo = QString::fromLatin1(employee);
    }
    // Returns the query's first value as text; the tests use it to read single stored values and
    // counts.
    QString text(const QString &sql) { return c->scalar(data::Query(sql)).toText(); }
    // Both helpers find a tool-bar button, or an item in a button's menu, by its caption and fire
    // its action as a click would.
    static void trigger(QToolBar *bar, const char16_t *caption)
    {
        shell::findToolButton(bar, QString::fromUtf16(caption))->trigger();
    }
    static void triggerItem(QToolBar *bar, const char16_t *button, const char16_t *item)
    {
        shell::findToolMenuItem(bar, QString::fromUtf16(button), QString::fromUtf16(item))->trigger();
    }

    std::unique_ptr<data::Connection> c;
};

// --- the contract dialog ---------------------------------------------------------------

TEST_F(ContractWindows, ANewContractStartsOnTheHireDateAndSavesWithItsTerm)
{
    // Another employee's contract already holds 2004070001, so the new contract is expected to get
    // the following number, 2004070002.
    test::ContractRow("000003").number(u"2004070001"_s).insert(*c);
    openDialog(u"新签合同", "000001");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.windowTitle(), u"新增合同"_s);
    // The start picker takes 000001's hire date, while the end picker starts one year after today.
    EXPECT_EQ(d.box(u"合同编号"_s)->text(), u"2004070002"_s);
    EXPECT_EQ(d.startPicker()->date(), QDate(2004, 7, 1));
    EXPECT_EQ(d.endPicker()->date(), QDate(2006, 1, 10)) << "today plus one year";
    // Renewals cannot be added on a contract that has not been saved yet, so the renewal tab and
    // its 新增续签 button are both disabled.
    EXPECT_FALSE(d.tabs()->isTabEnabled(1));
    EXPECT_FALSE(shell::findToolButton(d.toolBar(), u"新增续签"_s)->isEnabled());

    // editingFinished is emitted by hand because setText alone does not emit it. A three-year term
    // from 2004-07-01 ends the day before the third anniversary: 2007-06-30.
    d.box(u"首签期限"_s)->setText(u"3"_s);
    emit d.box(u"首签期限"_s)->editingFinished();
    EXPECT_EQ(d.endPicker()->date(), QDate(2007, 6, 30));
    EXPECT_EQ(d.box(u"最后到期日期"_s)->text(), u"2007-06-30"_s);
    d.kindBox()->setCurrentText(u"劳动合同"_s);
    d.box(u"试用期"_s)->setText(u"90"_s);
    d.box(u"转正工资"_s)->setText(u"2800.5"_s);
    // Saving writes the dialog's fields together with the employee's department (J001), takes 生效
    // as the contract status, and copies the contract kind into the employee's 雇用性质.
    d.save();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(text(u"SELECT 合同编号 || '|' || 首次终止日期 || '|' || 首次合同期限 || '|' || 试用期 || '|' || 部门级码 "
                   "|| '|' || 合同状态 FROM 合同表 WHERE 员工编号 = '000001'"_s),
              u"2004070002|2007-06-30|3|90|J001|生效"_s);
    EXPECT_EQ(c->scalar(data::Query("SELECT 转正工资 FROM 合同表 WHERE 员工编号 = '000001'")).toNumber(), 2800.5);
    EXPECT_EQ(text(u"SELECT 雇用性质 FROM 基本表 WHERE 员工编号 = '000001'"_s), u"劳动合同"_s);
}

TEST_F(ContractWindows, SigningForAnEmployeeWithAContractIsRefused)
{
    contract("000002", "2003020001", "2004-01-31");
    openDialog(u"新签合同", "000002");
    contracts::dlgContract d;
    // The expected box is registered before `load()`. `load()` returns false, so the dialog is
    // never shown and the table still holds the one contract.
    ui.expectBox(u"000002李四 的合同已经存在,只能修改或续签，不能新增合同。");
    EXPECT_FALSE(d.load());
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 合同表"_s), u"1"_s);
}

TEST_F(ContractWindows, ATakenNumberIsRefusedAndTheDialogKeepsWhatWasTyped)
{
    contract("000002", "2003020001", "2004-01-31");
    test::ContractRow("000003").number(u"2004070009"_s).insert(*c);
    openDialog(u"修改", "000002");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.windowTitle(), u"修改合同"_s);
    // In 修改 mode the number box opens read-only, so it has to be unlocked before a new number can
    // be typed.
    d.allowNumberEdit();
    EXPECT_FALSE(d.box(u"合同编号"_s)->isReadOnly());
    d.box(u"合同编号"_s)->setText(u"2004070009"_s);
    d.remarkBox()->setPlainText(u"续约谈判中"_s);
    // The number typed in belongs to 000003's contract, so the save fails with a 保存出错 message that
    // names the duplicate number. The dialog stays open with its edits, and the stored number is
    // left unchanged.
    d.save();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, u"保存出错"_s);
    EXPECT_TRUE(ui.messages[0].text.contains(u"可能的原因：您修改了合同编号，但在系统中有相同的编号。"_s));
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.box(u"合同编号"_s)->text(), u"2004070009"_s);
    EXPECT_EQ(d.remarkBox()->toPlainText(), u"续约谈判中"_s);
    EXPECT_EQ(text(u"SELECT 合同编号 FROM 合同表 WHERE 员工编号 = '000002'"_s), u"2003020001"_s);

    // The update step itself, with a number nobody holds.
    d.box(u"合同编号"_s)->setText(u"2004070010"_s);
    // Calling the update step directly with a number that no other contract holds shows that it
    // writes the new number and reports success.
    EXPECT_TRUE(d.contractUpdate());
    EXPECT_EQ(text(u"SELECT 合同编号 FROM 合同表 WHERE 员工编号 = '000002'"_s), u"2004070010"_s);
}

// The number box looks locked while it is, and editable once unlocked.
TEST_F(ContractWindows, TheNumberBoxLooksAsLockedAsItIs)
{
    contract("000002", "2003020001", "2004-01-31");
    openDialog(u"修改", "000002");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    QLineEdit *number = d.box(u"合同编号"_s);
    ASSERT_TRUE(number->isReadOnly());
    // A locked box is painted with the window colour as its base, so it does not look editable.
    EXPECT_EQ(number->palette().color(QPalette::Base), number->palette().color(QPalette::Window));
    d.allowNumberEdit();
    EXPECT_NE(number->palette().color(QPalette::Base), number->palette().color(QPalette::Window));
    // Finishing the edit locks the box again and gives it back its locked colours.
    emit number->editingFinished();
    EXPECT_TRUE(number->isReadOnly());
    EXPECT_EQ(number->palette().color(QPalette::Base), number->palette().color(QPalette::Window));
}

TEST_F(ContractWindows, BoxesThatAreNoNumbersAreRefusedBeforeWriting)
{
    contract("000002", "2003020001", "2004-01-31");
    openDialog(u"修改", "000002");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    d.box(u"试用期"_s)->setText(u"三个月"_s);
    // The kind is changed as well, to show that the bad number stops the whole save: the stored
    // kind stays 劳动合同.
    d.kindBox()->setCurrentText(u"特聘合同"_s);
    d.save();
    EXPECT_EQ(ui.messageTexts(), QStringList{u"“三个月”不是有效的数字，请输入数字。"_s});
    EXPECT_EQ(text(u"SELECT 合同类别 FROM 合同表"_s), u"劳动合同"_s);
}

TEST_F(ContractWindows, MaskedSalariesShowAsterisksAndSurviveASave)
{
    // Salaries are masked by taking away the contract right, even though the salary right is still
    // held.
    shell::appContext().userRights[shell::ContractRight] = false;
    contract("000002", "2003020001", "2004-01-31");
    openDialog(u"修改", "000002");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    // The asterisks are only what the boxes display. Saving keeps the stored 1500 and 2500 and
    // writes only the changed kind.
    EXPECT_EQ(d.box(u"试用期工资"_s)->text(), u"******"_s);
    EXPECT_EQ(d.box(u"转正工资"_s)->text(), u"******"_s);
    d.kindBox()->setCurrentText(u"特聘合同"_s);
    d.save();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Amounts as whole numbers (each engine writes a double's text its own way).
    EXPECT_EQ(text(u"SELECT CAST(试用期工资 AS INTEGER) || '/' || CAST(转正工资 AS INTEGER) || '/' || 合同类别 FROM 合同表"_s),
              u"1500/2500/特聘合同"_s);
}

TEST_F(ContractWindows, RenewingOpensOnANewRowThatCancellingDrops)
{
    contract("000002", "2003020001", "2004-01-31");
    test::RenewalRow("000002").from("2004-02-01").to("2005-02-01").years(1).insert(*c);
    openDialog(u"续签", "000002");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    // In 续签 mode the dialog opens on the renewal tab, and one new row is added after the stored
    // renewal.
    EXPECT_EQ(d.tabs()->currentIndex(), 1);
    EXPECT_TRUE(shell::findToolButton(d.toolBar(), u"新增续签"_s)->isEnabled());
    shell::ListGridModel *m = d.renewalGrid()->gridModel();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->value(1, 0).toText(), u"000002"_s);
    // The new row carries the employee number, and its indefinite flag is off.
    EXPECT_EQ(m->value(1, contracts::RenewalFlagColumn).toInteger(), 0);
    m->setValue(1, contracts::RenewalStartColumn, QDate(2005, 2, 1));
    // Cancelling throws away the added row even after a date was written into it, so contractTable
    // still holds only the stored renewal.
    trigger(d.toolBar(), u"取消返回");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM contractTable"_s), u"1"_s);
}

TEST_F(ContractWindows, RenewalRowsAreCompletedByTheRuleAndSavedTogether)
{
    contract("000001", "2004070001", "2007-06-30", "J001");
    openDialog(u"续签", "000001");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    shell::ListGridModel *m = d.renewalGrid()->gridModel();
    // A three-year renewal from 2007-07-01.
    m->setValue(0, contracts::RenewalStartColumn, QDate(2007, 7, 1));
    m->setValue(0, contracts::RenewalTermColumn, 3);
    // `renewalEdited` is what the grid calls after a cell changes; calling it directly applies the
    // rule. A three-year renewal from 2007-07-01 ends on 2010-07-01. Unlike the contract tab, the
    // rule here does not subtract a day.
    d.renewalEdited(0, contracts::RenewalTermColumn);
    EXPECT_EQ(m->value(0, contracts::RenewalEndColumn).toDate(), QDate(2010, 7, 1));
    // A second, indefinite one: ends when he turns 60.
    trigger(d.toolBar(), u"新增续签");
    ASSERT_EQ(m->rowCount(), 2);
    m->setValue(1, contracts::RenewalStartColumn, QDate(2010, 7, 2));
    m->setValue(1, contracts::RenewalFlagColumn, true);
    // Setting the flag triggers the rule's message. The end becomes his sixtieth birthday,
    // 2030-05-06, and the term becomes 2030 − 2010 = 20 years.
    d.renewalEdited(1, contracts::RenewalFlagColumn);
    EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf16(contracts::IndefiniteRuleMessage)});
    EXPECT_EQ(m->value(1, contracts::RenewalEndColumn).toDate(), QDate(2030, 5, 6));
    EXPECT_EQ(m->value(1, contracts::RenewalTermColumn).toInteger(), 20);
    // A third added and removed again before saving.
    trigger(d.toolBar(), u"新增续签");
    // 删除续签 removes the row that was just added, which leaves the two edited rows to be saved.
    trigger(d.toolBar(), u"删除续签");
    EXPECT_EQ(m->rowCount(), 2);
    trigger(d.toolBar(), u"确定保存");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const data::ResultSet rs = c->select(data::Query(
        "SELECT 员工编号, 续签开始日期, 续签结束日期, 无固定期限合同 FROM contractTable ORDER BY 续签开始日期"));
    ASSERT_EQ(rs.rowCount(), 2);
    EXPECT_EQ(rs.text(0, 0), u"000001"_s);
    EXPECT_EQ(rs.value(0, 2).toDate(), QDate(2010, 7, 1));
    EXPECT_EQ(rs.value(1, 2).toDate(), QDate(2030, 5, 6));
    // The second saved row keeps its indefinite flag, which is stored as a non-zero value.
    EXPECT_NE(rs.value(1, 3).toInteger(), 0);
    // The contract fields were not saved from the renewal tab.
    EXPECT_EQ(text(u"SELECT 最后到期日期 FROM 合同表"_s), u"2007-06-30"_s);
}

TEST_F(ContractWindows, TheDatePickerOverADateCellWritesTheDateAndTheTerm)
{
    contract("000002", "2003020001", "2004-01-31");
    openDialog(u"续签", "000002");
    contracts::dlgContract d;
    ASSERT_TRUE(d.load());
    // The dialog must be shown so that the picker can become visible over the grid.
    d.show();
    shell::ListGrid *fg = d.renewalGrid();
    shell::ListGridModel *m = fg->gridModel();
    // The new row opens on its start date, with the picker over it.
    EXPECT_EQ(fg->currentIndex().column(), contracts::RenewalStartColumn);
    EXPECT_TRUE(d.renewalDatePicker()->isVisible());
    emit d.renewalDatePicker()->datePicked(QDate(2004, 2, 1));
    EXPECT_EQ(m->value(0, contracts::RenewalStartColumn).toDate(), QDate(2004, 2, 1));
    EXPECT_FALSE(d.renewalDatePicker()->isVisible());
    fg->setCurrentIndex(m->index(0, contracts::RenewalEndColumn));
    EXPECT_TRUE(d.renewalDatePicker()->isVisible());
    // The end cell is empty, so the picker offers today, 2005-01-10.
    EXPECT_EQ(d.renewalDatePicker()->date(), QDate(2005, 1, 10)) << "an empty cell opens on today";
    emit d.renewalDatePicker()->datePicked(QDate(2007, 1, 31));
    EXPECT_EQ(m->value(0, contracts::RenewalEndColumn).toDate(), QDate(2007, 1, 31));
    // Picking an end date also writes the term in whole years: 2007 − 2004 = 3.
    EXPECT_EQ(m->value(0, contracts::RenewalTermColumn).toInteger(), 3);
    fg->setCurrentIndex(m->index(0, contracts::RenewalTermColumn));
    // The term cell holds a number, not a date, so moving onto it hides the picker.
    EXPECT_FALSE(d.renewalDatePicker()->isVisible());
    trigger(d.toolBar(), u"取消返回");
}

// The grid of a shown dialog, with the focus on a cell.
struct ShownRenewals {
    // Non-owning pointers into the dialog held by `ShownContractDialog`; they stay valid only
    // until that fixture resets it.
    contracts::dlgContract *d;
    shell::ListGrid *fg;
    shell::ListGridModel *m;
};

// Tests that need a shown, active dialog with keyboard focus on the renewal grid. Key and mouse
// events go through the real widgets, and the fixture owns the dialog so that it outlives each
// test body.
class ShownContractDialog : public ContractWindows {
protected:
    // Employee 000001 (born 1970-05-06) with a contract to 2007-06-30 and,
    // stored, a renewal of `flagged` (indefinite or one to 2010-06-30).
    ShownRenewals open(const char16_t *mode, bool indefinite)
    {
        contract("000001", "2004070001", "2007-06-30", "J001");
        // An indefinite renewal runs to the sixtieth birthday, 2030-05-06, which is 2030 − 2007 =
        // 23 years. A fixed one runs three years to 2010-06-30.
        test::RenewalRow("000001").from("2007-07-01").to(indefinite ? "2030-05-06" : "2010-06-30")
            .years(indefinite ? 23 : 3).openEnded(indefinite).insert(*c);
        openDialog(mode, "000001");
        dialog = std::make_unique<contracts::dlgContract>();
        // Each call inserts a contract, so tests that call `open` in a loop delete both tables
        // first.
        EXPECT_TRUE(dialog->load());
        dialog->show();
        dialog->activateWindow();
        // Waiting for the window to become active makes sure QTest's key clicks reach the grid and
        // its editors.
        EXPECT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        // The tab is set by hand because the 修改 mode opens on the contract tab.
        dialog->tabs()->setCurrentIndex(1);
        shell::ListGrid *fg = dialog->renewalGrid();
        fg->setFocus();
        return {dialog.get(), fg, fg->gridModel()};
    }
    // The centre of a cell of the grid's viewport.
    static QPoint cellCentre(const ShownRenewals &r, int row, int column)
    {
        return r.fg->visualRect(r.m->index(row, column)).center();
    }
    // Types into the cell's editor and presses Enter, as the clerk does.
    static void typeIntoCell(const ShownRenewals &r, int row, int column, const QString &text)
    {
        r.fg->setCurrentIndex(r.m->index(row, column));
        // The first character opens the cell's editor, which then takes the focus, so the rest of
        // the text is typed into that editor.
        QTest::keyClicks(r.fg, text.left(1));
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr) << "typing opens the cell's editor";
        QTest::keyClicks(editor, text.mid(1));
        ASSERT_EQ(editor->text(), text);
        QTest::keyClick(editor, Qt::Key_Return);
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base teardown runs, while the fixture's connection
        // and context still exist.
        dialog.reset();
        ContractWindows::TearDown();
    }
    std::unique_ptr<contracts::dlgContract> dialog;
};

TEST_F(ShownContractDialog, TheIndefiniteRuleIsToldAfterTheTypedTermIsStored)
{
    // In both modes: a term typed into an indefinite row and Enter. The rule
    // message is a real box, shown once the editor has closed.
    for (const char16_t *mode : {u"续签", u"修改"}) {
        SCOPED_TRACE(QString::fromUtf16(mode).toStdString());
        // Both tables are emptied because `open` inserts the contract and its renewal again on
        // each pass.
        c->execute(data::Query("DELETE FROM contractTable"));
        c->execute(data::Query("DELETE FROM 合同表"));
        const ShownRenewals r = open(mode, true);
        {
            test::RealMessageBoxes boxes;
            typeIntoCell(r, 0, contracts::RenewalTermColumn, u"5"_s);
            // The box has to be waited for because it is shown after the editor closes, not while
            // the key is being handled.
            ASSERT_TRUE(boxes.waitFor(1));
            QTest::qWait(50); // anything still to come after the box
            EXPECT_EQ(boxes.texts(), QStringList{QString::fromUtf16(contracts::IndefiniteRuleMessage)});
        }
        ASSERT_TRUE(r.d->isVisible());
        EXPECT_FALSE(r.fg->isEditing());
        EXPECT_EQ(r.m->value(0, contracts::RenewalEndColumn).toDate(), QDate(2030, 5, 6));
        // The rule replaces the typed 5 with 23, the years from 2007 to 2030.
        EXPECT_EQ(r.m->value(0, contracts::RenewalTermColumn).toInteger(), 23) << "the rule's term, not the typed one";
        trigger(r.d->toolBar(), u"取消返回");
    }
}

TEST_F(ShownContractDialog, ADateTypedIntoTheBoxOverACellIsTheCells)
{
    // How the clerk leaves the box after typing.
    enum class Leave { Enter, ClickOnAnotherCell, Tab };
    for (const Leave leave : {Leave::Enter, Leave::ClickOnAnotherCell, Leave::Tab}) {
        SCOPED_TRACE(static_cast<int>(leave));
        c->execute(data::Query("DELETE FROM contractTable"));
        c->execute(data::Query("DELETE FROM 合同表"));
        const ShownRenewals r = open(u"修改", false);
        // Moving onto the start cell brings up the date box over it.
        r.fg->setCurrentIndex(r.m->index(0, contracts::RenewalStartColumn));
        shell::DateBox *box = r.d->renewalDatePicker();
        ASSERT_TRUE(box->isVisible());
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, u"2008/7/1"_s);
        switch (leave) {
        case Leave::Enter: QTest::keyClick(box, Qt::Key_Return); break;
        case Leave::ClickOnAnotherCell:
            QTest::mouseClick(r.fg->viewport(), Qt::LeftButton, {}, cellCentre(r, 0, contracts::RenewalTermColumn));
            break;
        case Leave::Tab: QTest::keyClick(box, Qt::Key_Tab); break;
        }
        // The short wait lets the box commit its text after a click or a Tab before the cell is
        // read.
        QTest::qWait(20);
        EXPECT_EQ(r.m->value(0, contracts::RenewalStartColumn).toDate(), QDate(2008, 7, 1));
        // Whichever way the box is left, the typed 2008-07-01 is stored and the term is recomputed
        // against the stored end 2010-06-30: 2010 − 2008 = 2.
        EXPECT_EQ(r.m->value(0, contracts::RenewalTermColumn).toInteger(), 2) << "2008 to 2010";
        trigger(r.d->toolBar(), u"取消返回");
    }
}

TEST_F(ShownContractDialog, ATypedTextThatIsNoDateIsRefusedAndTheCellKeepsItsDate)
{
    const ShownRenewals r = open(u"修改", false);
    r.fg->setCurrentIndex(r.m->index(0, contracts::RenewalStartColumn));
    shell::DateBox *box = r.d->renewalDatePicker();
    box->setFocus();
    box->selectAll();
    // Month 13, day 45 cannot be read as a date.
    QTest::keyClicks(box, u"2008-13-45"_s);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(ui.messageTexts(), QStringList{data::notADateText(u"2008-13-45"_s)});
    EXPECT_EQ(r.m->value(0, contracts::RenewalStartColumn).toDate(), QDate(2007, 7, 1));
    // After the refusal the cell keeps 2007-07-01, and the focus stays in the box so the clerk can
    // correct the text.
    EXPECT_TRUE(box->hasFocus());
    trigger(r.d->toolBar(), u"取消返回");
}

TEST_F(ShownContractDialog, AStartPickedOnAnIndefiniteRowEndsItAtSixty)
{
    const ShownRenewals r = open(u"续签", false);
    // The new row, made indefinite, gets its start from the calendar.
    const int row = 1;
    r.m->setValue(row, contracts::RenewalFlagColumn, true);
    r.fg->setCurrentIndex(r.m->index(row, contracts::RenewalStartColumn));
    shell::DateBox *box = r.d->renewalDatePicker();
    ASSERT_TRUE(box->isVisible());
    // F4 opens the box's calendar. Clicking a day in it is handled like a date that was picked.
    QTest::keyClick(box, Qt::Key_F4);
    ASSERT_NE(box->calendar(), nullptr);
    emit box->calendar()->clicked(QDate(2010, 7, 1));
    EXPECT_EQ(r.m->value(row, contracts::RenewalStartColumn).toDate(), QDate(2010, 7, 1));
    EXPECT_EQ(r.m->value(row, contracts::RenewalEndColumn).toDate(), QDate(2030, 5, 6));
    // Because the row is indefinite, the picked start is followed by the end at sixty (2030-05-06)
    // and the term 2030 − 2010 = 20, with the rule's message.
    EXPECT_EQ(r.m->value(row, contracts::RenewalTermColumn).toInteger(), 20);
    EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf16(contracts::IndefiniteRuleMessage)});
    trigger(r.d->toolBar(), u"取消返回");
}

TEST_F(ShownContractDialog, EscapeAndTheCloseBoxAskAboutUnsavedEdits)
{
    const QString ask = u"记录已经改变，要保存吗？"_s;
    const auto remark = [&] { return text(u"SELECT 备注 FROM 合同表"_s); };
    const auto renewals = [&] { return text(u"SELECT COUNT(*) FROM contractTable"_s); };
    enum class Edit { ContractField, RenewalRow, Nothing };
    enum class Close { Escape, CloseBox };
    // Each case sets the edit made, how the dialog is closed, the answer given to the save
    // question if one is asked, whether the dialog closes, and the stored remark and renewal count
    // afterwards. For example, a renewal edit closed with Yes saves the new row, so two renewals
    // are stored; with No the count stays at one.
    const struct {
        Edit edit;
        Close close;
        std::optional<shell::Answer> answer; // none: no question
        bool closes;
        QString remark;   // 备注 stored afterwards
        QString renewals; // renewal rows stored afterwards
    } cases[] = {
        {Edit::ContractField, Close::Escape, shell::Answer::Yes, true, u"改过的备注"_s, u"1"_s},
        {Edit::ContractField, Close::CloseBox, shell::Answer::No, true, QString(), u"1"_s},
        {Edit::ContractField, Close::Escape, shell::Answer::Cancel, false, QString(), u"1"_s},
        {Edit::RenewalRow, Close::CloseBox, shell::Answer::Yes, true, QString(), u"2"_s},
        {Edit::RenewalRow, Close::Escape, shell::Answer::No, true, QString(), u"1"_s},
        {Edit::Nothing, Close::Escape, std::nullopt, true, QString(), u"1"_s},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(static_cast<int>(&k - cases));
        c->execute(data::Query("DELETE FROM contractTable"));
        c->execute(data::Query("DELETE FROM 合同表"));
        const ShownRenewals r = open(u"续签", false);
        if (k.edit == Edit::ContractField) {
            r.d->tabs()->setCurrentIndex(0);
            r.d->remarkBox()->setPlainText(u"改过的备注"_s);
        } else if (k.edit == Edit::RenewalRow) {
            // The new row gets a term and then a start date, so the save on Yes has a complete row
            // to write.
            typeIntoCell(r, 1, contracts::RenewalTermColumn, u"2"_s);
            QTest::qWait(20);
            r.m->setValue(1, contracts::RenewalStartColumn, QDate(2010, 7, 1));
        }
        // The answer is queued before the close so that the question box receives it.
        if (k.answer)
            ui.answer(*k.answer);
        if (k.close == Close::Escape)
            QTest::keyClick(r.d->tabs(), Qt::Key_Escape);
        else
            r.d->close();
        // The question is asked only when something changed. Closing untouched closes at once and
        // asks nothing.
        EXPECT_EQ(ui.messageTexts(), k.answer ? QStringList{ask} : QStringList{});
        ui.clear();
        EXPECT_EQ(r.d->isVisible(), !k.closes);
        EXPECT_EQ(remark(), k.remark);
        EXPECT_EQ(renewals(), k.renewals);
        if (!k.closes) {
            // Cancel keeps the dialog open with the remark as it was typed, and nothing is
            // written.
            EXPECT_EQ(r.d->remarkBox()->toPlainText(), u"改过的备注"_s) << "the edits stay";
            trigger(r.d->toolBar(), u"取消返回");
        }
    }
}

TEST_F(ShownContractDialog, AYesWhoseSaveFailsKeepsTheDialogOpen)
{
    const ShownRenewals r = open(u"修改", false);
    r.d->tabs()->setCurrentIndex(0);
    // The first-term box gets text that is not a number, so the save that Yes starts fails its
    // check.
    r.d->box(u"首签期限"_s)->setText(u"三年"_s);
    ui.answer(shell::Answer::Yes);
    r.d->close();
    // The question comes first and the number refusal second. Because the save failed, the dialog
    // stays open and keeps the typed text.
    EXPECT_EQ(ui.messageTexts(), (QStringList{u"记录已经改变，要保存吗？"_s, u"“三年”不是有效的数字，请输入数字。"_s}));
    EXPECT_TRUE(r.d->isVisible());
    EXPECT_EQ(r.d->box(u"首签期限"_s)->text(), u"三年"_s);
    trigger(r.d->toolBar(), u"取消返回");
}

TEST_F(ContractWindows, TheMenuSignsAndRegularisesThroughThePicker)
{
    contracts::registerContractCommands();
    test::SalaryRow("000003").basic(800).insert(*c);
    ModalScript windows;
    // Returns a script for the person picker: it checks how many people are offered, picks the
    // first one and presses OK.
    const auto pickFirst = [](std::size_t offered) {
        return [offered](QWidget *p) {
            auto *picker = static_cast<lists::dlgSelectperson *>(p);
            EXPECT_EQ(picker->entries().size(), offered);
            picker->selectEntry(0);
            p->findChild<QPushButton *>(u"cmdOK"_s)->click();
            return picker->result();
        };
    };
    // The three employees have no contract, so all three are offered for signing, and the first,
    // 000001, gets the new contract.
    windows.expect(u"dlgSelectperson"_s, pickFirst(3));
    windows.expect(u"dlgContract"_s, [](QWidget *p) {
        auto *d = static_cast<contracts::dlgContract *>(p);
        EXPECT_EQ(d->windowTitle(), u"新增合同"_s);
        d->save();
        return d->result();
    });
    // The command opens the scripted windows in order: the picker first, then the contract dialog
    // in new-contract mode.
    shell::runCommand(u"mnuNewcontract"_s);
    EXPECT_EQ(text(u"SELECT 员工编号 FROM 合同表"_s), u"000001"_s);

    // Three employees not yet regular; the one made regular leaves the list.
    windows.expect(u"dlgSelectperson"_s, [](QWidget *p) {
        auto *picker = static_cast<lists::dlgSelectperson *>(p);
        EXPECT_EQ(picker->entries().size(), 3u);
        // The third of the three employees not yet regular is 000003, whose salary row exists, so
        // the new 1200 is written over his 800.
        picker->selectEntry(2);
        p->findChild<QPushButton *>(u"cmdOK"_s)->click();
        return picker->result();
    });
    windows.expect(u"dlgtransform"_s, [](QWidget *p) {
        auto *d = static_cast<contracts::dlgtransform *>(p);
        d->box(u"基本工资"_s)->setText(u"1200"_s);
        d->confirm();
        return d->result();
    });
    shell::runCommand(u"mnuToformal"_s);
    EXPECT_EQ(text(u"SELECT 基本工资 FROM 工资表 WHERE 员工编号 = '000003'"_s), u"1200"_s);
    windows.expect(u"dlgSelectperson"_s, pickFirst(2));
    // This time the regularisation dialog is closed without confirming, so the only message in the
    // list is still the one from the first run.
    windows.expect(u"dlgtransform"_s, [](QWidget *p) { return static_cast<QDialog *>(p)->result(); });
    shell::runCommand(u"mnuToformal"_s);
    EXPECT_EQ(ui.messageTexts(), QStringList{u"对 000003 王五的转正操作已完成。"_s});
}

// --- the browse window ------------------------------------------------------------------

TEST_F(ContractWindows, TheModifyingButtonsFollowTheContractRight)
{
    contract("000002", "2003020001", "2004-01-31");
    for (bool right : {false, true}) {
        SCOPED_TRACE(right);
        shell::appContext().userRights[shell::ContractRight] = right;
        // A new window is built on each pass because the buttons follow the right at construction.
        contracts::frmContract w;
        for (const char16_t *b : {u"新签合同", u"续签合同", u"修改", u"合同生效", u"合同失效", u"删除"})
            EXPECT_EQ(w.action(b)->isEnabled(), right) << QString::fromUtf16(b).toStdString();
        // Searching changes nothing, so it stays enabled without the right.
        EXPECT_TRUE(w.action(u"查找")->isEnabled());
    }
}

TEST_F(ContractWindows, ActionsOnAnEmptyListDoNothing)
{
    contracts::frmContract w;
    ASSERT_EQ(w.listGrid()->rowCount(), 0);
    // A script with no expectations; any window that opened would be recorded in `opened`.
    ModalScript windows; // no window may open
    for (const char16_t *b : {u"续签合同", u"修改", u"合同生效", u"合同失效", u"删除"})
        trigger(w.toolBar(), b);
    // Both print items are also tried, and on an empty list they show no message and open no
    // window.
    triggerItem(w.toolBar(), u"打印", u"合同续签/终止确认表");
    triggerItem(w.toolBar(), u"打印", u"打印窗口");
    EXPECT_TRUE(ui.messageTexts().isEmpty());
    EXPECT_TRUE(windows.opened.isEmpty());
}

TEST_F(ContractWindows, TheConfirmationFormOpensOnlyWithinThirtyDaysOfTheEnd)
{
    QStringList printed;
    // Stands in for the form's printing command and records which employee and print kind were
    // handed over through the app context.
    shell::registerCommand(QString::fromUtf16(shell::RenewalFormCommand), [&] {
        printed << shell::appContext().selectedEmployeeNo + u'/' + shell::appContext().printKind;
    });
    // From today, 2005-01-10, the expiry 2005-02-09 is 30 days away and 2005-02-10 is 31, so only
    // the first contract gets the form and the second gets the message.
    contract("000002", "2003020001", "2005-02-09"); // today + 30
    test::ContractRow("000003").number(u"2003020002"_s).expires("2005-02-10").status(u"生效"_s).insert(*c); // + 31
    contracts::frmContract w;
    shell::ListGrid *fg = w.listGrid();
    ASSERT_EQ(fg->rowCount(), 2);
    for (int row = 0; row < 2; ++row) {
        fg->setCurrentRowIndex(row);
        triggerItem(w.toolBar(), u"打印", u"合同续签/终止确认表");
    }
    EXPECT_EQ(printed, QStringList{u"000002/合同续签/终止确认表"_s});
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"离该员工合同到期日还有一个月以上，暂不打印合同续签/终止确认表。"_s});
}

TEST_F(ContractWindows, TheMonthsContractsOfALeapFebruaryEndOnThe29th)
{
    setToday(QDate(2008, 2, 10));
    contracts::frmContract w;
    // 2008 is a leap year, so the month's period ends on 2008-02-29 and not on the 28th.
    triggerItem(w.toolBar(), u"浏览选项", u"当月到期合同提醒");
    EXPECT_EQ(shell::appContext().periodStart, QDate(2008, 2, 1));
    EXPECT_EQ(shell::appContext().periodEnd, QDate(2008, 2, 29));
    EXPECT_EQ(w.panelText(5), u"查询合同到期时段=2008-02-01至2008-02-29止"_s);
}

TEST_F(ContractWindows, SalariesStayHiddenFromUsersWithoutTheRightsInEveryList)
{
    shell::AppContext &ctx = shell::appContext();
    ctx.userRights[shell::SalaryRight] = false;
    // With 30 probation days the reminder covers today to today + 30: 2005-01-10 to 2005-02-09.
    ctx.probationDays = 30;
    contract("000002", "2003020001", "2005-01-31");
    // 000003 signed on 2005-01-01 with a probation of 20 days, which ends inside that period, so
    // he is the one row the reminder lists.
    test::ContractRow("000003").number(u"2005010001"_s).firstSigned("2005-01-01").probationDays(20)
        .expires("2006-01-01").insert(*c);
    contracts::frmContract w;
    const auto columns = [&] {
        const shell::ListGridModel *m = w.listGrid()->gridModel();
        QStringList names;
        for (int col = 0; col < m->columnCount(); ++col)
            names << m->columnName(col);
        return names;
    };
    // Without the salary right, both the full list and the reminder list use the column set that
    // leaves the salary columns out.
    EXPECT_EQ(columns(), contracts::contractColumns(false));
    EXPECT_EQ(w.listGrid()->rowCount(), 2);
    triggerItem(w.toolBar(), u"浏览选项", u"试用期到期提醒");
    EXPECT_EQ(columns(), contracts::contractColumns(false));
    ASSERT_EQ(w.listGrid()->rowCount(), 1);
    EXPECT_EQ(w.listGrid()->gridModel()->value(0, u"员工编号").toText(), u"000003"_s);
    EXPECT_EQ(w.panelText(5), u"试用期到期提醒时段=2005-01-10至2005-02-09止"_s);
    // The department tree is hidden while the reminder list is shown.
    EXPECT_FALSE(w.tree()->isVisible());
}

TEST_F(ContractWindows, VoidingAndDeletingAskFirst)
{
    contract("000002", "2003020001", "2005-01-31");
    test::RenewalRow("000002").from("2004-02-01").to("2005-01-31").insert(*c);
    contracts::frmContract w;
    ASSERT_EQ(w.listGrid()->rowCount(), 1);
    ui.answer(shell::Answer::Yes);
    // The question names the contract, the employee and the current status. On Yes the status
    // becomes 失效.
    trigger(w.toolBar(), u"合同失效");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].title, u"修改合同状态"_s);
    EXPECT_EQ(ui.messages[0].text, u"合同编号：2003020001\n员工姓名：李四\n合同状态：生效\n确定对该合同作失效操作吗？        "_s);
    EXPECT_EQ(text(u"SELECT 合同状态 FROM 合同表"_s), u"失效"_s);
    // The list shows the contracts in force since the window became active.
    EXPECT_EQ(w.listGrid()->rowCount(), 0);
    // The list shows contracts in force, so the voided one drops out until the 失效合同 option shows
    // it again, with the status filter in panel 4.
    triggerItem(w.toolBar(), u"浏览选项", u"失效合同");
    ASSERT_EQ(w.listGrid()->rowCount(), 1);
    EXPECT_EQ(w.panelText(4), u"合同状态='失效'"_s);

    // On No the contract stays. On Yes only the contract row is deleted, and its renewal is left
    // in contractTable.
    ui.answer(shell::Answer::No);
    trigger(w.toolBar(), u"删除");
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 合同表"_s), u"1"_s);
    ui.answer(shell::Answer::Yes);
    trigger(w.toolBar(), u"删除");
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 合同表"_s), u"0"_s);
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM contractTable"_s), u"1"_s) << "the renewals stay";
}

TEST_F(ContractWindows, AfterSigningTheListShowsEveryDepartmentWithTheTotalsRecomputed)
{
    contract("000002", "2003020001", "2005-01-31");
    test::RenewalRow("000002").from("2004-02-01").to("2006-01-31").insert(*c);
    contracts::frmContract w;
    // Narrowing to J001 leaves no rows, since the one contract belongs to J002.
    w.nodeClicked(u"J001"_s, u"行政部"_s, false);
    EXPECT_EQ(w.listGrid()->rowCount(), 0);
    ModalScript windows;
    windows.expect(u"dlgSelectperson"_s, [](QWidget *p) {
        auto *picker = static_cast<lists::dlgSelectperson *>(p);
        // 000001 and 000003 are in service without a contract; 000002 already has one.
        EXPECT_EQ(picker->entries().size(), 2u) << "in service, without a contract";
        picker->selectEntry(0);
        p->findChild<QPushButton *>(u"cmdOK"_s)->click();
        return picker->result();
    });
    windows.expect(u"dlgContract"_s, [](QWidget *p) {
        auto *d = static_cast<contracts::dlgContract *>(p);
        d->save();
        return d->result();
    });
    trigger(w.toolBar(), u"新签合同");
    EXPECT_EQ(windows.opened, (QStringList{u"dlgSelectperson"_s, u"dlgContract"_s}));
    // After signing, the list shows every department again (two rows) instead of only J001, and
    // the status filter goes back to 生效.
    EXPECT_EQ(w.listGrid()->rowCount(), 2);
    // The stored renewal to 2006-01-31 is counted again on refresh: the last expiry becomes that
    // date and the renewal count becomes 1.
    EXPECT_EQ(text(u"SELECT 最后到期日期 || '/' || 续签次数 FROM 合同表 WHERE 员工编号 = '000002'"_s),
              u"2006-01-31/1"_s);
    EXPECT_EQ(w.statusFilter(), u"生效"_s);
}

// --- the query and the regularisation ----------------------------------------------------

TEST_F(ContractWindows, TheQueryDialogHandsOverItsConditionsOrNothing)
{
    contract("000002", "2003020001", "2005-01-31");
    contracts::dlgContractquery d;
    // The kind box does not offer 无固定期限合同.
    EXPECT_EQ(d.kindBox()->findText(u"无固定期限合同"_s), -1);
    // The quotes in the name are matched as part of the name, so no stored name fits and the built
    // query yields no rows.
    d.box(u"员工姓名"_s)->setText(u"李四' OR '1'='1"_s);
    d.run();
    EXPECT_EQ(c->select(shell::appContext().currentQuery).rowCount(), 0);

    contracts::dlgContractquery d2;
    d2.rangeCheck(u"结止日期"_s)->setChecked(true);
    // From and to are both 2005-01-31, which is 000002's expiry date.
    static_cast<shell::DateBox *>(d2.rangeFrom(u"结止日期"_s))->setDate(QDate(2005, 1, 31));
    static_cast<shell::DateBox *>(d2.rangeTo(u"结止日期"_s))->setDate(QDate(2005, 1, 31));
    d2.rangeCheck(u"合同期限"_s)->setChecked(true);
    d2.rangeTo(u"合同期限"_s)->setText(u"九十九"_s);
    d2.run();
    // A bound that is not a number is refused, and `run` hands over no query.
    EXPECT_EQ(ui.messageTexts(), QStringList{u"“九十九”不是有效的数字，请输入数字。"_s});
    d2.rangeTo(u"合同期限"_s)->setText(u"99"_s);
    d2.run();
    EXPECT_EQ(c->select(shell::appContext().currentQuery).rowCount(), 1);
    d2.reject();
    // Rejecting the dialog clears the handed-over query, so callers find no conditions.
    EXPECT_TRUE(shell::appContext().currentQuery.sql().isEmpty());
}

TEST_F(ContractWindows, RegularisationRefusesBadInputAndTellsWhenDone)
{
    test::SalaryRow("000002").basic(1000).insert(*c);
    shell::appContext().selectedEmployeeNo = u"000002"_s;
    // Opens on 000002 with his name filled in and today as the regularisation date.
    contracts::dlgtransform d(u"000002"_s);
    EXPECT_EQ(d.box(u"员工姓名"_s)->text(), u"李四"_s);
    EXPECT_EQ(d.dateBox()->date(), QDate(2005, 1, 10));
    d.box(u"基本工资"_s)->setText(u"2000"_s);
    d.box(u"岗位工资"_s)->setText(u"五百"_s);
    d.box(u"工资级别"_s)->setText(u"二级"_s);
    // The total adds only the boxes that read as numbers: the 2000 base counts, while the
    // unreadable 五百 and 二级 are left out.
    EXPECT_EQ(d.total(), 2000.0);
    d.confirm();
    // The non-numeric allowance is refused before anything is written to 工资变动表.
    EXPECT_EQ(ui.messageTexts(), QStringList{u"“五百”不是有效的金额，请输入数字。"_s});
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 工资变动表"_s), u"0"_s);

    d.box(u"岗位工资"_s)->setText(u"500"_s);
    d.dateBox()->setText(u"2005-13-45"_s);
    d.confirm();
    // The bad date brings a second message, and still nothing is written and the dialog is not
    // accepted.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(text(u"SELECT COUNT(*) FROM 工资变动表"_s), u"0"_s);
    EXPECT_NE(d.result(), QDialog::Accepted);

    d.dateBox()->setDate(QDate(2005, 1, 20));
    d.confirm();
    EXPECT_EQ(ui.messages.back().text, u"对 000002 李四的转正操作已完成。"_s);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // With a valid date, the stored total is 2000 + 500 = 2500, and the employee's 转正日期 is set to
    // the chosen date.
    EXPECT_EQ(c->scalar(data::Query("SELECT 工资总额 FROM 工资变动表")).toNumber(), 2500.0);
    EXPECT_EQ(text(u"SELECT 转正日期 FROM 基本表 WHERE 员工编号 = '000002'"_s), u"2005-01-20"_s);
}

} // namespace
