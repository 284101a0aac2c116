/*
 * Opens the login, user-administration and password windows modally, keeps the slot for the
 * data-source dialog, and builds the OK/Cancel button row for these windows.
 */
#include "shell/ui/login_windows.h"

#include "shell/app_context.h"
#include "shell/interaction.h"
#include "shell/login.h"
#include "shell/ui/DlgModiPassword.h"
#include "shell/ui/frmLogin.h"
#include "shell/ui/frmUser1.h"
#include "shell/ui/modal.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace pelora::shell {

// A function-local static, created on first use. It stays empty until something assigns it, so
// callers test it before calling it.
std::function<void()> &dataSourceErrorDialog()
{
    static std::function<void()> dialog;
    return dialog;
}

// Both buttons are children of window, and the returned layout has no parent until the caller adds
// it. Only OK is the default button, and Cancel has auto-default off, so Enter presses OK.
QHBoxLayout *okCancelRow(QWidget *window, QPushButton **ok, QPushButton **cancel)
{
    *ok = new QPushButton(QStringLiteral("确定"), window);
    (*ok)->setObjectName(QStringLiteral("cmdOK"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(QStringLiteral("取消"), window);
    (*cancel)->setObjectName(QStringLiteral("cmdCancel"));
    (*cancel)->setAutoDefault(false);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}

LoginOutcome showLogin()
{
    frmLogin window;
    // When load reports the database unavailable, the window never runs: the installed data-source
    // dialog, if any, is shown instead and that outcome is returned.
    if (window.load() == LoginSession::Opening::DatabaseUnavailable) {
        if (const auto &dialog = dataSourceErrorDialog())
            dialog();
        return LoginOutcome::DatabaseUnavailable;
    }
    runModal(&window);
    return window.outcome();
}

void showUserAdministration()
{
    const QString user = appContext().currentUser;
    // Non-administrators get a warning whose title names the current user, and the window is never
    // built.
    if (!isAdministrator(user)) {
        interaction().message(Message{QStringLiteral("对不起，您不是系统管理员，不能对用户进行管理。"),
                                      QStringLiteral("用户管理      当前登陆人员：") + user, Icon::Warning,
                                      Buttons::Ok, {}});
        return;
    }
    frmUser1 window;
    window.load();
    runModal(&window);
}

void showPasswordDialog()
{
    DlgModiPassword dialog;
    dialog.load();
    runModal(&dialog);
}

} // namespace pelora::shell
