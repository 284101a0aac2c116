/*
 * Shows one employee's contract data and salary changes in a modal dialog, and adds, edits,
 * deletes and regularises changes through the salary record functions. The employee and the mode
 * are taken from the application context when the dialog is built. The mode decides whether the
 * toolbar offers adding a change or deleting and editing existing ones. Each write runs on a
 * connection opened for it, and afterwards the grid and panel are read again from the database.
 * Grid edits stay in the grid model until 修改保存 writes every modified row at once, and closing asks
 * before discarding them.
 */
#include "salary/ui/dlgSaraly.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/locked_box.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::salary {

namespace {

// Compared with the context's salaryDialogMode: an equal value means the dialog edits and deletes
// existing changes, and any other value means it adds new ones.
const QString kRepair = QStringLiteral("Repaire");
// Shown both when the database refuses an edited date and when addSalaryChange finds that date
// already taken.
const QString kSameDate = QStringLiteral("工资变动表中发现有相同日期的记录，请修改日期后再保存。");

QLineEdit *lockedBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    shell::showLocked(box);
    return box;
}

QLineEdit *amountBox(QWidget *parent, const QString &name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setAlignment(Qt::AlignRight);
    // Accepts up to two decimals between -1e9 and 1e9; StandardNotation keeps exponent forms such
    // as 1e5 out.
    auto *numbers = new QDoubleValidator(-1e9, 1e9, 2, box);
    numbers->setNotation(QDoubleValidator::StandardNotation);
    box->setValidator(numbers);
    return box;
}

QString amountText(double d)
{
    return data::formatNumber(d);
}

} // namespace

dlgSaraly::dlgSaraly(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgSaraly"), QStringLiteral("新增/修改调资记录"));
    const shell::AppContext &ctx = shell::appContext();
    // Read once, so the dialog works throughout on the employee selected when it opened.
    employeeNo_ = ctx.selectedEmployeeNo;

    toolBar_ = shell::makeToolBar(this, {
                                            {u"删除记录", QStyle::SP_TrashIcon, [this] { deleteRecord(); }},
                                            {u"修改记录", QStyle::SP_FileDialogContentsView, [this] { editRecords(); }},
                                            {u"修改保存", QStyle::SP_DialogSaveButton, [this] { saveEdits(); }},
                                            {u"新增保存", QStyle::SP_DialogApplyButton, [this] { saveNew(); }},
                                            {u"关闭窗口", QStyle::SP_DialogCloseButton, [this] { reject(); }, true},
                                        });

    // 基础数据及合同：
    auto *basics = new QGroupBox(QStringLiteral("基础数据及合同："), this);
    auto *basicForm = new QFormLayout;
    no_ = lockedBox(basics, QStringLiteral("txt员工编号"));
    name_ = lockedBox(basics, QStringLiteral("txt姓名"));
    joined_ = lockedBox(basics, QStringLiteral("txt调入日期"));
    probationSalary_ = lockedBox(basics, QStringLiteral("txt试用工资"));
    probationDays_ = lockedBox(basics, QStringLiteral("txt试用期"));
    regularSalary_ = lockedBox(basics, QStringLiteral("txt转正工资"));
    probationEnd_ = lockedBox(basics, QStringLiteral("txt试用到期"));
    regular_ = new QCheckBox(basics);
    regular_->setObjectName(QStringLiteral("chk是否转正"));
    regular_->setEnabled(false);
    regularOn_ = lockedBox(basics, QStringLiteral("txt转正日期"));
    regularise_ = new QPushButton(QStringLiteral("按合同试用期转正"), basics);
    regularise_->setObjectName(QStringLiteral("cmd转正"));
    connect(regularise_, &QPushButton::clicked, this, [this] { regularise(); });
    basicForm->addRow(QStringLiteral("员工编号"), no_);
    basicForm->addRow(QStringLiteral("姓    名"), name_);
    basicForm->addRow(QStringLiteral("调入日期"), joined_);
    basicForm->addRow(QStringLiteral("试用工资"), probationSalary_);
    basicForm->addRow(QStringLiteral("试 用 期"), probationDays_);
    basicForm->addRow(QStringLiteral("转正工资"), regularSalary_);
    basicForm->addRow(QStringLiteral("试用到期"), probationEnd_);
    basicForm->addRow(QStringLiteral("是否转正"), regular_);
    basicForm->addRow(QStringLiteral("转正日期"), regularOn_);
    basicForm->addRow(regularise_);
    basics->setLayout(basicForm);

    // 调整工资操作：
    auto *change = new QGroupBox(QStringLiteral("调整工资操作："), this);
    auto *changeForm = new QFormLayout;
    date_ = new shell::DateBox(change);
    date_->setObjectName(QStringLiteral("txt变动日期"));
    basic_ = amountBox(change, QStringLiteral("txt基本工资"));
    post_ = amountBox(change, QStringLiteral("txt岗位工资"));
    level_ = amountBox(change, QStringLiteral("txt级别工资"));
    other_ = amountBox(change, QStringLiteral("txt其它补助"));
    total_ = lockedBox(change, QStringLiteral("txt工资总额"));
    total_->setAlignment(Qt::AlignRight);
    changeForm->addRow(QStringLiteral("变动日期"), date_);
    changeForm->addRow(QStringLiteral("基本工资"), basic_);
    changeForm->addRow(QStringLiteral("岗位工资"), post_);
    changeForm->addRow(QStringLiteral("级别工资"), level_);
    changeForm->addRow(QStringLiteral("其它补助"), other_);
    changeForm->addRow(QStringLiteral("工资总额"), total_);
    change->setLayout(changeForm);
    for (QLineEdit *box : {basic_, post_, level_, other_})
        connect(box, &QLineEdit::textChanged, this, [this] { updateTotal(); });
    connect(date_, &shell::DateBox::datePicked, this, [this] { basic_->setFocus(); });

    fg_ = new shell::ListGrid(this);
    fg_->setObjectName(QStringLiteral("fg"));
    fg_->setMinimumSize(680, 160);
    // The first edit in the grid enables 修改保存; saveEdits disables it again after writing.
    connect(fg_, &shell::ListGrid::cellEdited, this, [this] { action(u"修改保存")->setEnabled(true); });

    auto *top = new QHBoxLayout;
    top->addWidget(basics, 1);
    top->addWidget(change, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(toolBar_);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 4, 8, 0);
    body->addLayout(top);
    body->addWidget(fg_, 1);
    layout->addLayout(body, 1);

    // The grid is loaded first, then the buttons are set by mode; 修改保存 starts disabled and waits
    // for an edit.
    loadGrid();
    const bool repair = ctx.salaryDialogMode == kRepair;
    action(u"删除记录")->setEnabled(repair);
    action(u"修改记录")->setEnabled(repair);
    action(u"修改保存")->setEnabled(false);
    action(u"新增保存")->setEnabled(!repair);
    loadPanel();
    // The context's name, when it has one, replaces the name loadPanel read from 基本表.
    if (!ctx.selectedEmployeeName.isEmpty())
        name_->setText(ctx.selectedEmployeeName);
    date_->setDate(data::today());
    updateTotal();
    shell::fixSizeAndCentre(this);
    // A new change starts at its first amount; a modification in the grid.
    if (repair)
        fg_->setFocus();
    else
        basic_->setFocus();
}

dlgSaraly::~dlgSaraly() = default;

QAction *dlgSaraly::action(const char16_t *caption) const
{
    return shell::findToolButton(toolBar_, QString::fromUtf16(caption));
}

void dlgSaraly::loadPanel()
{
    // If the read yields nothing, the boxes and panel_ keep what they held.
    const auto read = shell::readDbStep([this] { return readEmployeePanel(*data::openConnection(), employeeNo_); });
    if (!read)
        return;
    panel_ = *read;
    no_->setText(panel_.employeeNo);
    name_->setText(panel_.name);
    joined_->setText(data::dateText(panel_.joined));
    probationSalary_->setText(panel_.probationSalary);
    probationDays_->setText(panel_.probationDays);
    regularSalary_->setText(panel_.regularSalary);
    probationEnd_->setText(data::dateText(panel_.probationEnd));
    regular_->setChecked(panel_.regular);
    regularOn_->setText(data::dateText(panel_.regularOn));
    regularise_->setEnabled(canRegulariseByProbation(panel_));
}

void dlgSaraly::loadGrid()
{
    const auto rows = shell::readDbStep([this] { return data::openConnection()->select(dialogChangesQuery(employeeNo_)); });
    if (!rows)
        return;
    fg_->setResultSet(*rows);
    // The changes are edited in place, all but the employee and the total.
    fg_->setEditable(true);
    // 员工编号 and 工资总额 stay read-only: the employee is fixed, and the total is recomputed from the
    // amounts when the edits are saved.
    shell::ListGridModel *m = fg_->gridModel();
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString name = m->columnName(c);
        m->setColumnEditable(c, name != u"员工编号" && name != u"工资总额");
    }
    fg_->fitColumnsToContents();
}

void dlgSaraly::updateTotal()
{
    total_->setText(amountText(typedAmounts().total()));
}

Amounts dlgSaraly::typedAmounts() const
{
    return {typedAmount(basic_->text()), typedAmount(post_->text()), typedAmount(level_->text()),
            typedAmount(other_->text())};
}

// Does nothing while changes remain. Otherwise two questions follow in order: first clearing the
// current salary, then, only once that clearing has been written, clearing the regularisation.
// Cancel at either question stops there.
void dlgSaraly::deriveOrAsk(bool changesLeft)
{
    if (changesLeft)
        return;
    if (!shell::askOkCancel(QStringLiteral("删除本条记录成功。\n工资变动表中已没有记录了，是否要删除员工档案资料中的 工资？"),
                            {}, shell::Icon::Question))
        return;
    if (!shell::runOnConnection([this](data::Connection &c) { clearCurrentSalary(c, employeeNo_); }))
        return;
    if (shell::askOkCancel(QStringLiteral("删除了员工档案资料中的工资，是否相应地删除员工档案中的 转正日期？"), {},
                           shell::Icon::Question))
        shell::runOnConnection([this](data::Connection &c) { clearRegularisation(c, employeeNo_); });
}

// --- the buttons ---------------------------------------------------------------------------

void dlgSaraly::deleteRecord()
{
    const int row = fg_->currentRowIndex();
    if (row < 0)
        return;
    // The change as stored (an edit of its date not yet saved does not count).
    const int dateColumn = fg_->gridModel()->columnIndex(u"变动日期");
    const QDate date = fg_->gridModel()->resultSet().value(row, dateColumn).toDate();
    bool left = true;
    if (!shell::runOnConnection([&](data::Connection &c) { left = deleteSalaryChange(c, employeeNo_, date); }))
        return;
    // The grid is reloaded before the questions so the deletion is visible. The panel is reloaded
    // last because deriveOrAsk may have cleared the regularisation.
    loadGrid();
    deriveOrAsk(left);
    loadPanel();
}

void dlgSaraly::editRecords()
{
    if (fg_->rowCount() == 0)
        return;
    fg_->setFocus();
    // Opens the editor on the first row's 基本工资 cell.
    fg_->setCurrentIndex(fg_->gridModel()->index(0, fg_->gridModel()->columnIndex(u"基本工资")));
    fg_->editCurrentCell();
}

void dlgSaraly::saveEdits()
{
    // An open editor is committed first so its value is counted; if it cannot be committed,
    // nothing is saved.
    if (fg_->isEditing() && !fg_->finishEditing())
        return;
    shell::ListGridModel *m = fg_->gridModel();
    const int dateColumn = m->columnIndex(u"变动日期");
    const char16_t *amountNames[] = {u"基本工资", u"岗位工资", u"级别工资", u"其它补贴"};
    std::vector<EditedChange> edits;
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->rowState(r) != shell::ListGridModel::RowState::Modified)
            continue;
        EditedChange e;
        // The stored date locates the row in the database and the shown date is what it becomes;
        // the two differ only when the date was edited.
        e.storedDate = m->resultSet().value(r, dateColumn).toDate();
        e.date = m->value(r, dateColumn).toDate();
        // An empty date stops the whole save before anything is written.
        if (!e.date.isValid()) {
            shell::say(QStringLiteral("变动日期不能为空，请填写后再保存。"), {}, shell::Icon::Warning);
            return;
        }
        double *amount[] = {&e.amounts.basic, &e.amounts.post, &e.amounts.level, &e.amounts.other};
        for (int k = 0; k < 4; ++k)
            *amount[k] = m->value(r, QStringView(amountNames[k])).toNumber();
        edits.push_back(e);
    }
    try {
        saveEditedChanges(*data::openConnection(), employeeNo_, edits);
    } catch (const data::DbError &e) {
        // A unique violation means two of the employee's changes would share a date; the
        // transaction is refused and nothing is written.
        if (e.condition() == data::DbCondition::UniqueViolation)
            shell::say(kSameDate, {}, shell::Icon::Critical);
        else
            shell::reportDbError(e);
        return;
    }
    action(u"修改保存")->setEnabled(false);
    // A successful save closes the dialog.
    accept();
}

void dlgSaraly::saveNew()
{
    const Amounts amounts = typedAmounts();
    // A change whose amounts add up to 0 is refused, for example when all boxes are empty, or when
    // they hold 100 and -100.
    if (amounts.total() == 0) {
        shell::say(QStringLiteral("工资数值？"));
        return;
    }
    if (!date_->check())
        return;
    const QDate date = date_->date();
    bool added = false;
    if (!shell::runOnConnection(
            [&](data::Connection &c) { added = addSalaryChange(c, employeeNo_, date, amounts); }))
        return;
    // False means the employee already has a change of that date, and nothing was written.
    if (!added) {
        shell::say(kSameDate, {}, shell::Icon::Critical);
        return;
    }
    loadPanel();
    loadGrid();
}

void dlgSaraly::regularise()
{
    // This is the probation end that readEmployeePanel computed; without it there is no date to
    // regularise on.
    const QDate date = panel_.probationEnd;
    if (!date.isValid())
        return;
    regularOn_->setText(data::dateText(date));
    regular_->setChecked(true);
    date_->setDate(date);
    // basic_ takes the contract's 转正工资 text. typedAmounts then reads it together with whatever the
    // other three boxes hold, so those amounts go into the new change too.
    basic_->setText(panel_.regularSalary);
    bool added = false;
    if (!shell::runOnConnection(
            [&](data::Connection &c) { added = regulariseByProbation(c, employeeNo_, date, typedAmounts()); }))
        return;
    // On false, a change of that date already existed but the regularisation itself was still
    // written, so the message is shown and the button stays enabled.
    if (added)
        regularise_->setEnabled(false);
    else
        shell::say(QStringLiteral("工资变动表中发现有相同日期的记录。修改或删除有冲突的相应记录后再做自动转正操作。）"), {},
                   shell::Icon::Critical);
    loadGrid();
    // Adding from the boxes is switched off afterwards, since the boxes now show the
    // regularisation's change.
    action(u"新增保存")->setEnabled(false);
}

void dlgSaraly::reject()
{
    // An open editor is committed first so that its edit counts as pending.
    if (fg_->isEditing())
        fg_->finishEditing();
    // This runs both for 关闭窗口 and for Escape, since QDialog routes both through reject. Answering
    // No keeps the dialog open.
    if (fg_->gridModel()->hasPendingChanges()
        && !shell::askYesNo(QStringLiteral("调资记录的修改还没有保存（按“修改保存”保存），关闭窗口将放弃这些修改。\n是否关闭窗口？")))
        return;
    QDialog::reject();
}

void showSalaryDialog()
{
    // The dialog is parented to the active window and held on the stack, so it is destroyed when
    // showSalaryDialog returns.
    dlgSaraly dialog(QApplication::activeWindow());
    shell::runModal(&dialog);
}

} // namespace pelora::salary
