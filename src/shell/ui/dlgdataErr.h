#pragma once

#include "shell/maintenance.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace pelora::shell {

// The data-source dialog: "数据源配置" from the menu, "数据源出错" after the
// login could not open the database. It stores the choice of mode and, for
// a new configuration, the host and the user of drive Z:, or the database
// server with its port, database, user and password (the fourth option);
// then the program ends (the new mode is used from the next start).
class dlgdataErr : public QDialog {
    Q_OBJECT
public:
    enum class Opened { FromMenu, AfterFailedOpening };
    explicit dlgdataErr(Opened how, QWidget *parent = nullptr);

    QLineEdit *hostBox() const { return txtHost_; }
    QLineEdit *userBox() const { return txtUser_; }
    QRadioButton *option(int i) const { return options_[i]; }
    // The server fields: 0 host, 1 port, 2 database, 3 user, 4 password.
    QLineEdit *serverBox(int i) const { return serverBoxes_[i]; }
    bool countsAsConfigured() const { return configured_; }
    // Whether 确定 ended the program.
    bool endedProgram() const { return ended_; }

    void cmdOK_Click();
    void optionChosen(int i);

private:
    QLineEdit *txtHost_;
    QLineEdit *txtUser_;
    void chooseServer();
    void focusServerBox(int i);

    QRadioButton *options_[4];
    QGroupBox *serverGroup_;
    QLineEdit *serverBoxes_[5];
    QPushButton *cmdOK_;
    QPushButton *cmdCancel_;
    bool configured_ = true;
    bool ended_ = false;
};

} // namespace pelora::shell
