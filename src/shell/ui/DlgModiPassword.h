#pragma once

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace pelora::shell {

// The password dialog: a user's name, his present password and the new one
// twice. The administrator may choose any user; everybody else changes his
// own password only.
class DlgModiPassword : public QDialog {
    Q_OBJECT
public:
    explicit DlgModiPassword(QWidget *parent = nullptr);

    // Reads the users (the opening of the dialog).
    void load();

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();

private:
    QComboBox *cmbUserName_;
    QLineEdit *txtOldPassword_;
    QLineEdit *txtNewPassword_;
    QLineEdit *txtConfirmPassword_;
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
};

} // namespace pelora::shell
