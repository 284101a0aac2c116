#include "shell/ui/dlgdataErr.h"

#include "shell/interaction.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/maintenance_windows.h"
#include "shell/ui/placement.h"

#include <QFormLayout>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pelora::shell {

dlgdataErr::dlgdataErr(Opened how, QWidget *parent) : QDialog(parent)
{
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

    const QString texts[3] = {QStringLiteral("配置正确。检查网络连接后重启 Windows 系统。"),
                              QStringLiteral("配置不正确，我要重新配置以上二个数据。"),
                              QStringLiteral("根本没有远程数据，我用的是本机数据。")};
    auto *choices = new QVBoxLayout;
    for (int i = 0; i < 3; ++i) {
        options_[i] = new QRadioButton(texts[i], this);
        options_[i]->setObjectName(QStringLiteral("Option%1").arg(i + 1));
        choices->addWidget(options_[i]);
        connect(options_[i], &QRadioButton::clicked, this, [this, i] { optionChosen(i); });
    }
    options_[0]->setChecked(true);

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
    if (i == 1) {
        txtHost_->setFocus();
        txtHost_->selectAll();
    } else {
        cmdOK_->setFocus();
    }
}

void dlgdataErr::cmdOK_Click()
{
    DataSourceChoice choice = DataSourceChoice::Correct;
    if (options_[1]->isChecked())
        choice = DataSourceChoice::Reconfigure;
    else if (options_[2]->isChecked())
        choice = DataSourceChoice::LocalOnly;
    const DataSourceOutcome o = applyDataSourceChoice(choice, txtHost_->text(), txtUser_->text(), configured_);
    if (o.choice == DataSourceChoice::Reconfigure)
        options_[1]->setChecked(true);
    say(o.message);
    if (o.refused) {
        txtHost_->setFocus();
        return;
    }
    ended_ = true;
    accept();
    endProgram();
}

} // namespace pelora::shell
