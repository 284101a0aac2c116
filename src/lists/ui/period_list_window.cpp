/*
 * Implements a list window for dated records, listed by department and period. It supplies the
 * tool bar (tree, period menu, add, modify, delete, find, export, print, close) and status panels
 * showing the date, department, record count and period. datedRecordsRow describes such a window
 * and guards its add, modify and delete buttons with the personnel right. Tree clicks and period
 * changes drop the ordering before rereading. Deletion asks for confirmation, runs the caller's
 * removal on a connection and reactivates the window, then puts the current row back at or just
 * before where it was.
 */
#include "lists/ui/period_list_window.h"

#include "data/dates.h"
#include "data/db_error.h"
#include "lists/list_tools.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"

#include <algorithm>

namespace pelora::lists {

PeriodListWindow::PeriodListWindow(ListWindowRow row, QWidget *parent)
    : ListWindowBase(std::move(row),
                     {
                         shell::standardButton(shell::StandardButton::DepartmentTree, [this] { toggleTree(); }),
                         {u"浏览选项", QStyle::SP_FileDialogListView, {}, false,
                          {{u"界面字段控制", [this] { chooseColumns(); }},
                           {nullptr, {}},
                           {u"选定时段", [this] { choosePeriod(); }},
                           {u"显示当月记录", [this] { showCurrentMonth(); }},
                           {u"所有时段记录", [this] { showWholeSpan(); }}}},
                         {u"新增", QStyle::SP_FileIcon, [this] { addRecord(); }, true},
                         {u"修改", QStyle::SP_FileDialogContentsView, [this] { modifyRecord(); }},
                         {u"删除", QStyle::SP_TrashIcon, [this] { deleteRecord(); }},
                         shell::standardButton(shell::StandardButton::Find, [this] { findRow(); }),
                         shell::standardButton(shell::StandardButton::Export, [this] { exportList(); }),
                         {u"打印", QStyle::SP_FileDialogDetailedView, [this] { printWindowList(); }},
                         shell::standardButton(shell::StandardButton::Close, [this] { close(); }),
                     },
                     parent)
{
}

ListWindowRow PeriodListWindow::datedRecordsRow(const QString &window, const QString &caption,
                                                reports::ListExport exportFile)
{
    ListWindowRow row;
    row.window = window;
    // The caption doubles as the requester name and as the print kind.
    row.requester = caption;
    row.caption = caption;
    row.departmentTree = true;
    row.openButton = QStringLiteral("修改");
    row.exportFile = exportFile;
    row.reportKind = caption;
    // applyRights touches only these three buttons; the others stay as the tool bar made them.
    for (const char16_t *button : {u"新增", u"修改", u"删除"})
        row.rights.push_back({QString::fromUtf16(button), {shell::PersonnelRight}});
    return row;
}

QString PeriodListWindow::subtreeCode() const
{
    // Without a selected department the code "J" is returned, so the result is never empty.
    return departmentCode().isEmpty() ? QStringLiteral("J") : departmentCode();
}

void PeriodListWindow::nodeClicked(const QString &code, const QString &name, bool isRoot)
{
    // The ordering is cleared before the base rereads the list for the new node.
    shell::appContext().currentOrderBy.clear();
    ListWindowBase::nodeClicked(code, name, isRoot);
}

void PeriodListWindow::startOnWholeSpan()
{
    shell::runDbStep([&] { alldate(row().window); });
}

void PeriodListWindow::afterEdit()
{
    // After an edit, the period is reset to the whole span from alldate, and then the window
    // becomes active again.
    startOnWholeSpan();
    activate();
}

void PeriodListWindow::deleteCurrent(const QString &question, const std::function<void(data::Connection &)> &remove)
{
    shell::ListGrid *fg = listGrid();
    const int position = fg->currentRowIndex();
    // Nothing happens when the list is empty or no row is current.
    if (fg->rowCount() == 0 || position < 0)
        return;
    // The stored row lets activate() go back to it. For example, deleting the last of 5 rows
    // (index 4) leaves 4 rows, so activate() skips index 4 and the clamp below makes index 3
    // current.
    shell::appContext().savedPosition = position;
    // The question is shown with a critical icon, and No is the default answer.
    if (!shell::askYesNo(question, {}, shell::Icon::Critical, shell::Answer::No))
        return;
    shell::runOnConnection(remove);
    activate();
    if (fg->rowCount() > 0)
        fg->setCurrentRowIndex(std::min(position, fg->rowCount() - 1));
}

void PeriodListWindow::showCountAndPeriod(const QString &periodLabel)
{
    const shell::AppContext &ctx = shell::appContext();
    // The count is the number of rows in the grid now.
    setPanel(3, QStringLiteral("记录数=%1").arg(listGrid()->rowCount()));
    setPanel(5, periodLabel + data::dateText(ctx.periodStart) + QStringLiteral("至") + data::dateText(ctx.periodEnd)
                    + QStringLiteral("止"));
}

void PeriodListWindow::activated()
{
    setPanel(1, data::dateText(data::today()));
    // Panel 2 gets the company name only while it is empty, so a department shown after a tree
    // click survives later activations.
    if (panelText(2).isEmpty())
        setPanel(2, shell::appContext().companyName);
    showCountAndPeriod(QStringLiteral("查询时段="));
}

void PeriodListWindow::treeClicked()
{
    setPanel(2, QStringLiteral("部门=") + nodeName());
    showCountAndPeriod(QStringLiteral("查询时段:"));
}

void PeriodListWindow::periodChanged()
{
    shell::appContext().currentOrderBy.clear();
    activate();
    // activate() has just written the period with the "=" label; it is rewritten here with the ":"
    // label used after a tree click.
    showCountAndPeriod(QStringLiteral("查询时段:"));
}

} // namespace pelora::lists
