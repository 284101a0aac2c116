/*
 * Employee browse window built on ListWindowBase: browseRow describes the list window to the base,
 * the tool bar entries call the member actions, and the list is driven by shared AppContext
 * fields, archiveStatus choosing the library, currentOrderBy the ordering and selectedEmployeeNo
 * following the current row. Actions that open other windows or print first set AppContext fields
 * and then run a window command or preview, and the printing actions reload the list afterwards.
 * Status panels 1 to 5 show the date, the department node, the row count, the library and the
 * ordering.
 */
#include "archive/ui/frmBrowse.h"

#include "archive/employee_browse.h"
#include "archive/employee_list.h"
#include "archive/list_rows.h"
#include "archive/ui/archive_windows.h"
#include "lists/personnel_libraries.h"
#include "shell/commands.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "reports/ui/frmprint.h"
#include "reports/ui/print_output.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"

#include <QAction>
#include <QApplication>

#include <algorithm>

namespace pelora::archive {

namespace {

// Shown when no printer is available; the window opens all the same.
const QString kNoPrinter = QStringLiteral("您的系统还没有配置打印机驱动程序，请参照帮助中[系统要求与安装]一节内容。");

void setMainCaption(const QString &caption)
{
    // Without a main window nothing is changed.
    if (QWidget *main = shell::mainWindow())
        main->setWindowTitle(caption);
}

lists::ListWindowRow browseRow()
{
    using shell::BrowseRight;
    using shell::PersonnelRight;
    lists::ListWindowRow row;
    row.window = QString::fromUtf16(BrowseWindow);
    row.requester = QString::fromUtf16(BrowseRequester);
    row.caption = QStringLiteral("员工浏览");
    row.departmentTree = true;
    row.openButton = QStringLiteral("档案");
    row.exportFile = reports::ListExport::EmployeeBrowse;
    row.reportKind = QStringLiteral("人事基本信息表");
    // Each named button is tied to the rights listed with it; 档案 lists both the personnel and the
    // browse right.
    row.rights = {{QStringLiteral("新增"), {PersonnelRight}},
                  {QStringLiteral("删除"), {PersonnelRight}},
                  {QStringLiteral("导入"), {PersonnelRight}},
                  {QStringLiteral("档案"), {PersonnelRight, BrowseRight}}};
    return row;
}

// The library items of 浏览选项 after the column chooser.
std::vector<shell::ToolMenuItem> browseOptions(frmBrowse *w)
{
    // The menu begins with the column chooser and an entry with no caption and no action, then has
    // one item per personnel library.
    std::vector<shell::ToolMenuItem> items = {{u"界面字段控制", [w] { w->chooseColumns(); }}, {nullptr, {}}};
    for (const lists::PersonnelLibrary &l : lists::personnelLibraries())
        items.push_back({reinterpret_cast<const char16_t *>(l.browseCaption.utf16()),
                         [w, status = l.status] { w->chooseLibrary(status); }});
    return items;
}

} // namespace

frmBrowse::frmBrowse(QWidget *parent)
    : ListWindowBase(browseRow(),
                     {
                         shell::standardButton(shell::StandardButton::DepartmentTree, [this] { toggleTree(); }),
                         {u"浏览选项", QStyle::SP_FileDialogListView, {}, false, browseOptions(this)},
                         {u"新增", QStyle::SP_FileIcon, [this] { addNew(); }, true},
                         {u"档案", QStyle::SP_FileDialogContentsView, [this] { openRecord(); }},
                         {u"删除", QStyle::SP_TrashIcon, [this] { deleteEmployee(); }},
                         shell::standardButton(shell::StandardButton::Find, [this] { findRow(); }),
                         {u"排序", QStyle::SP_ArrowDown, [this] { sortList(); }},
                         {u"导入", QStyle::SP_ArrowLeft, [this] { importEmployees(); }, true},
                         shell::standardButton(shell::StandardButton::Export, [this] { exportList(); }),
                         {u"打印", QStyle::SP_FileDialogDetailedView, {}, false,
                          {{u"打印档案卡片", [this] { printCard(); }},
                           {u"打印窗口信息", [this] { printWindowList(); }},
                           {u"出勤采集表", [this] { printAttendance(); }},
                           {u"通讯录", [this] { printAddressList(); }}}},
                         shell::standardButton(shell::StandardButton::Close, [this] { close(); }),
                     },
                     parent)
{
    shell::AppContext &ctx = shell::appContext();
    // With no library chosen yet the in-service library is shown; the ordering is reset to the
    // employee number each time the window opens.
    if (ctx.archiveStatus.isEmpty())
        ctx.archiveStatus = QString::fromUtf16(lists::InServiceLibrary);
    ctx.currentOrderBy = QStringLiteral(" ORDER BY 员工编号");

    // The first activation loads the list before the grid takes focus.
    activate(); // the first list fits the columns to their texts
    listGrid()->setFocus();
}

frmBrowse::~frmBrowse() = default;

// --- the list -------------------------------------------------------------------

data::Query frmBrowse::listQuery() const
{
    // Without an ordering or column visibility; windowListQuery below carries the current ordering
    // and the visible columns.
    return employeeListQuery(shell::appContext().archiveStatus, departmentCode(), {});
}

data::Query frmBrowse::windowListQuery() const
{
    const shell::AppContext &ctx = shell::appContext();
    return employeeListQuery(ctx.archiveStatus, departmentCode(), ctx.currentOrderBy, ctx.columnVisibility);
}

void frmBrowse::activated()
{
    // Panel 1 gets today's date, panel 2 the department node and panel 3 the row count.
    setPanel(1, data::dateText(data::today()));
    setPanel(2, nodeName());
    setPanel(3, rowCountPanel(listGrid()->rowCount(), false));
    showLibraryPanels();
}

void frmBrowse::treeClicked()
{
    setPanel(2, nodeName());
    setPanel(3, rowCountPanel(listGrid()->rowCount(), true));
}

void frmBrowse::headerSorted()
{
    // The header sort's ordering in panel 5.
    showLibraryPanels();
}

void frmBrowse::chooseLibrary(const QString &status)
{
    shell::appContext().archiveStatus = status;
    refreshList();
}

void frmBrowse::refreshList()
{
    shell::AppContext &ctx = shell::appContext();
    runListReporting();
    shell::ListGrid *fg = listGrid();
    // After a reload the selection moves to the first row's number, and is cleared when the list
    // is empty.
    ctx.selectedEmployeeNo = fg->rowCount() > 0 ? fg->gridModel()->value(0, u"员工编号").toText() : QString();
    setMainCaption(browseLibraryCaption(ctx.archiveStatus));
    setPanel(3, rowCountPanel(fg->rowCount(), false));
    showLibraryPanels();
}

void frmBrowse::currentRowChanged(int row)
{
    // A row below 0 means no current row; the selection is then left as it was.
    if (row >= 0)
        shell::appContext().selectedEmployeeNo = listGrid()->gridModel()->value(row, u"员工编号").toText();
}

void frmBrowse::showLibraryPanels()
{
    const shell::AppContext &ctx = shell::appContext();
    setPanel(4, libraryPanel(ctx.archiveStatus));
    setPanel(5, orderPanel(ctx.currentOrderBy));
}

// --- the tool bar -------------------------------------------------------------------

void frmBrowse::addNew()
{
    // The card, then the record window of the employee it saved.
    openThenActivate([] { addEmployee(); });
}

void frmBrowse::openRecord()
{
    shell::AppContext &ctx = shell::appContext();
    const QString number = currentCell(u"员工编号");
    // With no current row or an empty number nothing opens.
    if (number.isEmpty())
        return;
    ctx.selectedEmployeeNo = number;
    ctx.selectedEmployeeName = currentCell(u"姓名");
    // The row position is kept in savedPosition.
    ctx.savedPosition = listGrid()->currentRowIndex();
    openThenActivate([] { showPersonDetail(true); });
}

void frmBrowse::deleteEmployee()
{
    shell::ListGrid *fg = listGrid();
    // Nothing happens on an empty list or with no current row.
    if (fg->rowCount() == 0 || fg->currentRowIndex() < 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    const int position = fg->currentRowIndex();
    ctx.savedPosition = position;
    const QString number = currentCell(u"员工编号");
    // The question warns as critical and its default answer is No.
    if (!shell::askYesNo(deleteEmployeeQuestion(currentCell(u"姓名")), {}, shell::Icon::Critical, shell::Answer::No))
        return;
    shell::runOnConnection([&](data::Connection &c) { archive::deleteEmployee(c, number); });
    // The list is reloaded without the deleted employee; with 5 rows and the last one (index 4)
    // deleted, 4 rows remain and min(4, 3) = 3 selects the new last row.
    activate();
    // The row after the deleted one takes its place; the last row when the
    // deleted one was last.
    if (fg->rowCount() > 0)
        fg->setCurrentRowIndex(std::min(position, fg->rowCount() - 1));
}

void frmBrowse::importEmployees()
{
    shell::runWindowCommand(QString::fromUtf16(shell::ImportEmployeesCommand));
}

void frmBrowse::printCard()
{
    shell::AppContext &ctx = shell::appContext();
    // Without a selected employee no card is printed.
    if (ctx.selectedEmployeeNo.isEmpty())
        return;
    ctx.printKind = QStringLiteral("履历表");
    shell::runWindowCommand(QString::fromUtf16(shell::PrintCardCommand));
    // The list is reloaded after the print command.
    refreshList();
}

void frmBrowse::printAttendance()
{
    if (listGrid()->rowCount() == 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    ctx.printKind = QStringLiteral("考勤表");
    // The department shown in panel 2, without its 部门= prefix, names the department printed on the
    // sheet.
    ctx.printDepartment = panelText(2).remove(QStringLiteral("部门="));
    shell::runWindowCommand(QString::fromUtf16(shell::AttendanceSheetCommand));
    refreshList();
}

void frmBrowse::printAddressList()
{
    if (listGrid()->rowCount() == 0)
        return;
    shell::AppContext &ctx = shell::appContext();
    // The address list follows the library and the department shown.
    ctx.printQuery = addressListQuery(ctx.archiveStatus, departmentCode());
    ctx.printKind = QStringLiteral("通讯录");
    reports::openReportPreview(this);
    refreshList();
}

// --- entry points ---------------------------------------------------------------------

void showEmployeeBrowse()
{
    // A missing printer is only told; the browse window still opens.
    if (!reports::printerAvailable())
        shell::say(kNoPrinter);
    frmBrowse window(QApplication::activeWindow());
    shell::runModal(&window);
}

void chooseLibraryFromMenu(const QString &status)
{
    shell::AppContext &ctx = shell::appContext();
    // Choosing from the menu sets the library and the main caption only; no list is loaded here.
    ctx.archiveStatus = status;
    setMainCaption(mainMenuLibraryCaption(ctx, status));
}

} // namespace pelora::archive
