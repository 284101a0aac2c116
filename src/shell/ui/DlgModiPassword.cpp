/*
 * Lets a user change a password. The constructor builds a combo box of user names and three masked
 * fields, but leaves the combo box empty. load() fills it from the database, and
 * passwordDialogSetup decides whether any listed name may be chosen or the box is locked to one
 * shown name. OK hands the four texts to changePassword and acts on the outcome it returns: it
 * refocuses the field at fault, closes the dialog once the password is changed, or stays open on a
 * plain failure.
 */
#include "shell/ui/DlgModiPassword.h"

#include "data/data_source.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/login.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/placement.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::shell {

namespace {

QLineEdit *passwordBox(QWidget *parent, const char *name)
{
    // Parented to the dialog, so the box is deleted with it. The object name lets tests and styles
    // find it.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    return e;
}

void focusAndSelect(QLineEdit *e)
{
    e->setFocus();
    e->selectAll();
}

} // namespace

DlgModiPassword::DlgModiPassword(QWidget *parent) : QDialog(parent)
{
    shapeFixedDialog(this, QStringLiteral("DlgModiPassword"), QStringLiteral("修改密码"));

    cmbUserName_ = new QComboBox(this);
    cmbUserName_->setObjectName(QStringLiteral("cmbUserName"));
    // Text typed into the editable combo box is never added to its list, so the list stays the one
    // read from the database.
    cmbUserName_->setInsertPolicy(QComboBox::NoInsert);
    cmbUserName_->setMinimumWidth(200);
    txtOldPassword_ = passwordBox(this, "txtOldPassword");
    txtNewPassword_ = passwordBox(this, "txtNewPassword");
    txtConfirmPassword_ = passwordBox(this, "txtConfirmPassword");

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("用户名"), cmbUserName_);
    form->addRow(QStringLiteral("原密码"), txtOldPassword_);
    form->addRow(QStringLiteral("新密码"), txtNewPassword_);
    form->addRow(QStringLiteral("新密码确认"), txtConfirmPassword_);

    QHBoxLayout *buttons = okCancelRow(this, &cmdOK_, &cmdCancel_);

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(18, 18, 18, 14);
    main->addLayout(form);
    main->addSpacing(14);
    main->addLayout(buttons);

    connect(cmdOK_, &QPushButton::clicked, this, &DlgModiPassword::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &DlgModiPassword::cmdCancel_Click);
    fixSizeAndCentre(this);
}

void DlgModiPassword::load()
{
    QStringList names;
    // If the lambda does not run, names stays empty and passwordDialogSetup gets an empty list.
    runOnConnection([&](data::Connection &c) { names = readUserNames(c); });
    const PasswordDialogSetup setup = passwordDialogSetup(names);
    cmbUserName_->clear();
    cmbUserName_->setEditable(setup.nameEditable);
    // The preset edit text need not be one of the choices. It is set after addItems, which would
    // otherwise show the first choice.
    if (setup.nameEditable) {
        cmbUserName_->addItems(setup.choices);
        cmbUserName_->setEditText(setup.shownName);
    } else {
        // Locked to the user himself.
        cmbUserName_->addItem(setup.shownName);
        cmbUserName_->setCurrentIndex(0);
    }
    // Disabling the locked box keeps even its drop-down from being used, so the single shown name
    // is the only one that can be submitted.
    cmbUserName_->setEnabled(setup.nameEditable);
    txtOldPassword_->setFocus();
}

void DlgModiPassword::cmdOK_Click()
{
    // For an editable box, currentText is the edit text, so a typed name that is not in the list
    // is submitted as it stands.
    switch (changePassword(cmbUserName_->currentText(), txtOldPassword_->text(), txtNewPassword_->text(),
                           txtConfirmPassword_->text())) {
    // The whole entry is selected so that retyping replaces it rather than adding to it.
    case PasswordChange::WrongOldPassword: focusAndSelect(txtOldPassword_); break;
    case PasswordChange::ConfirmationDiffers: focusAndSelect(txtConfirmPassword_); break;
    // The dialog stays open with every field as typed and nothing refocused.
    case PasswordChange::Failed: break;
    case PasswordChange::Changed: accept(); break;
    }
}

void DlgModiPassword::cmdCancel_Click()
{
    reject();
}

} // namespace pelora::shell
