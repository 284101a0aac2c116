/*
 * Lists training records in a period list window; adding, changing and deleting go through the
 * training dialog and the row's ID column. listQuery drops the period condition while
 * everyEndDate_ is set. An add or change that writes sets the flag, and a new period or a click in
 * the department tree clears it before the base class handles the event. Before the dialog opens,
 * each edit stores its mode and, where it has one, the current row and record keys in the shared
 * app context. afterEdit runs whether or not anything was written.
 */
#include "training/ui/frmTrain.h"

#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "training/list_rows.h"
#include "training/training_records.h"
#include "training/ui/dlgtrain.h"

#include <QApplication>

namespace pelora::training {


frmTrain::frmTrain(QWidget *parent) : PeriodListWindow(datedRecordsRow(QString::fromUtf16(TrainWindow), QStringLiteral("培训管理"), reports::ListExport::Training), parent)
{
    startOnWholeSpan();
    // The order goes into the shared context before activate produces the first list.
    shell::appContext().currentOrderBy = QStringLiteral(" ORDER BY 培训管理.员工编号");
    activate(); // the first list fits the columns to their texts
    listGrid()->setFocus();
}

frmTrain::~frmTrain() = default;

data::Query frmTrain::listQuery() const
{
    const shell::AppContext &ctx = shell::appContext();
    if (everyEndDate_)
        return trainingListQuery(subtreeCode());
    return trainingListQuery(subtreeCode(), ctx.periodStart, ctx.periodEnd);
}

void frmTrain::periodChanged()
{
    // Cleared before the base call, so any list the base reads in that call already carries the
    // period condition.
    everyEndDate_ = false;
    PeriodListWindow::periodChanged();
}

void frmTrain::nodeClicked(const QString &code, const QString &name, bool isRoot)
{
    everyEndDate_ = false;
    PeriodListWindow::nodeClicked(code, name, isRoot);
}

void frmTrain::addRecord()
{
    shell::AppContext &ctx = shell::appContext();
    ctx.dialogMode = QStringLiteral("新增培训");
    // With an empty list the saved position is left as it was.
    if (listGrid()->rowCount() > 0)
        ctx.savedPosition = listGrid()->currentRowIndex();
    if (showTrainingDialog())
        everyEndDate_ = true;
    afterEdit();
}

void frmTrain::modifyRecord()
{
    shell::ListGrid *fg = listGrid();
    const int row = fg->currentRowIndex();
    if (fg->rowCount() == 0 || row < 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.dialogMode = QStringLiteral("修改");
    ctx.selectedEmployeeNo = currentCell(u"员工编号");
    ctx.selectedEmployeeName.clear();
    ctx.savedPosition = row;
    // The ID is read once here, and the same number is both stored in the context and passed to
    // the dialog.
    const qint64 id = fg->gridModel()->value(row, u"ID").toInteger();
    ctx.selectedRecordKey = QString::number(id);
    if (showTrainingDialog(id))
        everyEndDate_ = true;
    afterEdit();
}

void frmTrain::deleteRecord()
{
    shell::ListGrid *fg = listGrid();
    const int row = fg->currentRowIndex();
    if (fg->rowCount() == 0 || row < 0)
        return;
    const qint64 id = fg->gridModel()->value(row, u"ID").toInteger();
    // The deletion is bound to the ID captured now, not read from the row again later.
    deleteCurrent(QStringLiteral("是否要永久性删除员工  ") + currentCell(u"员工姓名")
                      + QStringLiteral("  的本条变动记录，\n删除后该将无法恢复！"),
                  [id](data::Connection &c) { deleteTrainingRecord(c, id); });
}

void showTrainingWindow()
{
    frmTrain window(QApplication::activeWindow());
    shell::runModal(&window);
}

void registerTrainingCommands()
{
    shell::registerCommand(QStringLiteral("mnuTrainManage"), [] { showTrainingWindow(); });
    // Opened without the list window, the dialog's result is not used.
    shell::registerCommand(QStringLiteral("mnuTrainRecord"), [] {
        shell::appContext().dialogMode = QStringLiteral("新增培训");
        showTrainingDialog();
    });
}

} // namespace pelora::training
