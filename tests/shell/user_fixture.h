#pragma once

// A fresh installation with a few users of our own beside the administrator,
// the scripted interaction seam, and a check that no message ever carried a
// password or its hash.

#include "data/connection.h"
#include "data/password_hash.h"
#include "shell/app_context.h"
#include "support/scripted_interaction.h"
#include "support/test_installation.h"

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

class UserFixture : public ::testing::Test {
protected:
    TestInstallation inst;
    ScriptedInteraction ui;
    // Every password a test stores or types, and every hash stored: none of
    // them may appear in a message.
    QStringList secrets{QString::fromLatin1(TestInstallation::AdminPassword)};

    void SetUp() override { shell::resetAppContext(); }

    void TearDown() override
    {
        for (const shell::Message &m : ui.messages) {
            EXPECT_FALSE(m.text.contains(QLatin1String("$argon2"))) << m.text.toStdString();
            for (const QString &s : secrets)
                EXPECT_FALSE(m.text.contains(s) || m.title.contains(s)) << m.text.toStdString();
        }
        shell::resetAppContext();
    }

    // A user with a stored 密码 as given (a hash, a plain text of an older
    // database, empty or null) and the rights of the indexes given.
    void addUser(const QString &name, const data::Value &storedPassword, std::initializer_list<int> rights = {})
    {
        auto has = [&](int r) { return std::find(rights.begin(), rights.end(), r) != rights.end(); };
        if (storedPassword.kind() == data::Kind::Text && !storedPassword.text().isEmpty())
            secrets << storedPassword.text();
        inst.connect()->execute(
            data::Query("INSERT INTO 用户管理 (用户名, 密码, 工资修改权, 人事修改权, 数据恢复权, 浏览权, 合同修改仅, "
                        "数据优化权) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                        {name, storedPassword, has(1), has(2), has(3), has(4), has(5), has(6)}));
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
