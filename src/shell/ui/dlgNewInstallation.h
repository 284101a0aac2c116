#pragma once

#include <QDialog>

class QLineEdit;
class QLabel;

namespace pelora::shell {

// Shown once, when the program starts in a folder without a database: the
// person names the company and chooses the administrator's initial password,
// and the installation is made.
class dlgNewInstallation : public QDialog {
    Q_OBJECT
public:
    explicit dlgNewInstallation(QWidget *parent = nullptr);

    // Makes the installation from the boxes; false (with the reason shown)
    // when the boxes are not acceptable or the installation failed.
    bool create();

private:
    QLineEdit *company_;
    QLineEdit *password_;
    QLineEdit *confirm_;
    QLabel *folder_;
};

} // namespace pelora::shell
