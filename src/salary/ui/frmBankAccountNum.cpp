/*
 * Shows each employee's bank data for the chosen department in an editable grid and writes back
 * only the rows the grid marks as modified. The constructor reads the bank names once into banks_,
 * and prepareGrid offers them in the 代发银行 column after every list read, tree click, sort and
 * print. settleEdits runs before the list is read again or an import starts: it finishes an open
 * edit, then saves or drops pending changes. An import reads a workbook as text, turns it into
 * accounts, saves them and reads the list again.
 */
#include "salary/ui/frmBankAccountNum.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "reports/ui/workbook_progress.h"
#include "reports/xls_reader.h"
#include "salary/bank_accounts.h"
#include "salary/list_rows.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"

#include <QApplication>

namespace pelora::salary {

namespace {

// Describes the window to ListWindowBase: its caption, the department tree, the export file, and
// that 保存 and 导入 need SalaryRight.
lists::ListWindowRow bankRow()
{
    lists::ListWindowRow row;
    row.window = QString::fromUtf16(BankAccountWindow);
    row.requester = QStringLiteral("银行帐号");
    row.caption = QStringLiteral("员工银行帐号");
    row.departmentTree = true;
    row.exportFile = reports::ListExport::BankAccounts;
    row.reportKind = QStringLiteral("员工银行帐号");
    row.rights = {{QStringLiteral("保存"), {shell::SalaryRight}}, {QStringLiteral("导入"), {shell::SalaryRight}}};
    row.panelStretch = {0, 3, 1, 0, 0};
    return row;
}

} // namespace

frmBankAccountNum::frmBankAccountNum(QWidget *parent)
    : ListWindowBase(bankRow(),
                     {
                         shell::standardButton(shell::StandardButton::DepartmentTree, [this] { toggleTree(); }),
                         {u"保存", QStyle::SP_DialogSaveButton, [this] { save(); }, true},
                         shell::standardButton(shell::StandardButton::Find, [this] { findRow(); }),
                         {u"导入", QStyle::SP_ArrowLeft, [this] { importAccounts(); }},
                         shell::standardButton(shell::StandardButton::Export, [this] { exportList(); }),
                         {u"打印", QStyle::SP_FileDialogDetailedView, [this] { printList(); }},
                         shell::standardButton(shell::StandardButton::Close, [this] { close(); }),
                     },
                     parent)
{
    // When the read fails, readDbStep yields nothing and banks_ stays empty, so the bank column
    // offers no choices but still accepts a typed name.
    if (const auto names = shell::readDbStep([] { return bankNames(*data::openConnection()); }))
        banks_ = *names;
    // Set before activate so the first list read already uses this order.
    shell::appContext().currentOrderBy = bankAccountListOrder();
    activate(); // the first list fits the columns to their texts
    // Runs after activate because the columns it looks up exist only once a list has been read.
    prepareGrid();
    listGrid()->setFocus();
}

frmBankAccountNum::~frmBankAccountNum() = default;

data::Query frmBankAccountNum::listQuery() const
{
    return bankAccountListQuery(departmentCode());
}

// The grid edits the columns after 姓名, for a user who may change salaries
// (the one who may save them); 代发银行 offers the bank names (a name not in
// the list may be typed too).
void frmBankAccountNum::prepareGrid()
{
    shell::ListGrid *fg = listGrid();
    shell::ListGridModel *m = fg->gridModel();
    // Without SalaryRight the whole grid is read-only, whatever the per-column flags below say.
    fg->setEditable(shell::appContext().hasRight(shell::SalaryRight));
    for (int c = 0; c < m->columnCount(); ++c)
        m->setColumnEditable(c, c >= 2);
    const int bank = m->columnIndex(u"代发银行");
    // columnIndex gives a negative index when the list has no 代发银行 column; then no choices are
    // set.
    if (bank >= 0) {
        m->setColumnChoices(bank, banks_, false);
        // 1400 twips is just under one inch, at 1440 twips to the inch.
        fg->setColumnWidthTwips(bank, 1400);
    }
}

void frmBankAccountNum::activated()
{
    setPanel(1, data::dateText(data::today()));
    setPanel(2, nodeName());
    showPanels();
    // Repeated after every read so the edit flags and bank choices apply to whatever the grid now
    // holds.
    prepareGrid();
}

bool frmBankAccountNum::settleEdits()
{
    shell::ListGrid *fg = listGrid();
    // When an open editor will not give up its value, nothing is saved or dropped and the caller
    // stops.
    if (fg->isEditing() && !fg->finishEditing())
        return false;
    if (!fg->gridModel()->hasPendingChanges())
        return true;
    // Yes is the default answer, so pressing Enter saves.
    if (shell::askYesNo(QStringLiteral("修改的帐号还没有保存，是否先保存？\n按“否”放弃这些修改。"), {}, shell::Icon::Question,
                        shell::Answer::Yes)) {
        save();
        // save may return without writing; success is judged by whether pending changes remain,
        // since only a successful write clears them.
        return !fg->gridModel()->hasPendingChanges();
    }
    // On No the edits are dropped, so the list can be read again without them.
    fg->gridModel()->discardAll();
    return true;
}

void frmBankAccountNum::rerunList()
{
    // A failed save keeps the edits on the screen.
    if (!settleEdits())
        return;
    ListWindowBase::rerunList();
}

void frmBankAccountNum::treeClicked()
{
    setPanel(2, nodeName());
    showPanels();
    prepareGrid();
}

void frmBankAccountNum::headerSorted()
{
    prepareGrid();
}

void frmBankAccountNum::showPanels()
{
    setPanel(3, QStringLiteral("记录数=%1").arg(listGrid()->rowCount()));
}

void frmBankAccountNum::save()
{
    shell::ListGrid *fg = listGrid();
    if (fg->isEditing() && !fg->finishEditing())
        return;
    shell::ListGridModel *m = fg->gridModel();
    std::vector<BankAccount> accounts;
    for (int r = 0; r < m->rowCount(); ++r) {
        // Rows in any other state are skipped, so only edited existing rows reach the table.
        if (m->rowState(r) != shell::ListGridModel::RowState::Modified)
            continue;
        // Column 0, read as text, names the employee; columns 2 to 6 carry the edited values, and
        // 姓名 in column 1 is not sent.
        accounts.push_back({m->value(r, 0).toText(), m->value(r, 2), m->value(r, 3), m->value(r, 4), m->value(r, 5),
                            m->value(r, 6)});
    }
    // With nothing modified there is no write and no re-read.
    if (accounts.empty())
        return;
    // Taken before the re-read resets the current row; it is restored by index, so a different
    // employee may sit there if the list changed.
    const int row = fg->currentRowIndex();
    // When the write fails, the edits stay pending in the grid.
    if (!shell::runOnConnection([&](data::Connection &c) { saveBankAccounts(c, accounts); }))
        return;
    // Written: the list is read again from the table.
    m->discardAll();
    runListReporting();
    fg->setCurrentRowIndex(row);
}

void frmBankAccountNum::importAccounts()
{
    // Edits waiting in the grid first: the import would read over them.
    if (!settleEdits())
        return;
    // Cancel here leaves the list and the table as they were.
    if (!shell::askOkCancel(bankImportQuestion(), QString::fromUtf16(BankImportTitle), shell::Icon::Question))
        return;
    data::ResultSet sheet;
    try {
        reports::WorkbookProgress progress(this, QStringLiteral("正在读取员工银行帐号……"),
                                           reports::WorkbookProgress::Cancel::Allowed);
        // Every column as text: an account typed as text in a column of
        // numbers is kept.
        sheet = reports::readWorkbook(bankWorkbookPath(), {}, progress.callback(), reports::ColumnKinds::AllText).rows;
    } catch (const reports::WorkbookError &e) {
        // A missing workbook gets its own text; any other reading error shows the reader's
        // description.
        shell::say(e.condition() == reports::WorkbookCondition::Missing ? bankWorkbookMissingText() : e.description());
        return;
    } catch (const reports::WorkCancelled &) {
        shell::say(QStringLiteral("导入已取消：没有导入任何帐号。"), {}, shell::Icon::Information);
        return;
    }
    QString problem;
    const std::vector<BankAccount> accounts = bankAccountsFromSheet(sheet, &problem);
    // A sheet with any problem saves nothing at all.
    if (!problem.isEmpty()) {
        shell::say(problem, {}, shell::Icon::Warning);
        return;
    }
    bool saved = false;
    {
        // The busy cursor ends with this block, before any message is shown.
        shell::BusyCursor busy;
        saved = shell::runOnConnection([&](data::Connection &c) { saveBankAccounts(c, accounts); });
    }
    // The list is read again even after a failed save, so the screen shows what the table holds.
    runListReporting();
    GridcolunmVisible();
    showPanels();
    prepareGrid();
    if (saved)
        shell::say(bankImportedText(sheet.rowCount()));
}

void frmBankAccountNum::printList()
{
    printWindowList();
    prepareGrid();
}

void frmBankAccountNum::reject()
{
    shell::ListGrid *fg = listGrid();
    // The result of finishing the edit is not checked; the question below still decides.
    if (fg->isEditing())
        fg->finishEditing();
    if (fg->gridModel()->hasPendingChanges()
        && !shell::askYesNo(QStringLiteral("修改的帐号还没有保存，关闭窗口将放弃这些修改。\n是否关闭窗口？")))
        return;
    // Reached when nothing is pending or the person agreed to close, so the base class sees no
    // pending edits.
    fg->gridModel()->discardAll();
    ListWindowBase::reject();
}

void showBankAccountWindow()
{
    // The window lives on the stack and is gone once runModal returns.
    frmBankAccountNum window(QApplication::activeWindow());
    shell::runModal(&window);
}

} // namespace pelora::salary
