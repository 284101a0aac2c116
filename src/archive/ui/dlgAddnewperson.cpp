/*
 * Shows a hiring card in two modes. New takes a number, a name, a department and a hire date, then
 * saves a new employee. Edit loads the hire record named by selectedRecordKey and changes only its
 * date and department. The department passes through AppContext's pickedDepartmentName and
 * pickedDepartmentCode, which the constructor, load and the save paths set or clear. In Edit mode
 * the card is shown only after load() succeeds; a New save leaves the number in
 * selectedEmployeeNo, and reject clears it.
 */
#include "archive/ui/dlgAddnewperson.h"

#include "archive/ui/archive_windows.h"
#include "changes/change_journal.h"
#include "changes/change_records.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/settings.h"
#include "organisation/ui/department_field.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/ui/locked_box.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace pelora::archive {

namespace {

const QString kEditMode = QStringLiteral("修改");

// Boxes the user cannot change look so: the window's pale colour.
QLineEdit *lineEdit(QWidget *parent, const char16_t *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf16(name));
    return box;
}

} // namespace

// The number box loses the focus while the dialog's children are destroyed
// and would then run its handler on a dialog that is half gone.
dlgAddnewperson::~dlgAddnewperson()
{
    // Removes every connection from the number box to this dialog, including the upper-casing
    // handler.
    txtNumber_->disconnect(this);
}

dlgAddnewperson::dlgAddnewperson(Mode mode, QWidget *parent) : QDialog(parent), mode_(mode)
{
    const bool edit = mode_ == Mode::Edit;
    shell::shapeFixedDialog(this, QStringLiteral("dlgAddnewperson"), edit ? QStringLiteral("修改员工入职单") : QStringLiteral("新添员工入职单"));
    setFont(shell::uiFont());

    // Both confirm actions exist in both modes; the constructor disables the one that does not
    // apply, and each handler also checks mode_.
    toolBar_ = shell::makeToolBar(this, {
                                             {u"修改确认", QStyle::SP_DialogApplyButton, [this] { confirmEdit(); }},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                             {u"填写档案表", QStyle::SP_DialogSaveButton, [this] { saveNewEmployee(); },
                                              true},
                                         });

    auto *form = new QWidget(this);
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(18, 14, 18, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    int row = 0;
    auto label = [&](const char16_t *text, QWidget *buddy) {
        auto *l = new QLabel(QString::fromUtf16(text), form);
        l->setBuddy(buddy);
        grid->addWidget(l, row, 0);
        return l;
    };

    txtNumber_ = fields_.text(form, QStringLiteral("员工编号"));
    txtNumber_->setMaxLength(MaxNumberLength);
    // Upper-cases the number once editing finishes, calling setText only when the text actually
    // changes.
    connect(txtNumber_, &QLineEdit::editingFinished, this, [this] {
        const QString upper = txtNumber_->text().toUpper();
        if (upper != txtNumber_->text())
            txtNumber_->setText(upper);
    });
    cmdAutoNumber_ = new QPushButton(QStringLiteral("自动编号"), form);
    cmdAutoNumber_->setObjectName(QStringLiteral("cmdAutoNumber"));
    cmdAutoNumber_->setAutoDefault(false);
    connect(cmdAutoNumber_, &QPushButton::clicked, this, &dlgAddnewperson::cmdAutoNumber_Click);
    cmdDefaultWidth_ = new QPushButton(QStringLiteral("默认宽度"), form);
    cmdDefaultWidth_->setObjectName(QStringLiteral("cmdDefaultWidth"));
    cmdDefaultWidth_->setAutoDefault(false);
    connect(cmdDefaultWidth_, &QPushButton::clicked, this, &dlgAddnewperson::cmdDefaultWidth_Click);
    label(u"员工编号", txtNumber_);
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(6);
    numberRow->addWidget(txtNumber_, 1);
    numberRow->addWidget(cmdAutoNumber_);
    numberRow->addWidget(cmdDefaultWidth_);
    grid->addLayout(numberRow, row++, 1);

    txtName_ = fields_.text(form, QStringLiteral("姓名"));
    label(u"员工姓名", txtName_);
    grid->addWidget(txtName_, row++, 1);

    // The callback reads mode_ at each pick rather than once, so the field always sees the card's
    // current mode.
    department_ = new organisation::DepartmentField([this] { return mode_ == Mode::Edit; }, form);
    label(u"安排部门", department_->button());
    grid->addWidget(department_, row++, 1);

    txtDate_ = fields_.date(form, QStringLiteral("入职日期"));
    label(u"入职日期", txtDate_);
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(txtDate_);
    dateRow->addStretch(1);
    grid->addLayout(dateRow, row++, 1);

    // In Edit mode the flag is forced on, and hireFlagClicked undoes any click on it.
    chkNewHire_ = fields_.check(form, QStringLiteral("调入新职工"), QStringLiteral("调入新职工"));
    connect(chkNewHire_, &QCheckBox::clicked, this, &dlgAddnewperson::hireFlagClicked);
    grid->addWidget(chkNewHire_, row++, 1);
    auto *note = new QLabel(QStringLiteral("如果是调入新职工,这些信息将会保存在《变动记录》中。"), form);
    note->setObjectName(QStringLiteral("lblNote"));
    QPalette notePalette = note->palette();
    notePalette.setColor(QPalette::WindowText, QColor(0x1f, 0x4e, 0x99));
    note->setPalette(notePalette);
    grid->addWidget(note, row++, 1);

    // The record number is shown locked and exists only in Edit mode; New mode hides it together
    // with its label.
    txtRecordNo_ = lineEdit(form, u"txt记录编号");
    shell::showLocked(txtRecordNo_);
    lblRecordNo_ = label(u"就职单编号", txtRecordNo_);
    grid->addWidget(txtRecordNo_, row++, 1);
    grid->setColumnMinimumWidth(1, 330);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(form);

    // Leaving the date box for 取消返回 is no leaving to be checked.
    shell::DateBox::skipCheckFor(toolBar_->widgetForAction(shell::findToolButton(toolBar_, QStringLiteral("取消返回"))));

    // New mode clears any department left from an earlier pick; Edit mode sets the department
    // later, in load().
    shell::AppContext &ctx = shell::appContext();
    if (edit) {
        cmdAutoNumber_->setEnabled(false);
        cmdDefaultWidth_->setEnabled(false);
        shell::findToolButton(toolBar_, QStringLiteral("填写档案表"))->setEnabled(false);
        shell::showLocked(txtNumber_);
        shell::showLocked(txtName_);
        chkNewHire_->setChecked(true);
    } else {
        ctx.pickedDepartmentName.clear();
        ctx.pickedDepartmentCode.clear();
        shell::findToolButton(toolBar_, QStringLiteral("修改确认"))->setEnabled(false);
        lblRecordNo_->hide();
        txtRecordNo_->hide();
    }
    setTabOrder(txtNumber_, cmdAutoNumber_);
    setTabOrder(cmdAutoNumber_, cmdDefaultWidth_);
    setTabOrder(cmdDefaultWidth_, txtName_);
    setTabOrder(txtName_, department_->button());
    setTabOrder(department_->button(), txtDate_);
    setTabOrder(txtDate_, chkNewHire_);
    (edit ? static_cast<QWidget *>(txtDate_) : txtNumber_)->setFocus();
    // Shows the department as it stands now; load() refreshes again after setting the record's
    // department.
    department_->refresh();
    shell::fixSizeAndCentre(this);
}

bool dlgAddnewperson::load()
{
    // New mode has nothing to load and always succeeds.
    if (mode_ != Mode::Edit)
        return true;
    shell::AppContext &ctx = shell::appContext();
    std::optional<changes::HireRecord> record;
    // A failed database step returns false, so the caller does not show the card.
    if (!shell::runOnConnection(
            [&](data::Connection &c) { record = changes::readHireRecord(c, ctx.selectedRecordKey); }))
        return false;
    if (!record) {
        shell::say(QStringLiteral("没有找到就职单 %1，它可能已被删除。").arg(ctx.selectedRecordKey));
        return false;
    }
    record_ = *record;
    // Filled through fields_ under the same names the fields were created with; the hire flag is
    // set to true.
    fields_.read({{QStringLiteral("员工编号"), record_.employeeNo},
                  {QStringLiteral("姓名"), record_.name},
                  {QStringLiteral("入职日期"), record_.hireDate},
                  {QStringLiteral("调入新职工"), true}});
    txtRecordNo_->setText(record_.recordNo);
    // The record's department goes into AppContext, and refresh then shows it in the field.
    ctx.pickedDepartmentName = record_.department;
    ctx.pickedDepartmentCode = record_.departmentCode;
    department_->refresh();
    return true;
}

void dlgAddnewperson::cmdAutoNumber_Click()
{
    // The box is first cut to the prefix that numberPrefix keeps; if drawing fails, it is left
    // showing that prefix.
    const QString prefix = numberPrefix(txtNumber_->text());
    txtNumber_->setText(prefix);
    std::optional<DrawnNumber> drawn;
    const int width = defaultNumberWidth();
    shell::runOnConnection([&](data::Connection &c) { drawn = nextEmployeeNumber(c, prefix, width); });
    // An empty result (the database step failed) ends the click without further messages.
    if (!drawn)
        return;
    if (!drawn->problem.isEmpty()) {
        shell::say(drawn->problem, {}, shell::Icon::Warning);
        return;
    }
    txtNumber_->setText(drawn->number);
    // Keeps the proposed number with its prefix and width, so saveNewEmployee can tell that the
    // number was left unchanged.
    proposedNumber_ = drawn->number;
    proposal_ = {prefix, width};
}

void dlgAddnewperson::cmdDefaultWidth_Click()
{
    const int current = defaultNumberWidth();
    // Asks for a width, offering the current one; cancelling the input changes nothing.
    const std::optional<QString> answer = shell::interaction().input(
        {widthPrompt(current), QString::fromUtf16(shell::ProductName), QString::number(current)});
    if (!answer)
        return;
    const WidthAnswer width = readWidthAnswer(*answer);
    if (!width.warning.isEmpty())
        shell::say(width.warning, {}, shell::Icon::Warning);
    // A warning can come with or without a width to store; only a returned width is saved.
    if (!width.store)
        return;
    shell::runStep([&] { data::saveSetting(data::setting::NumberWidth, QString::number(*width.store)); });
}

void dlgAddnewperson::chooseDepartment()
{
    // The picker keeps the department on 取消 while a record is edited, and
    // forgets it for a new employee.
    department_->pick();
}

void dlgAddnewperson::hireFlagClicked()
{
    if (mode_ != Mode::Edit)
        return;
    // Edit mode keeps the flag set and says why; in New mode a click simply toggles it.
    chkNewHire_->setChecked(true);
    shell::say(QString::fromUtf16(HireFlagFixedText));
}

bool dlgAddnewperson::hireDateGiven()
{
    // An empty box is refused here with its own message; otherwise DateBox::check validates the
    // text and shows its own message on failure.
    if (txtDate_->text().trimmed().isEmpty()) {
        shell::say(QString::fromUtf16(HireDateRequiredText), {}, shell::Icon::Warning);
        txtDate_->setFocus();
        return false;
    }
    return txtDate_->check();
}

void dlgAddnewperson::saveNewEmployee()
{
    if (mode_ != Mode::New)
        return;
    // With the hire flag set, an empty date gets the hire-date message; otherwise the date box's
    // check alone decides.
    if (chkNewHire_->isChecked() ? !hireDateGiven() : !txtDate_->check())
        return;
    // Trimmed, upper-cased and written back before the empty test, so the box shows exactly the
    // number to be saved.
    const QString number = txtNumber_->text().trimmed().toUpper();
    txtNumber_->setText(number);
    if (number.isEmpty()) {
        shell::say(QString::fromUtf16(EmployeeNumberRequiredText), {}, shell::Icon::Warning);
        txtNumber_->setFocus();
        return;
    }
    shell::AppContext &ctx = shell::appContext();
    // A missing department code is allowed only after a Yes, and No is the default answer.
    if (ctx.pickedDepartmentCode.isEmpty()
        && !shell::askYesNo(QString::fromUtf16(NoDepartmentQuestion), {}, shell::Icon::Question, shell::Answer::No)) {
        department_->button()->setFocus();
        return;
    }
    NewEmployee employee{number,           txtName_->text().trimmed(), ctx.pickedDepartmentName,
                         ctx.pickedDepartmentCode, txtDate_->date(), chkNewHire_->isChecked()};
    // A number as proposed may be drawn again when another workstation took
    // it meanwhile; a typed one is the person's and is refused instead.
    if (!proposedNumber_.isEmpty() && number == proposedNumber_)
        employee.proposal = proposal_;
    SavedEmployee saved;
    try {
        // Only data::DbError is caught here; any other exception leaves the handler.
        saved = archive::saveNewEmployee(*data::openConnection(), employee, data::today());
    } catch (const data::DbError &e) {
        shell::reportDbError(e);
        // A number that exists already is the usual cause: ready to be retyped.
        if (e.condition() == data::DbCondition::UniqueViolation && !changes::isRecordNumberClash(e)) {
            txtNumber_->setFocus();
            txtNumber_->selectAll();
        }
        return;
    }
    // The save may store a different number from the one typed; the box and the message then show
    // the stored one.
    if (saved.number != number) {
        txtNumber_->setText(saved.number);
        shell::say(QStringLiteral("员工编号 %1 刚被其他工作站使用，新员工已按编号 %2 保存。").arg(number, saved.number),
                   {}, shell::Icon::Information);
    }
    // selectedEmployeeNo carries the saved number back to showNewEmployeeCard.
    ctx.selectedEmployeeNo = saved.number;
    ctx.pickedDepartmentName.clear();
    accept();
}

void dlgAddnewperson::confirmEdit()
{
    if (mode_ != Mode::Edit || !hireDateGiven())
        return;
    const shell::AppContext &ctx = shell::appContext();
    changes::HireRecord changed = record_;
    // Only the date and department come from the card; the number, name and record number stay as
    // loaded.
    changed.hireDate = txtDate_->date();
    changed.department = ctx.pickedDepartmentName;
    changed.departmentCode = ctx.pickedDepartmentCode;
    bool followed = true;
    // followed is passed to savedText with ArchivePart::Placement to word the confirmation.
    if (!shell::runOnConnection([&](data::Connection &c) { followed = changes::updateHireRecord(c, changed); }))
        return;
    shell::say(changes::savedText(QString::fromUtf16(HireRecordUpdatedText), followed, changes::ArchivePart::Placement),
               QString::fromUtf16(HireRecordUpdatedTitle));
    accept();
}

void dlgAddnewperson::reject()
{
    // Cancelling clears selectedEmployeeNo, so callers see no employee.
    shell::appContext().selectedEmployeeNo.clear();
    QDialog::reject();
}

// --- entry points ------------------------------------------------------------

QString showNewEmployeeCard()
{
    // Parented to the active window and run through shell::runModal; the card lives on the stack
    // until it closes.
    dlgAddnewperson card(dlgAddnewperson::Mode::New, QApplication::activeWindow());
    shell::runModal(&card);
    // Only a save leaves a number; a card closed in any other way leaves none.
    if (card.result() != QDialog::Accepted)
        shell::appContext().selectedEmployeeNo.clear();
    return shell::appContext().selectedEmployeeNo;
}

void showHireRecordCard()
{
    dlgAddnewperson card(dlgAddnewperson::Mode::Edit, QApplication::activeWindow());
    // When load fails nothing more is shown; load has already reported any missing record.
    if (card.load())
        shell::runModal(&card);
}

void addEmployee()
{
    shell::AppContext &ctx = shell::appContext();
    // Clears the number and the picked department code before the card opens, so nothing from an
    // earlier selection carries over.
    ctx.selectedEmployeeNo.clear();
    ctx.pickedDepartmentCode.clear();
    // An empty result means no employee was saved, and the record window does not open.
    if (showNewEmployeeCard().isEmpty())
        return;
    // The record window opens modally for the number in selectedEmployeeNo, with the hourglass
    // held until it returns.
    shell::MainWindowHourglass hourglass;
    showPersonDetail(true);
}

} // namespace pelora::archive
