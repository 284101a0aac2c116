/*
 * Drives the frmDepartment window through its toolbar actions, its tree and its named child
 * widgets. The window offers adding, deleting, renaming and changing the last three code digits,
 * along with the head, phone and duties boxes. SetUp seeds a five-level-capable tree and two
 * employees. The fixture's ui recorder pops queued answers for input dialogs and questions in
 * order and records every message, so each test queues its answers before acting. Edits to the
 * detail boxes are stored when another department is clicked. Leaving the window, or clicking the
 * company, first asks a Yes/No/Cancel question.
 */
#include "organisation/ui/department_tree.h"
#include "organisation/ui/frmDepartment.h"

#include "organisation_fixture.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace pelora;
using namespace pelora::organisation;
using pelora::test::OrganisationTest;
using pelora::test::treeShape;

namespace {

// The window title, which also appears as the title of most prompts and questions below.
const QString kTitle = QStringLiteral("部门设置");

class DepartmentWindow : public OrganisationTest {
protected:
    void SetUp() override
    {
        OrganisationTest::SetUp();
        // The gaps are deliberate. J002001003 skips 001 and 002, and J004 and J006 leave 005 free
        // for the code change to land between them.
        departments({{"J001", u"行政部"},
                      {"J001001", u"秘书科"},
                      {"J002", u"生产部"},
                      {"J002001", u"一车间"},
                      {"J002001003", u"一班"},
                      {"J004", u"财务部"},
                      {"J006", u"销售部"}});
        // Employee 0001 sits deep in the J002 subtree so the code change can be seen moving it.
        // Employee 0002 makes deleting J004 refused.
        employee(QStringLiteral("0001"), QStringLiteral("J002001003"));
        employee(QStringLiteral("0002"), QStringLiteral("J004"));
    }

    // A fatal ASSERT inside a void helper only leaves the helper, so the caller's following checks
    // still run and report their own failures.
    void press(frmDepartment &w, const char16_t *caption)
    {
        QAction *a = w.toolButton(QString::fromUtf16(caption));
        ASSERT_NE(a, nullptr) << QString::fromUtf16(caption).toStdString();
        a->trigger();
    }
    // Uses EXPECT because a helper that returns a value cannot hold a fatal assertion. The failure
    // still names the missing object.
    template <class T>
    T *child(frmDepartment &w, const char16_t *name)
    {
        T *c = w.findChild<T *>(QString::fromUtf16(name));
        EXPECT_NE(c, nullptr) << QString::fromUtf16(name).toStdString();
        return c;
    }
    // click goes through clickCode, which the tree tests show highlights the node and emits
    // departmentClicked. select goes through selectCode, whose false return for an unknown code
    // stops the test.
    void click(frmDepartment &w, const char *code) { w.tree()->clickCode(QString::fromLatin1(code)); }
    void select(frmDepartment &w, const char *code) { ASSERT_TRUE(w.tree()->selectCode(QString::fromLatin1(code))); }
    // Shown and hidden are checked separately because "not all hidden" would pass with only some
    // of the four controls visible.
    bool codeChangeShown(frmDepartment &w)
    {
        return !child<QLabel>(w, u"lblNewCode")->isHidden() && !child<QLineEdit>(w, u"txtNewCode")->isHidden()
               && !child<QPushButton>(w, u"cmdCodeOK")->isHidden() && !child<QPushButton>(w, u"cmdCodeCancel")->isHidden();
    }
    bool codeChangeHidden(frmDepartment &w)
    {
        return child<QLabel>(w, u"lblNewCode")->isHidden() && child<QLineEdit>(w, u"txtNewCode")->isHidden()
               && child<QPushButton>(w, u"cmdCodeOK")->isHidden() && child<QPushButton>(w, u"cmdCodeCancel")->isHidden();
    }
};

TEST_F(DepartmentWindow, OpensWithTheCompanySelectedAndTheBoxesEmpty)
{
    // Opening the window overwrites the app context's requesting window with "定位部门", and its tree
    // takes that name, replacing whatever the caller had set.
    shell::appContext().requestingWindow = QStringLiteral("人事管理");
    frmDepartment w;
    EXPECT_EQ(w.windowTitle(), kTitle);
    EXPECT_EQ(shell::appContext().requestingWindow, QStringLiteral("定位部门"));
    EXPECT_EQ(w.tree()->requestingName(), QStringLiteral("定位部门"));
    EXPECT_EQ(w.tree()->selectedCode(), QStringLiteral("J"));
    EXPECT_TRUE(w.lastClickedCode().isEmpty());
    for (const char16_t *caption : {u"新增部门", u"删除部门", u"部门更名", u"退出"})
        EXPECT_NE(w.toolButton(QString::fromUtf16(caption)), nullptr);
    for (const char16_t *box : {u"txt主管", u"txt部门电话", u"txt部门级码"})
        EXPECT_TRUE(child<QLineEdit>(w, box)->text().isEmpty());
    // The full code box is read-only, so codes change only through cmdChangeCode and its
    // confirmation controls.
    EXPECT_TRUE(child<QLineEdit>(w, u"txt部门级码")->isReadOnly());
    EXPECT_EQ(child<QPushButton>(w, u"cmdChangeCode")->toolTip(), QStringLiteral("修改后三位代码的目的是改变显示顺序。"));
    EXPECT_TRUE(codeChangeHidden(w));
}

TEST_F(DepartmentWindow, AddingAsksForNameHeadAndPhoneUnderTheSelectedNode)
{
    frmDepartment w;
    // The three queued answers are consumed in order: name, then head, then phone.
    select(w, "J001");
    ui.answerInput(QStringLiteral("后勤科"));
    ui.answerInput(QStringLiteral("赵六"));
    ui.answerInput(QStringLiteral("8123"));
    press(w, u"新增部门");

    ASSERT_EQ(ui.inputs.size(), 3u);
    const struct {
        const char16_t *prompt;
        const char16_t *text;
    } asked[] = {{u"请输入新增部门名称：", u"新部门"}, {u"请输入新增部门主管姓名：", u""}, {u"请输入新增部门电话号码", u""}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(ui.inputs[i].prompt, QString::fromUtf16(asked[i].prompt));
        EXPECT_EQ(ui.inputs[i].title, kTitle);
        EXPECT_EQ(ui.inputs[i].text, QString::fromUtf16(asked[i].text));
    }
    // J001 already has J001001, so the new code is J001002. Its level is 2, one below J001. The
    // four columns are joined into one string to check them with a single query.
    EXPECT_EQ(text(data::Query("SELECT 部门名称 || '/' || 主管 || '/' || 部门电话 || '/' || 级别 FROM 部门表 "
                               "WHERE 部门级码 = 'J001002'")),
              QStringLiteral("后勤科/赵六/8123/2"));
    // In the tree, visible, while the parent stays selected.
    QTreeWidgetItem *added = w.tree()->itemForCode(QStringLiteral("J001002"));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->text(0), QStringLiteral("后勤科"));
    EXPECT_TRUE(added->parent()->isExpanded());
    EXPECT_EQ(w.tree()->selectedCode(), QStringLiteral("J001"));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DepartmentWindow, AddingStopsAtAnEmptyOrCancelledName)
{
    frmDepartment w;
    const QStringList before = codes();
    // An empty optional stands for a cancelled dialog, and two spaces count as an empty name.
    // Either stops adding after the first prompt.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QStringLiteral("  "))}) {
        ui.clear();
        ui.answerInput(answer);
        press(w, u"新增部门");
        EXPECT_EQ(ui.inputs.size(), 1u);
        EXPECT_EQ(codes(), before);
    }
}

TEST_F(DepartmentWindow, AddingBelowTheFifthLevelIsRefused)
{
    // Each level adds three digits after "J", so J002001003001002 (1 + 5×3 characters) is level 5.
    departments({{"J002001003001", u"四级"}, {"J002001003001002", u"五级"}});
    frmDepartment w;
    select(w, "J002001003001002");
    const QStringList before = codes();
    press(w, u"新增部门");
    // The refusal comes before any prompt, so no input is consumed.
    EXPECT_EQ(ui.messageTexts(), QStringList{"最大深度为 5 级"});
    EXPECT_TRUE(ui.inputs.empty());
    EXPECT_EQ(codes(), before);

    // One level up still takes a child: the fifth level.
    ui.clear();
    select(w, "J002001003001");
    // Head and phone are cancelled, yet the department is added, so only the name is required. It
    // takes the code after the existing J002001003001002.
    ui.answerInput(QStringLiteral("五级乙"));
    ui.answerInput(std::nullopt);
    ui.answerInput(std::nullopt);
    press(w, u"新增部门");
    EXPECT_TRUE(codes().contains(QStringLiteral("J002001003001003")));
}

TEST_F(DepartmentWindow, DeletingShowsWhyItIsRefused)
{
    frmDepartment w;
    const struct {
        const char *code;
        const char16_t *message;
        shell::Icon icon;
    } refused[] = {
        {"J001", u"选中的部门有下级部门，暂时不能删除！", shell::Icon::Warning},
        {"J004", u"在基本表中有相关人员记录涉及到该部门，因此目前暂时不能删除该部门名称。", shell::Icon::None},
    };
    const QStringList before = codes();
    for (const auto &r : refused) {
        ui.clear();
        select(w, r.code);
        press(w, u"删除部门");
        ASSERT_EQ(ui.messages.size(), 1u) << r.code;
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf16(r.message));
        EXPECT_EQ(ui.messages[0].icon, r.icon);
        EXPECT_TRUE(ui.messages[0].title.isEmpty());
        EXPECT_EQ(codes(), before);
    }

    ui.clear();
    // J006 has neither children nor employees. After it goes, the selection falls back to the root
    // J.
    select(w, "J006");
    press(w, u"删除部门");
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_FALSE(codes().contains(QStringLiteral("J006")));
    EXPECT_EQ(w.tree()->itemForCode(QStringLiteral("J006")), nullptr);
    EXPECT_EQ(w.tree()->selectedCode(), QStringLiteral("J"));
}

TEST_F(DepartmentWindow, RenamingAsksForTheNewNameButNeverForTheCompanys)
{
    // J007 carries the company's own name and is refused exactly like the root, so the refusal
    // does not depend on the code alone.
    departments({{"J007", u"测试公司"}});
    frmDepartment w;
    for (const char *code : {"J", "J007"}) {
        ui.clear();
        select(w, code);
        press(w, u"部门更名");
        ASSERT_EQ(ui.messages.size(), 1u) << code;
        EXPECT_EQ(ui.messages[0].text,
                  QStringLiteral("不能修改根目录！ 单位名称修改请在 系统->基础类别设置->公司信息 中修改   "));
        EXPECT_EQ(ui.messages[0].title, kTitle);
        EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);
        EXPECT_TRUE(ui.inputs.empty());
    }

    ui.clear();
    select(w, "J004");
    // The rename prompt is prefilled with the current name and titled "部门更名" rather than the
    // window title.
    ui.answerInput(QStringLiteral("财务中心"));
    press(w, u"部门更名");
    ASSERT_EQ(ui.inputs.size(), 1u);
    EXPECT_EQ(ui.inputs[0].prompt, QStringLiteral("请输入新的名称："));
    EXPECT_EQ(ui.inputs[0].title, QStringLiteral("部门更名"));
    EXPECT_EQ(ui.inputs[0].text, QStringLiteral("财务部"));
    EXPECT_EQ(text(data::Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = 'J004'")), QStringLiteral("财务中心"));
    EXPECT_EQ(w.tree()->itemForCode(QStringLiteral("J004"))->text(0), QStringLiteral("财务中心"));
    EXPECT_EQ(w.tree()->selectedCode(), QStringLiteral("J004"));

    // Cancelled or empty: the name stays.
    for (const std::optional<QString> &answer : {std::optional<QString>(), std::optional<QString>(QString())}) {
        ui.answerInput(answer);
        press(w, u"部门更名");
        EXPECT_EQ(text(data::Query("SELECT 部门名称 FROM 部门表 WHERE 部门级码 = 'J004'")), QStringLiteral("财务中心"));
    }
}

TEST_F(DepartmentWindow, TheHeadIsStoredOnClickingAnotherDepartmentOnly)
{
    {
        frmDepartment w;
        click(w, "J001");
        EXPECT_EQ(w.lastClickedCode(), QStringLiteral("J001"));
        // The code box shows the code without "J": J001 gives "001" and J002001 gives "002001".
        // txtNewCode gets the last three characters.
        EXPECT_EQ(child<QLineEdit>(w, u"txt部门级码")->text(), QStringLiteral("001"));
        child<QLineEdit>(w, u"txt主管")->setText(QStringLiteral("李明"));
        child<QLineEdit>(w, u"txt部门电话")->setText(QStringLiteral("8001"));
        child<QPlainTextEdit>(w, u"txt部门职责")->setPlainText(QStringLiteral("公文与接待"));
        click(w, "J002001");
        EXPECT_EQ(details(QStringLiteral("J001")),
                  (DepartmentDetails{QStringLiteral("李明"), QStringLiteral("8001"), QStringLiteral("公文与接待")}));
        // The clicked department's own values, its code without "J" and its
        // last three characters for the code change.
        EXPECT_TRUE(child<QLineEdit>(w, u"txt主管")->text().isEmpty());
        EXPECT_EQ(child<QLineEdit>(w, u"txt部门级码")->text(), QStringLiteral("002001"));
        EXPECT_EQ(child<QLineEdit>(w, u"txtNewCode")->text(), QStringLiteral("001"));

        // Back to J001: what was stored shows.
        click(w, "J001");
        EXPECT_EQ(child<QLineEdit>(w, u"txt主管")->text(), QStringLiteral("李明"));
        EXPECT_EQ(child<QPlainTextEdit>(w, u"txt部门职责")->toPlainText(), QStringLiteral("公文与接待"));

        // Clicking the company asks first; No drops the edit.
        child<QLineEdit>(w, u"txt主管")->setText(QStringLiteral("张强"));
        // The queued No answers the save question raised by clicking the company. The root then
        // shows "000" in the code box and no head.
        ui.answer(shell::Answer::No);
        click(w, "J");
        EXPECT_EQ(w.lastClickedCode(), QStringLiteral("J"));
        EXPECT_TRUE(child<QLineEdit>(w, u"txt主管")->text().isEmpty());
        EXPECT_EQ(child<QLineEdit>(w, u"txt部门级码")->text(), QStringLiteral("000"));
        click(w, "J002");
        // The dropped edit "张强" never reached J001, which keeps the earlier "李明".
        EXPECT_EQ(details(QStringLiteral("J001")).head, QStringLiteral("李明"));

        // 退出 asks as well; No drops the edit of the department clicked last.
        child<QLineEdit>(w, u"txt主管")->setText(QStringLiteral("周丽"));
        ui.answer(shell::Answer::No);
        press(w, u"退出");
    }
    // The window has been destroyed by now, and the No at exit left J002's head empty.
    EXPECT_TRUE(details(QStringLiteral("J002")).head.isEmpty());
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("记录已经改变，要保存吗？"),
                                              QStringLiteral("记录已经改变，要保存吗？")}));
}

TEST_F(DepartmentWindow, EditsAreNotDroppedWithoutAsking)
{
    // Leaving the window (退出, Esc) or clicking the company with an edited
    // head, phone or duties: Yes stores them, No drops them, Cancel stays
    // on the department with the edits.
    const struct {
        const char *how;
        shell::Answer answer;
        bool left;
        const char16_t *stored;
    } cases[] = {
        {"退出", shell::Answer::Yes, true, u"周丽"},     {"退出", shell::Answer::No, true, u""},
        {"退出", shell::Answer::Cancel, false, u""},     {"Esc", shell::Answer::Yes, true, u"周丽"},
        {"Esc", shell::Answer::Cancel, false, u""},      {"company", shell::Answer::Yes, true, u"周丽"},
        {"company", shell::Answer::Cancel, false, u""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.how) + " " + std::to_string(int(c.answer)));
        // J004's details are reset to empty each round so the stored-head check starts from a
        // blank row.
        storeDepartmentDetails(*inst.connect(), QStringLiteral("J004"), {});
        ui.clear();
        frmDepartment w;
        // Shown so that isVisible tells whether leaving actually closed the window.
        w.show();
        click(w, "J004");
        child<QLineEdit>(w, u"txt部门电话")->setText(QStringLiteral("8123"));
        child<QPlainTextEdit>(w, u"txt部门职责")->setPlainText(QStringLiteral("核算"));
        child<QLineEdit>(w, u"txt主管")->setText(QStringLiteral("周丽"));
        ui.answer(c.answer);
        const std::string how = c.how;
        if (how == "退出")
            press(w, u"退出");
        else if (how == "Esc")
            QTest::keyClick(&w, Qt::Key_Escape);
        else
            click(w, "J");
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("记录已经改变，要保存吗？")});
        EXPECT_EQ(ui.messages[0].title, kTitle);
        EXPECT_EQ(ui.messages[0].buttons, shell::Buttons::YesNoCancel);
        EXPECT_EQ(details(QStringLiteral("J004")).head, QString::fromUtf16(c.stored));
        if (c.answer == shell::Answer::Yes) {
            EXPECT_EQ(details(QStringLiteral("J004")),
                      (DepartmentDetails{QStringLiteral("周丽"), QStringLiteral("8123"), QStringLiteral("核算")}));
        }
        if (how == "company") {
            EXPECT_EQ(w.lastClickedCode(), c.left ? QStringLiteral("J") : QStringLiteral("J004"));
            EXPECT_EQ(w.tree()->selectedCode(), c.left ? QStringLiteral("J") : QStringLiteral("J004"));
        } else {
            // For 退出 and Esc the window stays visible exactly when the question was cancelled.
            EXPECT_EQ(w.isVisible(), !c.left);
        }
        if (!c.left) {
            // Cancel keeps the typed values in the boxes instead of reloading the stored ones.
            EXPECT_EQ(child<QLineEdit>(w, u"txt主管")->text(), QStringLiteral("周丽")) << "the edit stays";
        }
        // Nothing edited (or the edit stored): no question.
        ui.clear();
        if (!c.left) {
            // A window that stayed open still holds its edit. It is closed with No, dropping the
            // edit, and the recorder is cleared before the next round.
            ui.answer(shell::Answer::No);
            press(w, u"退出");
            ui.clear();
        }
    }
    // Clicking around and leaving with nothing edited must close the window without any question.
    frmDepartment untouched;
    untouched.show();
    click(untouched, "J004");
    click(untouched, "J");
    press(untouched, u"退出");
    EXPECT_FALSE(untouched.isVisible());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(DepartmentWindow, TheCodeChangeMovesTheDepartmentAmongItsSiblings)
{
    frmDepartment w;
    // The company selected: nothing to change.
    child<QPushButton>(w, u"cmdChangeCode")->click();
    EXPECT_TRUE(codeChangeHidden(w));

    click(w, "J002");
    child<QPushButton>(w, u"cmdChangeCode")->click();
    EXPECT_TRUE(codeChangeShown(w));
    auto *box = child<QLineEdit>(w, u"txtNewCode");
    // The box starts with the last three digits of J002.
    EXPECT_EQ(box->text(), QStringLiteral("002"));

    // Two or four characters: refused, the controls stay.
    for (const char *typed : {"05", "0005"}) {
        ui.clear();
        box->setText(QString::fromLatin1(typed));
        child<QPushButton>(w, u"cmdCodeOK")->click();
        ASSERT_EQ(ui.messages.size(), 1u) << typed;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("新码长度必须是 3 位"));
        EXPECT_EQ(ui.messages[0].title, kTitle);
        EXPECT_EQ(ui.messages[0].icon, shell::Icon::Warning);
        EXPECT_TRUE(codeChangeShown(w));
    }
    // Three characters that are not digits would break the code scheme.
    for (const char *typed : {"0_5", "0%5", "A05"}) {
        ui.clear();
        box->setText(QString::fromLatin1(typed));
        child<QPushButton>(w, u"cmdCodeOK")->click();
        EXPECT_EQ(ui.messageTexts(), QStringList{"新码必须是 3 位数字"}) << typed;
        EXPECT_TRUE(codeChangeShown(w));
    }
    // None of the refused attempts moved anything.
    EXPECT_EQ(codes(), (QStringList{"J", "J001", "J001001", "J002", "J002001", "J002001003", "J004", "J006"}));

    ui.clear();
    child<QLineEdit>(w, u"txt主管")->setText(QStringLiteral("钱进"));
    box->setText(QStringLiteral("005"));
    child<QPushButton>(w, u"cmdCodeOK")->click();
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_TRUE(codeChangeHidden(w));
    // J002 and its whole subtree become J005, J005001 and J005001003, now sorted between J004 and
    // J006. Employee 0001 follows to J005001003.
    EXPECT_EQ(codes(), (QStringList{"J", "J001", "J001001", "J004", "J005", "J005001", "J005001003", "J006"}));
    EXPECT_EQ(text(data::Query("SELECT 部门级码 FROM 基本表 WHERE 员工编号 = '0001'")), QStringLiteral("J005001003"));
    EXPECT_EQ(treeShape(*w.tree()), (QStringList{"J 测试公司", "  J001 行政部", "    J001001 秘书科", "  J004 财务部",
                                                 "  J005 生产部", "    J005001 一车间", "      J005001003 一班",
                                                 "  J006 销售部"}));
    // After the move, the code box, the selection and the highlight all follow the new code.
    EXPECT_EQ(child<QLineEdit>(w, u"txt部门级码")->text(), QStringLiteral("005"));
    EXPECT_EQ(w.tree()->selectedCode(), QStringLiteral("J005"));
    EXPECT_EQ(w.tree()->highlightedCode(), QStringLiteral("J005"));

    // The head typed before the move is stored at the department's new code.
    click(w, "J001");
    EXPECT_EQ(details(QStringLiteral("J005")).head, QStringLiteral("钱进"));

    // "取消" only hides the controls.
    click(w, "J001001");
    child<QPushButton>(w, u"cmdChangeCode")->click();
    box->setText(QStringLiteral("009"));
    // Cancel discards "009" and only hides the controls. J001001 keeps its code.
    child<QPushButton>(w, u"cmdCodeCancel")->click();
    EXPECT_TRUE(codeChangeHidden(w));
    EXPECT_TRUE(codes().contains(QStringLiteral("J001001")));
}

TEST_F(DepartmentWindow, ACodeChangeOntoATakenCodeShowsTheRefusalAndMovesNothing)
{
    frmDepartment w;
    click(w, "J002");
    child<QPushButton>(w, u"cmdChangeCode")->click();
    child<QLineEdit>(w, u"txtNewCode")->setText(QStringLiteral("004"));
    const QStringList before = codes();
    // 004 is taken by J004. The database's refusal is shown with an empty title, unlike the
    // validation messages, which carry kTitle.
    child<QPushButton>(w, u"cmdCodeOK")->click();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
    EXPECT_TRUE(ui.messages[0].title.isEmpty());
    EXPECT_EQ(codes(), before);
    // The remaining steps ran: controls hidden, tree filled.
    EXPECT_TRUE(codeChangeHidden(w));
    EXPECT_EQ(w.tree()->selectedCode(), QStringLiteral("J002"));
    EXPECT_EQ(w.lastClickedCode(), QStringLiteral("J002"));
}

TEST_F(DepartmentWindow, TheCodeChangeWantsANodeSelected)
{
    frmDepartment w;
    // With no current item the button only asks for a selection and opens nothing.
    w.tree()->setCurrentItem(nullptr);
    child<QPushButton>(w, u"cmdChangeCode")->click();
    EXPECT_EQ(ui.messageTexts(), QStringList{"请先选中左边部门树中的某一级部门。"});
    EXPECT_TRUE(codeChangeHidden(w));
}

} // namespace
