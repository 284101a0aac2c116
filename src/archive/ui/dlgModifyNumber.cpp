/*
 * Dialog that changes an employee's number: load fills the old number and name from
 * selectedEmployeeNo, cmdOK_Click passes the trimmed new number to changeEmployeeNumber on a
 * database connection, and both accepting and rejecting empty selectedEmployeeNo. showNumberDialog
 * builds it, loads it and runs it modally, in that order.
 */
#include "archive/ui/dlgModifyNumber.h"

#include "archive/employee_numbers.h"
#include "archive/ui/archive_windows.h"
#include "data/data_source.h"
#include "data/db_error.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/login_windows.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QApplication>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pelora::archive {

dlgModifyNumber::dlgModifyNumber(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgModifyNumber"), QStringLiteral("员工编号维护"));
    setFont(shell::uiFont());

    // Read-only boxes are shown locked and take focus only by a click, so Tab skips them and
    // typing goes to 新编号.
    auto box = [this](const char16_t *name, bool readOnly) {
        auto *b = new QLineEdit(this);
        b->setObjectName(QString::fromUtf16(name));
        b->setMinimumWidth(200);
        if (readOnly) {
            shell::showLocked(b);
            b->setFocusPolicy(Qt::ClickFocus);
        }
        return b;
    };
    txtOld_ = box(u"txt原编号", true);
    txtName_ = box(u"txt姓名", true);
    txtNew_ = box(u"txt新编号", false);
    // The box refuses more characters than MaxNumberLength.
    txtNew_->setMaxLength(MaxNumberLength);

    auto *form = new QFormLayout;
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("原编号"), txtOld_);
    form->addRow(QStringLiteral("姓名"), txtName_);
    form->addRow(QStringLiteral("新编号"), txtNew_);

    // 确定 is the default button: Enter in 新编号 presses it.
    QHBoxLayout *buttons = shell::okCancelRow(this, &cmdOK_, &cmdCancel_);
    connect(cmdOK_, &QPushButton::clicked, this, &dlgModifyNumber::cmdOK_Click);
    connect(cmdCancel_, &QPushButton::clicked, this, &dlgModifyNumber::reject);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 16, 18, 14);
    layout->addLayout(form);
    layout->addSpacing(12);
    layout->addLayout(buttons);

    txtNew_->setFocus();
    shell::fixSizeAndCentre(this);
}

void dlgModifyNumber::load()
{
    const QString number = shell::appContext().selectedEmployeeNo;
    // With no employee selected both boxes stay empty, and cmdOK_Click then does nothing.
    if (number.isEmpty())
        return;
    shell::runOnConnection([&](data::Connection &c) {
        const std::optional<QString> name = employeeName(c, number);
        txtOld_->setText(number);
        // An employee whose name is not found still has his number shown, with an empty name.
        txtName_->setText(name.value_or(QString()));
    });
}

void dlgModifyNumber::cmdOK_Click()
{
    const QString oldNo = txtOld_->text();
    // Blanks typed around the number are no part of it.
    const QString newNo = txtNew_->text().trimmed();
    // Both numbers are needed; an old number is present only after load found a selected employee.
    if (newNo.isEmpty() || oldNo.isEmpty())
        return;
    // The trimmed text is written back so the box shows exactly the number that is sent.
    txtNew_->setText(newNo);
    bool changed = false;
    // When the step fails the dialog stays open with the cursor in 新编号, so the number can be
    // corrected and tried again.
    if (!shell::runOnConnection([&](data::Connection &c) { changed = changeEmployeeNumber(c, oldNo, newNo); })) {
        txtNew_->setFocus();
        return;
    }
    // No change means no employee had the old number any more.
    if (!changed) {
        shell::say(employeeGoneText(oldNo));
        return;
    }
    shell::say(numberChangedText(txtName_->text(), oldNo, newNo));
    // The selection is cleared before accepting so no later window acts on the number that no
    // longer exists.
    shell::appContext().selectedEmployeeNo.clear();
    accept();
}

void dlgModifyNumber::reject()
{
    shell::appContext().selectedEmployeeNo.clear();
    QDialog::reject();
}

void showNumberDialog()
{
    dlgModifyNumber dialog(QApplication::activeWindow());
    dialog.load();
    shell::runModal(&dialog);
}

} // namespace pelora::archive
