/*
 * Keeps a process-wide registry of open list windows and implements the ListWindow behaviour the
 * shared list tools rely on. Each window adds itself on construction and removes itself on
 * destruction, so lookups by name or requester find only live windows, the latest opened first.
 * The column-visibility and sort-direction arrays live in AppContext and are shared by all
 * windows. Each window keeps its own copies after applying them, so it can restore them when it
 * becomes active again. A header sort toggles the ordering and reruns the list, and puts the
 * previous ordering back when the rerun fails.
 */
#include "lists/ui/list_window.h"

#include "data/data_source.h"
#include "data/log.h"
#include "lists/list_tools.h"
#include "shell/app_context.h"
#include "shell/ui/list_grid.h"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace pelora::lists {

namespace {

// The list windows open now, in the order they opened.
std::vector<ListWindow *> &openWindows()
{
    // A function-local static, so the registry exists before the first window registers, whatever
    // the static initialisation order.
    static std::vector<ListWindow *> windows;
    return windows;
}

} // namespace

ListWindow::ListWindow(QString windowName) : windowName_(std::move(windowName))
{
    openWindows().push_back(this);
}

ListWindow::~ListWindow()
{
    auto &w = openWindows();
    // Erase-remove drops every entry that points at this window.
    w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

QStringList ListWindow::listColumnNames() const
{
    return listGrid()->gridModel()->resultSet().columnNames();
}

void ListWindow::rerunList()
{
    const shell::AppContext &ctx = shell::appContext();
    data::Query q = ctx.currentQuery;
    // The ordering is appended to a copy, so currentQuery itself never carries it.
    q.append(ctx.currentOrderBy);
    auto c = data::openConnection();
    listGrid()->setResultSet(c->select(q));
}

QWidget *ListWindow::listWidget() const
{
    // dynamic_cast yields null when the concrete window does not also derive from QWidget.
    return dynamic_cast<QWidget *>(const_cast<ListWindow *>(this));
}

void ListWindow::GridcolunmVisible()
{
    const shell::AppContext &ctx = shell::appContext();
    listGrid()->setColumnVisibility(ctx.columnVisibility);
    keptVisible_ = ctx.columnVisibility;
    keptDescending_ = ctx.columnSortDescending;
}

void ListWindow::sizeColumnArrays()
{
    shell::AppContext &ctx = shell::appContext();
    const auto columns = static_cast<std::size_t>(listGrid()->gridModel()->columnCount());
    const ListWindowEntry *entry = listWindowEntry(windowName_);
    const bool stored = entry && entry->choice == ColumnChoice::Stored;
    // The kept arrays are reused only for a window without a stored choice, and only when both
    // match the current column count. For example, a window that last showed 8 columns and now
    // shows 10 falls through to resizing.
    if (!stored && columns > 0 && keptVisible_.size() == columns && keptDescending_.size() == columns) {
        ctx.columnVisibility = keptVisible_;
        ctx.columnSortDescending = keptDescending_;
        return;
    }
    lists::sizeColumnArrays(ctx, windowName_, static_cast<int>(columns));
    // Resizing starts a fresh sort state, so the grid's indicator is cleared to match it.
    listGrid()->clearSortIndicator();
}

void ListWindow::sortByHeader(int column)
{
    shell::AppContext &ctx = shell::appContext();
    const QString before = ctx.currentOrderBy;
    // Both values are copied before applyHeaderSort changes them, so that a failed rerun can
    // restore them.
    const std::vector<bool> flagsBefore = ctx.columnSortDescending;
    if (!applyHeaderSort(ctx, windowName_, column, listGrid()->gridModel()->columnName(column)))
        return;
    try {
        rerunList();
    } catch (const data::DbError &e) {
        // The list stays in its old order, as the header shows it.
        ctx.currentOrderBy = before;
        ctx.columnSortDescending = flagsBefore;
        data::notePassedOver("header sort:", e.description() + u' ' + e.engineMessage());
        return;
    }
    // The rerun grid gets the column choice again. The indicator direction is read from the flags
    // that applyHeaderSort just updated.
    GridcolunmVisible();
    listGrid()->setSortIndicator(column, ctx.columnSortDescending[column]);
}

void ListWindow::connectHeaderSort()
{
    shell::ListGrid *grid = listGrid();
    QObject::connect(grid, &shell::ListGrid::headerClicked, grid, [this](int column) { sortByHeader(column); });
}

ListWindow *ListWindow::named(const QString &windowName)
{
    const auto &w = openWindows();
    // Reverse order, so the most recently opened window wins when several share a name.
    for (auto it = w.rbegin(); it != w.rend(); ++it)
        if ((*it)->windowName_ == windowName)
            return *it;
    return nullptr;
}

ListWindow *ListWindow::forRequester(const QString &requester)
{
    const QString window = targetWindow(requester);
    return window.isEmpty() ? nullptr : named(window);
}

} // namespace pelora::lists
