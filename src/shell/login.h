#pragma once

#include "data/connection.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace pelora::shell {

// Users and their rights are rows of 用户管理. A user's 密码 holds the salted
// hash of his password, or nothing when he has none; a plain text there was
// written by an older database and is replaced by its hash at the first login
// that enters it. No message or window ever shows what 密码 holds.

// One row of 用户管理 as the login reads it.
struct UserAccount {
    QString name;
    QString storedPassword; // hash, empty, or an old plain text
    std::array<bool, 7> rights{}; // indexes 1 to 6, as AppContext::userRights
};

bool isAdministrator(const QString &userName);

// 用户名 of every user, ordered by name.
QStringList readUserNames(data::Connection &c);
// The row whose 用户名 is exactly the name; none when there is no such row.
std::optional<UserAccount> readUser(data::Connection &c, const QString &name);

// Whether the entry is the user's password: both empty, the entry matching
// the stored hash, or a stored plain text equal to the entry. A plain text
// that matched is replaced by its hash at once (a failure to do so is thrown
// as DbError; the entry was right all the same).
bool isRightPassword(data::Connection &c, const UserAccount &user, const QString &entered);

// Stores a new password for a user as its hash (an empty password stores an
// empty 密码). False when there is no such user.
bool storePassword(data::Connection &c, const QString &userName, const QString &password);

// Makes the user the current user of this run: loggedIn, currentUser,
// loginCaption and userRights of the application context.
void logIn(const UserAccount &user);

// The rules of the login window, apart from the window: the names it offers,
// the confirmation with its messages, and the count of failed attempts since
// the window was opened.
class LoginSession {
public:
    enum class Opening {
        Ready,
        // The database cannot be opened at all (the engine's description was
        // shown): the data-source dialog follows and the login ends.
        DatabaseUnavailable,
    };
    enum class Outcome {
        Stay,       // the window stays open (the password box is selected again after a failure)
        LoggedIn,   // the user is the current user now; the window closes
        Closed,     // a change of user failed; the previous user stays; the window closes
        EndProgram, // the third failure of the first login
    };

    // Reads the user names for the drop-down. Failures are reported as the
    // opening of the window reports them.
    Opening open(QStringList *names);

    // "确定" with the name and the password as typed.
    Outcome confirm(const QString &nameInBox, const QString &password);

    int failedAttempts() const { return attempts_; }

private:
    int attempts_ = 0;
};

// The password dialog: the name it shows, the other names it offers and
// whether the name may be changed (only the administrator chooses a user).
struct PasswordDialogSetup {
    QString shownName;
    QStringList choices;
    bool nameEditable = false;
};
PasswordDialogSetup passwordDialogSetup(const QStringList &allNames);

// "确定" of the password dialog. Shows "原密码不对。", "新密码确认不对。" or
// the success message; true when the password was changed and the dialog
// closes. Only the administrator may change another user's password.
enum class PasswordChange { WrongOldPassword, ConfirmationDiffers, Changed, Failed };
PasswordChange changePassword(const QString &userName, const QString &oldPassword, const QString &newPassword,
                              const QString &confirmation);

} // namespace pelora::shell
