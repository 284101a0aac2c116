/*
 * Builds the first-run dialog that makes a new installation in the program folder. The person
 * types a company name and the administrator's password twice, and 确定 runs create. The dialog
 * closes as accepted only when create succeeds, and otherwise stays open for correction. The
 * folder is always data::programFolder(); it is shown for information and cannot be edited.
 */
#include "shell/ui/dlgNewInstallation.h"

#include "data/installation.h"
#include "data/paths.h"
#include "shell/interaction.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::shell {

dlgNewInstallation::dlgNewInstallation(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgNewInstallation"));
    setWindowTitle(QStringLiteral("建立新的安装"));
    auto *layout = new QVBoxLayout(this);
    auto *intro = new QLabel(QStringLiteral("程序文件夹中还没有数据库。请填写公司名称，并为“系统管理员”设定初始密码，"
                                            "然后按“确定”建立新的数据库。"),
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);
    folder_ = new QLabel(QStringLiteral("程序文件夹：") + QDir::toNativeSeparators(data::programFolder()), this);
    folder_->setStyleSheet(QStringLiteral("color: #555;"));
    folder_->setWordWrap(true);
    layout->addWidget(folder_);

    auto *form = new QFormLayout;
    company_ = new QLineEdit(QStringLiteral("本公司"), this);
    company_->setObjectName(QStringLiteral("txtCompany"));
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("txtPassword"));
    password_->setEchoMode(QLineEdit::Password);
    confirm_ = new QLineEdit(this);
    confirm_->setObjectName(QStringLiteral("txtConfirm"));
    confirm_->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("公司名称:"), company_);
    form->addRow(QStringLiteral("管理员密码:"), password_);
    form->addRow(QStringLiteral("再输入一次:"), confirm_);
    layout->addLayout(form);

    auto *buttons = new QDialogButtonBox(this);
    auto *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    auto *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    // 确定 is not wired straight to accept, so a mismatch or a failed creation leaves the dialog
    // open with the boxes as typed.
    connect(ok, &QPushButton::clicked, this, [this] {
        if (create())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->addWidget(buttons);
    setFixedWidth(460);
    password_->setFocus();
}

bool dlgNewInstallation::create()
{
    // Mismatched entries stop here before anything is written, and the confirm box is selected so
    // the second entry can be typed again at once. Two empty boxes match and go through.
    if (password_->text() != confirm_->text()) {
        say(QStringLiteral("两次输入的密码不一致，请重新输入。"), windowTitle(), Icon::Warning);
        confirm_->selectAll();
        confirm_->setFocus();
        return false;
    }
    data::InstallationOptions o;
    o.folder = data::programFolder();
    o.adminPassword = password_->text();
    // Only the company name is trimmed; the password goes on exactly as typed, leading and
    // trailing spaces included.
    o.companyName = company_->text().trimmed();
    try {
        data::createInstallation(o);
    } catch (const data::InstallationError &e) {
        say(e.message(), windowTitle(), Icon::Critical);
        return false;
    }
    return true;
}

} // namespace pelora::shell
