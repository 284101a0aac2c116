/*
 * Tests the login rules through LoginSession and through the frmLogin window that showLogin opens.
 * The session tests call open and confirm directly. They check the outcome, the app context (login
 * state, current user, caption, rights) and the messages recorded by the fixture's ui. The window
 * tests script the modal frmLogin with ModalScript, typing into its name and password boxes and
 * pressing its buttons. UserFixture supplies the installation, the user rows, the context reset
 * and the recorded messages; a session counts failures and treats the first login differently from
 * a change of user.
 */
#include "data/data_source.h"
#include "data/password_hash.h"
#include "shell/app_context.h"
#include "shell/login.h"
#include "shell/ui/frmLogin.h"
#include "shell/ui/login_windows.h"
#include "shell/users.h"
#include "user_fixture.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::shell;
using namespace pelora::test;

namespace {

// Adds no members; everything comes from UserFixture.
class LoginTest : public test::UserFixture {};

TEST_F(LoginTest, PasswordRuleDecidesTheFirstLogin)
{
    // Each case stores a password in some form and enters a text; right tells whether the login
    // should succeed.
    const struct {
        const char *name;
        data::Value stored;
        const char *entered;
        bool right;
    } cases[] = {
        {"无密码甲", data::Value(QString()), "", true},
        {"无密码乙", data::Value(), "", true}, // a null 密码 is no password too
        {"无密码丙", data::Value(QString()), "Xq-7731", false},
        {"散列甲", data::hashPassword(QStringLiteral("Kw-5520")), "Kw-5520", true},
        {"散列乙", data::hashPassword(QStringLiteral("Kw-5520")), "kw-5520", false},
        {"散列丙", data::hashPassword(QStringLiteral("Kw-5520")), "", false},
        {"明文甲", data::Value(QStringLiteral("Pl-9043")), "Pl-9043", true},
        {"明文乙", data::Value(QStringLiteral("Pl-9043")), "Pl-904", false},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf8(c.name);
        // Each case adds its own user and resets the context, so every confirm is a first login.
        addUser(name, c.stored);
        resetAppContext();
        LoginSession session;
        QStringList names;
        // Opening must report Ready along with the list of names.
        ASSERT_EQ(session.open(&names), LoginSession::Opening::Ready);
        const auto outcome = session.confirm(name, QString::fromUtf8(c.entered));
        EXPECT_EQ(outcome, c.right ? LoginSession::Outcome::LoggedIn : LoginSession::Outcome::Stay) << c.name;
        EXPECT_EQ(appContext().loggedIn, c.right) << c.name;
        // A failure shows exactly one retry message, and a success shows none.
        EXPECT_EQ(ui.messageTexts(), c.right ? QStringList{} : QStringList{QStringLiteral("无效的密码，请重试!")})
            << c.name;
        // Clears the recorded messages before the next case.
        ui.clear();
    }
}

TEST_F(LoginTest, PlainTextIsAcceptedOnceThenStoredAsItsHash)
{
    addUser(kZhang, QStringLiteral("Pl-9043"));
    LoginSession first;
    EXPECT_EQ(first.confirm(kZhang, QStringLiteral("Pl-9043")), LoginSession::Outcome::LoggedIn);
    const QString stored = storedPassword(kZhang);
    // A plain text accepted on its first use is rewritten in the table as a hash.
    EXPECT_TRUE(data::isPasswordHash(stored));
    secrets << stored;

    // The next start: the same password still works, a plain text equal to
    // the hash does not.
    resetAppContext();
    LoginSession next;
    // Typing the stored hash itself is refused.
    EXPECT_EQ(next.confirm(kZhang, stored), LoginSession::Outcome::Stay);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("无效的密码，请重试!")});
    EXPECT_EQ(next.confirm(kZhang, QStringLiteral("Pl-9043")), LoginSession::Outcome::LoggedIn);
    // The second login leaves the stored hash as it was.
    EXPECT_EQ(storedPassword(kZhang), stored);
}

TEST_F(LoginTest, SuccessSetsUserCaptionAndRightsInIndexOrder)
{
    // 浏览权 (4) and 合同修改仅 (5) lie in the other order in the table.
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {1, 5});
    addUserWithPassword(kLi, QStringLiteral("Ls-2277"), {3, 4});
    // Sets one right column to NULL for Li; the expected rights below show that a null right reads
    // as false.
    inst.connect()->execute(data::Query("UPDATE 用户管理 SET 工资修改权 = NULL WHERE 用户名 = ?", {kLi}));

    LoginSession session;
    // Blanks around the typed name do not matter; the row's name is taken.
    ASSERT_EQ(session.confirm(QStringLiteral("  张三 "), QStringLiteral("Zs-1188")), LoginSession::Outcome::LoggedIn);
    const AppContext &ctx = appContext();
    EXPECT_TRUE(ctx.loggedIn);
    EXPECT_EQ(ctx.currentUser, kZhang);
    EXPECT_EQ(ctx.loginCaption, QStringLiteral("   登录人员：张三"));
    // Seven entries indexed by right number; index 0 stays false for both users, so Zhang's rights
    // 1 and 5 appear at indices 1 and 5.
    EXPECT_EQ(ctx.userRights, (std::array<bool, 7>{false, true, false, false, false, true, false}));

    // A change of user replaces all six; an empty right counts as not set.
    LoginSession change;
    ASSERT_EQ(change.confirm(kLi, QStringLiteral("Ls-2277")), LoginSession::Outcome::LoggedIn);
    EXPECT_EQ(ctx.currentUser, kLi);
    EXPECT_EQ(ctx.userRights, (std::array<bool, 7>{false, false, false, true, true, false, false}));
    // Both logins succeeded without a single message.
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LoginTest, ThreeFailuresAtTheFirstLoginEndIt)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    LoginSession session;
    // A name that is not there counts like a wrong password.
    EXPECT_EQ(session.confirm(QStringLiteral("王五"), QString()), LoginSession::Outcome::Stay);
    EXPECT_EQ(session.confirm(kZhang, QStringLiteral("Zs-1189")), LoginSession::Outcome::Stay);
    // The third failure returns EndProgram rather than Stay.
    EXPECT_EQ(session.confirm(kZhang, QString()), LoginSession::Outcome::EndProgram);
    EXPECT_EQ(session.failedAttempts(), 3);
    ASSERT_EQ(ui.messages.size(), 3u);
    // The first two messages carry the retry text under the login title with an Ok button; the
    // third announces the end.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(ui.messages[i].text, QStringLiteral("无效的密码，请重试!"));
        EXPECT_EQ(ui.messages[i].title, QStringLiteral("登录"));
        EXPECT_EQ(ui.messages[i].buttons, Buttons::Ok);
    }
    EXPECT_EQ(ui.messages[2].text, QStringLiteral("三次密码错误，登录不成功。"));
    EXPECT_FALSE(appContext().loggedIn);
}

TEST_F(LoginTest, TheSameUserAgainIsAskedToChangeIdentity)
{
    // The administrator is already logged in with rights 1 to 6, so this session is a change of
    // user.
    loggedInAs(adminName(), {1, 2, 3, 4, 5, 6});
    LoginSession session;
    EXPECT_EQ(session.confirm(adminName(), QStringLiteral("admin")), LoginSession::Outcome::Stay);
    // Asking for the same user does not count as a failed attempt.
    EXPECT_EQ(session.failedAttempts(), 0);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("请更换登录身份！"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("朔岚人事管理"));
    EXPECT_EQ(ui.messages[0].icon, Icon::Warning);

    // At the first login only an empty name is "the same user".
    resetAppContext();
    ui.clear();
    LoginSession first;
    // An empty name at the first login gets the same warning.
    EXPECT_EQ(first.confirm(QString(), QString()), LoginSession::Outcome::Stay);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("请更换登录身份！")});
}

TEST_F(LoginTest, AFailedChangeOfUserKeepsThePreviousUser)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {2});
    loggedInAs(adminName(), {1, 2, 3, 4, 5, 6});
    // Keeps a copy of the context to compare with after the failed change.
    const AppContext before = appContext();

    LoginSession session;
    // During a change of user, one wrong password ends the session with Closed rather than Stay.
    EXPECT_EQ(session.confirm(kZhang, QStringLiteral("wrong")), LoginSession::Outcome::Closed);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("以  张三  的身份登录没有成功！"));
    EXPECT_EQ(ui.messages[0].title, QStringLiteral("用户登录"));
    EXPECT_EQ(ui.messages[0].icon, Icon::Warning);
    const AppContext &ctx = appContext();
    EXPECT_EQ(ctx.currentUser, before.currentUser);
    EXPECT_EQ(ctx.loginCaption, before.loginCaption);
    EXPECT_EQ(ctx.userRights, before.userRights);
}

TEST_F(LoginTest, OpeningListsTheNamesInOrder)
{
    addUser(kLi, data::Value(QString()));
    addUser(kZhang, data::Value(QString()));
    addUser(QStringLiteral("Anna"), data::Value(QString()));
    LoginSession session;
    QStringList names;
    ASSERT_EQ(session.open(&names), LoginSession::Opening::Ready);
    // Latin letters first, then Chinese by pinyin: li, xi(tong), zhang.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Anna"), kLi, adminName(), kZhang}));
}

TEST_F(LoginTest, AnUnreachableDatabaseEndsTheLoginThroughTheDataSourceDialog)
{
    // Runs only on the file engine; deleting the database file makes it unreachable.
    PELORA_FILE_ENGINE_ONLY(); // the server's failures: MaintenanceCommands
    ASSERT_TRUE(QFile::remove(inst.databaseFile()));
    int dialogs = 0;
    // Replaces the data source error dialog with a counter, and sets it back to null afterwards.
    dataSourceErrorDialog() = [&] { ++dialogs; };
    test::ModalScript windows; // the login window itself never opens
    EXPECT_EQ(showLogin(), LoginOutcome::DatabaseUnavailable);
    dataSourceErrorDialog() = nullptr;
    EXPECT_EQ(dialogs, 1);
    ASSERT_EQ(ui.messages.size(), 1u);
    // The one message names the database file and has no title.
    EXPECT_TRUE(ui.messages[0].text.contains(QStringLiteral("pelora.mdb"))) << ui.messages[0].text.toStdString();
    EXPECT_TRUE(ui.messages[0].title.isEmpty());
}

TEST_F(LoginTest, OtherFailuresWhileOpeningShowTheirNumberAndGoOn)
{
    // Dropping the users table makes reading the names fail in another way.
    inst.connect()->execute(data::Query("DROP TABLE 用户管理"));
    LoginSession session;
    QStringList names{QStringLiteral("stale")};
    // Opening still reports Ready, and the stale name list comes back empty.
    EXPECT_EQ(session.open(&names), LoginSession::Opening::Ready);
    EXPECT_TRUE(names.isEmpty());
    ASSERT_EQ(ui.messages.size(), 1u);
    // The message has two lines, the second a non-zero error number.
    const QStringList lines = ui.messages[0].text.split(u'\n');
    ASSERT_EQ(lines.size(), 2);
    bool isNumber = false;
    EXPECT_NE(lines[1].toInt(&isNumber), 0);
    EXPECT_TRUE(isNumber);
}

// --- the window ----------------------------------------------------------------

class LoginWindowTest : public test::UserFixture {
protected:
    // Scripts each modal window by object name: expect takes the callback that drives the window
    // and returns its result.
    test::ModalScript windows;

    // Finds the window's controls by their object names.
    static QComboBox *nameBox(QWidget *w) { return w->findChild<QComboBox *>(QStringLiteral("cmbUserName")); }
    static QLineEdit *passwordBox(QWidget *w) { return w->findChild<QLineEdit *>(QStringLiteral("txtPassword")); }
    static QPushButton *button(QWidget *w, const char *name)
    {
        return w->findChild<QPushButton *>(QString::fromLatin1(name));
    }
    // Types a name and a password as the user does and presses 确定.
    static void enter(QWidget *w, const QString &name, const QString &password)
    {
        // Selecting everything first lets the typed text replace what was there.
        nameBox(w)->lineEdit()->selectAll();
        test::typeText(nameBox(w)->lineEdit(), name);
        passwordBox(w)->selectAll();
        test::typeText(passwordBox(w), password);
        QTest::mouseClick(button(w, "cmdOK"), Qt::LeftButton);
    }
    static void showAndWait(QWidget *w)
    {
        w->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    }
};

TEST_F(LoginWindowTest, OpensWithTheNamesAndFocusInThePasswordBox)
{
    addUser(kZhang, data::Value(QString()));
    windows.expect(QStringLiteral("frmLogin"), [&](QWidget *w) {
        auto *d = static_cast<frmLogin *>(w);
        EXPECT_EQ(w->windowTitle(), QStringLiteral("朔岚人事管理"));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        QComboBox *names = nameBox(w);
        EXPECT_TRUE(names->isEditable());
        // Two names are listed, the added user and the administrator, with the first one selected.
        EXPECT_EQ(names->count(), 2);
        EXPECT_EQ(names->currentIndex(), 0);
        EXPECT_EQ(names->currentText(), names->itemText(0));
        EXPECT_EQ(passwordBox(w)->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(passwordBox(w)->text().isEmpty());
        EXPECT_EQ(w->focusWidget(), passwordBox(w));
        EXPECT_EQ(button(w, "cmdOK")->text(), QStringLiteral("确定"));
        EXPECT_EQ(button(w, "cmdCancel")->text(), QStringLiteral("取消"));
        // Rejecting makes showLogin return Cancelled.
        d->reject();
        return d->result();
    });
    EXPECT_EQ(showLogin(), LoginOutcome::Cancelled);
}

TEST_F(LoginWindowTest, ARightPasswordLogsInAndClosesTheWindow)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {2});
    windows.expect(QStringLiteral("frmLogin"), [&](QWidget *w) {
        showAndWait(w);
        enter(w, kZhang, QStringLiteral("Zs-1188"));
        // A right password has already hidden the window by the time this check runs.
        EXPECT_FALSE(w->isVisible());
        return static_cast<QDialog *>(w)->result();
    });
    EXPECT_EQ(showLogin(), LoginOutcome::LoggedIn);
    EXPECT_EQ(appContext().currentUser, kZhang);
    EXPECT_TRUE(hasRight(2));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LoginWindowTest, ThreeWrongPasswordsAtStartUpEndTheProgram)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    windows.expect(QStringLiteral("frmLogin"), [&](QWidget *w) {
        showAndWait(w);
        const QStringList tries{QStringLiteral("Wr-0001"), QStringLiteral("Wr-0002")};
        for (const QString &typed : tries) {
            enter(w, kZhang, typed);
            // The window stays, with the entry selected for typing anew.
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(w->focusWidget(), passwordBox(w));
            // The wrong entry stays selected, so the next typing replaces it.
            EXPECT_EQ(passwordBox(w)->selectedText(), typed);
        }
        enter(w, kZhang, QStringLiteral("Wr-0003"));
        EXPECT_FALSE(w->isVisible());
        // The window reports the session's count of three failures.
        EXPECT_EQ(static_cast<frmLogin *>(w)->failedAttempts(), 3);
        return static_cast<QDialog *>(w)->result();
    });
    EXPECT_EQ(showLogin(), LoginOutcome::Failed);
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("无效的密码，请重试!"), QStringLiteral("无效的密码，请重试!"),
                                             QStringLiteral("三次密码错误，登录不成功。")}));
    EXPECT_FALSE(appContext().loggedIn);
}

TEST_F(LoginWindowTest, TheCountStartsAgainWithEachWindow)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    // Two windows in turn, each with two wrong tries and then cancel; because each window counts
    // from zero, neither reaches three, giving four messages in all.
    for (int run = 0; run < 2; ++run) {
        windows.expect(QStringLiteral("frmLogin"), [&](QWidget *w) {
            showAndWait(w);
            enter(w, kZhang, QStringLiteral("Wr-0001"));
            enter(w, kZhang, QStringLiteral("Wr-0002"));
            QTest::mouseClick(button(w, "cmdCancel"), Qt::LeftButton);
            return static_cast<QDialog *>(w)->result();
        });
        EXPECT_EQ(showLogin(), LoginOutcome::Cancelled);
    }
    EXPECT_EQ(ui.messageTexts(), QStringList(4, QStringLiteral("无效的密码，请重试!")));
}

TEST_F(LoginWindowTest, ChangingTheUserFromTheMenu)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"), {4});
    loggedInAs(adminName(), {1, 2, 3, 4, 5, 6});

    // The same user: told so, the window stays until cancelled.
    windows.expect(QStringLiteral("frmLogin"), [&](QWidget *w) {
        showAndWait(w);
        // Entering the same user shows the warning and the window stays open.
        enter(w, adminName(), QStringLiteral("admin"));
        EXPECT_TRUE(w->isVisible());
        QTest::mouseClick(button(w, "cmdCancel"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        return static_cast<QDialog *>(w)->result();
    });
    EXPECT_EQ(showLogin(), LoginOutcome::Cancelled);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("请更换登录身份！")});

    // A wrong password closes the window at once; the administrator stays.
    ui.clear();
    windows.expect(QStringLiteral("frmLogin"), [&](QWidget *w) {
        showAndWait(w);
        // During a change of user, one wrong password closes the window at once.
        enter(w, kZhang, QStringLiteral("Wr-0001"));
        EXPECT_FALSE(w->isVisible());
        return static_cast<QDialog *>(w)->result();
    });
    EXPECT_EQ(showLogin(), LoginOutcome::Failed);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("以  张三  的身份登录没有成功！")});
    EXPECT_EQ(appContext().currentUser, adminName());
    // The administrator keeps right 6.
    EXPECT_TRUE(hasRight(6));

    // The right password makes 张三 the current user with his rights.
    windows.expect(QStringLiteral("frmLogin"), [&](QWidget *w) {
        showAndWait(w);
        enter(w, kZhang, QStringLiteral("Zs-1188"));
        return static_cast<QDialog *>(w)->result();
    });
    EXPECT_EQ(showLogin(), LoginOutcome::LoggedIn);
    EXPECT_EQ(appContext().currentUser, kZhang);
    EXPECT_EQ(appContext().loginCaption, QStringLiteral("   登录人员：张三"));
    EXPECT_TRUE(hasRight(4));
    // Zhang's rights replace the administrator's, so right 6 is gone.
    EXPECT_FALSE(hasRight(6));
}

} // namespace
