/*
 * Builds and runs the transfer dialog. The constructor lays out a read-only 当前 group and an
 * editable 调动后 group under a 保存/取消返回 tool bar. load fills the lists and then reads either the
 * employee or the record, and save checks the input and writes it. The chosen department travels
 * through AppContext::pickedDepartmentName and pickedDepartmentCode rather than through the
 * dialog's fields: iniNew clears them, iniUpdate seeds them from the record, and save reads them
 * back. showTransferDialog picks the mode from AppContext::changeDialogMode and runs load before
 * the modal loop.
 */
#include "changes/ui/dlgjobChange.h"

#include "changes/change_records.h"
#include "changes/ui/change_windows.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "forms/ui/field_widgets.h"
#include "organisation/ui/department_field.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace pelora::changes {

namespace {

// Only this exact text of changeDialogMode opens the dialog in edit mode; any other value, empty
// included, opens a new transfer.
const QString kEditMode = QStringLiteral("修改");
// save passes this text to savedText together with whether the employee followed the record.
const QString kSavedText = QStringLiteral("员工调动/调动单修改 过程操作成功。");

} // namespace

dlgjobChange::dlgjobChange(Mode mode, QWidget *parent) : QDialog(parent), mode_(mode)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgjobChange"), QStringLiteral("员工调动"));
    setFont(shell::uiFont());
    toolBar_ = shell::makeToolBar(this, {
                                             {u"保存", QStyle::SP_DialogSaveButton, [this] { save(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });
    // The 取消返回 button is handed to DateBox::skipCheckFor so that the date box's check does not
    // hold back a cancel.
    shell::DateBox::skipCheckFor(toolBar_->widgetForAction(shell::findToolButton(toolBar_, QStringLiteral("取消返回"))));

    auto *current = new QGroupBox(QStringLiteral("当前"), this);
    auto *currentForm = new QFormLayout(current);
    currentForm->addRow(QStringLiteral("工号"), fields_.readOnly(current, QStringLiteral("员工编号")));
    currentForm->addRow(QStringLiteral("姓名"), fields_.readOnly(current, QStringLiteral("姓名")));
    currentForm->addRow(QStringLiteral("原部门"), fields_.readOnly(current, QStringLiteral("原部门")));
    currentForm->addRow(QStringLiteral("原职务"), fields_.readOnly(current, QStringLiteral("原职务")));

    auto *changed = new QGroupBox(QStringLiteral("调动后"), this);
    auto *changedForm = new QFormLayout(changed);
    // The lambda lets the department field ask for the current mode at the time it runs; it is
    // true only in edit mode.
    department_ = new organisation::DepartmentField([this] { return mode_ == Mode::Edit; }, changed);
    department_->box()->setToolTip(QStringLiteral("点击选择新部门"));
    forms::showToFill(department_->box());
    changedForm->addRow(QStringLiteral("新部门"), department_);
    txtPost_ = fields_.list(changed, QStringLiteral("职务"), true);
    forms::showToFill(txtPost_);
    changedForm->addRow(QStringLiteral("新职务"), txtPost_);
    txtDate_ = fields_.date(changed, QStringLiteral("变动日期"));
    forms::showToFill(txtDate_);
    changedForm->addRow(QStringLiteral("调动日期"), txtDate_);
    for (QFormLayout *form : {currentForm, changedForm}) {
        form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        form->setVerticalSpacing(8);
    }
    department_->box()->setMinimumWidth(200);

    auto *groups = new QHBoxLayout;
    groups->setContentsMargins(12, 8, 12, 12);
    groups->setSpacing(10);
    groups->addWidget(current);
    groups->addWidget(changed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addLayout(groups);

    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

dlgjobChange::~dlgjobChange() = default;

bool dlgjobChange::load()
{
    fields_.fillChoices();
    // fillChoices runs first, so the post list already has its items when showRecord sets the
    // post.
    return mode_ == Mode::New ? iniNew() : iniUpdate();
}

bool dlgjobChange::iniNew()
{
    shell::AppContext &ctx = shell::appContext();
    std::optional<EmployeeNow> employee;
    // A failed connection step makes load return false; a read that finds no employee leaves the
    // optional empty and is reported just below.
    if (!shell::runOnConnection([&](data::Connection &c) { employee = readEmployeeNow(c, ctx.selectedEmployeeNo); }))
        return false;
    if (!employee) {
        shell::say(QStringLiteral("没有找到员工 %1，他可能已被删除。").arg(ctx.selectedEmployeeNo));
        return false;
    }
    // openedOn_ is taken once, when the dialog opens, and save passes it to saveNewTransfer, so a
    // new transfer is numbered in that month even if it is saved later.
    openedOn_ = data::today();
    // The employee's department and post go in as they stand; the three empty members are only
    // filled by save, and the date starts at openedOn_.
    record_ = {employee->number, employee->name, employee->department, employee->post, {}, {}, {}, openedOn_};
    // Clearing the picked department means a save before any pick is refused by save's check,
    // instead of reusing a department left from an earlier dialog.
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
    showRecord();
    return true;
}

bool dlgjobChange::iniUpdate()
{
    shell::AppContext &ctx = shell::appContext();
    std::optional<TransferRecord> record;
    if (!shell::runOnConnection([&](data::Connection &c) { record = readTransferRecord(c, ctx.selectedRecordKey); }))
        return false;
    if (!record) {
        shell::say(QStringLiteral("没有找到调动单 %1，它可能已被删除。").arg(ctx.selectedRecordKey));
        return false;
    }
    record_ = *record;
    // The record's employee becomes the selected one for any code that reads selectedEmployeeNo
    // afterwards.
    ctx.selectedEmployeeNo = record_.employeeNo;
    // Seeding the pick with the record's own department lets an edit that keeps its department
    // pass the check in save.
    ctx.pickedDepartmentName = record_.department;
    ctx.pickedDepartmentCode = record_.departmentCode;
    showRecord();
    return true;
}

void dlgjobChange::showRecord()
{
    fields_.read({{QStringLiteral("员工编号"), record_.employeeNo},
                  {QStringLiteral("姓名"), record_.name},
                  {QStringLiteral("原部门"), record_.formerDepartment},
                  {QStringLiteral("原职务"), record_.formerPost},
                  {QStringLiteral("职务"), mode_ == Mode::Edit ? data::Value(record_.post) : data::Value()},
                  {QStringLiteral("变动日期"), record_.date}});
    department_->refresh();
}

void dlgjobChange::chooseDepartment()
{
    department_->pick();
}

void dlgjobChange::save()
{
    const shell::AppContext &ctx = shell::appContext();
    // Without a new department the employee would be left without one.
    if (ctx.pickedDepartmentCode.isEmpty()) {
        shell::say(transferNeedsDepartmentText(), {}, shell::Icon::Warning);
        department_->button()->setFocus();
        return;
    }
    // A date that the box's own check rejects stops the save here; a box without a valid date is
    // then refused with its own message below.
    if (!txtDate_->check())
        return;
    if (!txtDate_->date().isValid()) {
        shell::say(QStringLiteral("请填写调动日期。"), {}, shell::Icon::Warning);
        txtDate_->setFocus();
        return;
    }
    // The changes are made on a copy, so record_ stays as read if the write fails and the dialog
    // stays open.
    TransferRecord changed = record_;
    changed.department = ctx.pickedDepartmentName;
    changed.departmentCode = ctx.pickedDepartmentCode;
    changed.post = txtPost_->currentText().trimmed();
    changed.date = txtDate_->date();
    // followed starts true. In new mode saveNewTransfer may clear it through the pointer; in edit
    // mode it takes updateTransfer's result, which tells whether the employee followed the record.
    bool followed = true;
    const bool written = shell::runOnConnection([&](data::Connection &c) {
        if (mode_ == Mode::New)
            saveNewTransfer(c, changed, openedOn_, &followed);
        else
            followed = updateTransfer(c, changed);
    });
    if (!written)
        return; // told; the dialog keeps what was typed
    shell::say(savedText(kSavedText, followed, ArchivePart::Placement), {}, shell::Icon::Information);
    accept();
}

// --- entry point -------------------------------------------------------------

bool showTransferDialog()
{
    const bool edit = shell::appContext().changeDialogMode == kEditMode;
    dlgjobChange dialog(edit ? dlgjobChange::Mode::Edit : dlgjobChange::Mode::New, QApplication::activeWindow());
    // When load fails, false is returned and the dialog is never shown.
    if (!dialog.load())
        return false;
    return shell::runModal(&dialog) == QDialog::Accepted;
}

} // namespace pelora::changes
