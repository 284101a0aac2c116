#pragma once

#include "shell/login.h"
#include "shell/ui/login_windows.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace pelora::shell {

// The login window: the user's name from an editable list of the users, his
// password, 确定 and 取消. Shown at start-up and again from the menu to
// change the user. It counts the failed attempts since it was opened.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget *parent = nullptr);

    // Reads the user names into the list (the opening of the window).
    LoginSession::Opening load();

    LoginOutcome outcome() const { return outcome_; }
    int failedAttempts() const { return session_.failedAttempts(); }

    // The emblem the window shows, painted at a size (device-independent pixels).
    static QPixmap emblem(const QSize &size, qreal devicePixelRatio);

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void reject() override;

private:
    LoginSession session_;
    LoginOutcome outcome_ = LoginOutcome::Cancelled;
    QLabel *picture_;
    QComboBox *cmbUserName_;
    QLineEdit *txtPassword_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace pelora::shell
