/*
 * Runs the modal leave/reinstatement dialog. load clears any earlier department pick, reads the
 * employee (and, when editing, the record) and fixes the mode: for a new record by his 状态, for an
 * edited one by the number's prefix. layOutForMode then sets labels, buttons and editable fields
 * for that mode. For a new record, a number is drawn in the date's month and drawn again whenever
 * a date is picked. A reinstatement's department comes from the shared picker through AppContext.
 * store checks the date and number, saves in a single call and says whether the archive followed.
 */
#include "changes/ui/dlgLeaveEnter.h"

#include "changes/change_records.h"
#include "changes/ui/change_windows.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/employment_status.h"
#include "forms/ui/field_widgets.h"
#include "organisation/ui/dlgSelectDeppartment.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::changes {

namespace {

// Compared with changeDialogMode to open in edit mode, and set while the department picker runs.
const QString kEditMode = QStringLiteral("修改");
// These texts find the tool buttons again, so they must match the texts given to makeToolBar.
const QString kConfirmLeave = QStringLiteral("确认离职");
const QString kConfirmReinstatement = QStringLiteral("确认复职");

QLabel *blue(QLabel *label)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x33, 0xcc));
    label->setPalette(p);
    return label;
}

} // namespace

dlgLeaveEnter::dlgLeaveEnter(bool edit, QWidget *parent) : QDialog(parent), edit_(edit)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgLeaveEnter"), QStringLiteral("员工离职/复职"));
    setFont(shell::uiFont());
    toolBar_ = shell::makeToolBar(this, {
                                             {u"确认离职", QStyle::SP_DialogApplyButton, [this] { confirmLeave(); }},
                                             {u"确认复职", QStyle::SP_DialogYesButton, [this] { confirmReinstatement(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                         });
    shell::DateBox::skipCheckFor(toolBar_->widgetForAction(shell::findToolButton(toolBar_, QStringLiteral("取消返回"))));

    auto *form = new QWidget(this);
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(16, 12, 16, 14);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(9);
    int row = 0;
    // Puts a label and its field in the current row: side 0 uses columns 0–1 and side 1 uses
    // columns 2–3. row is captured by reference, so ++row moves later calls down.
    auto place = [&](int side, QLabel *label, QWidget *field) {
        label->setBuddy(field);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        field->setMinimumWidth(170);
        grid->addWidget(label, row, side * 2);
        grid->addWidget(field, row, side * 2 + 1);
    };
    auto label = [form](const char16_t *text) { return new QLabel(QString::fromUtf16(text), form); };
    // The read-only fields are filled by fields_.read in showRecord.
    auto locked = [&](const char16_t *column) { return fields_.readOnly(form, QString::fromUtf16(column)); };

    txtNumber_ = fields_.text(form, QStringLiteral("记录编号"));
    // 12 characters: an eight-character stem plus four serial digits, the shape nextRecordNumber
    // draws.
    txtNumber_->setMaxLength(RecordNumberLength);
    txtDate_ = fields_.date(form, QStringLiteral("变动日期"));
    // A picked date draws the number again in that date's month.
    connect(txtDate_, &shell::DateBox::datePicked, this, &dlgLeaveEnter::datePicked);
    lblNumber_ = blue(label(u"离职单号"));
    lblDate_ = blue(label(u"离职日期"));
    place(0, lblNumber_, txtNumber_);
    place(1, lblDate_, txtDate_);
    ++row;
    place(0, label(u"职工编号"), locked(u"员工编号"));
    place(1, label(u"姓名"), locked(u"姓名"));
    ++row;
    place(0, label(u"出生年月"), locked(u"出生日期"));
    place(1, label(u"学历"), locked(u"学历"));
    ++row;
    place(0, label(u"所学专业"), locked(u"专业"));
    place(1, label(u"入职日期"), locked(u"进本单位日期"));
    ++row;
    txtDepartment_ = fields_.readOnly(form, QStringLiteral("部门"));
    // Lets a click on the read-only department box open the picker, but only in reinstatement mode
    // (eventFilter).
    txtDepartment_->installEventFilter(this);
    txtPost_ = fields_.list(form, QStringLiteral("职务"), true);
    lblDepartment_ = label(u"所在部门");
    lblPost_ = label(u"担任职务");
    place(0, lblDepartment_, txtDepartment_);
    place(1, lblPost_, txtPost_);
    ++row;
    txtKind_ = fields_.list(form, QStringLiteral("离职类别"), true);
    lblKind_ = label(u"离职性质");
    place(0, label(u"在职状态"), locked(u"状态"));
    place(1, lblKind_, txtKind_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(form);
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

dlgLeaveEnter::~dlgLeaveEnter() = default;

bool dlgLeaveEnter::load()
{
    shell::AppContext &ctx = shell::appContext();
    // Only a department picked in this dialog replaces the one shown.
    ctx.pickedDepartmentName.clear();
    ctx.pickedDepartmentCode.clear();
    fields_.fillChoices();
    // False when the employee or record cannot be read; showLeaveDialog then does not show the
    // dialog.
    return edit_ ? iniUpdate() : iniNew();
}

bool dlgLeaveEnter::iniNew()
{
    const QString wanted = shell::appContext().selectedEmployeeNo;
    std::optional<EmployeeNow> employee;
    // False when the read failed on the database.
    if (!shell::runOnConnection([&](data::Connection &c) { employee = readEmployeeNow(c, wanted); }))
        return false;
    if (!employee) {
        shell::say(QStringLiteral("没有找到员工 %1，他可能已被删除。").arg(wanted));
        return false;
    }
    // ID 0 marks a new record. It starts with his current department, code and post, no kind,
    // today's date and no number until drawNumber.
    record_ = {0, employee->number, employee->name, employee->department, employee->departmentCode, employee->post, {},
               data::today(), {}};
    // Only an employee in service gets a leave; any other 状态 gets a reinstatement.
    mode_ = employee->status == QStringView(data::status::InService) ? Mode::Leave : Mode::Reinstatement;
    showRecord(*employee);
    drawNumber(record_.date);
    return true;
}

bool dlgLeaveEnter::iniUpdate()
{
    const QString wanted = shell::appContext().selectedRecordKey;
    std::optional<EmployeeNow> employee;
    std::optional<LeaveRecord> record;
    if (!shell::runOnConnection([&](data::Connection &c) {
            record = readLeaveRecord(c, wanted);
            if (record)
                employee = readEmployeeNow(c, record->employeeNo);
        }))
        return false;
    if (!record) {
        shell::say(QStringLiteral("没有找到变动单 %1，它可能已被删除。").arg(wanted));
        return false;
    }
    record_ = *record;
    // An LZ prefix means a leave; FZ, or any typed-over number, means a reinstatement.
    mode_ = isLeaveNumber(record_.recordNo) ? Mode::Leave : Mode::Reinstatement;
    // If the employee has since been deleted, only the record's own fields and name are shown.
    EmployeeNow person = employee.value_or(EmployeeNow{});
    person.name = record_.name;
    showRecord(person);
    return true;
}

void dlgLeaveEnter::showRecord(const EmployeeNow &person)
{
    // Holds the code that will be saved; only a picked department replaces it.
    departmentCode_ = record_.departmentCode;
    fields_.read({{QStringLiteral("员工编号"), record_.employeeNo},
                  {QStringLiteral("姓名"), person.name},
                  {QStringLiteral("出生日期"), person.born},
                  {QStringLiteral("学历"), person.education},
                  {QStringLiteral("专业"), person.major},
                  {QStringLiteral("进本单位日期"), person.joined},
                  {QStringLiteral("状态"), person.status},
                  {QStringLiteral("部门"), record_.department},
                  {QStringLiteral("职务"), record_.post},
                  {QStringLiteral("离职类别"), record_.kind},
                  {QStringLiteral("变动日期"), record_.date},
                  {QStringLiteral("记录编号"), record_.recordNo}});
    // Runs after fields_.read, so that in a reinstatement the kind box is overwritten with 复职.
    layOutForMode();
    (mode_ == Mode::Leave ? static_cast<QWidget *>(txtKind_) : txtDepartment_)->setFocus();
}

void dlgLeaveEnter::layOutForMode()
{
    const bool leave = mode_ == Mode::Leave;
    lblNumber_->setText(leave ? QStringLiteral("离职单号") : QStringLiteral("复职单号"));
    lblDate_->setText(leave ? QStringLiteral("离职日期") : QStringLiteral("复职日期"));
    lblDepartment_->setText(leave ? QStringLiteral("所在部门") : QStringLiteral("复职部门"));
    lblPost_->setText(leave ? QStringLiteral("担任职务") : QStringLiteral("复职职务"));
    lblKind_->setText(leave ? QStringLiteral("离职性质") : QStringLiteral("操作性质"));
    // Only the mode's button is enabled; confirmLeave and confirmReinstatement also check the mode
    // themselves.
    shell::findToolButton(toolBar_, kConfirmLeave)->setEnabled(leave);
    shell::findToolButton(toolBar_, kConfirmReinstatement)->setEnabled(!leave);
    // A leave keeps the department and post shown; only a reinstatement lets the user choose them.
    txtPost_->setEnabled(!leave);
    // The mode does not change after load, so the leave layout never has to be restored.
    if (!leave) {
        txtKind_->setEditText(kindText(ChangeKind::Reinstatement));
        txtKind_->setEnabled(false);
        txtDepartment_->setCursor(Qt::PointingHandCursor);
        txtDepartment_->setToolTip(QStringLiteral("点击选择复职部门"));
        txtDepartment_->setFocusPolicy(Qt::StrongFocus);
    }
    // What the user is to fill, pale yellow.
    forms::showToFill(txtDate_);
    forms::showToFill(txtKind_, leave);
    forms::showToFill(txtDepartment_, !leave);
    forms::showToFill(txtPost_, !leave);
}

void dlgLeaveEnter::drawNumber(const QDate &month)
{
    const QString prefix = kindPrefix(mode_ == Mode::Leave ? ChangeKind::Leave : ChangeKind::Reinstatement);
    std::optional<QString> number;
    // The serial is read now. If another workstation takes it before the save, saveNewLeave draws
    // again in the same month.
    shell::runOnConnection([&](data::Connection &c) { number = nextRecordNumber(c, prefix, month.year(), month.month()); });
    if (!number)
        return; // told; the number box stays as it was
    // Kept apart from the box, because a new record saves the drawn number, not the box's text.
    drawnNumber_ = *number;
    txtNumber_->setText(*number);
}

void dlgLeaveEnter::datePicked(const QDate &d)
{
    // A cleared or invalid date keeps the number drawn earlier.
    if (d.isValid())
        drawNumber(d);
}

void dlgLeaveEnter::showPickedDepartment()
{
    const shell::AppContext &ctx = shell::appContext();
    // An empty code means nothing was picked since load, so the department shown stays.
    if (ctx.pickedDepartmentCode.isEmpty())
        return;
    txtDepartment_->setText(ctx.pickedDepartmentName);
    departmentCode_ = ctx.pickedDepartmentCode;
}

void dlgLeaveEnter::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // The picker is a separate window; when this dialog becomes active again, its pick is read
    // from AppContext.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        showPickedDepartment();
}

bool dlgLeaveEnter::eventFilter(QObject *watched, QEvent *e)
{
    // Returning true consumes the click. In leave mode the event goes on to the box as usual.
    if (watched == txtDepartment_ && mode_ == Mode::Reinstatement && e->type() == QEvent::MouseButtonRelease) {
        chooseDepartment();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void dlgLeaveEnter::chooseDepartment()
{
    if (mode_ != Mode::Reinstatement)
        return;
    shell::AppContext &ctx = shell::appContext();
    // The picker is told 新增 or 修改; the caller's mode is restored afterwards, so AppContext reads
    // as before.
    const QString modeBefore = ctx.changeDialogMode;
    ctx.changeDialogMode = edit_ ? kEditMode : QStringLiteral("新增");
    organisation::pickDepartment();
    ctx.changeDialogMode = modeBefore;
    // Shows the pick as soon as the picker returns, without waiting for an activation change.
    showPickedDepartment();
}

void dlgLeaveEnter::confirmLeave()
{
    if (mode_ != Mode::Leave)
        return;
    // The leave kind becomes the employee's 状态, so an empty one is refused.
    const QString kind = txtKind_->currentText().trimmed();
    if (kind.isEmpty()) {
        shell::say(QStringLiteral("离职性质不能为空，请下拉选择。"), {}, shell::Icon::Warning);
        txtKind_->setFocus();
        return;
    }
    LeaveRecord r = record_;
    r.kind = kind;
    store(r, QStringLiteral("员工离职/修改离职 操作完成。"));
}

void dlgLeaveEnter::confirmReinstatement()
{
    if (mode_ != Mode::Reinstatement)
        return;
    LeaveRecord r = record_;
    // A reinstatement saves 复职, the department shown, its code (the record's own, or the one
    // picked) and the post typed.
    r.kind = kindText(ChangeKind::Reinstatement);
    r.department = txtDepartment_->text();
    r.departmentCode = departmentCode_;
    r.post = txtPost_->currentText().trimmed();
    store(r, QStringLiteral("员工复职/修改复职 操作成功。"));
}

void dlgLeaveEnter::store(LeaveRecord r, const QString &savedText)
{
    // A date box that fails its own check stops the save.
    if (!txtDate_->check())
        return;
    if (!txtDate_->date().isValid()) {
        shell::say(QStringLiteral("请填写日期。"), {}, shell::Icon::Warning);
        txtDate_->setFocus();
        return;
    }
    r.date = txtDate_->date();
    const bool leave = mode_ == Mode::Leave;
    if (edit_) {
        // When editing, the typed number is saved. An empty one is refused here; one that another
        // record has is refused by the database and handled below.
        r.recordNo = txtNumber_->text().trimmed();
        if (r.recordNo.isEmpty()) {
            shell::say(QStringLiteral("单号不能为空。"), {}, shell::Icon::Warning);
            txtNumber_->setFocus();
            return;
        }
    } else {
        r.recordNo = drawnNumber_; // the box's text does not count for a new record
    }
    // Set by updateLeave's result or through saveNewLeave's pointer; read only after a save
    // returned.
    bool followed = true;
    try {
        // A connection of its own for this save; each save runs its own transaction.
        auto c = data::openConnection();
        if (edit_)
            followed = updateLeave(*c, leave, r);
        else
            saveNewLeave(*c, leave, r, &followed);
    } catch (const data::DbError &e) {
        // Only an edited number is the user's own. A new record's second clash comes back from
        // saveNewLeave as recordNumberTakenText and is reported like any other error.
        if (edit_ && isRecordNumberClash(e)) {
            // The typed number belongs to another record: ready to be retyped.
            shell::say(recordNumberInUseText(r.recordNo), {}, shell::Icon::Warning);
            txtNumber_->setFocus();
            txtNumber_->selectAll();
        } else {
            shell::reportDbError(e);
        }
        return;
    }
    // When a later record rules his 状态, savedText adds archiveLeftText on a line of its own.
    shell::say(changes::savedText(savedText, followed, ArchivePart::Status), {}, shell::Icon::Information);
    accept();
}

// --- entry point -------------------------------------------------------------

bool showLeaveDialog()
{
    // 修改 opens the record selectedRecordKey; any other mode adds a record for selectedEmployeeNo.
    dlgLeaveEnter dialog(shell::appContext().changeDialogMode == kEditMode, QApplication::activeWindow());
    if (!dialog.load())
        return false;
    // True only when store accepted the dialog after a save.
    return shell::runModal(&dialog) == QDialog::Accepted;
}

} // namespace pelora::changes
