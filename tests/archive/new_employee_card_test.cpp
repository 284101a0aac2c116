/*
 * Tests the employee card in its new-employee and hire-record modes, and the employee-number
 * dialog, all driven as modal windows. A ModalScript expects a window by class name and runs a
 * callback on it; the callback fills widgets, triggers toolbar actions and returns the dialog's
 * result, while nested windows such as the department picker are expected from inside that
 * callback. The fixture fixes today at 2005-04-02, seeds two departments and keeps one connection,
 * through which the helpers read rows back as texts. Queued answers and recorded messages come
 * from the fixture's ui object.
 */
#include "archive/employee_numbers.h"
#include "archive/ui/archive_windows.h"
#include "archive/ui/dlgAddnewperson.h"
#include "archive/ui/dlgModifyNumber.h"
#include "changes/change_records.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/settings.h"
#include "organisation/ui/department_tree.h"
#include "shell/app_context.h"
#include "shell/ui/date_box.h"
#include "shell/ui/tool_bar.h"
#include "support/engines.h"
#include "support/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace pelora;
using pelora::test::ModalScript;

namespace {

// A missing child fails the expectation with the widget name printed, which is the first clue when
// a form's names change.
template <typename T = QLineEdit>
T *child(QWidget *w, const char16_t *name)
{
    T *c = w->findChild<T *>(QString::fromUtf16(name));
    EXPECT_NE(c, nullptr) << QString::fromUtf16(name).toStdString();
    return c;
}

// Toolbar buttons are found by caption inside the toolbar named Toolbar1; the QAction is returned
// so the tests can trigger it as a click would.
QAction *tool(QWidget *card, const char16_t *caption)
{
    return shell::findToolButton(card->findChild<QToolBar *>(QStringLiteral("Toolbar1")), QString::fromUtf16(caption));
}

QString text(QWidget *w, const char16_t *name)
{
    return child(w, name)->text();
}

void setText(QWidget *w, const char16_t *name, const QString &value)
{
    child(w, name)->setText(value);
}

class CardTest : public test::WindowTest {
protected:
    // The fixed day matters to numbering: a hire saved on 2005-04-02 gets a record number from
    // 2005-04, whatever its hire date.
    CardTest() : WindowTest(QDate(2005, 4, 2)) {}
    void SetUp() override
    {
        WindowTest::SetUp();
        shell::appContext().companyName = QStringLiteral("测试公司");
        c = inst.connect();
        test::DepartmentRow("J001").name(u"行政部").insert(*c);
        test::DepartmentRow("J002").name(u"生产部").insert(*c);
    }

    // In the open card: the department box's button, and in the picker the
    // department (none: 取消).
    void pickDepartment(QWidget *card, ModalScript &windows, const char *code)
    {
        // With no code the picker is cancelled; otherwise the tree node with that code is clicked
        // and 选择 pressed. The picker's own result is returned as the window's exit code.
        windows.expect(QStringLiteral("dlgSelectDeppartment"), [code](QWidget *picker) {
            if (!code) {
                picker->findChild<QPushButton *>(QStringLiteral("cmdCancel"))->click();
            } else {
                picker->findChild<organisation::DepartmentTree *>()->clickCode(QString::fromLatin1(code));
                picker->findChild<QPushButton *>(QStringLiteral("cmdSelect"))->click();
            }
            return static_cast<QDialog *>(picker)->result();
        });
        // The click opens the picker modally, and the expectation registered just above handles
        // it.
        child<QToolButton>(card, u"cmdDepartment")->click();
    }

    // Opens the card in new mode; the script fills it. The number the card
    // left (empty when nothing was saved).
    QString newCard(const std::function<void(QWidget *, ModalScript &)> &script)
    {
        // The callback captures windows by reference, so pickers the script opens are expected on
        // the same ModalScript.
        ModalScript windows;
        windows.expect(QStringLiteral("dlgAddnewperson"), [&](QWidget *card) {
            script(card, windows);
            return static_cast<QDialog *>(card)->result();
        });
        // The card's return value is the number it saved, which is empty when the card was closed
        // or cancelled.
        return archive::showNewEmployeeCard();
    }

    void fill(QWidget *card, ModalScript &windows, const char *number, const char16_t *name, const char *code,
              const char *date, bool newHire)
    {
        setText(card, u"txt员工编号", QString::fromLatin1(number));
        setText(card, u"txt姓名", QString::fromUtf16(name));
        // A null code leaves the department box untouched, which is how a card without a
        // department is built.
        if (code)
            pickDepartment(card, windows, code);
        setText(card, u"txt入职日期", QString::fromLatin1(date));
        child<QCheckBox>(card, u"chk调入新职工")->setChecked(newHire);
    }

    void employee(const char *number, const char16_t *name, const char *code)
    {
        test::EmployeeRow(QString::fromLatin1(number)).name(name).department(code).insert(*c);
        test::SalaryRow(QString::fromLatin1(number)).insert(*c);
    }

    // The first row of a query as texts (dates as yyyy-MM-dd); empty when none.
    QStringList firstRow(const char *sql)
    {
        const data::ResultSet rs = c->select(data::Query(sql));
        QStringList out;
        // The row count is tested in the loop condition, so a query with no rows yields an empty
        // list rather than reading row 0.
        for (int col = 0; rs.rowCount() > 0 && col < rs.columnCount(); ++col)
            out << rs.text(0, col);
        return out;
    }
    static QStringList texts(std::initializer_list<const char16_t *> values)
    {
        QStringList out;
        for (const char16_t *v : values)
            out << QString::fromUtf16(v);
        return out;
    }
    qint64 count(const char *sql) { return c->scalar(data::Query(sql)).toInteger(); }

    // The connection is opened in SetUp and shared by every helper and assertion in a test.
    std::unique_ptr<data::Connection> c;
};

using NewEmployeeCard = CardTest;

TEST_F(NewEmployeeCard, OpensEmptyForANewEmployee)
{
    // Preset picked department: the card must clear it on opening, which is checked inside the
    // callback.
    shell::appContext().pickedDepartmentName = QStringLiteral("行政部");
    shell::appContext().pickedDepartmentCode = QStringLiteral("J001");
    newCard([&](QWidget *card, ModalScript &) {
        EXPECT_EQ(card->windowTitle(), QStringLiteral("新添员工入职单"));
        EXPECT_FALSE(tool(card, u"修改确认")->isEnabled());
        EXPECT_TRUE(tool(card, u"取消返回")->isEnabled());
        EXPECT_TRUE(tool(card, u"填写档案表")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(card, u"cmdAutoNumber")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(card, u"cmdDefaultWidth")->isEnabled());
        EXPECT_TRUE(child(card, u"txt记录编号")->isHidden());
        EXPECT_TRUE(text(card, u"txt部门").isEmpty());
        EXPECT_TRUE(text(card, u"txt入职日期").isEmpty());
        EXPECT_EQ(child(card, u"txt员工编号")->maxLength(), 8);
        EXPECT_TRUE(shell::appContext().pickedDepartmentCode.isEmpty());
        // Cancelling must leave no selected employee and no row written, as the two checks after
        // the card confirm.
        tool(card, u"取消返回")->trigger();
    });
    EXPECT_TRUE(shell::appContext().selectedEmployeeNo.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM 基本表"), 0);
}

TEST_F(NewEmployeeCard, ANewHireNeedsADateAndIsJournalledByTheDayOfSaving)
{
    const QString saved = newCard([&](QWidget *card, ModalScript &windows) {
        // The empty date with the new-hire tick is refused; the second save below, with a date, is
        // the one that goes through.
        fill(card, windows, "a00001", u"张三", "J002", "", true);
        EXPECT_EQ(text(card, u"txt部门"), QStringLiteral("生产部"));
        tool(card, u"填写档案表")->trigger();
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("新职工必须要有入职日期!")});
        EXPECT_EQ(ui.messages.back().icon, shell::Icon::Warning);
        EXPECT_NE(static_cast<QDialog *>(card)->result(), QDialog::Accepted);
        EXPECT_EQ(count("SELECT count(*) FROM 基本表"), 0);

        setText(card, u"txt入职日期", QStringLiteral("2005-03-15"));
        tool(card, u"填写档案表")->trigger();
    });
    // The number was typed as a00001 and comes back as A00001.
    EXPECT_EQ(saved, QStringLiteral("A00001")); // typed numbers are kept in upper case
    EXPECT_EQ(shell::appContext().selectedEmployeeNo, saved);
    EXPECT_TRUE(shell::appContext().pickedDepartmentName.isEmpty());
    // Only the warning from the first attempt was shown; the successful save adds no message.
    EXPECT_EQ(ui.messages.size(), 1u);

    EXPECT_EQ(firstRow("SELECT 姓名, 所属部门, 部门级码, 状态, 进本单位日期 FROM 基本表 WHERE 员工编号 = 'A00001'"),
              texts({u"张三", u"生产部", u"J002", u"在职", u"2005-03-15"}));
    EXPECT_EQ(count("SELECT count(*) FROM 工资表 WHERE 员工编号 = 'A00001'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM 调动记录"), 1);
    // JZ2005040001 combines the month of saving, 2005-04 from the fixture day, with sequence 0001
    // as the first record. The record's own date stays the hire date, 2005-03-15.
    EXPECT_EQ(firstRow("SELECT 记录编号, 员工编号, 姓名, 变动日期, 变更说明, 部门, 部门级码 FROM 调动记录"),
              texts({u"JZ2005040001", u"A00001", u"张三", u"2005-03-15", u"调入本单位", u"生产部", u"J002"}));
}

TEST_F(NewEmployeeCard, WithoutTheTickNoChangeRecordIsWritten)
{
    // One case has a date and one has none; without the tick both save, and the join date is
    // either that date or null (an invalid QDate).
    const struct {
        const char *number;
        const char *date;
        QDate joined;
    } cases[] = {{"000001", "2005-03-15", QDate(2005, 3, 15)}, {"000002", "", QDate()}};
    for (const auto &k : cases) {
        SCOPED_TRACE(k.number);
        EXPECT_EQ(newCard([&](QWidget *card, ModalScript &windows) {
                      fill(card, windows, k.number, u"李四", "J001", k.date, false);
                      tool(card, u"填写档案表")->trigger();
                  }),
                  QString::fromLatin1(k.number));
        EXPECT_EQ(c->scalar(data::Query("SELECT 进本单位日期 FROM 基本表 WHERE 员工编号 = ?", {k.number})).toDate(),
                  k.joined);
    }
    // Both cases together leave the change journal empty and show no message.
    EXPECT_EQ(count("SELECT count(*) FROM 调动记录"), 0);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(NewEmployeeCard, AnEmployeeWithoutDepartmentIsSavedOnlyWhenConfirmed)
{
    // Answers are consumed in order: No to the first save's question, Yes to the second.
    ui.answer(shell::Answer::No);
    ui.answer(shell::Answer::Yes);
    const QString saved = newCard([&](QWidget *card, ModalScript &windows) {
        fill(card, windows, "000003", u"王五", nullptr, "", false);
        tool(card, u"填写档案表")->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf16(archive::NoDepartmentQuestion));
        EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::YesNo);
        EXPECT_EQ(ui.messages[0].defaultAnswer, shell::Answer::No);
        EXPECT_EQ(count("SELECT count(*) FROM 基本表"), 0);
        tool(card, u"填写档案表")->trigger();
    });
    EXPECT_EQ(saved, QStringLiteral("000003"));
    // No department is no code, never an empty one.
    EXPECT_EQ(count("SELECT count(*) FROM 基本表 WHERE 员工编号 = '000003' AND 部门级码 IS NULL AND 所属部门 IS NULL"), 1);
}

TEST_F(NewEmployeeCard, ARefusedSaveIsToldAndTheCardKeepsItsContents)
{
    // An existing 000001 makes the first save collide.
    employee("000001", u"老员工", "J001");
    const QString saved = newCard([&](QWidget *card, ModalScript &windows) {
        fill(card, windows, "000001", u"张三", "J002", "2005-03-15", true);
        tool(card, u"填写档案表")->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("写入的值与已有记录重复")))
            << ui.messages[0].text.toStdString();
        EXPECT_TRUE(ui.messages[0].title.isEmpty());
        EXPECT_NE(static_cast<QDialog *>(card)->result(), QDialog::Accepted);
        // After the refusal every field and the tick keep what was typed, so only the number needs
        // changing.
        EXPECT_EQ(text(card, u"txt员工编号"), QStringLiteral("000001"));
        EXPECT_EQ(text(card, u"txt姓名"), QStringLiteral("张三"));
        EXPECT_EQ(text(card, u"txt部门"), QStringLiteral("生产部"));
        EXPECT_EQ(text(card, u"txt入职日期"), QStringLiteral("2005-03-15"));
        EXPECT_TRUE(child<QCheckBox>(card, u"chk调入新职工")->isChecked());

        // Another number: saved once, completely.
        setText(card, u"txt员工编号", QStringLiteral("000002"));
        tool(card, u"填写档案表")->trigger();
    });
    EXPECT_EQ(saved, QStringLiteral("000002"));
    // Two employees now exist, the old one unchanged, and the change journal holds one record,
    // from the second save only.
    EXPECT_EQ(count("SELECT count(*) FROM 基本表"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM 调动记录"), 1);
    EXPECT_EQ(c->scalar(data::Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = '000001'")).toText(),
              QStringLiteral("老员工"));
}

// The hire record's number is taken by other workstations at both draws
// (a trigger plays them): the user is told to save again, nothing of the
// employee stays written, and saving again saves him once.
TEST_F(NewEmployeeCard, AHireRecordNumberTakenMeanwhileLeavesNothingHalfSaved)
{
    // The trigger named rival refuses inserts into 调动记录 on 记录编号, which plays the other
    // workstations drawing the same number.
    test::refuseOn(*c, QStringLiteral("rival"), QStringLiteral("INSERT"), QStringLiteral("调动记录"), QStringLiteral("记录编号"));
    const QString saved = newCard([&](QWidget *card, ModalScript &windows) {
        fill(card, windows, "000005", u"赵六", "J001", "2005-03-31", true);
        tool(card, u"填写档案表")->trigger();
        EXPECT_EQ(ui.messageTexts(), QStringList{changes::recordNumberTakenText(QStringLiteral("JZ2005040001"))});
        // Neither the archive row nor the salary row remains, so the employee and his hire record
        // are written together or not at all.
        EXPECT_EQ(count("SELECT count(*) FROM 基本表"), 0);
        EXPECT_EQ(count("SELECT count(*) FROM 工资表"), 0);

        // With the refusal dropped, the same number JZ2005040001 can be drawn and saved.
        test::dropRefusal(*c, QStringLiteral("rival"), QStringLiteral("调动记录"));
        tool(card, u"填写档案表")->trigger();
    });
    EXPECT_EQ(saved, QStringLiteral("000005"));
    // The only message is the one from the failed save; the second save is silent.
    EXPECT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(count("SELECT count(*) FROM 基本表"), 1);
    EXPECT_EQ(c->scalar(data::Query("SELECT 记录编号 FROM 调动记录")).toText(), QStringLiteral("JZ2005040001"));
}

// The number 自动编号 proposed was saved by another workstation before this
// card was: the card saves the next free number and says so. A number the
// person typed is his: the same clash is refused and the number kept.
TEST_F(NewEmployeeCard, AProposedNumberTakenMeanwhileIsSavedAsTheNextOne)
{
    // With 000041 taken, 自动编号 proposes 000042, as checked below.
    employee("000041", u"甲", "J001");
    const QString saved = newCard([&](QWidget *card, ModalScript &windows) {
        fill(card, windows, "", u"赵六", "J001", "2005-03-31", false);
        child<QPushButton>(card, u"cmdAutoNumber")->click();
        EXPECT_EQ(text(card, u"txt员工编号"), QStringLiteral("000042"));
        // Inserted between the proposal and the save, as another workstation would.
        employee("000042", u"乙", "J002"); // the other workstation
        tool(card, u"填写档案表")->trigger();
    });
    EXPECT_EQ(saved, QStringLiteral("000043"));
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("员工编号 000042 刚被其他工作站使用，新员工已按编号 000043 保存。")});
    EXPECT_EQ(firstRow("SELECT 姓名 FROM 基本表 WHERE 员工编号 = '000043'"), texts({u"赵六"}));

    ui.clear();
    const QString typed = newCard([&](QWidget *card, ModalScript &windows) {
        fill(card, windows, "", u"钱七", "J001", "2005-03-31", false);
        child<QPushButton>(card, u"cmdAutoNumber")->click();
        // Typing over the proposal makes the number the person's own, so the clash is refused
        // instead of moved on to 000043.
        setText(card, u"txt员工编号", QStringLiteral("000043")); // typed over the proposal
        tool(card, u"填写档案表")->trigger();
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(text(card, u"txt员工编号"), QStringLiteral("000043"));
        card->close();
    });
    // The card was closed without saving, so it returns an empty number.
    EXPECT_EQ(typed, QString());
}

TEST_F(NewEmployeeCard, AutomaticNumbersInTheDefaultWidth)
{
    employee("000041", u"甲", "J001");
    employee("123456", u"乙", "J001");
    newCard([&](QWidget *card, ModalScript &) {
        auto *number = child(card, u"txt员工编号");
        auto *draw = child<QPushButton>(card, u"cmdAutoNumber");
        // Per the pairs below: letters typed become an upper-case prefix with a counter padded to
        // width 6 (a12 gives A00001, B7x gives B00001), while an empty or all-digit box gives
        // 000042 after 000041.
        const std::pair<const char *, const char *> cases[] = {
            {"a12", "A00001"}, {"", "000042"}, {"123", "000042"}, {"B7x", "B00001"}};
        for (const auto &[typed, drawn] : cases) {
            number->setText(QString::fromLatin1(typed));
            draw->click();
            EXPECT_EQ(number->text(), QString::fromLatin1(drawn)) << typed;
        }
        // A prefix that fills the width: told, and the box keeps the prefix.
        number->setText(QStringLiteral("ABCDEF1"));
        draw->click();
        EXPECT_EQ(number->text(), QStringLiteral("ABCDEF"));
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);

        // With the width setting at 5, an empty box draws 00001.
        data::saveSetting(data::setting::NumberWidth, QStringLiteral("5"));
        number->setText(QString());
        draw->click();
        EXPECT_EQ(number->text(), QStringLiteral("00001"));
        tool(card, u"取消返回")->trigger();
    });
}

TEST_F(NewEmployeeCard, TheDefaultWidthIsAskedFor)
{
    // Per case: 7 is stored; 9 and 3 are outside 4 to 8, so a warning is shown and 6 is stored;
    // cancelling (nullopt) and a non-number store nothing, and the setting stays 5.
    const struct {
        std::optional<QString> answer;
        const char *stored; // nullptr: nothing stored
        const char16_t *warning;
    } cases[] = {
        {QStringLiteral("7"), "7", nullptr},
        {QStringLiteral("9"), "6", u"设定值 9 超出有效范围（4-8），请重新设置。"},
        {QStringLiteral("3"), "6", u"设定值 3 超出有效范围（4-8），请重新设置。"},
        {std::nullopt, nullptr, nullptr},
        {QStringLiteral("宽一点"), nullptr, nullptr},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.answer.value_or(QStringLiteral("(cancelled)")).toStdString());
        // Reset before each case, so the prompt shows 5 and cases that store nothing compare with
        // 5.
        data::saveSetting(data::setting::NumberWidth, QStringLiteral("5"));
        ui.clear();
        ui.answerInput(k.answer);
        newCard([&](QWidget *card, ModalScript &) {
            child<QPushButton>(card, u"cmdDefaultWidth")->click();
            tool(card, u"取消返回")->trigger();
        });
        ASSERT_EQ(ui.inputs.size(), 1u);
        // The prompt is built from the current width, which is 5 here.
        EXPECT_EQ(ui.inputs[0].prompt, archive::widthPrompt(5));
        EXPECT_EQ(ui.inputs[0].title, QStringLiteral("朔岚人事管理"));
        EXPECT_EQ(ui.inputs[0].text, QStringLiteral("5"));
        EXPECT_EQ(data::getSetting(data::setting::NumberWidth), QString::fromLatin1(k.stored ? k.stored : "5"));
        EXPECT_EQ(ui.messageTexts(), k.warning ? QStringList{QString::fromUtf16(k.warning)} : QStringList{});
        if (k.warning) {
            EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);
        }
    }
}

// The card destroyed while its number box has the keyboard: the box loses
// the focus inside the destructor, and its handler must not run on a card
// that is half gone (the sanitizer build sees it when it does).
TEST_F(NewEmployeeCard, DestroyedWithTheNumberBoxFocusedRunsNoHandler)
{
    // Built directly rather than through ModalScript, and shown and activated, so the number box
    // really holds the keyboard focus when the card is deleted.
    auto *card = new archive::dlgAddnewperson(archive::dlgAddnewperson::Mode::New);
    card->show();
    QApplication::setActiveWindow(card);
    ASSERT_TRUE(QTest::qWaitForWindowActive(card));
    auto *number = card->findChild<QLineEdit *>(QStringLiteral("txt员工编号"));
    ASSERT_NE(number, nullptr);
    number->setFocus();
    // Typing gives the number box content whose handler would run when the box loses the focus.
    QTest::keyClicks(number, "t0009");
    ASSERT_TRUE(number->hasFocus());
    // Deleting while focused moves the focus out inside the destructor; the test passes only if no
    // handler touches the card then.
    delete card;
}

TEST_F(NewEmployeeCard, AddingAnEmployeeThatIsCancelledOpensNothingElse)
{
    // Preset values: the card must clear the selected employee before it shows, which the callback
    // checks.
    shell::appContext().selectedEmployeeNo = QStringLiteral("000009");
    shell::appContext().pickedDepartmentCode = QStringLiteral("J001");
    ModalScript windows;
    windows.expect(QStringLiteral("dlgAddnewperson"), [](QWidget *card) {
        EXPECT_TRUE(shell::appContext().selectedEmployeeNo.isEmpty());
        // The close box, not 取消返回, so the check covers the window being shut directly.
        card->close(); // the close box
        return static_cast<QDialog *>(card)->result();
    });
    archive::addEmployee();
    EXPECT_TRUE(shell::appContext().selectedEmployeeNo.isEmpty());
    // No message appears, and only the card was expected by ModalScript, so nothing else opened
    // after the cancel.
    EXPECT_TRUE(ui.messages.empty());
}

// Employee 000007 is now in J002, but his hire record of 2005-01-10 says J001; the context puts
// the card in 修改 mode on that record.
class HireRecordCard : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        employee("000007", u"孙七", "J002"); // transferred to 生产部 after being hired
        test::ChangeRecordRow("000007")
            .name(u"孙七")
            .on("2005-01-10")
            .says(u"调入本单位")
            .department(u"行政部")
            .departmentCode("J001")
            .number("JZ2005010001")
            .insert(*c);
        shell::appContext().changeDialogMode = QStringLiteral("修改");
        shell::appContext().selectedRecordKey = QStringLiteral("JZ2005010001");
    }

    void editCard(const std::function<void(QWidget *, ModalScript &)> &script)
    {
        ModalScript windows;
        windows.expect(QStringLiteral("dlgAddnewperson"), [&](QWidget *card) {
            script(card, windows);
            return static_cast<QDialog *>(card)->result();
        });
        // The card opens on the record named by selectedRecordKey; a missing key shows a message
        // instead, as the last HireRecordCard test checks.
        archive::showHireRecordCard();
    }
};

TEST_F(HireRecordCard, ShowsTheRecordWithOnlyDateAndDepartmentOpen)
{
    editCard([&](QWidget *card, ModalScript &) {
        EXPECT_EQ(card->windowTitle(), QStringLiteral("修改员工入职单"));
        EXPECT_EQ(text(card, u"txt员工编号"), QStringLiteral("000007"));
        EXPECT_EQ(text(card, u"txt姓名"), QStringLiteral("孙七"));
        EXPECT_TRUE(child(card, u"txt员工编号")->isReadOnly());
        EXPECT_TRUE(child(card, u"txt姓名")->isReadOnly());
        EXPECT_EQ(text(card, u"txt部门"), QStringLiteral("行政部"));
        EXPECT_EQ(text(card, u"txt入职日期"), QStringLiteral("2005-01-10"));
        EXPECT_EQ(text(card, u"txt记录编号"), QStringLiteral("JZ2005010001"));
        EXPECT_FALSE(child(card, u"txt记录编号")->isHidden());
        EXPECT_FALSE(tool(card, u"填写档案表")->isEnabled());
        EXPECT_TRUE(tool(card, u"修改确认")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(card, u"cmdAutoNumber")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(card, u"cmdDefaultWidth")->isEnabled());

        auto *tick = child<QCheckBox>(card, u"chk调入新职工");
        EXPECT_TRUE(tick->isChecked());
        // The tick is fixed on a hire record: clicking it sets it back and shows HireFlagFixedText
        // in an OK box.
        tick->click();
        EXPECT_TRUE(tick->isChecked());
        EXPECT_EQ(ui.messageTexts(), QStringList{QString::fromUtf16(archive::HireFlagFixedText)});
        EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::Ok);

        // Without a date nothing is saved.
        ui.clear();
        setText(card, u"txt入职日期", QString());
        tool(card, u"修改确认")->trigger();
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("新职工必须要有入职日期!")});
        tool(card, u"取消返回")->trigger();
    });
    // Cancelling after the refused save leaves the record's date at 2005-01-10.
    EXPECT_EQ(c->scalar(data::Query("SELECT 变动日期 FROM 调动记录")).toDate(), QDate(2005, 1, 10));
}

// A transfer journalled after the hire keeps the department it gave; the hire
// date is the card's own and follows. The clerk is told.
TEST_F(HireRecordCard, ALaterTransferKeepsItsDepartment)
{
    // A transfer on 2005-02-01 to J002 is later than the hire record.
    test::ChangeRecordRow("000007").on("2005-02-01").says(u"内部调动").department(u"生产部").departmentCode("J002")
        .number("TZ2005020001").insert(*c);
    editCard([&](QWidget *card, ModalScript &windows) {
        pickDepartment(card, windows, "J001");
        setText(card, u"txt入职日期", QStringLiteral("2005-01-03"));
        tool(card, u"修改确认")->trigger();
        EXPECT_EQ(static_cast<QDialog *>(card)->result(), QDialog::Accepted);
    });
    EXPECT_EQ(ui.messageTexts(),
              QStringList{u"入职单修改完成。\n该员工另有日期更晚的调动或入职记录，档案中的部门和职务仍以较晚的记录为准，未作更改；本单已保存。"_qs});
    // The hire record takes the new date and J001; the archive takes the new join date but keeps
    // J002 from the later transfer.
    EXPECT_EQ(firstRow("SELECT 变动日期, 部门级码 FROM 调动记录 WHERE 记录编号 = 'JZ2005010001'"),
              texts({u"2005-01-03", u"J001"}));
    EXPECT_EQ(firstRow("SELECT 进本单位日期, 部门级码 FROM 基本表 WHERE 员工编号 = '000007'"),
              texts({u"2005-01-03", u"J002"}));
}

TEST_F(HireRecordCard, ConfirmingRewritesTheRecordAndTheArchive)
{
    editCard([&](QWidget *card, ModalScript &windows) {
        // 取消 in the picker keeps the record's department.
        pickDepartment(card, windows, nullptr);
        EXPECT_EQ(text(card, u"txt部门"), QStringLiteral("行政部"));
        setText(card, u"txt入职日期", QStringLiteral("2005-01-03"));
        tool(card, u"修改确认")->trigger();
        EXPECT_EQ(static_cast<QDialog *>(card)->result(), QDialog::Accepted);
    });
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("入职单修改完成。"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("入职单修改"));
    // The archive's department goes back to the record's, although the
    // employee was transferred since.
    EXPECT_EQ(firstRow("SELECT 进本单位日期, 部门级码 FROM 基本表 WHERE 员工编号 = '000007'"),
              texts({u"2005-01-03", u"J001"}));

    ui.clear();
    // In the second edit the date stays at 2005-01-03 from the first, and only the department
    // changes to J002.
    editCard([&](QWidget *card, ModalScript &windows) {
        pickDepartment(card, windows, "J002");
        EXPECT_EQ(text(card, u"txt部门"), QStringLiteral("生产部"));
        tool(card, u"修改确认")->trigger();
    });
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("入职单修改完成。")});
    EXPECT_EQ(firstRow("SELECT 变动日期, 部门, 部门级码, 记录编号 FROM 调动记录"),
              texts({u"2005-01-03", u"生产部", u"J002", u"JZ2005010001"}));
    EXPECT_EQ(firstRow("SELECT 进本单位日期, 部门级码 FROM 基本表 WHERE 员工编号 = '000007'"),
              texts({u"2005-01-03", u"J002"}));
}

TEST_F(HireRecordCard, ARecordThatIsGoneIsToldAndNoCardOpens)
{
    // No record has this key.
    shell::appContext().selectedRecordKey = QStringLiteral("JZ2005010009");
    // No window is expected, so a card opening here would go unhandled by the script.
    ModalScript windows; // none expected
    archive::showHireRecordCard();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("JZ2005010009")));
}

// Employee 000001 has a row in each of the five tables that carry the number (archive and salary
// through employee, plus change record, family member and contract); 000002 serves as the taken
// number.
class NumberDialog : public CardTest {
protected:
    void SetUp() override
    {
        CardTest::SetUp();
        employee("000001", u"张三", "J001");
        employee("000002", u"李四", "J001");
        test::ChangeRecordRow("000001").number("TZ2005010001").insert(*c);
        test::FamilyMemberRow("000001").name(u"张父").insert(*c);
        test::ContractRow("000001").number("2005010001").insert(*c);
        shell::appContext().selectedEmployeeNo = QStringLiteral("000001");
    }

    // Opens the dialog; the script types the new number and presses the button.
    int change(const char *newNo, const std::function<void(QWidget *)> &check = {})
    {
        ModalScript windows;
        int result = -1;
        windows.expect(QStringLiteral("dlgModifyNumber"), [&](QWidget *w) {
            EXPECT_EQ(w->windowTitle(), QStringLiteral("员工编号维护"));
            EXPECT_EQ(text(w, u"txt原编号"), QStringLiteral("000001"));
            EXPECT_EQ(text(w, u"txt姓名"), QStringLiteral("张三"));
            EXPECT_TRUE(child(w, u"txt原编号")->isReadOnly());
            setText(w, u"txt新编号", QString::fromLatin1(newNo));
            // The dialog is shown before the key press so that Enter reaches it.
            w->show();
            QTest::keyClick(child(w, u"txt新编号"), Qt::Key_Return); // Enter is 确定
            if (check)
                check(w);
            result = static_cast<QDialog *>(w)->result();
            return result;
        });
        archive::showNumberDialog();
        return result;
    }
};

TEST_F(NumberDialog, TheNewNumberCarriesIntoEveryTable)
{
    EXPECT_EQ(change("A00001"), QDialog::Accepted);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("员工 张三 的职号由 000001 成功更改为 A00001")});
    EXPECT_TRUE(ui.messages[0].title.isEmpty());
    EXPECT_TRUE(shell::appContext().selectedEmployeeNo.isEmpty());
    for (const char *table : {"基本表", "工资表", "调动记录", "家庭成员与社会关系表", "合同表"}) {
        SCOPED_TRACE(table);
        // Table names are quoted because they are pasted into the SQL text.
        const QString t = data::quoteIdentifier(QString::fromUtf8(table));
        EXPECT_EQ(c->scalar(data::Query(QStringLiteral("SELECT count(*) FROM %1 WHERE 员工编号 = 'A00001'").arg(t))).toInteger(), 1);
        EXPECT_EQ(c->scalar(data::Query(QStringLiteral("SELECT count(*) FROM %1 WHERE 员工编号 = '000001'").arg(t))).toInteger(), 0);
    }
}

TEST_F(NumberDialog, BlanksTypedAroundTheNewNumberAreDropped)
{
    EXPECT_EQ(change(" T0009 "), QDialog::Accepted);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("员工 张三 的职号由 000001 成功更改为 T0009")});
    EXPECT_EQ(count("SELECT count(*) FROM 基本表 WHERE 员工编号 = 'T0009'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM 工资表 WHERE 员工编号 = 'T0009'"), 1);
}

TEST_F(NumberDialog, AnEmptyOrTakenNumberChangesNothing)
{
    // A number of blanks only shows no message and does not accept.
    EXPECT_NE(change("   "), QDialog::Accepted);
    EXPECT_TRUE(ui.messages.empty());

    change("000002", [&](QWidget *w) {
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("写入的值与已有记录重复")))
            << ui.messages[0].text.toStdString();
        EXPECT_NE(static_cast<QDialog *>(w)->result(), QDialog::Accepted);
        EXPECT_EQ(text(w, u"txt新编号"), QStringLiteral("000002"));
        // After the refusal the dialog is still open with the typed number, so it is closed with
        // 取消.
        child<QPushButton>(w, u"cmdCancel")->click();
    });
    // The selected employee is cleared even though the change failed.
    EXPECT_TRUE(shell::appContext().selectedEmployeeNo.isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM 基本表 WHERE 员工编号 = '000001'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM 调动记录 WHERE 员工编号 = '000001'"), 1);
}

} // namespace
