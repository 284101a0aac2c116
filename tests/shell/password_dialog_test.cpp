/*
 * Tests password changes at two levels: changePassword and passwordDialogSetup called directly,
 * and the DlgModiPassword dialog driven under ModalScript with real clicks and typing. Each
 * outcome is judged twice: by the value or box the change produces, and by whether a fresh
 * LoginSession then accepts the new password and refuses the old one. Every password a test types
 * and every hash it stores goes into secrets, so the fixture's TearDown fails any message that
 * shows one. PasswordDialogTest reuses logsIn and the user helpers of PasswordChangeTest, and adds
 * finding and filling the dialog's named fields.
 */
#include "data/password_hash.h"
#include "shell/login.h"
#include "shell/ui/DlgModiPassword.h"
#include "shell/ui/login_windows.h"
#include "user_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace pelora;
using namespace pelora::shell;
using namespace pelora::test;

namespace {

class PasswordChangeTest : public test::UserFixture {
protected:
    // Answers whether a fresh login with this name and password succeeds, then puts back the
    // application context so the test's own logged-in state outlives the check.
    bool logsIn(const QString &name, const QString &password)
    {
        // The whole context is saved and then reset, so the login starts from a clean state and
        // anything it changes is undone afterwards.
        const AppContext saved = appContext();
        resetAppContext();
        LoginSession s;
        // The box count is taken before the login, so a refusal can be shown to add exactly one
        // box.
        const std::size_t boxes = ui.recordedMessages().size();
        const bool ok = s.confirm(name, password) == LoginSession::Outcome::LoggedIn;
        appContext() = saved;
        // A refused password is told, and that box is the answer looked for.
        if (!ok) {
            EXPECT_EQ(ui.recordedMessages().size(), boxes + 1);
            EXPECT_EQ(ui.messages.back().text, QStringLiteral("无效的密码，请重试!"));
        }
        return ok;
    }
};

TEST_F(PasswordChangeTest, TheOldPasswordAndTheConfirmationAreChecked)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    loggedInAs(kZhang);
    secrets << QStringLiteral("Zs-2299");
    // All cases run against the same stored hash, and only the last one changes it, so every
    // earlier case faces the original password. An empty old password is wrong because a hash is
    // stored.
    const struct {
        const char *oldPw, *newPw, *confirmation;
        PasswordChange result;
        const char16_t *message;
    } cases[] = {
        {"Zs-1180", "Zs-2299", "Zs-2299", PasswordChange::WrongOldPassword, u"原密码不对。"},
        {"", "Zs-2299", "Zs-2299", PasswordChange::WrongOldPassword, u"原密码不对。"},
        {"Zs-1188", "Zs-2299", "Zs-2290", PasswordChange::ConfirmationDiffers, u"新密码确认不对。"},
        {"Zs-1188", "Zs-2299", "Zs-2299", PasswordChange::Changed, u"密码修改成功，请将新密码保存好。"},
    };
    for (const auto &c : cases) {
        // Cleared so that each case sees only its own box.
        ui.clear();
        EXPECT_EQ(changePassword(kZhang, QString::fromLatin1(c.oldPw), QString::fromLatin1(c.newPw),
                                 QString::fromLatin1(c.confirmation)),
                  c.result)
            << c.oldPw << " " << c.confirmation;
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, QString::fromUtf16(c.message));
        // Only success shows without an icon; every refusal is a warning.
        EXPECT_EQ(ui.messages[0].icon, c.result == PasswordChange::Changed ? Icon::None : Icon::Warning);
    }
    // The new hash joins secrets so that TearDown also fails any message that shows it.
    const QString stored = storedPassword(kZhang);
    secrets << stored;
    EXPECT_TRUE(data::isPasswordHash(stored));
    EXPECT_TRUE(logsIn(kZhang, QStringLiteral("Zs-2299")));
    // The old password must now be refused, which also checks the refusal box that logsIn expects.
    EXPECT_FALSE(logsIn(kZhang, QStringLiteral("Zs-1188")));
}

TEST_F(PasswordChangeTest, AnEmptyNewPasswordLeavesTheUserWithoutOne)
{
    // A stored plain text still counts as the old password in the check.
    addUser(kZhang, QStringLiteral("Pl-9043")); // plain text of an older database
    loggedInAs(kZhang);
    // An empty new password with an empty confirmation matches and is accepted. The stored value
    // then becomes empty, not a hash.
    EXPECT_EQ(changePassword(kZhang, QStringLiteral("Pl-9043"), QString(), QString()), PasswordChange::Changed);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("密码修改成功，请将新密码保存好。")});
    EXPECT_TRUE(storedPassword(kZhang).isEmpty());
    EXPECT_TRUE(logsIn(kZhang, QString()));
}

TEST_F(PasswordChangeTest, OnlyTheAdministratorChangesSomebodyElses)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    addUserWithPassword(kLi, QStringLiteral("Ls-2277"));
    secrets << QStringLiteral("Nw-5151");
    const QString liBefore = storedPassword(kLi);

    // 张三 knows 李四's password, but it is not his to change.
    loggedInAs(kZhang);
    // For a user who is not the administrator, the setup shows only his own name, locked, with no
    // other names to choose.
    const PasswordDialogSetup own = passwordDialogSetup({adminName(), kZhang, kLi});
    EXPECT_EQ(own.shownName, kZhang);
    EXPECT_FALSE(own.nameEditable);
    EXPECT_TRUE(own.choices.isEmpty());
    // Even with the right old password, another user's password is refused with the same box as a
    // wrong one, and his stored hash stays as it was.
    EXPECT_EQ(changePassword(kLi, QStringLiteral("Ls-2277"), QStringLiteral("Nw-5151"), QStringLiteral("Nw-5151")),
              PasswordChange::WrongOldPassword);
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("原密码不对。")});
    EXPECT_EQ(storedPassword(kLi), liBefore);

    // The administrator may choose any user.
    resetAppContext();
    loggedInAs(adminName());
    const PasswordDialogSetup admin = passwordDialogSetup({adminName(), kZhang, kLi});
    EXPECT_EQ(admin.shownName, adminName());
    EXPECT_TRUE(admin.nameEditable);
    // The choices are the names given without the administrator, in the given order; the
    // administrator's name is only the shown text.
    EXPECT_EQ(admin.choices, (QStringList{kZhang, kLi}));
    EXPECT_EQ(changePassword(kLi, QStringLiteral("Ls-2277"), QStringLiteral("Nw-5151"), QStringLiteral("Nw-5151")),
              PasswordChange::Changed);
    EXPECT_EQ(ui.messages.back().text, QStringLiteral("密码修改成功，请将新密码保存好。"));
    secrets << storedPassword(kLi);
    EXPECT_TRUE(logsIn(kLi, QStringLiteral("Nw-5151")));
}

class PasswordDialogTest : public PasswordChangeTest {
protected:
    // windows.expect registers, by object name, a handler that drives that window while it is open
    // and returns its result.
    test::ModalScript windows;
    template <typename T>
    static T *child(QWidget *w, const char *name)
    {
        // Looks up a child by object name; the result is null when no child has that name.
        return w->findChild<T *>(QString::fromLatin1(name));
    }
    static void fill(QWidget *w, const char *oldPw, const char *newPw, const char *confirmation)
    {
        // Each field is cleared first, so the new text replaces what an earlier attempt left
        // instead of adding to it.
        for (const auto &[box, text] : {std::pair{"txtOldPassword", oldPw}, std::pair{"txtNewPassword", newPw},
                                        std::pair{"txtConfirmPassword", confirmation}}) {
            child<QLineEdit>(w, box)->clear();
            test::typeText(child<QLineEdit>(w, box), QString::fromLatin1(text));
        }
    }
};

TEST_F(PasswordDialogTest, AUserChangesHisOwnPassword)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    addUserWithPassword(kLi, QStringLiteral("Ls-2277"));
    loggedInAs(kZhang);
    secrets << QStringLiteral("Zs-3344");
    windows.expect(QStringLiteral("DlgModiPassword"), [&](QWidget *w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("修改密码"));
        // Equal minimum and maximum sizes mean the dialog cannot be resized.
        EXPECT_EQ(w->minimumSize(), w->maximumSize());
        w->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(w));
        auto *names = child<QComboBox>(w, "cmbUserName");
        EXPECT_FALSE(names->isEnabled());
        EXPECT_EQ(names->count(), 1);
        EXPECT_EQ(names->currentText(), kZhang);
        for (const char *box : {"txtOldPassword", "txtNewPassword", "txtConfirmPassword"})
            EXPECT_EQ(child<QLineEdit>(w, box)->echoMode(), QLineEdit::Password) << box;

        // Wrong old password: the dialog stays open and the focus goes back to the old-password
        // field.
        fill(w, "Zs-0000", "Zs-3344", "Zs-3344");
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w, "txtOldPassword"));

        // Confirmation one character off: the focus goes to the confirmation field instead.
        fill(w, "Zs-1188", "Zs-3344", "Zs-3345");
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w, "txtConfirmPassword"));

        fill(w, "Zs-1188", "Zs-3344", "Zs-3344");
        // Only the third attempt closes the dialog, and its result becomes the handler's return
        // value.
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(w->isVisible());
        return static_cast<QDialog *>(w)->result();
    });
    showPasswordDialog();
    // One box per attempt, in the order the attempts were made.
    EXPECT_EQ(ui.messageTexts(), (QStringList{QStringLiteral("原密码不对。"), QStringLiteral("新密码确认不对。"),
                                             QStringLiteral("密码修改成功，请将新密码保存好。")}));
    secrets << storedPassword(kZhang);
    EXPECT_TRUE(logsIn(kZhang, QStringLiteral("Zs-3344")));
}

TEST_F(PasswordDialogTest, TheAdministratorChoosesTheUser)
{
    addUserWithPassword(kZhang, QStringLiteral("Zs-1188"));
    loggedInAs(adminName());
    secrets << QStringLiteral("Zs-5566");
    windows.expect(QStringLiteral("DlgModiPassword"), [&](QWidget *w) {
        auto *names = child<QComboBox>(w, "cmbUserName");
        EXPECT_TRUE(names->isEnabled());
        EXPECT_TRUE(names->isEditable());
        EXPECT_EQ(names->currentText(), adminName());
        // The list holds the other users only; the administrator's name is just the starting text
        // of the editable box.
        EXPECT_EQ(names->findText(kZhang), 0);
        EXPECT_EQ(names->findText(adminName()), -1);
        names->setCurrentIndex(names->findText(kZhang));
        fill(w, "Zs-1188", "Zs-5566", "Zs-5566");
        QTest::mouseClick(child<QPushButton>(w, "cmdOK"), Qt::LeftButton);
        return static_cast<QDialog *>(w)->result();
    });
    showPasswordDialog();
    EXPECT_EQ(ui.messageTexts(), QStringList{QStringLiteral("密码修改成功，请将新密码保存好。")});
    secrets << storedPassword(kZhang);
    EXPECT_TRUE(logsIn(kZhang, QStringLiteral("Zs-5566")));
    // 取消 changes nothing.
    windows.expect(QStringLiteral("DlgModiPassword"), [&](QWidget *w) {
        // What is typed is thrown away on cancel: the administrator still logs in afterwards with
        // the password it had.
        fill(w, "admin", "Ad-1", "Ad-1");
        QTest::mouseClick(child<QPushButton>(w, "cmdCancel"), Qt::LeftButton);
        return static_cast<QDialog *>(w)->result();
    });
    showPasswordDialog();
    EXPECT_TRUE(logsIn(adminName(), QStringLiteral("admin")));
}

} // namespace
