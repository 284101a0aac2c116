/*
 * Builds the data-source dialog and stores the chosen option. The constructor fills the Z: host
 * and user from readDataSourceSetup and the server fields from readServerSetup. It checks the
 * fourth option when the current mode is Server and the first otherwise. 确定 goes to cmdOK_Click,
 * which hands the fourth option to chooseServer and the other three to applyDataSourceChoice.
 * Whichever path succeeds sets ended_, accepts the dialog and calls endProgram, so endedProgram()
 * is true only after something was stored. configured_ is read once here and passed back unchanged
 * with the second and third options.
 */
#include "shell/ui/dlgdataErr.h"

#include "data/data_source.h"
#include "shell/interaction.h"
#include "shell/ui/modal.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/maintenance_windows.h"
#include "shell/ui/placement.h"

#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelora::shell {

dlgdataErr::dlgdataErr(Opened how, QWidget *parent) : QDialog(parent)
{
    // The same dialog serves both openings; only the title tells the menu case from the
    // failed-opening case.
    shapeFixedDialog(this, QStringLiteral("dlgdataErr"),
                     how == Opened::FromMenu ? QStringLiteral("数据源配置") : QStringLiteral("数据源出错"));

    auto *warning = new QLabel(QStringLiteral("请核对以下二行配置信息。如果您已配置了正确的远程数据地址，则映射网络驱动器 "
                                              "Z:没有连接到提供数据的远程计算机，应重新启动 Windows 。"),
                               this);
    warning->setWordWrap(true);
    warning->setStyleSheet(QStringLiteral("color: #c00000;"));

    txtHost_ = new QLineEdit(this);
    txtHost_->setObjectName(QStringLiteral("txtHost"));
    txtUser_ = new QLineEdit(this);
    txtUser_->setObjectName(QStringLiteral("txtUser"));
    auto *boxes = new QFormLayout;
    boxes->addRow(QStringLiteral("提供数据的远程计算机名称："), txtHost_);
    boxes->addRow(QStringLiteral("本机连接数据时使用的用户名："), txtUser_);

    const QString texts[4] = {QStringLiteral("配置正确。检查网络连接后重启 Windows 系统。"),
                              QStringLiteral("配置不正确，我要重新配置以上二个数据。"),
                              QStringLiteral("根本没有远程数据，我用的是本机数据。"),
                              QStringLiteral("数据保存在数据库服务器上，我填写以下服务器信息。")};
    auto *choices = new QVBoxLayout;
    // All four buttons share this dialog as parent, so Qt keeps them mutually exclusive; i is
    // captured by value so each click reports its own index to optionChosen.
    for (int i = 0; i < 4; ++i) {
        options_[i] = new QRadioButton(texts[i], this);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        choices->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { optionChosen(i); });
    }

    // The server mode's own fields, usable while its option is chosen.
    serverGroup_ = new QGroupBox(QStringLiteral("数据库服务器"), this);
    serverGroup_->setObjectName(QStringLiteral("fraServer"));
    const QString serverLabels[5] = {QStringLiteral("服务器名称或地址："), QStringLiteral("端口："),
                                     QStringLiteral("数据库名："), QStringLiteral("用户名："),
                                     QStringLiteral("密码：")};
    const char *serverNames[5] = {"txtServerHost", "txtServerPort", "txtServerDatabase", "txtServerUser",
                                  "txtServerPassword"};
    auto *serverForm = new QFormLayout(serverGroup_);
    for (int i = 0; i < 5; ++i) {
        serverBoxes_[i] = new QLineEdit(serverGroup_);
        serverBoxes_[i]->setObjectName(QString::fromLatin1(serverNames[i]));
        serverForm->addRow(serverLabels[i], serverBoxes_[i]);
    }
    // Five characters are enough for any TCP port number, up to 65535.
    serverBoxes_[1]->setMaxLength(5);
    serverBoxes_[4]->setEchoMode(QLineEdit::Password);
    const ServerSetup server = readServerSetup();
    serverBoxes_[0]->setText(server.host);
    serverBoxes_[1]->setText(server.port);
    serverBoxes_[2]->setText(server.database);
    serverBoxes_[3]->setText(server.user);
    // A stored password is never put back into the box; the placeholder only says one exists. An
    // empty box later reaches applyServerChoice as "no new password".
    if (server.passwordStored)
        serverBoxes_[4]->setPlaceholderText(QStringLiteral("已保存；不填写则不改变"));
    // This is connected before the initial check below, so checking the fourth option enables the
    // group through the signal. Checking the first option toggles nothing on the fourth, which is
    // why the group's state is also set explicitly.
    connect(options_[3], &QRadioButton::toggled, serverGroup_, &QWidget::setEnabled);
    const bool serverMode = data::currentMode() == data::DataMode::Server;
    options_[serverMode ? 3 : 0]->setChecked(true);
    serverGroup_->setEnabled(serverMode);
    if (serverMode)
        setFocusProxy(serverBoxes_[0]);

    auto *preparation = new QLabel(
        QStringLiteral("在配置前必须做好下列准备：") + u'\n'
            + QStringLiteral("1. 选择一台已安装《朔岚人事工资》的计算机作为主数据源，并将该机提供数据的文件夹(\\Database)设置成“共享文件夹”。")
            + u'\n' + QStringLiteral("  ( 路径为：朔岚的安装盘符:\\Program Files\\Kestrun\\Database )  ") + u'\n'
            + QStringLiteral("2. 查看作为“主机”的计算机名称(开始→设置→控制面板→系统→网络标识)，并记下计算机名称。"),
        this);
    preparation->setObjectName(QStringLiteral("lblPreparation"));
    preparation->setWordWrap(true);
    preparation->setFrameShape(QFrame::Box);
    preparation->setMargin(8);

    auto *buttons = okCancelRow(this, &cmdOK_, &cmdCancel_);
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(16, 14, 16, 12);
    main->addWidget(warning);
    main->addLayout(boxes);
    main->addLayout(choices);
    main->addWidget(serverGroup_);
    main->addWidget(preparation);
    main->addLayout(buttons);
    setMinimumWidth(560);
    warning->setMinimumWidth(520);

    connect(cmdOK_, &QPushButton::clicked, this, &dlgdataErr::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    const DataSourceSetup setup = readDataSourceSetup();
    txtHost_->setText(setup.host);
    txtUser_->setText(setup.user);
    configured_ = setup.configured;
    fixSizeAndCentre(this);
}

void dlgdataErr::optionChosen(int i)
{
    // For the server option the cursor goes to the host box when it is empty, otherwise straight
    // to the password, e.g. when the host came from the stored setup.
    if (i == 3) {
        focusServerBox(serverBoxes_[0]->text().isEmpty() ? 0 : 4);
    } else if (i == 1) {
        txtHost_->setFocus();
        txtHost_->selectAll();
    } else {
        cmdOK_->setFocus();
    }
}

void dlgdataErr::focusServerBox(int i)
{
    serverBoxes_[i]->setFocus();
    serverBoxes_[i]->selectAll();
}

void dlgdataErr::chooseServer()
{
    // The entry keeps the serverBox order 0 host to 4 password, which check.field relies on below.
    const ServerEntry entry{serverBoxes_[0]->text(), serverBoxes_[1]->text(), serverBoxes_[2]->text(),
                            serverBoxes_[3]->text(), serverBoxes_[4]->text()};
    const ServerEntryCheck check = checkServerEntry(entry);
    if (!check.target) {
        say(check.problem);
        // The field of the problem is cast to an index of serverBoxes_, so its values must follow
        // the same 0–4 order.
        focusServerBox(static_cast<int>(check.field));
        return;
    }
    // Tried before it is stored: a mistyped name or password is told now,
    // not at the next start.
    try {
        // The busy cursor lasts only for this block, while the probe runs.
        BusyCursor busy;
        data::probeServerArchive(*check.target);
    } catch (const data::DbError &e) {
        // A failed probe is only a warning: yes stores the settings anyway, no returns to the host
        // box and stores nothing.
        if (!askYesNo(e.description() + QStringLiteral("\n\n仍然保存这些设置吗？"))) {
            focusServerBox(0);
            return;
        }
    }
    QString message;
    try {
        // The flag tells whether a new password was typed; with an empty box the stored one is
        // kept.
        message = applyServerChoice(*check.target, !entry.password.isEmpty());
    } catch (const data::SettingsError &e) {
        // The settings file could not be written.
        say(QStringLiteral("不能保存设置：") + e.description(), {}, Icon::Warning);
        return;
    } catch (const data::Failure &e) {
        say(e.description(), {}, Icon::Warning);
        return;
    }
    say(message);
    ended_ = true;
    accept();
    endProgram();
}

void dlgdataErr::cmdOK_Click()
{
    if (options_[3]->isChecked()) {
        chooseServer();
        return;
    }
    // The first option is the default, so it applies when neither the second nor the third is
    // checked; the fourth was handled above.
    DataSourceChoice choice = DataSourceChoice::Correct;
    if (options_[1]->isChecked())
        choice = DataSourceChoice::Reconfigure;
    else if (options_[2]->isChecked())
        choice = DataSourceChoice::LocalOnly;
    const DataSourceOutcome o = applyDataSourceChoice(choice, txtHost_->text(), txtUser_->text(), configured_);
    // The outcome may name a different choice than the one asked for; when it is Reconfigure the
    // second option is checked to match.
    if (o.choice == DataSourceChoice::Reconfigure)
        options_[1]->setChecked(true);
    say(o.message);
    // The message is shown either way. A refusal keeps the dialog open with the cursor in the host
    // box, and nothing ends.
    if (o.refused) {
        txtHost_->setFocus();
        return;
    }
    ended_ = true;
    accept();
    endProgram();
}

} // namespace pelora::shell
