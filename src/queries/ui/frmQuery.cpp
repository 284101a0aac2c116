/*
 * Builds the shared modal list window in which each query family shows its result: it takes the
 * query, caption and family from AppContext when constructed and lists the rows through the
 * ListWindowBase machinery. rerunList() chooses where the rows come from: rows already read by the
 * caller are shown once, a family with a work session selects from that session, and any other
 * list goes to the base class. The ordering in currentOrderBy is appended to the query for each
 * rerun, and done() clears it whenever the window closes. The tool bar actions open the current
 * row's employee, export the grid and print through the contract-expiry drop-down.
 */
#include "queries/ui/frmQuery.h"

#include "archive/ui/archive_windows.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/work_tables.h"
#include "lists/ui/list_tools_ui.h"
#include "queries/list_rows.h"
#include "queries/result_window.h"
#include "reports/excel_export.h"
#include "reports/ui/excel_export_flow.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"
#include "shell/ui/placement.h"

#include <QAction>
#include <QApplication>
#include <QLabel>

namespace pelora::queries {

namespace {

lists::ListWindowRow queryRow()
{
    const shell::AppContext &ctx = shell::appContext();
    lists::ListWindowRow row;
    row.window = QString::fromUtf16(QueryWindow);
    row.requester = ctx.requestingWindow;
    row.caption = ctx.queryTitle;
    row.openButton = QStringLiteral("打开档案");
    row.reportKind = QString::fromUtf16(ContractExpiryReport);
    // Stretch factors for the five status panels; the fifth is hidden in the constructor and
    // panels 1 to 4 are filled by showPanels().
    row.panelStretch = {0, 3, 1, 2, 0};
    return row;
}

// 打印: a drop-down for a contract-expiry list, a plain button otherwise.
std::vector<shell::ToolMenuItem> printItems(frmQuery *w)
{
    // An empty item list leaves 打印 a plain button that runs print(), which only shows a message.
    if (!printsContractExpiry(shell::appContext().queryTitle))
        return {};
    return {{u"打印合同到期名单", [w] { w->printExpiryList(); }},
            {u"打印个人续签合同确认表", [w] { w->printRenewalForm(); }}};
}

} // namespace

frmQuery::frmQuery(QWidget *parent, std::optional<data::ResultSet> firstRows)
    : ListWindowBase(queryRow(),
                     {
                         {u"打开档案", QStyle::SP_FileDialogContentsView, [this] { openRecord(); }},
                         {u"显示字段", QStyle::SP_FileDialogListView, [this] { showColumns(); }, true},
                         shell::standardButton(shell::StandardButton::Find, [this] { findRow(); }, false),
                         {u"排序", QStyle::SP_ArrowDown, [this] { sortList(); }},
                         shell::standardButton(shell::StandardButton::Export, [this] { exportResult(); }, true),
                         {u"打印", QStyle::SP_FileDialogDetailedView, [this] { print(); }, false, printItems(this)},
                         shell::standardButton(shell::StandardButton::Close, [this] { closeWindow(); }),
                     },
                     parent)
{
    shell::AppContext &ctx = shell::appContext();
    // Sizeable, without a minimise button.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                   | Qt::WindowCloseButtonHint);
    if (QLabel *fifth = findChild<QLabel *>(QStringLiteral("Panel5")))
        fifth->hide();
    // The family is looked up by requestingWindow; when none is found the window keeps the plain
    // currentQuery, no work session and an enabled 打开档案.
    const ResultFamily *family = resultFamily(ctx.requestingWindow);
    query_ = ctx.currentQuery;
    if (family)
        workSession_ = family->workSession;
    // Rows read before are this query's only in its own order.
    if (ctx.currentOrderBy.isEmpty())
        firstRows_ = std::move(firstRows);
    if (family && family->openingQuery) {
        // A family with its own opening query replaces the query taken from currentQuery before
        // the first list is read.
        shell::runDbStep([&] { query_ = family->openingQuery(); });
    }
    if (family && !family->opensRecord)
        action(u"打开档案")->setEnabled(false);
    shell::placeOnOwner(this, parent ? parent : shell::mainWindow());
    activate(); // the first list fits the columns to their texts
    listGrid()->setFocus();
}

frmQuery::~frmQuery() = default;

data::Query frmQuery::listQuery() const
{
    return query_;
}

void frmQuery::rerunList()
{
    // Rows handed in take precedence over a work session; after they have been shown once, later
    // reruns of a work-session family select from that session with the current order appended.
    if (!firstRows_ && !workSession_.isEmpty()) {
        // The list is a work table of the session that made it.
        shell::AppContext &ctx = shell::appContext();
        ctx.currentQuery = query_;
        data::Query q = query_;
        q.append(ctx.currentOrderBy);
        // currentQuery is written back first so other code reading AppContext sees this window's
        // query, not one changed since it opened.
        listGrid()->setResultSet(data::workSession(workSession_)->select(q));
        return;
    }
    if (!firstRows_) {
        ListWindowBase::rerunList();
        return;
    }
    shell::appContext().currentQuery = query_;
    // The caller's rows are used only once and then dropped, so a later rerun reads the database
    // again.
    listGrid()->setResultSet(std::move(*firstRows_));
    firstRows_.reset();
}

data::Query frmQuery::windowListQuery() const
{
    data::Query q = query_;
    q.append(shell::appContext().currentOrderBy);
    return q;
}

// --- activation ----------------------------------------------------------------------

void frmQuery::activated()
{
    showPanels();
}

void frmQuery::headerSorted()
{
    // Shares the panel update with activation, so the row count and state stay current after a
    // header sort reruns the list.
    showPanels();
}

void frmQuery::showPanels()
{
    const shell::AppContext &ctx = shell::appContext();
    setPanel(1, data::dateText(data::today()));
    setPanel(2, ctx.companyName);
    setPanel(3, QStringLiteral("记录数=%1").arg(listGrid()->rowCount()));
    setPanel(4, QStringLiteral("在职状态：") + ctx.archiveStatus);
}

// --- tool bar ------------------------------------------------------------------------

void frmQuery::openRecord()
{
    // Also guards the double click and Enter paths, which reach here even while the action is
    // disabled for the family.
    if (!action(u"打开档案")->isEnabled())
        return;
    const QString number = currentCell(u"员工编号");
    if (number.isEmpty())
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.selectedEmployeeNo = number;
    // The row index is kept in AppContext along with the employee number before the detail window
    // opens.
    ctx.savedPosition = listGrid()->currentRowIndex();
    openThenActivate([] { archive::showPersonDetail(true); });
}

void frmQuery::showColumns()
{
    chooseColumns();
    update();
}

void frmQuery::exportResult()
{
    shell::ListGrid *fg = listGrid();
    // Grid repainting stays off during the export; panel 2, the company name, goes to the export
    // with the caption-derived export settings.
    fg->setUpdatesEnabled(false);
    reports::exportGridToExcel(*fg, reports::queryResultExport(row().caption), panelText(2));
    fg->setUpdatesEnabled(true);
}

void frmQuery::print()
{
    shell::say(QString::fromUtf16(NoDirectPrintMessage), {}, shell::Icon::Information);
}

void frmQuery::printExpiryList()
{
    // An empty list prints nothing.
    if (listGrid()->rowCount() == 0)
        return;
    printWindowList();
}

void frmQuery::printRenewalForm()
{
    const QString number = currentCell(u"员工编号");
    if (number.isEmpty())
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.selectedEmployeeNo = number;
    ctx.printKind = QString::fromUtf16(RenewalFormKind);
    ctx.savedPosition = listGrid()->currentRowIndex();
    // The form is opened through the command registry with the employee number, print kind and row
    // position left in AppContext.
    shell::runWindowCommand(QString::fromUtf16(shell::RenewalFormCommand));
    update();
}

void frmQuery::closeWindow()
{
    shell::appContext().requestingWindow.clear();
    reject();
}

void frmQuery::done(int result)
{
    // Every close, through 关闭, Escape or accept, clears the ordering so the next list opens
    // unsorted.
    shell::appContext().currentOrderBy.clear();
    ListWindowBase::done(result);
}

// --- entry point -----------------------------------------------------------------------

void showQueryResult(std::optional<data::ResultSet> firstRows)
{
    // An empty currentQuery is how a cancelled dialog or failed preparation says there is nothing
    // to show.
    if (shell::appContext().currentQuery.isEmpty())
        return;
    frmQuery window(QApplication::activeWindow(), std::move(firstRows));
    shell::runModal(&window);
}

} // namespace pelora::queries
