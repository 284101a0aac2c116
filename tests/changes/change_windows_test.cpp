/*
 * Drives the change-journal windows against a seeded archive: the transfer dialog, the leave and
 * reinstatement dialog, the menu commands that open them behind the employee picker, and the
 * browse window that lists, edits and deletes journal records. A global environment registers the
 * change list rows once for the whole binary. Each fixture run seeds two departments and two
 * employees, names the company and grants the personnel right. ModalScript scopes answer the modal
 * windows by their object names. Results are read back from the database through the record and
 * employee helpers and from the messages captured in ui.
 */
#include "changes/change_journal.h"
#include "changes/list_rows.h"
#include "changes/ui/change_windows.h"
#include "changes/ui/dlgLeaveEnter.h"
#include "changes/ui/dlgjobChange.h"
#include "changes/ui/frmchangeBrowse.h"
#include "data/connection.h"
#include "lists/ui/dlgSelectperson.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "shell/ui/tool_bar.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

using namespace pelora;
using namespace pelora::changes;
using shell::Answer;
using test::ModalScript;

namespace {

// Put into the app context as the company name; the browse window's second status panel is
// expected to show it until a department is clicked.
const QString kCompany = QStringLiteral("测试公司");

// Registers the change list rows once, before any test in the binary runs, so every fixture can
// rely on them.
class ChangeListRows : public ::testing::Environment {
public:
    void SetUp() override { registerChangeListRows(); }
};
// Kept only for its side effect; gtest takes ownership of the environment object handed to
// AddGlobalTestEnvironment.
[[maybe_unused]] const ::testing::Environment *const registration =
    ::testing::AddGlobalTestEnvironment(new ChangeListRows);

// Today is 2005-04-02. Two departments; 000001 张三 in service in 行政部 as
// 科员, 000002 李四 retired from 生产部 as 车间主任.
class ChangeWindows : public test::WindowTest {
protected:
    // The date handed to WindowTest is the tests' today, so it sets the default change date and
    // the 200504 month part of new numbers such as TZ2005040001.
    ChangeWindows() : WindowTest(QDate(2005, 4, 2)) {}
    void SetUp() override
    {
        // The base setup runs before the connection is opened, since inst comes from the base
        // class.
        WindowTest::SetUp();
        c = inst.connect();
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        test::DepartmentRow("J002").name(u"生产部").insert(*c);
        // The education value is checked later by the leave dialog's txt学历 box.
        test::EmployeeRow("000001").name(u"张三").department("J001").post(u"科员").education(u"大学本科").insert(*c);
        // The status 退休 is what makes the leave dialog open in reinstatement mode for this
        // employee, and it limits the menu pickers' counts below.
        test::EmployeeRow("000002").name(u"李四").department("J002").post(u"车间主任").status(u"退休").insert(*c);
        shell::AppContext &ctx = shell::appContext();
        ctx.companyName = kCompany;
        // ButtonsThatWriteNeedThePersonnelRight clears this right again to check which buttons
        // depend on it.
        ctx.userRights[shell::PersonnelRight] = true;
    }

    // Reads one 基本表 column of one employee as text; the column name is spliced into the SQL, while
    // the employee number is bound, so callers pass only literal column names.
    QString employee(const char *no, const char *column)
    {
        return c->scalar(data::Query(QStringLiteral("SELECT %1 FROM 基本表 WHERE 员工编号 = ?").arg(QString::fromUtf8(column)),
                                     {QString::fromLatin1(no)}))
            .toText();
    }
    // Column positions the tests index: 0 员工编号, 1 部门, 2 部门级码, 3 职务, 4 变更说明, 5 变动日期, 6 原部门, 7 原职务;
    // an unknown number yields zero rows.
    data::ResultSet record(const QString &number)
    {
        return c->select(data::Query("SELECT 员工编号, 部门, 部门级码, 职务, 变更说明, 变动日期, 原部门, 原职务 "
                                     "FROM 调动记录 WHERE 记录编号 = ?",
                                     {number}));
    }
    // Finds a child widget by object name; a miss is a non-fatal failure that names the box and
    // returns null, so the test stops at the dereference that follows.
    template <class W = QLineEdit>
    static W *field(const QWidget &w, const char16_t *name)
    {
        W *f = w.findChild<W *>(QString::fromUtf16(name));
        EXPECT_NE(f, nullptr) << QString::fromUtf16(name).toStdString();
        return f;
    }
    // Same lookup for a toolbar action found by its caption.
    static QAction *button(const QToolBar *bar, const char16_t *caption)
    {
        QAction *a = shell::findToolButton(bar, QString::fromUtf16(caption));
        EXPECT_NE(a, nullptr) << QString::fromUtf16(caption).toStdString();
        return a;
    }
    // The department picker, scripted to pick a code.
    static void expectPicker(ModalScript &windows, const char *code)
    {
        // The window name dlgSelectDeppartment is matched exactly as written; the script clicks
        // the given code in the tree, then cmdSelect, and reports Accepted.
        windows.expect(u"dlgSelectDeppartment"_qs, [code](QWidget *picker) {
            picker->findChild<organisation::DepartmentTree *>()->clickCode(QString::fromLatin1(code));
            picker->findChild<QPushButton *>(u"cmdSelect"_qs)->click();
            return int(QDialog::Accepted);
        });
    }

    // Opened in SetUp and shared by the seeding calls and every query helper.
    std::unique_ptr<data::Connection> c;
};

// --- the transfer dialog -----------------------------------------------------------

TEST_F(ChangeWindows, ATransferMovesTheEmployeeAndIsNumberedOnOpening)
{
    // The dialog reads the employee to move from the app context, not from an argument.
    shell::appContext().selectedEmployeeNo = u"000001"_qs;
    dlgjobChange d(dlgjobChange::Mode::New);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.windowTitle(), u"员工调动"_qs);
    EXPECT_EQ(field(d, u"txt原部门")->text(), u"行政部"_qs);
    EXPECT_EQ(field(d, u"txt原职务")->text(), u"科员"_qs);
    EXPECT_TRUE(field(d, u"txt部门")->text().isEmpty());
    // A new transfer's change date defaults to today.
    EXPECT_EQ(field<shell::DateBox>(d, u"txt变动日期")->date(), QDate(2005, 4, 2));

    // Without a new department: refused, the dialog stays and nothing is written.
    field<QComboBox>(d, u"txt职务")->setEditText(u"调度员"_qs);
    // Only the post is set, so the save is refused for its missing department.
    d.save();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, transferNeedsDepartmentText());
    // A result other than Accepted means the dialog stays open for correction.
    EXPECT_NE(d.result(), QDialog::Accepted);
    EXPECT_EQ(employee("000001", "部门级码"), u"J001"_qs);

    {
        // Scoped in a block so its expectation is checked and released before the save below.
        ModalScript windows;
        expectPicker(windows, "J002");
        d.chooseDepartment();
    }
    EXPECT_EQ(field(d, u"txt部门")->text(), u"生产部"_qs);
    // Saved after midnight: the number keeps the month the dialog opened in.
    setToday(QDate(2005, 5, 1));
    // Set as text, the way a clerk types it, after the clock has already moved on to May.
    field<shell::DateBox>(d, u"txt变动日期")->setText(u"2005-04-30"_qs);
    d.save();
    EXPECT_EQ(ui.messages.back().text, u"员工调动/调动单修改 过程操作成功。"_qs);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // The record is found under the April number drawn when the dialog was loaded.
    const data::ResultSet rs = record(u"TZ2005040001"_qs);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 1), u"生产部"_qs);
    EXPECT_EQ(rs.text(0, 3), u"调度员"_qs); // typed freely
    EXPECT_EQ(rs.value(0, 5).toDate(), QDate(2005, 4, 30));
    // The former department and post are the employee's values at load time.
    EXPECT_EQ(rs.text(0, 6), u"行政部"_qs);
    EXPECT_EQ(rs.text(0, 7), u"科员"_qs);
    // The archive follows this transfer because no later record exists for the employee.
    EXPECT_EQ(employee("000001", "部门级码"), u"J002"_qs);
    EXPECT_EQ(employee("000001", "担任职务"), u"调度员"_qs);
}

TEST_F(ChangeWindows, AnEditedTransferKeepsItsDepartmentUnlessAnotherIsPicked)
{
    // The record being edited, dated 2005-03-05, with department and post already set.
    test::ChangeRecordRow("000001").number("TZ2005030001").says(u"内部调动").department(u"生产部").departmentCode("J002")
        .formerDepartment(u"行政部").post(u"主任").formerPost(u"科员").on("2005-03-05").insert(*c);
    // A second transfer of the same employee, dated 2005-03-20, later than the edited one; this is
    // what keeps the archive unchanged.
    test::ChangeRecordRow("000001").number("TZ2005030002").says(u"内部调动").on("2005-03-20").insert(*c);
    shell::AppContext &ctx = shell::appContext();
    // The edit is selected through the app context: the mode text and the record key.
    ctx.changeDialogMode = u"修改"_qs;
    ctx.selectedRecordKey = u"TZ2005030001"_qs;
    dlgjobChange d(dlgjobChange::Mode::Edit);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(field(d, u"txt部门")->text(), u"生产部"_qs);
    EXPECT_EQ(field<QComboBox>(d, u"txt职务")->currentText(), u"主任"_qs);
    field<QComboBox>(d, u"txt职务")->setEditText(u"副主任"_qs);
    d.save();
    // A later transfer rules the archive, and the clerk is told so.
    EXPECT_EQ(ui.messages.back().text,
              u"员工调动/调动单修改 过程操作成功。\n该员工另有日期更晚的调动或入职记录，档案中的部门和职务仍以较晚的记录为准，未作更改；本单已保存。"_qs);
    EXPECT_EQ(record(u"TZ2005030001"_qs).text(0, 3), u"副主任"_qs);
    // No picker was run, so the stored department code is kept.
    EXPECT_EQ(record(u"TZ2005030001"_qs).text(0, 2), u"J002"_qs);
    // The archive keeps the seeded post, not the edited 副主任.
    EXPECT_EQ(employee("000001", "担任职务"), u"科员"_qs);
}

// --- the leave/reinstatement dialog ---------------------------------------------------

TEST_F(ChangeWindows, LeaveModeNumbersByThePickedDateAndIgnoresATypedNumber)
{
    // Another employee's March leave with serial 0004, so a March number drawn later continues at
    // 0005.
    test::ChangeRecordRow("000002").number("LZ2005030004").insert(*c);
    shell::appContext().selectedEmployeeNo = u"000001"_qs;
    dlgLeaveEnter d(false);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.mode(), dlgLeaveEnter::Mode::Leave);
    EXPECT_TRUE(button(d.toolBar(), u"确认离职")->isEnabled());
    EXPECT_FALSE(button(d.toolBar(), u"确认复职")->isEnabled());
    // No April leave record exists yet, so the first April serial is drawn.
    EXPECT_EQ(field(d, u"txt记录编号")->text(), u"LZ2005040001"_qs);
    EXPECT_EQ(field(d, u"txt学历")->text(), u"大学本科"_qs);
    EXPECT_EQ(field(d, u"txt状态")->text(), u"在职"_qs);
    // The post cannot be changed when recording a leave.
    EXPECT_FALSE(field<QComboBox>(d, u"txt职务")->isEnabled());

    // No kind: refused.
    d.confirmLeave();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, u"离职性质不能为空，请下拉选择。"_qs);

    // A typed date keeps the number; a picked one draws one of its month.
    auto *date = field<shell::DateBox>(d, u"txt变动日期");
    date->setText(u"2005-03-31"_qs);
    EXPECT_EQ(field(d, u"txt记录编号")->text(), u"LZ2005040001"_qs);
    d.datePicked(QDate(2005, 3, 31));
    // The picked date is in March: the greatest March serial, 0004, plus one gives LZ2005030005.
    EXPECT_EQ(field(d, u"txt记录编号")->text(), u"LZ2005030005"_qs);
    field(d, u"txt记录编号")->setText(u"LZ2099010001"_qs); // no effect on a new record
    field<QComboBox>(d, u"txt离职类别")->setEditText(u"请辞"_qs);
    d.confirmLeave();
    EXPECT_EQ(ui.messages.back().text, u"员工离职/修改离职 操作完成。"_qs);
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Saved under the drawn number, not the one typed into the box.
    const data::ResultSet rs = record(u"LZ2005030005"_qs);
    ASSERT_EQ(rs.rowCount(), 1);
    EXPECT_EQ(rs.text(0, 1), u"行政部"_qs);
    EXPECT_EQ(rs.text(0, 3), u"科员"_qs);
    EXPECT_EQ(rs.text(0, 4), u"请辞"_qs);
    EXPECT_EQ(rs.value(0, 5).toDate(), QDate(2005, 3, 31));
    // The employee's status takes the leave kind typed into the combo box.
    EXPECT_EQ(employee("000001", "状态"), u"请辞"_qs);
}

// Every box of the dialogs the clerk may not type into looks so: pale, in the
// window's colour, unless it is one to fill through its picker (pale yellow).
// The leave dialog's 所在部门 once looked editable.
TEST_F(ChangeWindows, ReadOnlyBoxesLookReadOnly)
{
    // Counts the read-only line edits and checks each one's base colour; requiring at least one
    // keeps a dialog with no read-only boxes from passing without any check.
    auto expectLockedLook = [](const QWidget &d) {
        int readOnly = 0;
        for (const QLineEdit *box : d.findChildren<QLineEdit *>()) {
            if (!box->isReadOnly())
                continue;
            ++readOnly;
            const QColor base = box->palette().color(QPalette::Base);
            // 255,255,192 is the pale yellow of boxes that are filled through a picker.
            EXPECT_TRUE(base == box->palette().color(QPalette::Window) || base == QColor(255, 255, 192))
                << d.objectName().toStdString() << " " << box->objectName().toStdString() << " "
                << base.name().toStdString();
        }
        EXPECT_GT(readOnly, 0) << d.objectName().toStdString();
    };
    shell::appContext().selectedEmployeeNo = u"000001"_qs;
    dlgLeaveEnter leave(false);
    ASSERT_TRUE(leave.load());
    ASSERT_EQ(leave.mode(), dlgLeaveEnter::Mode::Leave);
    // txt部门 is the box that should be read-only and look it.
    EXPECT_TRUE(field(leave, u"txt部门")->isReadOnly());
    expectLockedLook(leave);

    dlgjobChange transfer(dlgjobChange::Mode::New);
    ASSERT_TRUE(transfer.load());
    expectLockedLook(transfer);
}

// The loading steps by mode: iniNew an employee as he stands, iniUpdate a
// record with what it says.
TEST_F(ChangeWindows, TheLoadingStepsReadTheEmployeeOrTheRecord)
{
    // The transfer the edit step reads, dated 2005-03-10.
    test::ChangeRecordRow("000001").number("TZ2005030001").department(u"生产部").departmentCode("J002")
        .on("2005-03-10").insert(*c);
    test::ChangeRecordRow("000002").number("LZ2005030001").says(u"退休").on("2005-03-10").department(u"生产部")
        .departmentCode("J002").insert(*c);
    shell::AppContext &ctx = shell::appContext();
    ctx.selectedEmployeeNo = u"000001"_qs;
    ctx.selectedRecordKey = u"TZ2005030001"_qs;
    dlgjobChange transfer(dlgjobChange::Mode::Edit);
    // The loading steps are called directly instead of load(), to check each on its own.
    ASSERT_TRUE(transfer.iniUpdate());
    EXPECT_EQ(field(transfer, u"txt变动日期")->text(), u"2005-03-10"_qs);
    // The new step on the same dialog replaces the record's date with today, so the two steps can
    // follow each other on one instance.
    ASSERT_TRUE(transfer.iniNew());
    EXPECT_EQ(field(transfer, u"txt变动日期")->text(), u"2005-04-02"_qs);

    ctx.selectedRecordKey = u"LZ2005030001"_qs;
    // With the record key pointing at a leave record, the update step fills that record's number
    // and department.
    dlgLeaveEnter leave(true);
    ASSERT_TRUE(leave.iniUpdate());
    EXPECT_EQ(field(leave, u"txt记录编号")->text(), u"LZ2005030001"_qs);
    EXPECT_EQ(field(leave, u"txt部门")->text(), u"生产部"_qs);
    ASSERT_TRUE(leave.iniNew());
    // The new step draws April's first serial and shows the employee's current department from the
    // archive.
    EXPECT_EQ(field(leave, u"txt记录编号")->text(), u"LZ2005040001"_qs);
    EXPECT_EQ(field(leave, u"txt部门")->text(), u"行政部"_qs);
}

TEST_F(ChangeWindows, ReinstatementTakesThePickedDepartmentIntoTheRecordOnly)
{
    // The retired employee, so the dialog opens for a reinstatement.
    shell::appContext().selectedEmployeeNo = u"000002"_qs;
    dlgLeaveEnter d(false);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.mode(), dlgLeaveEnter::Mode::Reinstatement);
    EXPECT_FALSE(button(d.toolBar(), u"确认离职")->isEnabled());
    EXPECT_TRUE(button(d.toolBar(), u"确认复职")->isEnabled());
    // Collects every label text so the reinstatement captions can be checked regardless of which
    // label holds them.
    const QStringList labels = [&] {
        QStringList out;
        for (const QLabel *l : d.findChildren<QLabel *>())
            out << l->text();
        return out;
    }();
    for (const char16_t *l : {u"复职单号", u"复职日期", u"复职部门", u"复职职务", u"操作性质"})
        EXPECT_TRUE(labels.contains(QString::fromUtf16(l))) << QString::fromUtf16(l).toStdString();
    // The kind is fixed to 复职 and cannot be chosen.
    EXPECT_EQ(field<QComboBox>(d, u"txt离职类别")->currentText(), u"复职"_qs);
    EXPECT_FALSE(field<QComboBox>(d, u"txt离职类别")->isEnabled());
    EXPECT_EQ(field(d, u"txt记录编号")->text(), u"FZ2005040001"_qs);
    // Before any pick, the department shown is the employee's last one.
    EXPECT_EQ(field(d, u"txt部门")->text(), u"生产部"_qs);

    {
        ModalScript windows;
        expectPicker(windows, "J001");
        d.chooseDepartment();
    }
    EXPECT_EQ(field(d, u"txt部门")->text(), u"行政部"_qs);
    field<QComboBox>(d, u"txt职务")->setEditText(u"顾问"_qs);
    d.confirmReinstatement();
    EXPECT_EQ(ui.messages.back().text, u"员工复职/修改复职 操作成功。"_qs);
    const data::ResultSet rs = record(u"FZ2005040001"_qs);
    ASSERT_EQ(rs.rowCount(), 1);
    // The record stores the picked code J001 and the typed post.
    EXPECT_EQ(rs.text(0, 2), u"J001"_qs);
    EXPECT_EQ(rs.text(0, 3), u"顾问"_qs);
    EXPECT_EQ(rs.text(0, 4), u"复职"_qs);
    EXPECT_EQ(employee("000002", "状态"), u"在职"_qs);
    // The archive keeps the old department and post while its status returns to 在职.
    EXPECT_EQ(employee("000002", "部门级码"), u"J002"_qs);
    EXPECT_EQ(employee("000002", "担任职务"), u"车间主任"_qs);
}

TEST_F(ChangeWindows, AnEditedLeaveStoresTheTypedNumberUnlessAnotherRecordHasIt)
{
    // The leave record that will be edited.
    test::ChangeRecordRow("000002").number("LZ2005030001").says(u"退休").on("2005-03-10").department(u"生产部")
        .departmentCode("J002").insert(*c);
    // A different record already holds LZ2005030002, the number typed next.
    test::ChangeRecordRow("000001").number("LZ2005030002").says(u"请辞").insert(*c);
    shell::AppContext &ctx = shell::appContext();
    ctx.changeDialogMode = u"修改"_qs;
    ctx.selectedRecordKey = u"LZ2005030001"_qs;
    dlgLeaveEnter d(true);
    ASSERT_TRUE(d.load());
    EXPECT_EQ(d.mode(), dlgLeaveEnter::Mode::Leave);
    EXPECT_EQ(field<QComboBox>(d, u"txt离职类别")->currentText(), u"退休"_qs);
    field<QComboBox>(d, u"txt离职类别")->setEditText(u"外调"_qs);

    field(d, u"txt记录编号")->setText(u"LZ2005030002"_qs);
    d.confirmLeave();
    ASSERT_EQ(ui.messages.size(), 1u);
    // The clash is refused with the message naming the number, and the dialog stays open.
    EXPECT_EQ(ui.messages[0].text, recordNumberInUseText(u"LZ2005030002"_qs));
    EXPECT_NE(d.result(), QDialog::Accepted);
    // The refusal does not reset what the clerk typed.
    EXPECT_EQ(field<QComboBox>(d, u"txt离职类别")->currentText(), u"外调"_qs); // kept as typed
    // Nothing reached the archive on the refused attempt.
    EXPECT_EQ(employee("000002", "状态"), u"退休"_qs);

    // A number no record holds is accepted and the record is stored under it.
    field(d, u"txt记录编号")->setText(u"LZ2005030009"_qs);
    d.confirmLeave();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(ui.messages.back().text, u"员工离职/修改离职 操作完成。"_qs);
    EXPECT_EQ(record(u"LZ2005030009"_qs).text(0, 4), u"外调"_qs);
    EXPECT_EQ(employee("000002", "状态"), u"外调"_qs);
}

TEST_F(ChangeWindows, TheMenuCommandsOpenTheDialogAfterThePicker)
{
    // Registers the menu commands so runCommand can find them by item name.
    registerChangeCommands();
    // Each row pairs a menu item with the picker's mode and the dialog expected after the pick;
    // the counts follow from the seed: both employees for a transfer, only the in-service one for
    // a leave, only the retired one for a reinstatement.
    const struct {
        const char *item;
        const char16_t *mode;   // the picker's dialogMode
        const char16_t *dialog; // the dialog opened for the one picked
        std::size_t offered;    // employees the picker offers
    } commands[] = {
        {"mnuChange", u"调动", u"dlgjobChange", 2},
        {"mnuOffjob", u"离职", u"dlgLeaveEnter", 1},
        {"mnuRainstatement", u"复职", u"dlgLeaveEnter", 1},
    };
    // A fresh ModalScript each iteration, so one command's expectations do not carry into the
    // next.
    for (const auto &k : commands) {
        SCOPED_TRACE(k.item);
        ModalScript windows;
        windows.expect(u"dlgSelectperson"_qs, [&](QWidget *p) {
            auto *picker = static_cast<lists::dlgSelectperson *>(p);
            EXPECT_EQ(shell::appContext().dialogMode, QString::fromUtf16(k.mode));
            EXPECT_EQ(picker->entries().size(), k.offered);
            picker->selectEntry(0);
            p->findChild<QPushButton *>(u"cmdOK"_qs)->click();
            // Returns the picker's own result, so the dialog opens only if cmdOK accepted the
            // pick.
            return picker->result();
        });
        windows.expect(QString::fromUtf16(k.dialog), [](QWidget *) {
            EXPECT_EQ(shell::appContext().changeDialogMode, u"新增"_qs);
            // The opened dialog is rejected, because this test only checks that it opens in 新增
            // mode.
            return int(QDialog::Rejected);
        });
        EXPECT_TRUE(shell::runCommand(QString::fromLatin1(k.item)));
    }
    // Clears the registered commands so they do not leak into later tests.
    shell::clearCommands();
}

// --- the browse window ------------------------------------------------------------------

class ChangeBrowse : public ChangeWindows {
protected:
    // Adds five journal rows; the FZ row has no department code and the XX row has a prefix that
    // is neither transfer, leave, reinstatement nor hire.
    void SetUp() override
    {
        ChangeWindows::SetUp();
        const struct {
            const char *no, *number, *on, *says, *code;
        } rows[] = {
            {"000001", "JZ2004010001", "2004-01-05", "调入本单位", "J001"},
            {"000001", "TZ2004060001", "2004-06-01", "内部调动", "J002"},
            {"000002", "LZ2004120001", "2004-12-31", "退休", "J002"},
            {"000001", "FZ2005020001", "2005-02-01", "复职", nullptr},
            {"000001", "XX2005020001", "2005-02-03", "内部调动", "J001"},
        };
        // A null code is stored as an empty data::Value, which leaves the column null.
        for (const auto &r : rows)
            test::ChangeRecordRow(QString::fromLatin1(r.no)).number(r.number).on(r.on).says(r.says)
                .name(QString::fromLatin1(r.no) == u"000001"_qs ? u"张三" : u"李四")
                .departmentCode(r.code ? data::Value(r.code) : data::Value()).insert(*c);
    }
    // The record numbers of the grid in display order, read through the grid model by column name.
    static QStringList numbers(const frmchangeBrowse &w)
    {
        QStringList out;
        for (int r = 0; r < w.listGrid()->rowCount(); ++r)
            out << w.listGrid()->gridModel()->value(r, u"记录编号").toText();
        return out;
    }
    // A fatal assertion in a helper returns only from the helper, so the test goes on after a
    // missing menu item.
    static void trigger(const frmchangeBrowse &w, const char16_t *bar, const char16_t *item)
    {
        QAction *a = shell::findToolMenuItem(w.toolBar(), QString::fromUtf16(bar), QString::fromUtf16(item));
        ASSERT_NE(a, nullptr) << QString::fromUtf16(item).toStdString();
        a->trigger();
    }
    // Selects the grid row that shows the given number; the fatal assertion stops the helper if
    // the number is not listed.
    static void selectNumber(frmchangeBrowse &w, const QString &number)
    {
        const int row = numbers(w).indexOf(number);
        ASSERT_GE(row, 0) << number.toStdString();
        w.listGrid()->setCurrentRowIndex(row);
    }
};

TEST_F(ChangeBrowse, OpensOnTheWholeJournalAndFiltersByKindPeriodAndDepartment)
{
    frmchangeBrowse w;
    const shell::AppContext &ctx = shell::appContext();
    EXPECT_EQ(w.windowTitle(), u"员工变动记录浏览"_qs);
    // Opening the window sets this app-context field.
    EXPECT_EQ(ctx.requestingWindow, u"变动管理"_qs);
    // The opening period spans the journal's earliest and latest dates, 2004-01-05 to 2005-02-03.
    EXPECT_EQ(ctx.periodStart, QDate(2004, 1, 5));
    EXPECT_EQ(ctx.periodEnd, QDate(2005, 2, 3));
    // Every department code, so the record without one is not listed yet.
    EXPECT_EQ(numbers(w).size(), 4);
    const QString panels[] = {u"2005-04-02"_qs, kCompany, u"记录数=4"_qs, u"工作状态类别=所有"_qs,
                              u"统计时段=2004-01-05至2005-02-03止"_qs};
    // Panels 1 to 5: today's date, company or department, record count, kind filter and period.
    for (int p = 1; p <= 5; ++p)
        EXPECT_EQ(w.panelText(p), panels[p - 1]) << p;

    // The root code J lists all five records, the one without a department included.
    w.tree()->clickCode(u"J"_qs);
    EXPECT_EQ(numbers(w).size(), 5) << "the root lists records without a department";
    w.tree()->clickCode(u"J002"_qs);
    EXPECT_EQ(numbers(w), (QStringList{u"TZ2004060001"_qs, u"LZ2004120001"_qs}));
    EXPECT_EQ(w.panelText(2), u"生产部"_qs);

    // Each kind filter applies inside the J002 department still selected; 新增员工 finds nothing
    // because the only JZ record is in J001.
    const struct {
        const char16_t *item;
        QStringList expected;
        const char16_t *panel;
    } kinds[] = {
        {u"离职记录", {u"LZ2004120001"_qs}, u"工作状态类别=离职记录"},
        {u"调动记录", {u"TZ2004060001"_qs}, u"工作状态类别=内部调动"},
        {u"新增员工", {}, u"工作状态类别=调入本单位"},
        {u"显示以上所有类别", {u"TZ2004060001"_qs, u"LZ2004120001"_qs}, u"工作状态类别=所有"},
    };
    for (const auto &k : kinds) {
        trigger(w, u"浏览选项", k.item);
        EXPECT_EQ(numbers(w), k.expected) << QString::fromUtf16(k.item).toStdString();
        EXPECT_EQ(w.panelText(4), QString::fromUtf16(k.panel));
    }

    // A header sort lasts until the list is rebuilt.
    w.sortByHeader(0);
    EXPECT_FALSE(ctx.currentOrderBy.isEmpty());
    trigger(w, u"浏览选项", u"显示当月记录");
    EXPECT_TRUE(ctx.currentOrderBy.isEmpty());
    // 显示当月记录 sets the period to April 2005, today's month, which has no records.
    EXPECT_EQ(w.panelText(5), u"统计时段=2005-04-01至2005-04-30止"_qs);
    EXPECT_EQ(w.panelText(3), u"记录数=0"_qs);
}

TEST_F(ChangeBrowse, AnEmptyJournalOpensOnTheLastThirtyDays)
{
    c->execute(data::Query("DELETE FROM 调动记录"));
    frmchangeBrowse w;
    // With no records the period is today minus 30 days: 2005-04-02 back to 2005-03-03.
    EXPECT_EQ(w.panelText(5), u"统计时段=2005-03-03至2005-04-02止"_qs);
    EXPECT_EQ(w.panelText(3), u"记录数=0"_qs);
}

TEST_F(ChangeBrowse, ModifyOpensTheDialogOfTheNumbersKind)
{
    frmchangeBrowse w;
    // The root is selected so the FZ record without a department is listed and can be picked.
    w.tree()->clickCode(u"J"_qs);
    const struct {
        const char *number;
        const char16_t *window; // null: nothing opens
    } cases[] = {
        {"TZ2004060001", u"dlgjobChange"},
        {"LZ2004120001", u"dlgLeaveEnter"},
        {"FZ2005020001", u"dlgLeaveEnter"},
        {"XX2005020001", nullptr},
    };
    // The number's prefix picks the window: TZ opens the transfer dialog, LZ and FZ the leave
    // dialog, and XX opens nothing.
    for (const auto &k : cases) {
        SCOPED_TRACE(k.number);
        selectNumber(w, QString::fromLatin1(k.number));
        ModalScript windows;
        if (k.window)
            windows.expect(QString::fromUtf16(k.window), [&](QWidget *) {
                EXPECT_EQ(shell::appContext().changeDialogMode, u"修改"_qs);
                EXPECT_EQ(shell::appContext().selectedRecordKey, QString::fromLatin1(k.number));
                return int(QDialog::Rejected);
            });
        w.modify();
        // modify() leaves the mode empty again, whether or not a dialog was shown.
        EXPECT_TRUE(shell::appContext().changeDialogMode.isEmpty());
    }

    // The hire record opens the archive's card through its window command.
    QString opened;
    // A JZ hire record runs this command instead of a dialog, with the record key already in the
    // app context.
    shell::registerCommand(QString::fromUtf16(shell::HireRecordCommand),
                           [&] { opened = shell::appContext().selectedRecordKey; });
    selectNumber(w, u"JZ2004010001"_qs);
    w.modify();
    EXPECT_EQ(opened, u"JZ2004010001"_qs);
    // Removes the test's command so later tests start without it.
    shell::clearCommands();
}

TEST_F(ChangeBrowse, DeleteAsksAndRemovesOnlyTheRecord)
{
    frmchangeBrowse w;
    selectNumber(w, u"LZ2004120001"_qs);
    // The first confirmation is refused, so nothing may be deleted.
    ui.answer(Answer::No);
    w.deleteRecord();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, u"是否要永久性删除员工  李四  的本条变动记录，\n删除后该将无法恢复！"_qs);
    EXPECT_EQ(ui.messages[0].icon, shell::Icon::Critical);
    EXPECT_EQ(ui.messages[0].defaultAnswer, Answer::No);
    // All four listed records remain after the refusal.
    EXPECT_EQ(numbers(w).size(), 4);

    ui.answer(Answer::Yes);
    w.deleteRecord();
    // The second attempt is answered Yes and removes only the chosen row.
    EXPECT_FALSE(numbers(w).contains(u"LZ2004120001"_qs));
    EXPECT_EQ(numbers(w).size(), 3);
    // The employee's status is left as it was: only the journal row goes.
    EXPECT_EQ(employee("000002", "状态"), u"退休"_qs);
}

TEST_F(ChangeBrowse, ButtonsThatWriteNeedThePersonnelRight)
{
    // Cleared before the window is built.
    shell::appContext().userRights[shell::PersonnelRight] = false;
    frmchangeBrowse w;
    for (const char16_t *caption : {u"新增", u"修改", u"删除"})
        EXPECT_FALSE(w.action(caption)->isEnabled()) << QString::fromUtf16(caption).toStdString();
    // Searching does not write, so it stays available without the right.
    EXPECT_TRUE(w.action(u"查找")->isEnabled());
}

TEST_F(ChangeBrowse, ALeaveFromTheNewMenuIsListedAfterward)
{
    frmchangeBrowse w;
    ModalScript windows;
    windows.expect(u"dlgSelectperson"_qs, [](QWidget *p) {
        auto *picker = static_cast<lists::dlgSelectperson *>(p);
        // Only the employee in service can be picked for a leave.
        EXPECT_EQ(picker->entries().size(), 1u) << "only those in service";
        picker->selectEntry(0);
        p->findChild<QPushButton *>(u"cmdOK"_qs)->click();
        return picker->result();
    });
    windows.expect(u"dlgLeaveEnter"_qs, [](QWidget *p) {
        auto *d = static_cast<dlgLeaveEnter *>(p);
        d->findChild<QComboBox *>(u"txt离职类别"_qs)->setEditText(u"外调"_qs);
        d->confirmLeave();
        // The dialog's own result is returned, so the browse window sees Accepted after a
        // successful save.
        return d->result();
    });
    trigger(w, u"新增", u"离职登记");
    EXPECT_EQ(employee("000001", "状态"), u"外调"_qs);
    // The period widens to the new record (dated today, after the journal's
    // last date when the window opened), so the clerk sees what he saved.
    EXPECT_EQ(w.panelText(5), u"统计时段=2004-01-05至2005-04-02止"_qs);
    // The new April record LZ2005040001 has department J001, so the default listing now counts
    // five.
    EXPECT_EQ(w.panelText(3), u"记录数=5"_qs);
    EXPECT_TRUE(numbers(w).contains(u"LZ2005040001"_qs));
    EXPECT_EQ(ui.messages.back().text, u"员工离职/修改离职 操作完成。"_qs);
}

TEST_F(ChangeBrowse, ARecordWhoseDateAnEditMovesOutOfThePeriodStaysListed)
{
    frmchangeBrowse w;
    selectNumber(w, u"TZ2004060001"_qs);
    ModalScript windows;
    windows.expect(u"dlgjobChange"_qs, [](QWidget *p) {
        auto *d = static_cast<dlgjobChange *>(p);
        // Moves the record past the period's end of 2005-02-03.
        d->findChild<shell::DateBox *>(u"txt变动日期"_qs)->setText(u"2005-03-20"_qs);
        d->save();
        return d->result();
    });
    w.modify();
    // The period's end widens to the record's new date so it stays listed.
    EXPECT_EQ(w.panelText(5), u"统计时段=2004-01-05至2005-03-20止"_qs);
    EXPECT_TRUE(numbers(w).contains(u"TZ2004060001"_qs));
    // The save reported its outcome through a message box.
    EXPECT_FALSE(ui.messages.empty());

    // Nothing saved: the period stays.
    selectNumber(w, u"TZ2004060001"_qs);
    // The same script object is given a new expectation for the second modify.
    windows.expect(u"dlgjobChange"_qs, [](QWidget *) { return int(QDialog::Rejected); });
    w.modify();
    EXPECT_EQ(w.panelText(5), u"统计时段=2004-01-05至2005-03-20止"_qs);
}

} // namespace
