/*
 * Tests user administration. readUserList and prepareUserListModel load a ListGridModel,
 * applyRightsExclusivity and isPasswordEditRefused act on its rows, and saveUserList writes it
 * back. The frmUser1 window is then driven through its tool actions and mouse and key input under
 * ModalScript. Stored state is judged straight from the 用户管理 table through storedPassword,
 * storedRights and row counts, and passwords through checkPassword or a LoginSession. Every typed
 * password and stored hash joins secrets, so the fixture's TearDown fails any message that shows
 * one.
 */
#include "data/data_source.h"
#include "data/password_hash.h"
#include "shell/list_grid_model.h"
#include "shell/login.h"
#include "shell/ui/frmUser1.h"
#include "shell/ui/login_windows.h"
#include "shell/users.h"
#include "user_fixture.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::shell;
using namespace pelora::test;

namespace {

// Turns a UTF-16 literal into a QString for comparison with column names.
QString col(const char16_t *name)
{
    return QString::fromUtf16(name);
}

class UserAdminTest : public test::UserFixture {
protected:
    ListGridModel model;

    // Replaces the model's contents with what the database holds, so each call starts from the
    // stored state.
    void read()
    {
        model.setResultSet(readUserList(*inst.connect()));
        prepareUserListModel(model);
    }
    int column(const char16_t *name) const { return model.columnIndex(QStringView(name)); }
    // Finds a row by the name in column 0; returns -1 when no row has it.
    int rowOf(const QString &name) const
    {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.value(r, 0).toText() == name)
                return r;
        return -1;
    }
    // The rights of a stored user, in the order of the list's columns; null
    // shows as -1.
    std::vector<int> storedRights(const QString &name)
    {
        // Reads row 0 directly, so the user must exist.
        const data::ResultSet rs = inst.connect()->select(
            data::Query("SELECT 工资修改权, 人事修改权, 数据恢复权, 合同修改仅, 浏览权, 数据优化权 FROM 用户管理 "
                        "WHERE 用户名 = ?",
                        {name}));
        std::vector<int> out;
        for (int c = 0; c < rs.columnCount(); ++c)
            out.push_back(rs.isNull(0, c) ? -1 : rs.value(0, c).toYesNo());
        return out;
    }
};

TEST_F(UserAdminTest, TheListHoldsEveryUserButTheAdministratorAndNoPassword)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {1});
    addUser(kLi, QStringLiteral("Pl-9043"), {4});
    read();
    EXPECT_EQ(model.resultSet().columnNames(), userListColumns());
    ASSERT_EQ(model.rowCount(), 2);
    // The administrator is left out of the list.
    EXPECT_EQ(rowOf(adminName()), -1);
    const int password = column(u"密码");
    for (int r = 0; r < model.rowCount(); ++r) {
        const QModelIndex i = model.index(r, password);
        // The same mask for every user, with or without a password.
        EXPECT_EQ(model.data(i, Qt::DisplayRole).toString(), QStringLiteral("******"));
        // The edit role and the cell text are both empty, so an editor opened on the cell starts
        // blank and no stored value reaches it.
        EXPECT_TRUE(model.data(i, Qt::EditRole).toString().isEmpty());
        EXPECT_TRUE(model.cellText(r, password).isEmpty());
    }
    // The stored right indexes 1 and 4 appear as 工资修改权 and 浏览权.
    EXPECT_TRUE(model.value(rowOf(kZhang), column(u"工资修改权")).toYesNo());
    EXPECT_TRUE(model.value(rowOf(kLi), column(u"浏览权")).toYesNo());
}

TEST_F(UserAdminTest, AViewerHoldsNoEditingRight)
{
    // Each case ticks the rights in before, then ticks one more and lets applyRightsExclusivity
    // react. after lists the only rights, among the editing rights and 浏览权, that must still be
    // ticked.
    const struct {
        std::initializer_list<const char16_t *> before;
        const char16_t *ticked;
        std::initializer_list<const char16_t *> after;
    } cases[] = {
        {{u"工资修改权", u"人事修改权", u"数据恢复权", u"合同修改仅"}, u"浏览权", {u"浏览权"}},
        {{u"浏览权"}, u"工资修改权", {u"工资修改权"}},
        {{u"浏览权"}, u"人事修改权", {u"人事修改权"}},
        {{u"浏览权"}, u"数据恢复权", {u"数据恢复权"}},
        {{u"浏览权", u"人事修改权"}, u"合同修改仅", {u"合同修改仅", u"人事修改权"}},
    };
    // Stored with an empty password; only the rights matter here.
    addUser(kZhang, data::Value(QString()));
    for (const auto &c : cases) {
        // Reloaded for each case, since the model is never saved and each case must start from the
        // stored, unticked rights.
        read();
        const int row = rowOf(kZhang);
        for (const char16_t *right : c.before)
            model.setValue(row, column(right), true);
        model.setValue(row, column(c.ticked), true);
        // The tick is set first, and the call then clears whatever conflicts with it. In the last
        // case, 浏览权 and 人事修改权 were ticked before 合同修改仅; only 浏览权 is cleared and 人事修改权 stays.
        applyRightsExclusivity(model, row, column(c.ticked));
        for (const QString &right : editingRightColumns() + QStringList{col(u"浏览权")}) {
            const bool expected = std::any_of(c.after.begin(), c.after.end(),
                                              [&](const char16_t *a) { return right == col(a); });
            EXPECT_EQ(model.value(row, model.columnIndex(right)).toYesNo(), expected)
                << "ticked " << col(c.ticked).toStdString() << ", " << right.toStdString();
        }
    }

    // Clearing a right clears nothing else; neither does an edit of the name.
    read();
    const int row = rowOf(kZhang);
    model.setValue(row, column(u"人事修改权"), true);
    model.setValue(row, column(u"浏览权"), false);
    // Unticking 浏览权 clears nothing and the call returns false; the same holds for a column that is
    // not a right.
    EXPECT_FALSE(applyRightsExclusivity(model, row, column(u"浏览权")));
    model.setText(row, column(u"用户名"), QStringLiteral("1"));
    EXPECT_FALSE(applyRightsExclusivity(model, row, column(u"用户名")));
    // The editing right survives both calls.
    EXPECT_TRUE(model.value(row, column(u"人事修改权")).toYesNo());
}

TEST_F(UserAdminTest, AnEmptyPasswordEditIsRefusedOnlyWhereNoPasswordIsLeft)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    addUser(kLi, data::Value(QString()));
    read();
    const int added = model.addRow();
    const int typedRow = model.addRow();
    // A password typed into a row that is not yet saved.
    model.setText(typedRow, column(u"密码"), QStringLiteral("Tp-4410"));
    // An empty edit is refused only where the row would be left with no password at all, none
    // stored and none typed; a non-empty edit is accepted in every case.
    const struct {
        int row;
        const char *text;
        bool refused;
    } cases[] = {
        {rowOf(kZhang), "", false},  // his stored password stays
        {rowOf(kLi), "", true},      // he has none
        {added, "", true},
        {typedRow, "", false},       // the password typed before stays
        {rowOf(kLi), "Nw-1", false},
        {added, "Nw-1", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(isPasswordEditRefused(model, c.row, QString::fromLatin1(c.text)), c.refused) << c.row << c.text;
}

TEST_F(UserAdminTest, SavingStoresTypedPasswordsAsHashesAndNewUsersWithoutRights)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {2});
    addUserWithPassword(kLi, QStringLiteral("Ls-2277"), {1});
    const QString liBefore = storedPassword(kLi);
    read();
    // A new row starts with its rights unticked.
    const int row = model.addRow();
    EXPECT_FALSE(model.value(row, column(u"工资修改权")).toYesNo());
    model.setText(row, column(u"用户名"), QStringLiteral("王五"));
    model.setText(row, column(u"密码"), QStringLiteral("Ww-3321"));
    model.setValue(row, column(u"人事修改权"), true);
    // A new password typed for an existing user replaces his hash on save. kLi's password is not
    // edited and must survive unchanged.
    model.setText(rowOf(kZhang), column(u"密码"), QStringLiteral("Zs-9999"));
    model.setValue(rowOf(kLi), column(u"数据恢复权"), true);
    secrets << QStringLiteral("Ww-3321") << QStringLiteral("Zs-9999");

    // A save that succeeds shows no box and leaves nothing pending.
    ASSERT_TRUE(saveUserList(model));
    EXPECT_FALSE(model.hasPendingChanges());
    EXPECT_TRUE(ui.messages.empty());

    const QString wang = storedPassword(QStringLiteral("王五"));
    EXPECT_TRUE(data::isPasswordHash(wang));
    EXPECT_EQ(data::checkPassword(QStringLiteral("Ww-3321"), wang), data::PasswordCheck::Right);
    // Every right stored as unticked, the one never offered too.
    EXPECT_EQ(storedRights(QStringLiteral("王五")), (std::vector<int>{0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(data::checkPassword(QStringLiteral("Zs-9999"), storedPassword(kZhang)), data::PasswordCheck::Right);
    EXPECT_EQ(storedPassword(kLi), liBefore); // untouched
    // kLi keeps his stored 工资修改权 and gains 数据恢复权.
    EXPECT_EQ(storedRights(kLi), (std::vector<int>{1, 0, 1, 0, 0, 0}));
    secrets << wang << storedPassword(kZhang);

    // The new user logs in with the password typed for him.
    LoginSession session;
    // A fresh LoginSession checks the saved hash.
    EXPECT_EQ(session.confirm(QStringLiteral("王五"), QStringLiteral("Ww-3321")), LoginSession::Outcome::LoggedIn);
}

TEST_F(UserAdminTest, ATakenNameIsRefusedAndTheRowStaysForCorrection)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    addUserWithPassword(kLi, QStringLiteral("Ls-2277"));
    // The administrator's name counts as taken even though the list never shows it, and renaming a
    // user to an existing name is refused just like adding one.
    const struct {
        const char *what;
        bool rename;
        QString name;
    } cases[] = {
        {"the administrator's name for a new user", false, adminName()},
        {"an existing name for a new user", false, kZhang},
        {"an existing name for another user", true, kZhang},
    };
    for (const auto &c : cases) {
        ui.clear();
        read();
        if (c.rename) {
            model.setText(rowOf(kLi), column(u"用户名"), c.name);
        } else {
            const int row = model.addRow();
            model.setText(row, column(u"用户名"), c.name);
            model.setText(row, column(u"密码"), QStringLiteral("Dp-5501"));
        }
        // Each case is refused with the one warning box, titled for the window, and the edits stay
        // pending so they can be corrected.
        EXPECT_FALSE(saveUserList(model)) << c.what;
        ASSERT_EQ(ui.messages.size(), 1u) << c.what;
        EXPECT_EQ(ui.messages[0].text, QStringLiteral("用户名有重复不能写入，请修改后保存。"));
        EXPECT_EQ(ui.messages[0].title, QStringLiteral("用户管理"));
        EXPECT_EQ(ui.messages[0].icon, Icon::Warning);
        EXPECT_TRUE(model.hasPendingChanges()) << c.what;
    }
    // The table holds three rows, the administrator and the two users, so no case wrote anything.
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT COUNT(*) FROM 用户管理")).toInteger(), 3);
    // All of the administrator's rights are still set.
    EXPECT_EQ(storedRights(adminName()), (std::vector<int>{1, 1, 1, 1, 1, 1}));

    // Any other failure shows its own description.
    ui.clear();
    read();
    // A row without a name fails for another reason, and its own description is shown instead of
    // the duplicate box.
    model.addRow(); // without a name
    EXPECT_FALSE(saveUserList(model));
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_NE(ui.messages[0].text, QStringLiteral("用户名有重复不能写入，请修改后保存。"));
    EXPECT_FALSE(ui.messages[0].text.isEmpty());
}

// --- the window --------------------------------------------------------------------

class UserWindowTest : public UserAdminTest {
protected:
    test::ModalScript windows;

    // An ASSERT inside a helper leaves only the helper, and the test goes on.
    static void showAndWait(QWidget *w)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
    static int columnOf(ListGrid *g, const char16_t *name) { return g->gridModel()->columnIndex(QStringView(name)); }
    // Scrolls the cell into view first, so its visual rectangle lies on the viewport where the
    // click lands.
    static void click(ListGrid *g, int row, int column)
    {
        const QModelIndex i = g->gridModel()->index(row, column);
        g->scrollTo(i);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(i).center());
    }
    static QLineEdit *editor(ListGrid *g)
    {
        // Returns the editor open on the current cell, or null when none is open or it is not a
        // line edit.
        return qobject_cast<QLineEdit *>(g->indexWidget(g->currentIndex()));
    }
    static void press(frmUser1 *w, const char16_t *caption)
    {
        // Finds the toolbar action by its caption and triggers it directly.
        QAction *a = w->toolButton(QString::fromUtf16(caption));
        ASSERT_NE(a, nullptr);
        a->trigger();
    }
};

TEST_F(UserWindowTest, OnlyTheAdministratorManagesUsers)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {1, 2, 3, 5});
    loggedInAs(kZhang, {1, 2, 3, 5});
    // A user holding many rights is still refused, and the warning box is the only box shown.
    showUserAdministration(); // no window expected
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("对不起，您不是系统管理员，不能对用户进行管理。"));
    // The title carries the current user's name.
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("用户管理      当前登陆人员：张三"));
    EXPECT_EQ(ui.messages[0].icon, Icon::Warning);
}

TEST_F(UserWindowTest, AddingAUserTheWayTheAdministratorDoes)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {2});
    loggedInAs(adminName(), {1, 2, 3, 4, 5, 6});
    secrets << QStringLiteral("Ww-3321");
    windows.expect(QStringLiteral("frmUser1"), [&](QWidget *window) {
        auto *w = static_cast<frmUser1 *>(window);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("用户管理"));
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        showAndWait(w);
        UserListGrid *g = w->grid();
        // Only kZhang is listed; the administrator is not.
        EXPECT_EQ(g->rowCount(), 1);

        // The new row is entered at its name, editing at once.
        press(w, u"添加用户");
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->currentIndex(), g->gridModel()->index(1, 0));
        EXPECT_TRUE(g->isEditing());
        test::typeText(editor(g), QStringLiteral("王五"));
        // Tab from the name moves to the password and opens its editor.
        QTest::keyClick(editor(g), Qt::Key_Tab);

        // On to the password, editing at once; leaving it empty is refused.
        EXPECT_EQ(g->currentIndex().column(), columnOf(g, u"密码"));
        EXPECT_TRUE(g->isEditing());
        EXPECT_EQ(editor(g)->echoMode(), QLineEdit::Password);
        // Tabbing out of an empty password is refused with a box, and the editor stays open on the
        // same cell.
        QTest::keyClick(editor(g), Qt::Key_Tab);
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("密码不能为空")});
        EXPECT_TRUE(g->isEditing());
        EXPECT_EQ(g->currentIndex().column(), columnOf(g, u"密码"));
        test::typeText(editor(g), QStringLiteral("Ww-3321"));
        QTest::keyClick(editor(g), Qt::Key_Tab);
        EXPECT_FALSE(g->isEditing());
        // Column 1 is the password; the typed text shows only as the mask.
        EXPECT_EQ(g->gridModel()->data(g->gridModel()->index(1, 1)).toString(), QStringLiteral("******"));

        // 浏览权 first, then an editing right, which clears it.
        click(g, 1, columnOf(g, u"浏览权"));
        EXPECT_TRUE(g->gridModel()->value(1, columnOf(g, u"浏览权")).toYesNo());
        // Ticking an editing right after 浏览权 clears 浏览权.
        click(g, 1, columnOf(g, u"合同修改仅"));
        EXPECT_TRUE(g->gridModel()->value(1, columnOf(g, u"合同修改仅")).toYesNo());
        EXPECT_FALSE(g->gridModel()->value(1, columnOf(g, u"浏览权")).toYesNo());

        press(w, u"保存编辑");
        EXPECT_FALSE(g->gridModel()->hasPendingChanges());
        EXPECT_EQ(g->rowCount(), 2);
        press(w, u"关闭窗口");
        EXPECT_FALSE(w->isVisible());
        return w->result();
    });
    showUserAdministration();
    // The one box of the whole session is the refusal of the empty password.
    EXPECT_EQ(ui.messages.size(), 1u);
    // For the new user, only 合同修改仅 is stored.
    EXPECT_EQ(storedRights(QStringLiteral("王五")), (std::vector<int>{0, 0, 0, 1, 0, 0}));
    const QString stored = storedPassword(QStringLiteral("王五"));
    secrets << stored;
    EXPECT_EQ(data::checkPassword(QStringLiteral("Ww-3321"), stored), data::PasswordCheck::Right);
}

TEST_F(UserWindowTest, TheNewUsersNameIsTypedIntoItAndUndoLeavesNothingBehind)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {2});
    loggedInAs(adminName(), {1, 2, 3, 4, 5, 6});
    windows.expect(QStringLiteral("frmUser1"), [&](QWidget *window) {
        auto *w = static_cast<frmUser1 *>(window);
        showAndWait(w);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        UserListGrid *g = w->grid();
        ListGridModel *m = g->gridModel();
        const auto openEditors = [g] {
            int n = 0;
            for (QLineEdit *e : g->viewport()->findChildren<QLineEdit *>())
                n += e->isVisible() ? 1 : 0;
            return n;
        };

        // The administrator was last in a rights cell; what he types after
        // 添加用户 is the new user's name.
        click(g, 0, columnOf(g, u"数据恢复权"));
        press(w, u"添加用户");
        EXPECT_EQ(g->rowCount(), 2);
        EXPECT_EQ(g->currentIndex(), m->index(1, 0));
        // With no focus widget, the typing below would have no target, so the handler fails and
        // returns 0.
        if (!QApplication::focusWidget()) {
            ADD_FAILURE() << "nothing has the focus";
            return 0;
        }
        // Typed into whatever widget has the focus, not into a chosen editor.
        test::typeText(QApplication::focusWidget(), QStringLiteral("王五"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(m->value(1, 0).toText(), QStringLiteral("王五"));
        for (const QString &right : editingRightColumns() + QStringList{QStringLiteral("浏览权")})
            EXPECT_FALSE(m->value(1, m->columnIndex(right)).toYesNo()) << right.toStdString();
        EXPECT_EQ(g->currentIndex().column(), columnOf(g, u"密码"));

        // 撤销编辑 with the password still open and empty, or right after
        // 添加用户: the new row goes whole and no editor stays open.
        for (const bool typedName : {true, false}) {
            SCOPED_TRACE(typedName);
            if (!typedName)
                press(w, u"添加用户");
            EXPECT_TRUE(g->isEditing());
            press(w, u"撤销编辑");
            EXPECT_EQ(g->rowCount(), 1);
            EXPECT_FALSE(g->isEditing());
            EXPECT_EQ(openEditors(), 0);
            EXPECT_EQ(m->value(0, 0).toText(), kZhang);
            // The 数据恢复权 click on kZhang's row stays pending; undo removes only the new row.
            EXPECT_EQ(m->rowState(0), ListGridModel::RowState::Modified) << "the other row keeps its change";
        }
        press(w, u"关闭窗口");
        return w->result();
    });
    showUserAdministration();
    EXPECT_TRUE(ui.messages.empty());
    // Only the administrator and kZhang are stored: neither the new rows nor the pending change of
    // rights were written.
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT COUNT(*) FROM 用户管理")).toInteger(), 2);
}

TEST_F(UserWindowTest, DeleteStoresAtOnceUndoForgetsTheRowsChange)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {2});
    addUserWithPassword(kLi, QStringLiteral("Ls-2277"));
    loggedInAs(adminName(), {1, 2, 3, 4, 5, 6});
    windows.expect(QStringLiteral("frmUser1"), [&](QWidget *window) {
        auto *w = static_cast<frmUser1 *>(window);
        showAndWait(w);
        UserListGrid *g = w->grid();
        ListGridModel *m = g->gridModel();
        // The list order is not assumed; the rows are found by name.
        const int zhang = m->value(0, 0).toText() == kZhang ? 0 : 1;
        const int li = 1 - zhang;

        // Undo puts back the stored rights of the current row.
        click(g, zhang, columnOf(g, u"浏览权"));
        EXPECT_FALSE(m->value(zhang, columnOf(g, u"人事修改权")).toYesNo());
        // Undo puts back the stored rights of the current row and leaves nothing pending.
        press(w, u"撤销编辑");
        EXPECT_FALSE(m->hasPendingChanges());
        EXPECT_TRUE(m->value(zhang, columnOf(g, u"人事修改权")).toYesNo());
        EXPECT_FALSE(m->value(zhang, columnOf(g, u"浏览权")).toYesNo());

        // Delete takes the current user away at once, without asking.
        click(g, li, columnOf(g, u"数据恢复权"));
        press(w, u"删除用户");
        EXPECT_EQ(g->rowCount(), 1);
        EXPECT_EQ(m->value(0, 0).toText(), kZhang);
        press(w, u"关闭窗口");
        return w->result();
    });
    showUserAdministration();
    EXPECT_TRUE(ui.messages.empty());
    // kLi is gone from the table although nothing was saved, because delete writes at once.
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT COUNT(*) FROM 用户管理 WHERE 用户名 = ?", {kLi})).toInteger(), 0);
    // kZhang's stored rights are unchanged, since the undone change was never saved.
    EXPECT_EQ(storedRights(kZhang), (std::vector<int>{0, 1, 0, 0, 0, 0}));
}

TEST_F(UserWindowTest, TheAdministratorsNameCannotBeAddedInTheWindow)
{
    loggedInAs(adminName(), {1, 2, 3, 4, 5, 6});
    windows.expect(QStringLiteral("frmUser1"), [&](QWidget *window) {
        auto *w = static_cast<frmUser1 *>(window);
        showAndWait(w);
        UserListGrid *g = w->grid();
        // With no other user stored, the list is empty.
        EXPECT_EQ(g->rowCount(), 0); // the administrator is not listed
        press(w, u"添加用户");
        test::typeText(editor(g), adminName());
        QTest::keyClick(editor(g), Qt::Key_Tab);
        test::typeText(editor(g), QStringLiteral("Ad-7000"));
        // Saving refuses the administrator's name like any other taken name.
        press(w, u"保存编辑");
        EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("用户名有重复不能写入，请修改后保存。")});
        // The row stays as typed, to be corrected.
        EXPECT_EQ(g->rowCount(), 1);
        // The row is still marked as added, not dropped.
        EXPECT_EQ(g->gridModel()->rowState(0), ListGridModel::RowState::Added);
        press(w, u"关闭窗口");
        return w->result();
    });
    showUserAdministration();
    // Only the administrator is stored, and its password still checks as before.
    EXPECT_EQ(inst.connect()->scalar(data::Query("SELECT COUNT(*) FROM 用户管理")).toInteger(), 1);
    EXPECT_EQ(data::checkPassword(QStringLiteral("admin"), storedPassword(adminName())), data::PasswordCheck::Right);
}

} // namespace
