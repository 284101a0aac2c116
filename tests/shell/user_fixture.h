#pragma once

// The window fixture with a few users of our own beside the administrator,
// and a check that no message ever carried a password or its hash.

#include "data/connection.h"
#include "data/password_hash.h"
#include "shell/app_context.h"
#include "support/window_fixture.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <initializer_list>

namespace pelora::test {

// The users the tests add beside the administrator.
inline const QString kZhang = QStringLiteral("张三");
inline const QString kLi = QStringLiteral("李四");

inline QString adminName()
{
    return QStringLiteral("系统管理员");
}

// Types a text into a widget as a person does: Latin text key by key,
// Chinese through the input method, which commits it whole.
inline void typeText(QWidget *w, const QString &text)
{
    bool latin = true;
    for (QChar c : text)
        latin = latin && c.unicode() < 0x80;
    if (latin) {
        QTest::keyClicks(w, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
}

class UserFixture : public WindowTest {
protected:
    // Every password a test stores or types, and every hash stored: none of
    // them may appear in a message.
    QStringList secrets{QString::fromLatin1(TestInstallation::AdminPassword)};

    void TearDown() override
    {
        for (const shell::Message &m : ui.recordedMessages()) {
            EXPECT_FALSE(m.text.contains(QLatin1String("$argon2"))) << m.text.toStdString();
            for (const QString &s : secrets)
                EXPECT_FALSE(m.text.contains(s) || m.title.contains(s)) << m.text.toStdString();
        }
        WindowTest::TearDown();
    }

    // A user with a stored 密码 as given (a hash, a plain text of an older
    // database, empty or null) and the rights of the indexes given.
    void addUser(const QString &name, const data::Value &storedPassword, std::initializer_list<int> rights = {})
    {
        if (storedPassword.kind() == data::Kind::Text && !storedPassword.text().isEmpty())
            secrets << storedPassword.text();
        UserRow user(name);
        user.password(storedPassword);
        for (int r = 1; r <= 6; ++r)
            user.right(r, std::find(rights.begin(), rights.end(), r) != rights.end());
        user.insert(inst);
    }
    void addUserWithPassword(const QString &name, const QString &password, std::initializer_list<int> rights = {})
    {
        secrets << password;
        addUser(name, data::hashPassword(password), rights);
    }

    QString storedPassword(const QString &name)
    {
        return inst.connect()->scalar(data::Query("SELECT 密码 FROM 用户管理 WHERE 用户名 = ?", {name})).toText();
    }

    // Logs a user in without the window (the state a later login starts from).
    void loggedInAs(const QString &name, std::initializer_list<int> rights = {})
    {
        shell::AppContext &ctx = shell::appContext();
        ctx.loggedIn = true;
        ctx.currentUser = name;
        ctx.loginCaption = QStringLiteral("   登录人员：") + name;
        for (int r : rights)
            ctx.userRights[r] = true;
    }
};

} // namespace pelora::test
