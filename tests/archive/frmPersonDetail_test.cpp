/*
 * Tests the person-detail archive window against a database fixture. Each test picks the employee
 * and the rights in the shared app context, builds a frmPersonDetail, and drives its widgets as a
 * user would: typing key by key, triggering toolbar actions by caption and clicking named buttons.
 * It then checks what the window shows and what was stored. Message boxes, file choosers and
 * nested dialogs are answered through the fixture's `ui` recorder and ModalScript, so each answer
 * must be queued before the action that asks it.
 */
#include "archive/ui/archive_windows.h"
#include "archive/ui/frmPersonDetail.h"
#include "forms/ui/row_dialog.h"
#include "data/connection.h"
#include "organisation/ui/department_tree.h"
#include "reports/ui/frmPerson_print.h"
#include "shell/app_context.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "support/scripted_interaction.h"

#include "person_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;
using archive::frmPersonDetail;
using shell::Answer;
using test::ModalScript;

namespace {

// The save question expected whenever pending edits would be lost: switching tabs, the close
// action, the close box and Esc.
const QString kAskSave = QStringLiteral("记录已经改变，要保存吗？");

// Adds rights handling and widget helpers to the person fixture; every helper looks widgets up by
// their object names.
class PersonDetailTest : public test::PersonFixture {
protected:
    void SetUp() override
    {
        // The base set-up runs first, so the fixture's connection and `ui` recorder exist before
        // the context is filled in.
        PersonFixture::SetUp();
        // Every window built in a test opens on this employee unless a test changes it.
        shell::appContext().selectedEmployeeNo = QStringLiteral("000001");
        // By default the user may both save records and change salaries; tests narrow this with
        // rights() before building a window.
        rights({shell::SalaryRight, shell::PersonnelRight});
    }

    static void rights(std::initializer_list<int> given)
    {
        // Clears all rights first, so a case's list is the exact set and nothing carries over from
        // the previous case.
        shell::appContext().userRights = {};
        for (int r : given)
            shell::appContext().userRights[r] = true;
    }

    template <class T = QLineEdit>
    static T *field(const frmPersonDetail &w, const char16_t *name)
    {
        // Finds a descendant widget of type T by object name; the type must match, so combo boxes
        // and check boxes need the template argument.
        T *f = w.findChild<T *>(QString::fromUtf16(name));
        // Reports a missing widget by name as a failure but still returns the pointer, so the test
        // goes on.
        EXPECT_NE(f, nullptr) << QString::fromUtf16(name).toStdString();
        return f;
    }
    // Types into a text box as the person does.
    static void type(QLineEdit *box, const QString &text)
    {
        // Focus, select-all and Delete empty the box through key events, so an empty `text` simply
        // clears it.
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Delete);
        // Each character goes in as its own key event with text and no key code, so the window's
        // edit signals fire as they would for typing; setText would not fire them.
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
    static void press(frmPersonDetail &w, const char16_t *caption)
    {
        // Triggers the toolbar action whose caption is given.
        w.toolButton(QString::fromUtf16(caption))->trigger();
    }
    static QPushButton *button(const frmPersonDetail &w, const char *name)
    {
        // Unlike field(), a missing button is not reported here.
        return w.findChild<QPushButton *>(QString::fromLatin1(name));
    }
};

TEST_F(PersonDetailTest, OpensWithTheRecordTheContractAndTheYears)
{
    // A stale age: the window shows the one of the date.
    inst.connect()->execute(data::Query("UPDATE 基本表 SET 年龄 = 20"));
    // The window is expected to show the age worked out from the birth date (35), not the stale 20
    // just stored.
    frmPersonDetail w;
    EXPECT_EQ(w.windowTitle(), u"员工档案资料  张三"_qs);
    EXPECT_EQ(w.currentTab(), frmPersonDetail::Basic);
    EXPECT_EQ(field(w, u"txt姓名")->text(), u"张三"_qs);
    EXPECT_TRUE(field(w, u"txt姓名")->isReadOnly());
    EXPECT_EQ(field(w, u"txt出生日期")->text(), u"1970-12-31"_qs);
    EXPECT_EQ(field(w, u"txt年龄")->text(), u"35"_qs);
    EXPECT_EQ(field(w, u"txt曾用名")->text(), u"张小三"_qs);
    EXPECT_EQ(field(w, u"txt所属部门")->text(), u"生产部"_qs);
    EXPECT_EQ(field<QComboBox>(w, u"txt性别")->currentText(), u"男"_qs);
    EXPECT_EQ(field<QComboBox>(w, u"txt状态")->currentText(), u"在职"_qs);
    EXPECT_EQ(field<QComboBox>(w, u"txt是否转正")->currentText(), u"否"_qs);
    EXPECT_TRUE(field<QCheckBox>(w, u"chk核算")->isChecked());
    EXPECT_EQ(field(w, u"txt有无合同")->text(), u"无"_qs);
    EXPECT_EQ(field(w, u"txt岗位工资")->text(), u"1200.5"_qs);
    EXPECT_TRUE(field(w, u"txt基本工资")->isReadOnly()) << "until 工资修改";
    // Index 2 checks that the education list follows the order of its codes.
    EXPECT_EQ(field<QComboBox>(w, u"txt学历")->findText(u"大学本科"_qs), 2) << "学历表 by its code";
    EXPECT_EQ(button(w, "cmdDepartment")->toolTip(), u"从部门树图中选择部门"_qs);
    // Loading the record does not count as an edit, and it raises no message.
    EXPECT_FALSE(w.isChanged());
    EXPECT_TRUE(ui.messages.empty());

    // Typing a date recomputes its years; emptying it gives 0.
    type(field(w, u"txt参加工作日期"), u"2004-12-31"_qs);
    // A work-start date one year before the fixture's today gives one year of service.
    EXPECT_EQ(field(w, u"txt工龄")->text(), u"1"_qs);
    type(field(w, u"txt参加工作日期"), QString());
    EXPECT_EQ(field(w, u"txt工龄")->text(), u"0"_qs);
    // Emptying the date sets the years to 0 and leaves the record marked changed.
    EXPECT_TRUE(w.isChanged());
}

TEST_F(PersonDetailTest, SalaryFieldsAreMaskedWithoutTheRights)
{
    // Each case pairs a set of rights with the expected text of the base-salary box: the salary or
    // browse right shows the amount, while the personnel right alone or no right shows four stars.
    const struct {
        std::initializer_list<int> rights;
        const char16_t *shown;
    } cases[] = {
        {{shell::SalaryRight}, u"3500"},
        {{shell::BrowseRight}, u"3500"},
        {{shell::PersonnelRight}, u"****"},
        {{}, u"****"},
    };
    for (const auto &c : cases) {
        rights(c.rights);
        frmPersonDetail w;
        EXPECT_EQ(field(w, u"txt基本工资")->text(), QString::fromUtf16(c.shown));
        // In every case the grade box holds two characters, whether amounts are masked or not.
        EXPECT_EQ(field(w, u"txt工资级别")->text().size(), 2);
    }

}

TEST_F(PersonDetailTest, OnlyTheSalaryRightChangesSalaries)
{
    // "工资修改" is there for the salary right alone; a masked amount is never
    // unlocked, and what reaches its box is not written.
    const struct {
        std::initializer_list<int> rights;
        bool mayChange;
    } cases[] = {
        {{shell::SalaryRight, shell::PersonnelRight}, true},
        {{shell::PersonnelRight}, false},
        {{shell::PersonnelRight, shell::BrowseRight}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mayChange);
        // Each pass resets the level salary to 800, because the first case writes 99999.
        inst.connect()->execute(data::Query("UPDATE 工资表 SET 级别工资 = 800"));
        ui.clear();
        rights(c.rights);
        frmPersonDetail w;
        w.show();
        EXPECT_EQ(button(w, "cmdSalary")->isEnabled(), c.mayChange);
        // An Ok is queued only where the salary reminder is expected to appear.
        if (c.mayChange)
            ui.answer(Answer::Ok);
        button(w, "cmdSalary")->setEnabled(true); // pressed however it is reached
        button(w, "cmdSalary")->click();
        EXPECT_EQ(ui.messages.size(), c.mayChange ? 1u : 0u) << "the reminder only where salaries may change";
        ui.clear();
        EXPECT_EQ(field(w, u"txt级别工资")->isReadOnly(), !c.mayChange);
        // Both typing and setText are used, so neither way of filling the box is written without
        // the right.
        type(field(w, u"txt级别工资"), u"99999"_qs);
        field(w, u"txt级别工资")->setText(u"99999"_qs);
        // The phone edit gives the save something to write, so it is plain that the salary value
        // alone was left out.
        type(field(w, u"txt手机"), u"138"_qs);
        press(w, u"保存记录");
        EXPECT_EQ(stored("基本表", "手机").toText(), u"138"_qs);
        EXPECT_EQ(stored("工资表", "级别工资").toNumber(), c.mayChange ? 99999 : 800);
        // Base salary and grade keep their stored values in every case, since only the level
        // salary was edited.
        EXPECT_EQ(stored("工资表", "基本工资").toNumber(), 3500);
        EXPECT_EQ(stored("工资表", "工资级别").toText(), u"B3"_qs);
    }
}

TEST_F(PersonDetailTest, SavingNeedsThePersonnelRight)
{
    // Only the salary right is given; without the personnel right every save is refused.
    rights({shell::SalaryRight});
    frmPersonDetail w;
    type(field(w, u"txt身份证"), u"X"_qs);
    press(w, u"保存记录");
    EXPECT_EQ(ui.messageTexts(), QStringList{u"修改档案资料要慎重，必须由人事主管亲自来做，您只能浏览。"_qs});
    // The refused save leaves the ID column null.
    EXPECT_TRUE(stored("基本表", "身份证").isNull());

    // Switching tabs discards the typing without a question, and so does closing.
    type(field(w, u"txt身份证"), u"Y"_qs);
    EXPECT_TRUE(w.showTab(frmPersonDetail::Resume));
    EXPECT_TRUE(w.showTab(frmPersonDetail::Basic));
    // Without the right to save, the round trip through another tab reloads the stored empty ID.
    EXPECT_EQ(field(w, u"txt身份证")->text(), QString());
    type(field(w, u"txt身份证"), u"Z"_qs);
    w.show();
    press(w, u"关闭窗口");
    EXPECT_FALSE(w.isVisible());
    // The one message is still the earlier refusal: closing adds no question.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(stored("基本表", "身份证").isNull());
}

TEST_F(PersonDetailTest, SavesEditedFieldsWithNullsAndYears)
{
    frmPersonDetail w;
    type(field(w, u"txt身份证"), u"330102197012310011"_qs);
    // Emptying the birth date should store null and an age of 0.
    type(field(w, u"txt出生日期"), QString());
    // The slashed date is expected to be stored, and shown again, as ISO year-month-day.
    type(field(w, u"txt毕业日期"), u"1993/7/1"_qs);
    field<QComboBox>(w, u"txt民族")->setEditText(u"回族"_qs);
    field<QCheckBox>(w, u"chk核算")->click();
    type(field(w, u"txt曾用名"), QString());
    auto *probation = field<QComboBox>(w, u"txt是否转正");
    probation->setCurrentText(u"是"_qs);
    // setCurrentText does not emit activated, so the signal is sent by hand as a user's choice
    // would send it.
    emit probation->activated(probation->currentIndex());
    press(w, u"保存记录");

    // A successful save is expected to beep twice here.
    EXPECT_EQ(ui.beeps, 2);
    EXPECT_FALSE(w.isChanged());
    EXPECT_EQ(stored("基本表", "身份证").toText(), u"330102197012310011"_qs);
    EXPECT_TRUE(stored("基本表", "出生日期").isNull());
    EXPECT_EQ(stored("基本表", "年龄").toInteger(), 0);
    EXPECT_EQ(stored("基本表", "毕业日期").toText(), u"1993-07-01"_qs);
    EXPECT_EQ(stored("基本表", "民族").toText(), u"回族"_qs);
    EXPECT_TRUE(stored("基本表", "是否转正").toYesNo());
    EXPECT_FALSE(stored("工资表", "核算").toYesNo());
    // The emptied former name is stored as null, and the test reads it from the salary table.
    EXPECT_TRUE(stored("工资表", "曾用名").isNull());
    // Work years stay at their stored 15, because their date was not touched.
    EXPECT_EQ(stored("基本表", "工龄").toInteger(), 15) << "untouched dates keep their years";
    EXPECT_EQ(field(w, u"txt年龄")->text(), u"0"_qs);
    EXPECT_EQ(field(w, u"txt毕业日期")->text(), u"1993-07-01"_qs);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PersonDetailTest, ABadDateIsToldAndNothingIsSaved)
{
    frmPersonDetail w;
    type(field(w, u"txt身份证"), u"X"_qs);
    // Month 13 and day 45 make the date invalid.
    type(field(w, u"txt进本单位日期"), u"2005-13-45"_qs);
    press(w, u"保存记录");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(u"不是有效的日期"_qs)) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(w.isChanged());
    EXPECT_EQ(ui.beeps, 0);
    // The valid ID typed before is not written either: the save is refused as a whole, with no
    // beep.
    EXPECT_TRUE(stored("基本表", "身份证").isNull());
    EXPECT_EQ(stored("基本表", "进本单位日期").toText(), u"2000-03-01"_qs);

    // 取消编辑 brings the stored row back.
    press(w, u"取消编辑");
    EXPECT_EQ(field(w, u"txt进本单位日期")->text(), u"2000-03-01"_qs);
    EXPECT_EQ(field(w, u"txt身份证")->text(), QString());
    EXPECT_FALSE(w.isChanged());
}

TEST_F(PersonDetailTest, AskUpdateOnSwitchingTabs)
{
    // Each case gives the answer to the save question, whether the tab changes, the ID stored
    // afterwards and the ID shown back on the basic tab: Yes saves and switches, No discards and
    // switches, Cancel stays on the edit.
    const struct {
        Answer answer;
        bool switched;
        const char16_t *stored;
        const char16_t *shown;
    } cases[] = {
        {Answer::Yes, true, u"新号", u"新号"},
        {Answer::No, true, nullptr, u""},
        {Answer::Cancel, false, nullptr, u"新号"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.answer));
        // Each pass resets the stored ID, since the Yes case writes it.
        inst.connect()->execute(data::Query("UPDATE 基本表 SET 身份证 = NULL"));
        ui.clear();
        frmPersonDetail w;
        type(field(w, u"txt身份证"), u"新号"_qs);
        ui.answer(c.answer);
        EXPECT_EQ(w.showTab(frmPersonDetail::Family), c.switched);
        // Exactly one question is asked, and it has an empty title.
        ASSERT_EQ(ui.messageTexts(), QStringList{kAskSave});
        EXPECT_TRUE(ui.messages[0].title.isEmpty());
        EXPECT_EQ(w.currentTab(), c.switched ? frmPersonDetail::Family : frmPersonDetail::Basic);
        // The tab bar follows the window's tab: index 2 is the family tab and index 0 the basic
        // one.
        EXPECT_EQ(w.findChild<QTabBar *>(u"TabStrip1"_qs)->currentIndex(), c.switched ? 2 : 0);
        EXPECT_EQ(stored("基本表", "身份证").toText(), c.stored ? QString::fromUtf16(c.stored) : QString());
        // In the Cancel case the window is still on the basic tab, so this asks nothing.
        w.showTab(frmPersonDetail::Basic);
        EXPECT_EQ(field(w, u"txt身份证")->text(), QString::fromUtf16(c.shown));
        EXPECT_EQ(w.isChanged(), c.answer == Answer::Cancel);
        if (w.isChanged()) {
            // The edit kept by Cancel is dropped by answering No to the close question.
            ui.answer(Answer::No);
            press(w, u"关闭窗口");
        }
    }
}

TEST_F(PersonDetailTest, TheResumeIsSavedOnItsTab)
{
    frmPersonDetail w;
    EXPECT_TRUE(w.showTab(frmPersonDetail::Resume));
    auto *resume = w.findChild<QPlainTextEdit *>(u"txt个人简历"_qs);
    // The resume text loads when its tab is shown, and loading it is not an edit.
    EXPECT_EQ(resume->toPlainText(), u"简历"_qs);
    EXPECT_FALSE(w.isChanged());
    resume->setPlainText(u"1990 入厂\n2000 调入"_qs);
    EXPECT_TRUE(w.isChanged());
    ui.answer(Answer::Yes);
    w.show();
    // Esc is expected to ask the save question like the close action; the queued Yes saves the
    // resume.
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible()) << "Esc closes as 关闭窗口 does";
    EXPECT_EQ(stored("基本表", "个人简历").toText(), u"1990 入厂\n2000 调入"_qs);
    EXPECT_EQ(ui.messageTexts(), QStringList{kAskSave});
}

TEST_F(PersonDetailTest, ClosingAsksAndCanBeCancelled)
{
    frmPersonDetail w;
    w.show();
    type(field(w, u"txt手机"), u"139"_qs);
    // Cancel on the close question keeps the window open with its edit.
    ui.answer(Answer::Cancel);
    press(w, u"关闭窗口");
    EXPECT_TRUE(w.isVisible()) << "cancelled: the window stays with the edit";
    ui.answer(Answer::Cancel);
    // close() returns false when the close event is refused by the same question.
    EXPECT_FALSE(w.close()) << "the close box asks the same";
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(field(w, u"txt手机")->text(), u"139"_qs);
    ui.answer(Answer::Yes);
    press(w, u"关闭窗口");
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(stored("基本表", "手机").toText(), u"139"_qs);
    // Three questions in all: two cancelled and the final Yes.
    EXPECT_EQ(ui.messageTexts(), (QStringList{kAskSave, kAskSave, kAskSave}));

    // Nothing changed: no question.
    ui.clear();
    frmPersonDetail again;
    again.show();
    // A window without edits closes without asking.
    press(again, u"关闭窗口");
    EXPECT_FALSE(again.isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PersonDetailTest, TheDepartmentButtonWarnsAndWritesOnlyTheCode)
{
    // The expected warning before the department picker, shown with Yes/No buttons and No as the
    // default.
    const QString warning = u"如果是正常的内部调动工作，请执行 <人事变动—>人事调动> 。\n"
                            "在此的修改不会另加修改记录，以后查不到具体的调动内容。\n"
                            "坚持要修改请按 是，放弃请按 否。"_qs;
    frmPersonDetail w;
    ui.answer(Answer::No);
    // Answering No leaves the department untouched and opens no picker.
    button(w, "cmdDepartment")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, warning);
    EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::YesNo);
    EXPECT_EQ(ui.messages[0].defaultAnswer, Answer::No);
    EXPECT_FALSE(w.isChanged());

    shell::appContext().pickedDepartmentCode = u"J001"_qs; // cleared before the picker opens
    {
        // The script waits for the picker dialog by object name and runs the lambda in place of
        // the user; the lambda's return value stands for the dialog's result.
        ModalScript windows;
        windows.expect(u"dlgSelectDeppartment"_qs, [](QWidget *picker) {
            // The code left from before must already be cleared when the picker opens.
            EXPECT_TRUE(shell::appContext().pickedDepartmentCode.isEmpty());
            picker->findChild<organisation::DepartmentTree *>()->clickCode(u"J002"_qs);
            picker->findChild<QPushButton *>(u"cmdSelect"_qs)->click();
            return int(QDialog::Accepted);
        });
        ui.answer(Answer::Yes);
        button(w, "cmdDepartment")->click();
    }
    // The box shows the name of the picked department code.
    EXPECT_EQ(field(w, u"txt所属部门")->text(), u"销售部"_qs);
    // The picked code is cleared again once the window has taken it.
    EXPECT_TRUE(shell::appContext().pickedDepartmentCode.isEmpty());
    EXPECT_TRUE(w.isChanged());
    press(w, u"保存记录");
    EXPECT_EQ(stored("基本表", "部门级码").toText(), u"J002"_qs);
    // Only the department code column is written; the name column keeps its old text, and no
    // transfer record is added.
    EXPECT_EQ(stored("基本表", "所属部门").toText(), u"生产部"_qs);
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT count(*) FROM 调动记录")).toInteger(), 0);

    // A cancelled picker changes nothing.
    {
        ModalScript windows;
        windows.expect(u"dlgSelectDeppartment"_qs, [](QWidget *picker) {
            picker->findChild<QPushButton *>(u"cmdCancel"_qs)->click();
            return int(QDialog::Rejected);
        });
        ui.answer(Answer::Yes);
        button(w, "cmdDepartment")->click();
    }
    EXPECT_EQ(field(w, u"txt所属部门")->text(), u"销售部"_qs);
    // After the save above nothing is pending, and the cancelled picker neither changes the box
    // nor marks an edit.
    EXPECT_FALSE(w.isChanged());
}

TEST_F(PersonDetailTest, StatusAndEmploymentChoicesHaveTheirWords)
{
    frmPersonDetail w;
    auto *status = field<QComboBox>(w, u"txt状态");
    // Selects the item and emits activated, since setCurrentIndex alone does not emit the signal
    // that user choices do.
    const auto choose = [](QComboBox *box, const char16_t *text) {
        const int i = box->findText(QString::fromUtf16(text));
        box->setCurrentIndex(i);
        emit box->activated(i);
    };
    ui.answer(Answer::No);
    choose(status, u"退休");
    // No to the warning puts the old status back and leaves nothing pending.
    EXPECT_EQ(status->currentText(), u"在职"_qs) << "No keeps the status";
    EXPECT_FALSE(w.isChanged());
    ui.answer(Answer::Yes);
    choose(status, u"退休");
    EXPECT_EQ(status->currentText(), u"退休"_qs);
    // The two messages are the same warning, one asked for each attempt.
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, u"如果是正常的工作状态改变，请执行 <人事变动—>离职登记> 。\n"
                                   "在此的修改不会另加修改记录，以后查不到具体的变动内容。\n"
                                   "坚持要修改请按 是，放弃请按 否。"_qs);
    EXPECT_EQ(ui.messages[0].defaultAnswer, Answer::No);

    ui.clear();
    choose(field<QComboBox>(w, u"txt雇用性质"), u"劳动合同");
    // The employment-type notice offers only Ok and is expected to let the choice stand.
    EXPECT_EQ(ui.messageTexts(), QStringList{u" 在此处改变雇用性质,前提必须是：合同管理中还没有签订合同记录，\n"
                                             "在合同管理中对合同类别赋值后，此处即自行更正。"_qs});
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::Ok);
    // Both choices made above are written by the same save.
    press(w, u"保存记录");
    EXPECT_EQ(stored("基本表", "状态").toText(), u"退休"_qs);
    EXPECT_EQ(stored("基本表", "雇用性质").toText(), u"劳动合同"_qs);
}

TEST_F(PersonDetailTest, AValueTheColumnCannotHoldIsToldAndStaysPending)
{
    frmPersonDetail w;
    auto *status = field<QComboBox>(w, u"txt状态");
    status->addItem(QString(17, u'长')); // 状态 holds 16 characters
    status->setCurrentIndex(status->count() - 1);
    ui.answer(Answer::Yes);
    // The queued Yes answers the status warning, so the too-long text becomes a pending edit.
    emit status->activated(status->count() - 1);
    type(field(w, u"txt手机"), u"137"_qs);
    // The status warning is cleared, so only the save's own messages are counted.
    ui.clear();
    press(w, u"保存记录");
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(u"值超出该列允许的范围或长度"_qs)) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].text.at(0).isDigit()) << "the engine's number, a space, the description";
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_TRUE(w.isChanged());
    // The phone typed with it is not written either; the failing save writes nothing.
    EXPECT_EQ(stored("基本表", "手机").toText(), QString()) << "nothing of the save is written";
    // The typed phone stays in its box, ready to be saved once the status is corrected.
    EXPECT_EQ(field(w, u"txt手机")->text(), u"137"_qs);
    // No discards the pending edits on close.
    ui.answer(Answer::No);
    press(w, u"关闭窗口");
}

TEST_F(PersonDetailTest, SalaryEditingAfterTheReminder)
{
    // The expected reminder before salary editing, shown with Ok/Cancel buttons.
    const QString reminder = u"友好提醒：工资项目的编辑与修改最好在薪资调整窗口内进行，此处的变更不会记录在调资记录中。"
                             "\n\n按[取消]放弃修改，按[确定]进行修改。"_qs;
    frmPersonDetail w;
    ui.answer(Answer::Cancel);
    button(w, "cmdSalary")->click();
    // Cancel keeps the salary boxes locked.
    EXPECT_TRUE(field(w, u"txt级别工资")->isReadOnly());
    ui.answer(Answer::Ok);
    button(w, "cmdSalary")->click();
    EXPECT_EQ(ui.messageTexts(), (QStringList{reminder, reminder}));
    EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::OkCancel);
    // Ok unlocks all five salary boxes.
    for (const char16_t *name : {u"txt工资级别", u"txt基本工资", u"txt岗位工资", u"txt级别工资", u"txt其它补贴"})
        EXPECT_FALSE(field(w, name)->isReadOnly());

    ui.clear();
    type(field(w, u"txt其它补贴"), u"abc"_qs);
    press(w, u"保存记录");
    // A non-numeric amount is expected to be refused with this message naming the text.
    EXPECT_EQ(ui.messageTexts(), QStringList{u"“abc”不是有效的金额，请输入数字。"_qs});
    type(field(w, u"txt其它补贴"), u"120"_qs);
    type(field(w, u"txt基本工资"), QString());
    press(w, u"保存记录");
    EXPECT_EQ(stored("工资表", "其它补贴").toNumber(), 120);
    // An emptied amount is stored as null.
    EXPECT_TRUE(stored("工资表", "基本工资").isNull());
    // Saving here adds no salary-change record.
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT count(*) FROM 工资变动表")).toInteger(), 0);
    EXPECT_TRUE(field(w, u"txt级别工资")->isReadOnly()) << "locked again after the save";
}

TEST_F(PersonDetailTest, PhotosLoadClearAndTellWhatIsMissing)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(u"张三.jpg"_qs);
    // A real 60 by 80 JPG is written so that loading it succeeds; the stored photo path points at
    // a file that does not exist.
    QImage image(60, 80, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    ASSERT_TRUE(image.save(picture, "JPG"));
    const QString missing = dir.filePath(u"不在.jpg"_qs);
    inst.connect()->execute(data::Query("UPDATE 基本表 SET 照片 = ?", {missing}));

    {
        frmPersonDetail w;
        // Opening with a missing photo file tells its path, and the record is not marked changed.
        EXPECT_EQ(ui.messageTexts(),
                  QStringList{u"文件未找到："_qs + missing + u"\n\n没有找到该员工照片文件。进入后可重新载入照片。"_qs});
        EXPECT_FALSE(w.isChanged());

        // A file that is no picture is told and changes nothing.
        ui.clear();
        const QString text = dir.filePath(u"a.jpg"_qs);
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A one-byte file with a picture extension cannot be read as an image.
        f.write("x");
        f.close();
        ui.answerFile(text);
        button(w, "cmdLoadPhoto")->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{u"无法读取图片文件："_qs + text});
        ASSERT_EQ(ui.files.size(), 1u);
        // The file chooser is expected to receive this exact filter string.
        EXPECT_EQ(ui.files[0].filter, u"picture(*.bmp;jpg;jpeg)|*.bmp;*.jpg;*.JPEG"_qs);
        EXPECT_FALSE(w.isChanged());

        // A cancelled file chooser returns no path and changes nothing.
        ui.answerFile(std::nullopt);
        button(w, "cmdLoadPhoto")->click();
        EXPECT_FALSE(w.isChanged());

        ui.answerFile(picture);
        button(w, "cmdLoadPhoto")->click();
        EXPECT_FALSE(w.findChild<QLabel *>(u"picPhoto"_qs)->pixmap().isNull());
        press(w, u"保存记录");
        // The picture's path, not its data, is stored.
        EXPECT_EQ(stored("基本表", "照片").toText(), picture);
    }
    {
        ui.clear();
        frmPersonDetail w;
        // The stored file now exists, so opening raises no message and shows the picture.
        EXPECT_TRUE(ui.messages.empty());
        EXPECT_FALSE(w.findChild<QLabel *>(u"picPhoto"_qs)->pixmap().isNull());
        button(w, "cmdClearPhoto")->click();
        EXPECT_TRUE(w.findChild<QLabel *>(u"picPhoto"_qs)->pixmap().isNull());
        press(w, u"保存记录");
        // Clearing the photo and saving stores null.
        EXPECT_TRUE(stored("基本表", "照片").isNull());
    }
}

TEST_F(PersonDetailTest, FamilyAndWorkHistoryThroughTheirDialogs)
{
    frmPersonDetail w;
    // The row buttons are disabled on the basic tab and enabled on the family tab.
    EXPECT_FALSE(button(w, "cmdAdd")->isEnabled());
    ASSERT_TRUE(w.showTab(frmPersonDetail::Family));
    EXPECT_TRUE(button(w, "cmdAdd")->isEnabled());
    EXPECT_EQ(button(w, "cmdAdd")->text(), u"新  增 "_qs);
    EXPECT_EQ(w.grid()->rowCount(), 0);

    // Modify and delete do nothing on an empty list.
    button(w, "cmdModify")->click();
    button(w, "cmdDelete")->click();
    {
        ModalScript windows;
        windows.expect(u"dlgAddfamilymember"_qs, [](QWidget *d) {
            // A new row's target carries the window's employee number.
            const forms::RowTarget &row = static_cast<forms::RowDialog *>(d)->target();
            EXPECT_TRUE(row.isNew());
            EXPECT_EQ(row.employeeNo, u"000001"_qs);
            d->findChild<QLineEdit *>(u"txt成员姓名"_qs)->setText(u"王芳"_qs);
            d->findChild<QComboBox *>(u"txt与本人关系"_qs)->setEditText(u"妻子"_qs);
            // confirm() accepts the dialog, so its result is what the script returns.
            static_cast<forms::RowDialog *>(d)->confirm();
            return static_cast<QDialog *>(d)->result();
        });
        button(w, "cmdAdd")->click();
    }
    ASSERT_EQ(w.grid()->rowCount(), 1);
    EXPECT_EQ(w.grid()->cellText(0, 0), u"王芳"_qs);
    // Column 7 holds the row id and is not shown.
    EXPECT_FALSE(w.grid()->isColumnVisible(7)) << "the id stays hidden";
    {
        ModalScript windows;
        windows.expect(u"dlgAddfamilymember"_qs, [](QWidget *d) {
            // Modify opens the same dialog on the current row, filled with its values.
            EXPECT_FALSE(static_cast<forms::RowDialog *>(d)->target().isNew()) << "the current row is modified";
            EXPECT_EQ(d->findChild<QLineEdit *>(u"txt成员姓名"_qs)->text(), u"王芳"_qs);
            d->findChild<QLineEdit *>(u"txt成员姓名"_qs)->setText(u"王芳芳"_qs);
            static_cast<forms::RowDialog *>(d)->confirm();
            return static_cast<QDialog *>(d)->result();
        });
        button(w, "cmdModify")->click();
    }
    EXPECT_EQ(w.grid()->cellText(0, 0), u"王芳芳"_qs);

    ui.answer(Answer::No);
    // No to the delete question keeps the row; Yes removes it.
    button(w, "cmdDelete")->click();
    EXPECT_EQ(w.grid()->rowCount(), 1);
    ui.answer(Answer::Yes);
    button(w, "cmdDelete")->click();
    EXPECT_EQ(w.grid()->rowCount(), 0);
    ASSERT_EQ(ui.messages.size(), 2u);
    EXPECT_EQ(ui.messages[0].text, u"确实要删除选定的记录？"_qs);
    EXPECT_EQ(ui.messages[0].icon, shell::Icon::Question);
    // The delete question uses the question icon, with No as the default.
    EXPECT_EQ(ui.messages[0].defaultAnswer, Answer::No);

    ASSERT_TRUE(w.showTab(frmPersonDetail::WorkHistory));
    {
        ModalScript windows;
        windows.expect(u"dlgCareer"_qs, [](QWidget *d) {
            d->findChild<QLineEdit *>(u"txt服务机构"_qs)->setText(u"机械厂"_qs);
            d->findChild<QLineEdit *>(u"txt工资待遇"_qs)->setText(u"3000元"_qs);
            static_cast<forms::RowDialog *>(d)->confirm();
            return static_cast<QDialog *>(d)->result();
        });
        button(w, "cmdAdd")->click();
    }
    ASSERT_EQ(w.grid()->rowCount(), 1);
    // The wage typed with its unit text is expected to show as the number alone in column 5.
    EXPECT_EQ(w.grid()->cellText(0, 5), u"3000"_qs);

    // The other lists are read-only.
    for (int tab : {frmPersonDetail::Changes, frmPersonDetail::Training, frmPersonDetail::Rewards}) {
        ASSERT_TRUE(w.showTab(tab));
        EXPECT_FALSE(button(w, "cmdAdd")->isEnabled());
        EXPECT_FALSE(button(w, "cmdModify")->isEnabled());
        EXPECT_FALSE(button(w, "cmdDelete")->isEnabled());
    }
}

TEST_F(PersonDetailTest, FamilyAndWorkHistoryAreEditedOnlyWithTheRightToSave)
{
    {
        auto c = inst.connect();
        // One family row and one work row exist, so modify and delete have a current row to act
        // on.
        c->execute(data::Query("INSERT INTO 家庭成员与社会关系表 (员工编号, 成员姓名) VALUES ('000001', '王芳')"));
        c->execute(data::Query("INSERT INTO 工作经历表 (员工编号, 服务机构) VALUES ('000001', '机械厂')"));
    }
    // The row buttons are enabled only with the personnel right; browse and salary rights leave
    // them disabled.
    const struct {
        std::initializer_list<int> rights;
        bool mayEdit;
    } cases[] = {
        {{shell::BrowseRight}, false},
        {{shell::SalaryRight}, false},
        {{shell::PersonnelRight}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mayEdit);
        rights(c.rights);
        frmPersonDetail w;
        for (int tab : {frmPersonDetail::Family, frmPersonDetail::WorkHistory}) {
            ASSERT_TRUE(w.showTab(tab));
            for (const char *name : {"cmdAdd", "cmdModify", "cmdDelete"})
                EXPECT_EQ(button(w, name)->isEnabled(), c.mayEdit) << name;
        }
    }

    // The viewer opens no dialog and deletes nothing, however he gets there:
    // the buttons' own steps, a double click, Enter, the Delete key.
    rights({shell::BrowseRight});
    // No dialog is expected, so any dialog that opened would be recorded in `opened`.
    ModalScript windows; // none expected
    frmPersonDetail w;
    w.show();
    for (int tab : {frmPersonDetail::Family, frmPersonDetail::WorkHistory}) {
        ASSERT_TRUE(w.showTab(tab));
        ASSERT_EQ(w.grid()->rowCount(), 1);
        // The row steps are called directly as well as reached by double click, Enter and Delete;
        // none of them may open a dialog or delete.
        w.addRow();
        w.modifyRow();
        w.deleteRow();
        const QPoint cell = w.grid()->visualRect(w.grid()->gridModel()->index(0, 0)).center();
        QTest::mouseDClick(w.grid()->viewport(), Qt::LeftButton, {}, cell);
        QTest::keyClick(w.grid(), Qt::Key_Return);
        QTest::keyClick(w.grid(), Qt::Key_Delete);
    }
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(windows.opened.isEmpty());
    auto c = inst.connect();
    // Both rows survive every attempt.
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 家庭成员与社会关系表")).toInteger(), 1);
    EXPECT_EQ(c->scalar(data::Query("SELECT count(*) FROM 工作经历表")).toInteger(), 1);
}

TEST_F(PersonDetailTest, ABirthDateAfterTodayIsRefused)
{
    frmPersonDetail w;
    type(field(w, u"txt出生日期"), u"2079-05-01"_qs);
    press(w, u"保存记录");
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message gives the typed date and the fixture's today.
    EXPECT_EQ(ui.messages[0].text, u"出生日期 2079-05-01 晚于今天（2005-01-01），请输入正确的出生日期。"_qs);
    EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);
    // The date stays in its box to be corrected: nothing is written and there is no beep.
    EXPECT_TRUE(w.isChanged()) << "the date stays to be corrected";
    EXPECT_EQ(ui.beeps, 0);
    EXPECT_EQ(stored("基本表", "出生日期").toText(), u"1970-12-31"_qs);
    // Birth date and age keep their stored values.
    EXPECT_EQ(stored("基本表", "年龄").toInteger(), 35);

    // Born today is no fault.
    ui.clear();
    // A birth date equal to today is accepted and gives an age of 0.
    type(field(w, u"txt出生日期"), u"2005-01-01"_qs);
    press(w, u"保存记录");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(stored("基本表", "出生日期").toText(), u"2005-01-01"_qs);
    EXPECT_EQ(stored("基本表", "年龄").toInteger(), 0);
}

TEST_F(PersonDetailTest, SavingStoresTheYearsTheWindowShows)
{
    // Dates stored without their years (or with stale ones): the window
    // shows the years of the dates, and 保存记录 stores what it shows, with
    // an edit of the person's or without.
    const auto staleYears = [this] {
        inst.connect()->execute(data::Query("UPDATE 基本表 SET 年龄 = NULL, 工龄 = 3, 本单位工龄 = NULL"));
    };
    for (const bool edited : {false, true}) {
        SCOPED_TRACE(edited);
        staleYears();
        ui.clear();
        frmPersonDetail w;
        // The window shows five years of service worked out from the join date, not the null
        // stored.
        EXPECT_EQ(field(w, u"txt本单位工龄")->text(), u"5"_qs);
        if (edited)
            type(field(w, u"txt手机"), u"139"_qs);
        press(w, u"保存记录");
        // Both with and without an edit, the save writes the shown years and beeps twice.
        EXPECT_EQ(ui.beeps, 2);
        EXPECT_EQ(stored("基本表", "年龄").toInteger(), 35);
        EXPECT_EQ(stored("基本表", "工龄").toInteger(), 15);
        EXPECT_EQ(stored("基本表", "本单位工龄").toInteger(), 5);
        EXPECT_FALSE(w.isChanged());
    }

    // Years as stored: 保存记录 without an edit writes nothing.
    ui.clear();
    frmPersonDetail w;
    press(w, u"保存记录");
    // When the stored years already match the dates, a save with no edit writes nothing and does
    // not beep.
    EXPECT_EQ(ui.beeps, 0);

    // A viewer stores nothing.
    staleYears();
    rights({shell::BrowseRight});
    ui.clear();
    frmPersonDetail viewer;
    press(viewer, u"保存记录");
    EXPECT_EQ(ui.messageTexts(), QStringList{u"修改档案资料要慎重，必须由人事主管亲自来做，您只能浏览。"_qs});
    // Without the personnel right, even the stale years are not written.
    EXPECT_TRUE(stored("基本表", "本单位工龄").isNull());
}

TEST_F(PersonDetailTest, PrintOpensTheCardAndAnEmployeeWithoutSalaryRowShowsNothing)
{
    {
        frmPersonDetail w;
        const QString employee = shell::appContext().selectedEmployeeNo;
        // The selection changes after the window has opened; the print window must still see the
        // window's own employee.
        shell::appContext().selectedEmployeeNo = u"000002"_qs; // changed meanwhile: the card is the window's
        test::ModalScript windows;
        // The print window must see the card kind set and the employee number restored, and its
        // first page must hold a text item whose first line is the employee's name.
        windows.expect(QStringLiteral("frmPerson_print"), [&](QWidget *window) {
            EXPECT_EQ(shell::appContext().printKind, u"履历表"_qs);
            EXPECT_EQ(shell::appContext().selectedEmployeeNo, employee);
            const reports::PrintDocument &doc = static_cast<reports::frmPerson_print *>(window)->document();
            bool name = false;
            for (const reports::PageItem &item : doc.page(0).items)
                if (const auto *t = std::get_if<reports::TextItem>(&item.shape))
                    name = name || (!t->lines.empty() && t->lines[0].text == u"张三"_qs);
            EXPECT_TRUE(name);
            return 0;
        });
        press(w, u"打印");
        EXPECT_TRUE(ui.messages.empty());
    }
    ui.clear();
    shell::appContext().selectedEmployeeNo = u"000002"_qs;
    shell::appContext().selectedEmployeeName = u"李四"_qs;
    frmPersonDetail w;
    // For this employee the window has no record, and its title uses the name held in the app
    // context.
    EXPECT_FALSE(w.hasRecord());
    EXPECT_EQ(w.windowTitle(), u"员工档案资料  李四"_qs);
    EXPECT_EQ(field(w, u"txt姓名")->text(), QString());
    press(w, u"保存记录");
    // Saving a window without a record does nothing and shows no message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PersonDetailTest, OpensModallyOrBesideTheMainWindow)
{
    {
        ModalScript windows;
        windows.expect(u"frmPersonDetail"_qs, [](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), u"员工档案资料  张三"_qs);
            return 0;
        });
        // true opens the window modally, so the script intercepts it by object name.
        archive::showPersonDetail(true);
    }
    int closed = 0;
    shell::setWindowClosedListener([&] { ++closed; });
    // false leaves a visible top-level window open, found by scanning the application's top-level
    // widgets.
    archive::showPersonDetail(false);
    frmPersonDetail *open = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<frmPersonDetail *>(w); d && d->isVisible())
            open = d;
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(closed, 0);
    open->toolButton(u"关闭窗口"_qs)->trigger();
    // Posted deferred deletions are delivered so the closed window is deleted; the listener must
    // then have fired exactly once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(closed, 1);
    // The listener is removed so it does not count windows closed in later tests.
    shell::setWindowClosedListener({});
}

} // namespace
