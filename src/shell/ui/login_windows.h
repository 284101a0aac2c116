#pragma once

#include <functional>

class QHBoxLayout;
class QPushButton;
class QWidget;

namespace pelora::shell {

enum class LoginOutcome {
    LoggedIn,
    Cancelled,           // 取消 or the close box
    Failed,              // three failures at the first login, or a failed change of user
    DatabaseUnavailable, // the database could not be opened as the window opened
};

// The login window, modal. At the first login every outcome but LoggedIn
// means the program ends; on a later login (a change of user from the menu)
// the outcome changes nothing for the caller: the previous user stays unless
// the login succeeded.
LoginOutcome showLogin();

// The user administration (administrator only; everybody else is told so and
// the window does not open).
void showUserAdministration();

// The password dialog: the administrator may choose any user, everybody else
// changes his own password.
void showPasswordDialog();

// Shown, modally, after the login window could not open the database at all:
// the data-source dialog. Empty until that dialog is installed.
std::function<void()> &dataSourceErrorDialog();


// Their buttons "确定" (the default, cmdOK) and "取消" (cmdCancel), at the
// right of a row.
QHBoxLayout *okCancelRow(QWidget *window, QPushButton **ok, QPushButton **cancel);

} // namespace pelora::shell
