/*
 * Edits one employee's labour contract in a modal dialog that takes its mode, its employee and the
 * salary right from the application context when constructed. showContractDialog builds the dialog
 * and calls load(), which fills the contract tab through iniNew or iniRepare and takes a snapshot
 * of the shown fields; only then does the dialog run. On the contract tab the term, the end and
 * the last expiry are recomputed as the dates and years are left, and saving goes through
 * insertContract or updateContract. The renewal tab loads lazily into an editable grid. A floating
 * date box sits over the start and end cells, and its edits are settled through applyRenewalEdit.
 * On closing, the dialog compares the fields with the snapshot and reads the grid's row states to
 * ask about unsaved changes.
 */
#include "contracts/ui/dlgContract.h"

#include "forms/ui/field_widgets.h"

#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "forms/field_values.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::contracts {

namespace {

// Compared with the context's dialogMode. Any mode other than the new one loads the stored
// contract, and the renew mode also opens on the renewal tab with a fresh row.
const QString kNewMode = QStringLiteral("新签合同");
const QString kModifyMode = QStringLiteral("修改");
const QString kRenewMode = QStringLiteral("续签");
// The window title doubles as the save switch: saveContract inserts only while the title is this
// caption. The renew mode carries the modify caption, so it updates.
const QString kNewCaption = QStringLiteral("新增合同");
const QString kModifyCaption = QStringLiteral("修改合同");
const QString kRenewalTab = QStringLiteral("续签记录");
// Shown in place of the two salaries to users without the contract right; shownFields then
// compares this text, not the amounts.
const QString kMask = QStringLiteral("******");

QString numberText(const data::Value &v)
{
    // A null value gives an empty box rather than 0.
    return v.isNull() ? QString() : data::formatNumber(v.toNumber());
}

QString dateOrEmpty(const QDate &d)
{
    return d.isValid() ? data::dateText(d) : QString();
}

int yearsOf(const QString &text)
{
    // The cast to int drops any fraction of the leading number.
    return static_cast<int>(forms::leadingNumber(text));
}

} // namespace

dlgContract::dlgContract(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgContract"), QStringLiteral("合同新签/修改"));
    setFont(shell::uiFont());
    const shell::AppContext &ctx = shell::appContext();
    mode_ = ctx.dialogMode;
    employeeNo_ = ctx.selectedEmployeeNo;
    // Decides whether the pay boxes show amounts and are parsed on save, or show the mask and save
    // the amounts that were read.
    salariesVisible_ = ctx.hasRight(shell::ContractRight);

    // enableRenewalButtons finds the first two buttons by their text, so those labels must match.
    toolBar_ = shell::makeToolBar(this, {
                                             {u"新增续签", QStyle::SP_FileIcon, [this] { addRenewal(); }},
                                             {u"删除续签", QStyle::SP_TrashIcon, [this] { deleteRenewal(); }},
                                             {u"确定保存", QStyle::SP_DialogSaveButton, [this] { save(); }, true},
                                             {u"取消返回", QStyle::SP_DialogCancelButton, [this] { dropAndClose(); }},
                                         });

    const auto lineBox = [this](const char16_t *name, QWidget *owner) {
        auto *b = new QLineEdit(owner);
        // The object name is txt plus the label; box() looks boxes up by the same name.
        b->setObjectName(QStringLiteral("txt") + QString::fromUtf16(name));
        return b;
    };
    // The header line.
    auto *header = new QWidget(this);
    auto *headerLine = new QHBoxLayout(header);
    headerLine->setContentsMargins(12, 8, 12, 4);
    txtEmployeeNo_ = lineBox(u"员工编号", header);
    txtName_ = lineBox(u"姓名", header);
    txtHired_ = lineBox(u"调入日期", header);
    txtStatus_ = lineBox(u"合同状态", header);
    // The header boxes only display: they are locked and kept out of the focus chain.
    const std::pair<const char16_t *, QLineEdit *> heads[] = {
        {u"员工编号", txtEmployeeNo_}, {u"姓名", txtName_}, {u"调入日期", txtHired_}, {u"合同状态", txtStatus_}};
    for (const auto &[text, b] : heads) {
        auto *l = new QLabel(QString::fromUtf16(text), header);
        l->setBuddy(b);
        shell::showLocked(b);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumWidth(90);
        headerLine->addWidget(l);
        headerLine->addWidget(b, 1);
    }

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("SSTab1"));

    // Tab 合同资料.
    auto *page = new QWidget(tabs_);
    page->setObjectName(QStringLiteral("fraContract"));
    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(14, 12, 14, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    const auto label = [&](const char16_t *text, QWidget *buddy, int row, int column) {
        forms::addBuddyLabel(grid, QString::fromUtf16(text), buddy, row, column);
    };
    const auto labelled = [&](const char16_t *text, QWidget *field, int row, int column, int span = 1) {
        forms::addLabelled(grid, QString::fromUtf16(text), field, row, column, span);
    };
    txtNumber_ = lineBox(u"合同编号", page);
    shell::showLocked(txtNumber_);
    txtNumber_->setToolTip(QStringLiteral(
        "合同编号框右外点右键，再点一下“修改合同编号”小按钮，就可以手工修改合同编号了。"));
    // The number box and the small area beside it both route their context menu through
    // eventFilter, whose one entry unlocks the number for typing.
    txtNumber_->installEventFilter(this);
    numberArea_ = new QWidget(page);
    numberArea_->setObjectName(QStringLiteral("picNumber"));
    numberArea_->setFixedSize(28, 22);
    numberArea_->setContextMenuPolicy(Qt::DefaultContextMenu);
    numberArea_->installEventFilter(this);
    numberArea_->setToolTip(txtNumber_->toolTip());
    auto *numberLine = new QHBoxLayout;
    numberLine->setSpacing(0);
    numberLine->addWidget(txtNumber_, 1);
    numberLine->addWidget(numberArea_);
    label(u"合同编号", txtNumber_, 0, 0);
    grid->addLayout(numberLine, 0, 1);

    kindBox_ = new QComboBox(page);
    kindBox_->setObjectName(QStringLiteral("cbo合同类别"));
    kindBox_->setEditable(true);
    // Editable, so a category outside the list can be typed; the list starts with an empty entry.
    kindBox_->addItems(contractKinds());
    labelled(u"合同类别", kindBox_, 0, 2, 3);

    startBox_ = new shell::DateBox(page);
    startBox_->setObjectName(QStringLiteral("dtpStart"));
    endBox_ = new shell::DateBox(page);
    endBox_->setObjectName(QStringLiteral("dtpEnd"));
    txtFirstYears_ = lineBox(u"首签期限", page);
    labelled(u"首签日期自", startBox_, 1, 0);
    labelled(u"至", endBox_, 1, 2);
    label(u"止   首签期限", txtFirstYears_, 1, 4);
    auto *yearsLine = new QHBoxLayout;
    yearsLine->addWidget(txtFirstYears_);
    yearsLine->addWidget(new QLabel(QStringLiteral("年"), page));
    grid->addLayout(yearsLine, 1, 5);

    txtProbation_ = lineBox(u"试用期", page);
    txtProbationPay_ = lineBox(u"试用期工资", page);
    txtRenewals_ = lineBox(u"续签次数", page);
    txtRegularPay_ = lineBox(u"转正工资", page);
    txtLastExpiry_ = lineBox(u"最后到期日期", page);
    txtTotalYears_ = lineBox(u"合同累计期限", page);
    labelled(u"试用期(天)", txtProbation_, 2, 0);
    labelled(u"试用期工资", txtProbationPay_, 2, 2);
    labelled(u"续签次数", txtRenewals_, 2, 4);
    labelled(u"转正工资", txtRegularPay_, 3, 2);
    labelled(u"最后到期日期", txtLastExpiry_, 3, 4);
    label(u"合同累计期限", txtTotalYears_, 4, 4);
    auto *totalLine = new QHBoxLayout;
    totalLine->addWidget(txtTotalYears_);
    totalLine->addWidget(new QLabel(QStringLiteral("年"), page));
    grid->addLayout(totalLine, 4, 5);
    for (QLineEdit *b : {txtRenewals_, txtLastExpiry_, txtTotalYears_})
        shell::showLocked(b);
    for (QLineEdit *b : {txtFirstYears_, txtProbation_, txtProbationPay_, txtRegularPay_, txtRenewals_,
                         txtTotalYears_})
        b->setAlignment(Qt::AlignRight);

    txtRemark_ = new QPlainTextEdit(page);
    txtRemark_->setObjectName(QStringLiteral("txt备注"));
    txtRemark_->setTabChangesFocus(true);
    txtRemark_->setFixedHeight(70);
    labelled(u"备注", txtRemark_, 5, 0, 5);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(5, 1);
    grid->setRowStretch(6, 1);
    tabs_->addTab(page, QStringLiteral("合同资料"));

    // Tab 续签记录.
    auto *renewals = new QWidget(tabs_);
    renewals->setObjectName(QStringLiteral("fraRenewals"));
    auto *renewalLayout = new QVBoxLayout(renewals);
    renewalLayout->setContentsMargins(6, 6, 6, 6);
    renewalGrid_ = new shell::ListGrid(renewals);
    renewalGrid_->setObjectName(QStringLiteral("fg"));
    renewalGrid_->setEditable(true);
    renewalGrid_->horizontalHeader()->setStretchLastSection(true);
    renewalLayout->addWidget(renewalGrid_);
    // A child of the grid's viewport, so the cell rectangles from visualRect place it directly
    // over a cell.
    cellDateBox_ = new shell::DateBox(renewalGrid_->viewport());
    cellDateBox_->setObjectName(QStringLiteral("dtpCell"));
    cellDateBox_->setEmptyAllowed(true); // erasing the date empties the cell
    cellDateBox_->hide();
    tabs_->addTab(renewals, kRenewalTab);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(header);
    layout->addWidget(tabs_, 1);
    tabs_->setMinimumSize(640, 290);

    // Typing and picking land in the same slot; shownStart_ and shownEnd_ make a second call with
    // the same date do nothing.
    connect(startBox_, &QLineEdit::editingFinished, this, &dlgContract::startChanged);
    connect(startBox_, &shell::DateBox::datePicked, this, &dlgContract::startChanged);
    connect(endBox_, &QLineEdit::editingFinished, this, &dlgContract::endChanged);
    connect(endBox_, &shell::DateBox::datePicked, this, &dlgContract::endChanged);
    connect(txtFirstYears_, &QLineEdit::editingFinished, this, &dlgContract::termLeft);
    // The number is unlocked for one edit and locked again once it is left.
    connect(txtNumber_, &QLineEdit::editingFinished, this, [this] { shell::showLocked(txtNumber_); });
    connect(tabs_, &QTabWidget::currentChanged, this, &dlgContract::tabChanged);
    connect(renewalGrid_, &shell::ListGrid::currentCellChanged, this, &dlgContract::placeCellPicker);
    connect(renewalGrid_, &shell::ListGrid::cellEdited, this, &dlgContract::renewalEdited);
    // Editing a grid with no rows offers to add one instead.
    connect(renewalGrid_, &shell::ListGrid::editWithoutRows, this, [this] {
        if (shell::askYesNo(QStringLiteral("是否要新添 续签合同 ？")))
            appendRenewalRow();
    });
    connect(cellDateBox_, &shell::DateBox::datePicked, this, &dlgContract::cellPicked);
    connect(cellDateBox_, &QLineEdit::editingFinished, this, [this] { cellTyped(); });

    // The renewal buttons stay off until the renewal tab shows, or until load turns them on in the
    // renew mode.
    enableRenewalButtons(false);
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

dlgContract::~dlgContract() = default;

QLineEdit *dlgContract::box(const QString &label) const
{
    // findChild gives null when no box has that name.
    return findChild<QLineEdit *>(QStringLiteral("txt") + label);
}

// --- loading -----------------------------------------------------------------------

bool dlgContract::load()
{
    // Only the new mode can refuse to open: opens stays true unless iniNew returns false.
    txtEmployeeNo_->setText(employeeNo_);
    bool opens = true;
    if (mode_ == kNewMode) {
        // In the new mode the renewal tab is blanked and disabled.
        tabs_->setTabText(1, QString(8, u' '));
        tabs_->setTabEnabled(1, false);
        opens = iniNew();
    } else {
        iniRepare();
        if (mode_ == kRenewMode) {
            tabs_->setCurrentIndex(1);
            // The renew mode opens with a new row ready for its start date; appendRenewalRow reads
            // the stored rows first.
            appendRenewalRow();
        }
    }
    showSalaries();
    enableRenewalButtons(mode_ == kRenewMode);
    // Taken after showSalaries, so with hidden salaries the snapshot holds the mask, and the
    // masked boxes compare equal while they stay masked.
    loadedFields_ = shownFields();
    return opens;
}

bool dlgContract::iniNew()
{
    setWindowTitle(kNewCaption);
    std::optional<EmployeeHeader> employee;
    bool exists = false;
    try {
        // The connection lives only for the two reads; a DbError is reported and the dialog does
        // not open.
        auto c = data::openConnection();
        employee = readEmployeeHeader(*c, employeeNo_);
        exists = hasContract(*c, employeeNo_);
    } catch (const data::DbError &e) {
        shell::reportDbError(e);
        return false;
    }
    if (employee) {
        txtName_->setText(employee->name);
        txtHired_->setText(dateOrEmpty(employee->hired));
        born_ = employee->born;
    }
    txtStatus_->setText(QString::fromUtf16(InForce));
    txtRenewals_->setText(QStringLiteral("0"));
    const QDate today = data::today();
    // The first signing defaults to the hire date when it is on record, else to today. The end is
    // a year from today, not from the start.
    startBox_->setDate(employee && employee->hired.isValid() ? employee->hired : today);
    endBox_->setDate(today.addYears(1));
    // Recorded so that a first editingFinished on the unchanged boxes neither recomputes the term
    // nor proposes a new number.
    shownStart_ = startBox_->date();
    shownEnd_ = endBox_->date();
    txtLastExpiry_->setText(data::dateText(endBox_->date()));
    // The boxes are filled before this test so the message can name the employee; an existing
    // contract keeps the dialog from opening.
    if (exists) {
        shell::say(employeeNo_ + txtName_->text()
                   + QStringLiteral(" 的合同已经存在,只能修改或续签，不能新增合同。"));
        return false;
    }
    contractNum();
    return true;
}

bool dlgContract::iniRepare()
{
    setWindowTitle(kModifyCaption);
    std::optional<EmployeeHeader> employee;
    std::optional<ContractFields> f;
    RenewalSummary renewals;
    try {
        auto c = data::openConnection();
        employee = readEmployeeHeader(*c, employeeNo_);
        f = readContract(*c, employeeNo_);
        renewals = readRenewalSummary(*c, employeeNo_);
    } catch (const data::DbError &e) {
        shell::reportDbError(e);
        return false;
    }
    if (employee) {
        txtHired_->setText(dateOrEmpty(employee->hired));
        born_ = employee->born;
        txtName_->setText(employee->name);
    }
    // Without a 合同表 row, the contract boxes keep their constructed state.
    if (!f)
        return false;
    // The name and the other fields now come from the contract row, replacing the name from the
    // header.
    txtEmployeeNo_->setText(f->employeeNo);
    txtName_->setText(f->name);
    txtStatus_->setText(f->status);
    txtNumber_->setText(f->number);
    txtFirstYears_->setText(numberText(f->firstYears));
    kindBox_->setCurrentText(f->kind);
    txtProbation_->setText(numberText(f->probation));
    // The stored salaries are kept aside, so a user who sees only the mask saves them unchanged.
    probationPay_ = f->probationPay;
    regularPay_ = f->regularPay;
    txtProbationPay_->setText(numberText(f->probationPay));
    txtRegularPay_->setText(numberText(f->regularPay));
    txtRemark_->setPlainText(f->remark);
    if (f->start.isValid())
        startBox_->setDate(f->start);
    if (f->end.isValid())
        endBox_->setDate(f->end);
    shownStart_ = startBox_->date();
    shownEnd_ = endBox_->date();
    // The last expiry is the stored one, else the first end. The latest renewal end takes
    // precedence, and the renewal row count replaces the stored 续签次数: stored 2020-06-30 with two
    // renewals ending at the latest 2026-06-30 shows 2026-06-30 and 2.
    QDate last = f->lastExpiry.isValid() ? f->lastExpiry : endBox_->date();
    txtRenewals_->setText(numberText(f->renewals));
    if (renewals.latestEnd.isValid()) {
        last = renewals.latestEnd;
        txtRenewals_->setText(QString::number(renewals.rows));
    }
    txtLastExpiry_->setText(dateOrEmpty(last));
    // The total term runs from the first signing to that last expiry.
    txtTotalYears_->setText(startBox_->date().isValid() && last.isValid()
                                ? QString::number(data::calendarYearsBetween(startBox_->date(), last))
                                : QString());
    return true;
}

void dlgContract::showSalaries()
{
    // With the contract right the boxes keep the amounts read and stay editable.
    if (salariesVisible_)
        return;
    // The amounts stay as they were read; the boxes show only asterisks.
    for (QLineEdit *b : {txtProbationPay_, txtRegularPay_}) {
        b->setText(kMask);
        shell::showLocked(b);
    }
}

// --- the contract tab ---------------------------------------------------------------------

void dlgContract::contractNum()
{
    const QDate start = startBox_->date();
    if (!start.isValid())
        return;
    // Proposed on a short-lived connection; when the read step gives no result the box keeps its
    // text.
    if (const auto number = shell::readDbStep([&] { return proposeContractNumber(*data::openConnection(), start); }))
        txtNumber_->setText(*number);
}

void dlgContract::startChanged()
{
    const QDate start = startBox_->date();
    // An invalid or unchanged start does nothing.
    if (!start.isValid() || start == shownStart_)
        return;
    shownStart_ = start;
    if (endBox_->date().isValid())
        txtFirstYears_->setText(QString::number(data::calendarYearsBetween(start, endBox_->date())));
    // Every change of the start proposes a number for its month, in any mode, replacing what the
    // box held.
    contractNum();
}

void dlgContract::endChanged()
{
    const QDate end = endBox_->date();
    if (!end.isValid() || end == shownEnd_)
        return;
    shownEnd_ = end;
    if (startBox_->date().isValid())
        txtFirstYears_->setText(QString::number(data::calendarYearsBetween(startBox_->date(), end)));
    QDate last = end;
    // Outside the new mode, a renewal end on record stays the last expiry; the new first end shows
    // only when no renewal ends.
    if (mode_ != kNewMode)
        if (const auto summary = shell::readDbStep(
                [&] { return readRenewalSummary(*data::openConnection(), employeeNo_); });
            summary && summary->latestEnd.isValid())
            last = summary->latestEnd;
    txtLastExpiry_->setText(data::dateText(last));
}

void dlgContract::termLeft()
{
    const QString text = txtFirstYears_->text().trimmed();
    if (text.isEmpty() || !startBox_->date().isValid())
        return;
    // Example: start 2004-07-01 and a term of 3 give an end of 2007-06-30.
    const QDate end = firstPeriodEnd(startBox_->date(), yearsOf(text));
    endBox_->setDate(end);
    // Called directly, so the term and the last expiry follow the new end.
    endChanged();
    // endChanged returns early when the end equals the shown one, so in the new mode the last
    // expiry is set here as well.
    if (mode_ == kNewMode)
        txtLastExpiry_->setText(data::dateText(end));
}

void dlgContract::allowNumberEdit()
{
    // Unlocked until its editing finishes; the constructor's editingFinished handler locks it
    // again.
    shell::showLocked(txtNumber_, false);
    txtNumber_->setFocus();
    txtNumber_->selectAll();
}

bool dlgContract::eventFilter(QObject *watched, QEvent *e)
{
    // The context menu event is consumed, so neither widget shows its own menu.
    if ((watched == numberArea_ || watched == txtNumber_) && e->type() == QEvent::ContextMenu) {
        QMenu menu(this);
        menu.setObjectName(QStringLiteral("mnuNumber"));
        menu.addAction(QStringLiteral("修改合同编号"), this, &dlgContract::allowNumberEdit);
        menu.exec(static_cast<QContextMenuEvent *>(e)->globalPos());
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// --- tabs and the renewal grid ---------------------------------------------------------------

void dlgContract::enableRenewalButtons(bool on)
{
    shell::findToolButton(toolBar_, QStringLiteral("新增续签"))->setEnabled(on);
    shell::findToolButton(toolBar_, QStringLiteral("删除续签"))->setEnabled(on);
}

void dlgContract::tabChanged(int index)
{
    // Tab index 1 is the renewal tab; its rows are read the first time it shows.
    const bool renewals = index == 1;
    enableRenewalButtons(renewals);
    if (renewals && !renewalsLoaded_)
        loadRenewals();
    // The floating date box goes with the grid.
    if (!renewals)
        cellDateBox_->hide();
}

void dlgContract::loadRenewals()
{
    const auto rows = shell::readDbStep(
        [&] {
            auto c = data::openConnection();
            return c->selectWithRowIds(renewalRowsQuery(c->dialect(), employeeNo_));
        });
    // A failed read leaves renewalsLoaded_ false, so the next visit tries again.
    if (!rows)
        return;
    renewalsLoaded_ = true;
    // The loaded row count lets renewalsChanged notice deleted rows.
    storedRenewals_ = rows->rowCount();
    renewalGrid_->setResultSet(*rows);
    shell::ListGridModel *m = renewalGrid_->gridModel();
    shell::SaveTarget target;
    target.table = QStringLiteral("contractTable");
    // Rows saved from the grid get this employee's 员工编号 from the save target.
    target.fixedValues = {{QStringLiteral("员工编号"), employeeNo_}};
    m->setSaveTarget(std::move(target));
    m->setEditable(true);
    // Column 0 holds the row identity and stays read-only.
    m->setColumnEditable(0, false);
    for (int col = 0; col < m->columnCount(); ++col)
        renewalGrid_->setColumnWidthTwips(col, col == 0 ? 1000 : 1500);
}

int dlgContract::appendRenewalRow()
{
    // The stored rows are read first when needed, so the new row comes after them and the model
    // already has its save target.
    if (!renewalsLoaded_)
        loadRenewals();
    shell::ListGridModel *m = renewalGrid_->gridModel();
    const int row = m->addRow();
    m->setValue(row, 0, employeeNo_);
    // A new row starts as a fixed-term renewal with a non-null flag cell.
    m->setValue(row, RenewalFlagColumn, false);
    // Remembered so that deleting removes the row just added before any other.
    lastAdded_ = row;
    // The new row's start date is what is filled in first (the picker shows).
    renewalGrid_->setCurrentIndex(m->index(row, RenewalStartColumn));
    return row;
}

void dlgContract::addRenewal()
{
    appendRenewalRow();
}

void dlgContract::deleteRenewal()
{
    shell::ListGridModel *m = renewalGrid_->gridModel();
    // The last added row wins over the current row while it still exists. After one delete,
    // lastAdded_ is -1 and the current row is used.
    int row = lastAdded_ >= 0 && lastAdded_ < m->rowCount() ? lastAdded_ : renewalGrid_->currentRowIndex();
    if (row < 0 || row >= m->rowCount())
        return;
    cellDateBox_->hide();
    // The picker is hidden and forgotten first, because its row and column may stop pointing at
    // the same cell once rows shift.
    pickerRow_ = pickerColumn_ = -1;
    m->deleteRow(row);
    lastAdded_ = -1;
}

void dlgContract::placeCellPicker(int row, int column)
{
    // A date typed into the box and differing from what it showed is still pending.
    if (pickerRow_ >= 0 && cellDateBox_->text() != cellShown_) {
        // A date typed over the cell left: it is the cell's, or, when it
        // is none, the cell stays current with what was typed and the box
        // tells why once the focus has settled.
        if (row == pickerRow_ && column == pickerColumn_)
            return;
        // Text that does not parse: once the event loop has finished the current move, a
        // zero-delay timer returns to the cell and the box. The persistent index follows the cell
        // if rows change in the meantime.
        if (!cellTyped()) {
            const QPersistentModelIndex back(renewalGrid_->gridModel()->index(pickerRow_, pickerColumn_));
            QTimer::singleShot(0, this, [this, back] {
                if (back.isValid())
                    renewalGrid_->setCurrentIndex(back);
                cellDateBox_->setFocus();
            });
            return;
        }
    }
    // Only the start and end columns get the date box; any other cell, or no current cell, hides
    // it.
    if (row < 0 || (column != RenewalStartColumn && column != RenewalEndColumn)) {
        cellDateBox_->hide();
        pickerRow_ = pickerColumn_ = -1;
        return;
    }
    pickerRow_ = row;
    pickerColumn_ = column;
    const QDate d = renewalGrid_->gridModel()->value(row, column).toDate();
    // An empty cell shows today in the box. cellShown_ records that text, so nothing is written
    // unless the clerk types or picks a date.
    cellDateBox_->setDate(d.isValid() ? d : data::today());
    cellShown_ = cellDateBox_->text();
    const QRect cell = renewalGrid_->visualRect(renewalGrid_->gridModel()->index(row, column));
    // At most 118 pixels wide and aligned to the cell's right edge.
    const int width = std::min(cell.width(), 118);
    cellDateBox_->setGeometry(cell.right() - width + 1, cell.top(), width, cell.height());
    cellDateBox_->show();
    cellDateBox_->raise();
}

void dlgContract::cellPicked(const QDate &d)
{
    // A picker row beyond the model's rows is ignored.
    if (pickerRow_ < 0 || pickerRow_ >= renewalGrid_->gridModel()->rowCount())
        return;
    writeCellDate(d, true);
    // Done with before the box goes: hiding it takes its focus, which is no
    // second edit.
    cellShown_ = cellDateBox_->text();
    pickerRow_ = pickerColumn_ = -1;
    cellDateBox_->hide();
}

bool dlgContract::cellTyped()
{
    // True when there is nothing to write: no picker cell, a row that no longer exists, or text
    // unchanged since it was shown.
    if (pickerRow_ < 0 || pickerRow_ >= renewalGrid_->gridModel()->rowCount() || cellDateBox_->text() == cellShown_)
        return true;
    const QString text = cellDateBox_->text().trimmed();
    const QDate d = data::parseTypedDate(text);
    // Non-empty text that does not parse is refused and nothing is written; empty text clears the
    // cell, because d is then invalid.
    if (!text.isEmpty() && !d.isValid()) {
        // Enter in the box: told at once; leaving it: the box tells.
        if (cellDateBox_->hasFocus())
            cellDateBox_->check();
        return false;
    }
    // Enter in the box settles the row at once; leaving the box, once the
    // focus has settled.
    const bool settleNow = cellDateBox_->hasFocus();
    // The box is reset to the parsed date, so its text is in the display format before it is
    // recorded as shown.
    cellDateBox_->setDate(d);
    cellShown_ = cellDateBox_->text();
    writeCellDate(d, settleNow);
    return true;
}

void dlgContract::writeCellDate(const QDate &d, bool settleNow)
{
    shell::ListGridModel *m = renewalGrid_->gridModel();
    m->setValue(pickerRow_, pickerColumn_, d.isValid() ? data::Value(d) : data::Value());
    // The row's other cells follow as after an edit of the cell (an
    // indefinite row gets its end); a message box may not open while the
    // focus moves.
    pendingCell_ = QPersistentModelIndex(m->index(pickerRow_, pickerColumn_));
    // settleNow applies the row rules at once; otherwise a zero-delay timer applies them after the
    // focus change completes.
    if (settleNow)
        settlePickedCell();
    else
        QTimer::singleShot(0, this, &dlgContract::settlePickedCell);
}

void dlgContract::settlePickedCell()
{
    if (!pendingCell_.isValid())
        return;
    // Cleared before the call, so a second settle, from the timer or from saving, does nothing.
    const QPersistentModelIndex cell = pendingCell_;
    pendingCell_ = QPersistentModelIndex();
    renewalEdited(cell.row(), cell.column());
}

void dlgContract::renewalEdited(int row, int column)
{
    shell::ListGridModel *m = renewalGrid_->gridModel();
    if (m->rowCount() == 0 || row < 0 || row >= m->rowCount())
        return;
    RenewalCells cells;
    cells.start = m->value(row, RenewalStartColumn).toDate();
    cells.end = m->value(row, RenewalEndColumn).toDate();
    const data::Value term = m->value(row, RenewalTermColumn);
    // An empty term stays std::nullopt; the flag counts as set when it is non-null and non-zero.
    if (!term.isNull())
        cells.term = static_cast<int>(term.toInteger());
    const data::Value flag = m->value(row, RenewalFlagColumn);
    cells.indefinite = !flag.isNull() && flag.toInteger() != 0;
    const RenewalOutcome out = applyRenewalEdit(cells, column, born_, data::today());
    // The messages are shown one by one before any cell is written.
    for (const QString &message : out.messages)
        shell::say(message);
    // Only the cells whose value changed are written back; an invalid date becomes a null cell.
    const auto write = [&](int col, const QDate &before, const QDate &after) {
        if (after != before)
            m->setValue(row, col, after.isValid() ? data::Value(after) : data::Value());
    };
    write(RenewalStartColumn, cells.start, out.cells.start);
    write(RenewalEndColumn, cells.end, out.cells.end);
    if (out.cells.term != cells.term)
        m->setValue(row, RenewalTermColumn, out.cells.term ? data::Value(*out.cells.term) : data::Value());
}

// --- saving ------------------------------------------------------------------------

bool dlgContract::contractFields(ContractFields *f)
{
    // Both date boxes must hold valid text before anything else is read.
    if (!startBox_->check() || !endBox_->check())
        return false;
    // Parses one number box. On failure it warns, focuses and selects the box, and the whole read
    // stops.
    const auto number = [](QLineEdit *b, data::Value *out) {
        const std::optional<data::Value> v = forms::amountValue(b->text().trimmed());
        if (!v) {
            shell::say(QStringLiteral("“%1”不是有效的数字，请输入数字。").arg(b->text()), {}, shell::Icon::Warning);
            b->setFocus();
            b->selectAll();
            return false;
        }
        *out = *v;
        return true;
    };
    f->employeeNo = employeeNo_;
    f->name = txtName_->text();
    f->status = txtStatus_->text();
    f->number = txtNumber_->text().trimmed();
    f->kind = kindBox_->currentText().trimmed();
    f->remark = txtRemark_->toPlainText();
    f->start = startBox_->date();
    f->end = endBox_->date();
    // The last expiry comes from the shown text, which loading and the date slots fill.
    f->lastExpiry = data::parseDateText(txtLastExpiry_->text());
    // The boxes are checked in this order, so the first bad box gets the focus.
    if (!number(txtFirstYears_, &f->firstYears) || !number(txtProbation_, &f->probation)
        || !number(txtRenewals_, &f->renewals) || !number(txtTotalYears_, &f->totalYears))
        return false;
    if (salariesVisible_) {
        if (!number(txtProbationPay_, &f->probationPay) || !number(txtRegularPay_, &f->regularPay))
            return false;
    } else {
        // Without the right the masked boxes are not parsed; the amounts read at load are written
        // back.
        f->probationPay = probationPay_;
        f->regularPay = regularPay_;
    }
    // An empty number is refused after the number checks, with a warning only.
    if (f->number.isEmpty()) {
        shell::say(QStringLiteral("请填写合同编号。"), {}, shell::Icon::Warning);
        return false;
    }
    return true;
}

void dlgContract::save()
{
    // The current tab decides what is saved: the renewals on the renewal tab, the contract
    // otherwise. The dialog closes only on success.
    if (tabs_->currentIndex() == 1 ? saveRenewals() : saveContract())
        accept();
}

bool dlgContract::settleRenewalEdits()
{
    // An open grid editor must commit first. A pending typed date must then parse. Finally, a
    // queued settle runs now, so the changes from applyRenewalEdit are in the rows that are saved.
    if (!renewalGrid_->finishEditing())
        return false;
    if (!cellDateBox_->isHidden() && !cellTyped()) {
        cellDateBox_->setFocus();
        cellDateBox_->check();
        return false;
    }
    settlePickedCell();
    return true;
}

bool dlgContract::saveRenewals()
{
    if (!settleRenewalEdits())
        return false;
    shell::BusyCursor busy;
    // Writes the grid model's rows through the save target set in loadRenewals.
    return shell::runOnConnection([&](data::Connection &c) { renewalGrid_->gridModel()->saveAll(c); });
}

bool dlgContract::saveContract()
{
    // Decided by the title that iniNew or iniRepare set.
    return windowTitle() == kNewCaption ? NewContract() : contractUpdate();
}

bool dlgContract::NewContract()
{
    return writeContract(&insertContract);
}

bool dlgContract::contractUpdate()
{
    return writeContract(&updateContract);
}

// Both saves share this path and differ only in the store function passed in.
bool dlgContract::writeContract(void (*write)(data::Connection &, const ContractFields &))
{
    ContractFields f;
    if (!contractFields(&f))
        return false;
    try {
        shell::BusyCursor busy;
        auto c = data::openConnection();
        write(*c, f);
    } catch (const ContractNumberTaken &) {
        shell::say(ContractNumberTaken::message(), QStringLiteral("保存出错"), shell::Icon::Critical);
        shell::showLocked(txtNumber_, false);
        txtNumber_->setFocus();
        return false;
    } catch (const data::DbError &e) {
        shell::reportDbError(e);
        return false;
    }
    // A successful save becomes the new snapshot, so closing does not ask again.
    loadedFields_ = shownFields();
    return true;
}

QStringList dlgContract::shownFields() const
{
    // The nine texts compared on closing; the name, the status and the shown totals are not among
    // them.
    return {txtNumber_->text(),        kindBox_->currentText(),      startBox_->text(),
            endBox_->text(),           txtFirstYears_->text(),       txtProbation_->text(),
            txtProbationPay_->text(),  txtRegularPay_->text(),       txtRemark_->toPlainText()};
}

bool dlgContract::renewalsChanged() const
{
    // Rows that were never loaded cannot have changed.
    if (!renewalsLoaded_)
        return false;
    // An open editor, or a typed but unsettled date in the box, counts as a change.
    if (renewalGrid_->isEditing() || (!cellDateBox_->isHidden() && cellDateBox_->text() != cellShown_))
        return true;
    const shell::ListGridModel *m = renewalGrid_->gridModel();
    int stored = 0;
    for (int r = 0; r < m->rowCount(); ++r) {
        switch (m->rowState(r)) {
        case shell::ListGridModel::RowState::Modified: return true;
        case shell::ListGridModel::RowState::Stored: ++stored; break;
        case shell::ListGridModel::RowState::Added:
            // The row the dialog added for the clerk is no change until
            // something is put into it.
            for (int c : {RenewalStartColumn, RenewalEndColumn, RenewalTermColumn})
                if (!m->value(r, c).isNull())
                    return true;
            if (m->value(r, RenewalFlagColumn).toYesNo())
                return true;
            break;
        }
    }
    // Counts the stored rows still present: three loaded with one deleted gives 2 < 3, a change.
    return stored < storedRenewals_; // a stored row deleted
}

void dlgContract::reject()
{
    // An edit in progress is part of what is asked about.
    if (renewalGrid_->isEditing())
        renewalGrid_->finishEditing();
    // Compared with the snapshot taken at load or at the last contract save.
    const bool contract = shownFields() != loadedFields_;
    const bool renewals = renewalsChanged();
    if (contract || renewals) {
        switch (shell::askSaveChanges()) {
        case shell::Answer::Yes:
            // What was changed is saved, each part as 确定保存 saves it; the
            // window closes only when all of it was saved.
            if (contract && !saveContract())
                return;
            if (renewals && !saveRenewals())
                return;
            accept();
            return;
        case shell::Answer::No: break;
        default: return; // the edits stay, and so does the window
        }
    }
    // Reached on No, or when nothing changed: the grid's edits are discarded and the dialog
    // closes.
    dropAndClose();
}

void dlgContract::dropAndClose()
{
    if (renewalGrid_->isEditing())
        renewalGrid_->cancelEditing();
    // A queued settle is dropped before the rows it points at are discarded.
    pendingCell_ = QPersistentModelIndex();
    renewalGrid_->gridModel()->discardAll();
    // The base reject closes without asking about changes again.
    QDialog::reject();
}

void showContractDialog()
{
    dlgContract dialog(QApplication::activeWindow());
    // load reports its own reason when it returns false, and the dialog is then never shown.
    if (!dialog.load())
        return;
    shell::runModal(&dialog);
}

} // namespace pelora::contracts
