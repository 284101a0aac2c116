/*
 * Reads users and their rights from 用户管理, checks an entered password against the stored one, and
 * makes a user the current user in the application context. LoginSession::open fills the login
 * drop-down with user names. LoginSession::confirm then reads the named user, checks the password
 * and either calls logIn or counts a failed attempt. changePassword uses the same readUser and
 * checkPassword before storing the new hash. Plain-text passwords are replaced by their hash when
 * a login matches them.
 */
#include "shell/login.h"

#include "data/data_source.h"
#include "data/password_hash.h"
#include "data/schema.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"

namespace pelora::shell {

using data::DbCondition;
using data::DbError;
using data::Query;

namespace {

// The failures of opening the database that mean it cannot be reached at all.
bool isGeneralFailure(const DbError &e)
{
    // Only these conditions stop the login. Any other error at opening is reported with its engine
    // number, and the window still opens.
    switch (e.condition()) {
    case DbCondition::NotADatabase:
    case DbCondition::CantOpen:
    case DbCondition::IO: return true;
    default: return false;
    }
}

void reportWithNumber(const DbError &e)
{
    // The engine's code goes on a line of its own, below the description.
    say(e.description() + u'\n' + QString::number(e.engineCode()));
}

} // namespace

bool isAdministrator(const QString &userName)
{
    return userName == QString::fromUtf16(data::AdministratorName);
}

QStringList readUserNames(data::Connection &c)
{
    // The ordering expression comes from the connection's dialect, so the names sort by the
    // engine's text order.
    const data::ResultSet rs =
        c.select(Query(QStringLiteral("SELECT 用户名 FROM 用户管理 ORDER BY ") + c.dialect().textOrder(QStringLiteral("用户名"))));
    QStringList names;
    names.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        names << rs.text(r, 0);
    return names;
}

std::optional<UserAccount> readUser(data::Connection &c, const QString &name)
{
    // The rights in the order of their indexes 1 to 6 (not the table's order).
    const data::ResultSet rs = c.select(Query("SELECT 用户名, 密码, 工资修改权, 人事修改权, 数据恢复权, 浏览权, "
                                              "合同修改仅, 数据优化权 FROM 用户管理 WHERE 用户名 = ?",
                                              {name}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    UserAccount u;
    u.name = rs.text(0, 0);
    u.storedPassword = rs.text(0, 1);
    // Right i is read from result column i+1. For example, right 1 is 工资修改权 in column 2, and right
    // 6 is 数据优化权 in column 7. A null cell counts as no right.
    for (int i = 1; i <= 6; ++i)
        u.rights[i] = !rs.isNull(0, i + 1) && rs.value(0, i + 1).toYesNo();
    return u;
}

bool isRightPassword(data::Connection &c, const UserAccount &user, const QString &entered)
{
    switch (data::checkPassword(entered, user.storedPassword)) {
    case data::PasswordCheck::Wrong: return false;
    case data::PasswordCheck::Right: return true;
    // The WHERE also matches the old plain text, so if the password was changed elsewhere
    // meanwhile, no row is updated. A failing update is thrown as DbError after the check has
    // already succeeded.
    case data::PasswordCheck::RightButPlain:
        // Only while the row still holds that plain text: a password changed
        // meanwhile on another computer stays as it is.
        c.execute(Query("UPDATE 用户管理 SET 密码 = ? WHERE 用户名 = ? AND 密码 = ?",
                        {data::hashPassword(entered), user.name, user.storedPassword}));
        return true;
    }
    return false;
}

bool storePassword(data::Connection &c, const QString &userName, const QString &password)
{
    // An empty password stores a null 密码, never the hash of an empty text.
    const QString stored = password.isEmpty() ? QString() : data::hashPassword(password);
    // The result is true only when some row with that 用户名 was updated.
    return c.execute(Query("UPDATE 用户管理 SET 密码 = ? WHERE 用户名 = ?", {stored, userName})) > 0;
}

void logIn(const UserAccount &user)
{
    AppContext &ctx = appContext();
    ctx.loggedIn = true;
    ctx.currentUser = user.name;
    ctx.loginCaption = QStringLiteral("   登录人员：") + user.name;
    ctx.userRights = user.rights;
    // readUser never sets index 0, and it is cleared here whatever the account holds.
    ctx.userRights[0] = false;
}

// --- the login window's rules ------------------------------------------------

LoginSession::Opening LoginSession::open(QStringList *names)
{
    attempts_ = 0;
    names->clear();
    try {
        auto c = data::openConnection();
        *names = readUserNames(*c);
    } catch (const DbError &e) {
        // Returning DatabaseUnavailable leaves the names empty.
        if (isGeneralFailure(e)) {
            reportDbError(e);
            return Opening::DatabaseUnavailable;
        }
        // The window opens with an empty or partial name list.
        reportWithNumber(e);
    }
    return Opening::Ready;
}

LoginSession::Outcome LoginSession::confirm(const QString &nameInBox, const QString &password)
{
    const QString caption = QString::fromUtf16(ProductName);
    AppContext &ctx = appContext();
    // Entering the name of the user already logged in is refused before any attempt is counted.
    if (nameInBox == ctx.currentUser) {
        interaction().message(Message{QStringLiteral("请更换登录身份！"), caption, Icon::Warning, Buttons::Ok, {}});
        return Outcome::Stay;
    }
    ++attempts_;

    bool right = false;
    std::optional<UserAccount> user;
    // If the read does not succeed, the window stays open, but the attempt has already been
    // counted.
    const bool read = runOnConnection([&](data::Connection &c) {
        user = readUser(c, nameInBox.trimmed());
        if (user) {
            try {
                right = isRightPassword(c, *user, password);
            } catch (const DbError &e) {
                // The entry was right; only replacing the old plain text
                // failed. The login goes on; the next one tries again.
                right = true;
                // right is already true, so the login goes on after this report.
                reportDbError(e);
            }
        }
    });
    if (!read)
        return Outcome::Stay;

    if (right) {
        logIn(*user);
        return Outcome::LoggedIn;
    }
    // With a user already logged in, a failed change of user closes the window at once, without
    // the three-attempt limit.
    if (ctx.loggedIn) {
        interaction().message(Message{QStringLiteral("以  ") + nameInBox + QStringLiteral("  的身份登录没有成功！"),
                                      QStringLiteral("用户登录"), Icon::Warning, Buttons::Ok, {}});
        return Outcome::Closed;
    }
    // For example, the first and second failures give Stay; the third (attempts_ == 3) ends the
    // program.
    if (attempts_ < 3) {
        say(QStringLiteral("无效的密码，请重试!"), QStringLiteral("登录"));
        return Outcome::Stay;
    }
    say(QStringLiteral("三次密码错误，登录不成功。"));
    return Outcome::EndProgram;
}

// --- the password dialog ------------------------------------------------------

PasswordDialogSetup passwordDialogSetup(const QStringList &allNames)
{
    PasswordDialogSetup s;
    const QString current = appContext().currentUser;
    s.shownName = current;
    s.nameEditable = isAdministrator(current);
    if (s.nameEditable) {
        for (const QString &n : allNames)
            if (n != current)
                s.choices << n;
    }
    return s;
}

PasswordChange changePassword(const QString &userName, const QString &oldPassword, const QString &newPassword,
                              const QString &confirmation)
{
    const std::optional<PasswordChange> outcome = readDbStep([&] {
        auto c = data::openConnection();
        // Everybody but the administrator changes only his own password.
        const QString current = appContext().currentUser;
        std::optional<UserAccount> user;
        // When someone else names another user, user stays empty, and this is reported exactly
        // like a wrong old password.
        if (isAdministrator(current) || userName == current)
            user = readUser(*c, userName);
        // RightButPlain counts as a correct old password here, and no hash replacement happens.
        if (!user || data::checkPassword(oldPassword, user->storedPassword) == data::PasswordCheck::Wrong) {
            interaction().message(Message{QStringLiteral("原密码不对。"), {}, Icon::Warning, Buttons::Ok, {}});
            return PasswordChange::WrongOldPassword;
        }
        if (newPassword != confirmation) {
            interaction().message(Message{QStringLiteral("新密码确认不对。"), {}, Icon::Warning, Buttons::Ok, {}});
            return PasswordChange::ConfirmationDiffers;
        }
        // The result is ignored because the row was just read on this connection.
        storePassword(*c, user->name, newPassword);
        return PasswordChange::Changed;
    });
    // An empty outcome from readDbStep gives Failed, and no message is shown here.
    if (!outcome)
        return PasswordChange::Failed;
    if (*outcome == PasswordChange::Changed)
        say(QStringLiteral("密码修改成功，请将新密码保存好。"));
    return *outcome;
}

} // namespace pelora::shell
