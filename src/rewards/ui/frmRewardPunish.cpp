/*
 * Runs the reward/punishment list window. The list comes from rewardListQuery, built from the
 * clicked department's subtree code and the period held in the shared app context. Add and modify
 * record a dialog mode and the current row in that context, open the reward dialog, and then call
 * afterEdit. Modify also stores the employee number and record key there. Records are addressed by
 * the grid's IDD column, and the window runs modally from the registered menu command.
 */
#include "rewards/ui/frmRewardPunish.h"

#include "lists/ui/list_tools_ui.h"
#include "rewards/list_rows.h"
#include "rewards/reward_records.h"
#include "rewards/ui/dlgRewardPunish.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"

#include <QApplication>

namespace pelora::rewards {


frmRewardPunish::frmRewardPunish(QWidget *parent) : PeriodListWindow(datedRecordsRow(QString::fromUtf16(RewardPunishWindow), QStringLiteral("奖惩管理"), reports::ListExport::Rewards), parent)
{
    // The span is set and the shared sort order cleared before activate, so the first listing
    // already runs with both.
    startOnWholeSpan();
    shell::appContext().currentOrderBy.clear();
    activate(); // the first list fits the columns to their texts
    listGrid()->setFocus();
}

frmRewardPunish::~frmRewardPunish() = default;

data::Query frmRewardPunish::listQuery() const
{
    const shell::AppContext &ctx = shell::appContext();
    return rewardListQuery(subtreeCode(), ctx.periodStart, ctx.periodEnd);
}

void frmRewardPunish::addRecord()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.dialogMode = QStringLiteral("新增奖惩");
    if (listGrid()->rowCount() > 0)
        ctx.savedPosition = listGrid()->currentRowIndex();
    const std::optional<lists::PickedEmployee> picked = lists::pickEmployee(lists::PickMode::NewRewardPunish);
    // Cancelling the employee pick reactivates the window and skips both the dialog and afterEdit.
    if (!picked) {
        activate();
        return;
    }
    // The dialog's result is not used, so afterEdit runs whether or not a record was written.
    showRewardDialog(picked->number);
    afterEdit();
}

void frmRewardPunish::modifyRecord()
{
    shell::ListGrid *fg = listGrid();
    const int row = fg->currentRowIndex();
    // Nothing happens on an empty list or when no row is current.
    if (fg->rowCount() == 0 || row < 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.dialogMode = QStringLiteral("奖惩修改");
    ctx.selectedEmployeeNo = currentCell(u"员工编号");
    // The name is cleared here instead of being taken from the grid; only the number is handed to
    // the dialog.
    ctx.selectedEmployeeName.clear();
    ctx.savedPosition = row;
    // IDD holds the record's key; passing it as recordId opens the dialog in its modify form.
    const qint64 id = fg->gridModel()->value(row, u"IDD").toInteger();
    ctx.selectedRecordKey = QString::number(id);
    showRewardDialog(ctx.selectedEmployeeNo, id);
    afterEdit();
}

void frmRewardPunish::deleteRecord()
{
    shell::ListGrid *fg = listGrid();
    const int row = fg->currentRowIndex();
    if (fg->rowCount() == 0 || row < 0)
        return;
    // The key is read from the current row before deleteCurrent and captured by value into the
    // delete step.
    const qint64 id = fg->gridModel()->value(row, u"IDD").toInteger();
    deleteCurrent(QStringLiteral("是否要永久性删除员工  ") + currentCell(u"姓名")
                      + QStringLiteral("  的本条奖惩记录，\n删除后该将无法恢复！"),
                  [id](data::Connection &c) { deleteRewardRecord(c, id); });
}

void showRewardWindow()
{
    // The window lives on the stack for exactly as long as runModal keeps it open.
    frmRewardPunish window(QApplication::activeWindow());
    shell::runModal(&window);
}

void registerRewardCommands()
{
    shell::registerCommand(QStringLiteral("numJCJLWH"), [] { showRewardWindow(); });
}

} // namespace pelora::rewards
