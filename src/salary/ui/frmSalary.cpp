/*
 * Browses current salaries by department in the upper grid and, in fg1_ below it, the change
 * history of the current row's employee. following_ decides whether moving the current row reloads
 * fg1_; it is off while the dialog, a find or the change export replaces what the window shows.
 * Most buttons and menu items follow the same order: rememberRow, the work, then afterItem, which
 * reads the list again, restores the row index and refreshes the panels and the change list. The
 * change dialog gets its employee and mode through fields of the shared app context that
 * openDialog sets. A batch adjustment reads a workbook, plans the changes, asks its questions,
 * then writes under a progress window that can be cancelled.
 */
#include "salary/ui/frmSalary.h"

#include "archive/employee_browse.h"
#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "reports/excel_export.h"
#include "reports/ui/excel_export_flow.h"
#include "reports/ui/frmprint.h"
#include "reports/ui/workbook_progress.h"
#include "reports/xls_reader.h"
#include "salary/list_rows.h"
#include "salary/salary_import.h"
#include "salary/salary_records.h"
#include "salary/ui/dlgSaraly.h"
#include "salary/ui/frmBankAccountNum.h"
#include "salary/ui/salary_import_flow.h"
#include "shell/app_context.h"
#include "shell/commands.h"
#include "shell/db_step.h"
#include "shell/interaction.h"
#include "shell/ui/list_grid.h"
#include "shell/ui/modal.h"

#include <QAction>
#include <QApplication>
#include <QSplitter>
#include <QToolBar>

#include <cmath>

namespace pelora::salary {

namespace {

// The two dialog modes, passed through salaryDialogMode; they must match the texts the dialog
// compares against, spelled as they stand.
const QString kAddNew = QStringLiteral("AddNew");
const QString kRepair = QStringLiteral("Repaire");

// 新增, 修改, 刷新 and 导入 need SalaryRight; 修改 is also the button that opens a row.
lists::ListWindowRow salaryRow()
{
    lists::ListWindowRow row;
    row.window = QString::fromUtf16(SalaryWindow);
    row.requester = QStringLiteral("工资管理");
    row.caption = QStringLiteral("档案工资浏览");
    row.departmentTree = true;
    row.openButton = QStringLiteral("修改");
    row.exportFile = reports::ListExport::Salary;
    row.reportKind = QStringLiteral("档案工资表");
    row.rights = {{QStringLiteral("新增"), {shell::SalaryRight}},
                  {QStringLiteral("修改"), {shell::SalaryRight}},
                  {QStringLiteral("刷新"), {shell::SalaryRight}},
                  {QStringLiteral("导入"), {shell::SalaryRight}}};
    return row;
}

// The list columns holding amounts: hidden behind asterisks for a user who
// may not see salaries.
const char16_t *const AmountColumns[] = {u"基本工资", u"岗位工资", u"级别工资", u"其它补贴",
                                         u"转正工资", u"试用期工资", u"工资总额"};

// Columns the grid does not have are skipped, so the same list serves both grids. It runs after
// each new result set, and the right is read again every time.
void maskAmounts(shell::ListGrid *grid)
{
    const bool hide = !shell::appContext().maySeeSalaries();
    shell::ListGridModel *m = grid->gridModel();
    for (const char16_t *name : AmountColumns)
        if (const int c = m->columnIndex(QStringView(name)); c >= 0)
            m->setColumnMasked(c, hide);
}

} // namespace

frmSalary::frmSalary(QWidget *parent)
    : ListWindowBase(salaryRow(),
                     {
                         shell::standardButton(shell::StandardButton::DepartmentTree, [this] { toggleTree(); }),
                         {u"浏览选项", QStyle::SP_FileDialogListView, {}, false,
                          {{u"界面字段控制", [this] { chooseColumns(); }}}},
                         {u"新增", QStyle::SP_FileIcon, [this] { addChange(); }, true},
                         {u"修改", QStyle::SP_FileDialogContentsView, [this] { modifyChanges(); }},
                         {u"刷新", QStyle::SP_BrowserReload, [this] { refreshAll(); }},
                         shell::standardButton(shell::StandardButton::Find, [this] { findEmployee(); }),
                         {u"排序", QStyle::SP_ArrowDown, [this] { sortList(); }},
                         {u"导入", QStyle::SP_ArrowLeft, {}, true,
                          {{u"批量工资调整", [this] { importAdjustments(); }},
                           {u"取消批量导入", [this] { cancelBatch(); }}}},
                         shell::standardMenuButton(shell::StandardButton::Export,
                                                   {{u"导出工资总表", [this] { exportSalaries(); }},
                                                    {u"导出工资变动总表", [this] { exportAllChanges(); }},
                                                    {u"输出工资调整草表", [this] { exportAdjustmentSheet(); }}}),
                         {u"打印", QStyle::SP_FileDialogDetailedView, {}, false,
                          {{u"档案工资表", [this] { printSalaries(); }},
                           {u"工资变动表", [this] { printAllChanges(); }}}},
                         shell::standardButton(shell::StandardButton::Close, [this] { close(); }),
                     },
                     parent)
{
    // Actions are found by their caption, so these texts must match the button definitions above.
    action(u"刷新")->setToolTip(QStringLiteral("刷新，使档案工资表与最后一次调整工资一致。"));
    action(u"导入")->setToolTip(QStringLiteral("从Excel文档中批量导入工资调整记录。"));

    // The change list under the salary list, as wide as it.
    fg1_ = new shell::ListGrid(this);
    fg1_->setObjectName(QStringLiteral("fg1"));
    fg1_->setEditable(false);
    split_ = new QSplitter(Qt::Vertical, this);
    split_->setObjectName(QStringLiteral("splitter2"));
    split_->setChildrenCollapsible(false);
    // The vertical splitter takes the base splitter's second slot, and the list grid moves into it
    // above fg1_.
    splitter()->replaceWidget(1, split_);
    split_->addWidget(listGrid());
    split_->addWidget(fg1_);
    // Stretch 4 to 1 keeps the change list small when the window grows; 560 and 140 pixels start
    // it at a fifth of the height.
    split_->setStretchFactor(0, 4);
    split_->setStretchFactor(1, 1);
    split_->setSizes({560, 140});
    listGrid()->show();

    // Every change's total is the sum of its amounts.
    shell::runOnConnection([](data::Connection &c) { recomputeChangeTotals(c); });
    shell::AppContext &ctx = shell::appContext();
    ctx.currentOrderBy = salaryListOrder();
    // Ten visibility flags, all shown, replace whatever an earlier window left in the shared
    // context.
    ctx.columnVisibility.assign(10, true);
    activate(); // the first list fits the columns to their texts
    listGrid()->setFocus();
}

frmSalary::~frmSalary() = default;

data::Query frmSalary::listQuery() const
{
    return salaryListQuery(departmentCode());
}

// --- the list and the change list ---------------------------------------------------

void frmSalary::activated()
{
    maskAmounts(listGrid());
    setPanel(1, data::dateText(data::today()));
    setPanel(2, nodeName());
    showPanels();
    // following_ has been off since construction or since openDialog; activated runs after each
    // list read, including the one after the dialog closes, and turns it back on.
    following_ = true;
    showChanges();
}

void frmSalary::treeClicked()
{
    setPanel(2, nodeName());
    showPanels();
    showChanges();
}

void frmSalary::headerSorted()
{
    showPanels();
    showChanges();
}

void frmSalary::showPanels()
{
    const shell::AppContext &ctx = shell::appContext();
    setPanel(3, QStringLiteral("记录数=%1").arg(listGrid()->rowCount()));
    setPanel(4, QStringLiteral("在职状态：") + ctx.archiveStatus);
    setPanel(5, QStringLiteral("排序:") + archive::orderingWords(ctx.currentOrderBy).trimmed());
}

void frmSalary::currentRowChanged(int)
{
    if (following_)
        showChanges();
}

void frmSalary::showChanges()
{
    const QString no = currentCell(u"员工编号");
    try {
        // On a database error the message is shown and fg1_ keeps its previous contents, unmasked
        // and unsized.
        fg1_->setResultSet(data::openConnection()->select(changeListQuery(no)));
    } catch (const data::DbError &e) {
        shell::reportDbError(e);
        return;
    }
    maskAmounts(fg1_);
    fg1_->fitColumnsToContents();
    for (int c = 0; c < fg1_->gridModel()->columnCount(); ++c)
        fg1_->setColumnWidth(c, static_cast<int>(std::lround(fg1_->columnWidth(c) * 1.2)));
}

void frmSalary::rememberRow()
{
    shell::appContext().savedPosition = listGrid()->currentRowIndex();
}

void frmSalary::afterItem()
{
    // Read before runListReporting, which resets the current row.
    const int row = shell::appContext().savedPosition;
    runListReporting();
    // When the list has shrunk below the saved row, the current row stays where the re-read left
    // it.
    if (row >= 0 && row < listGrid()->rowCount())
        listGrid()->setCurrentRowIndex(row);
    GridcolunmVisible();
    // The main window names the personnel library shown.
    if (QWidget *main = shell::mainWindow())
        main->setWindowTitle(archive::browseLibraryCaption(shell::appContext().archiveStatus));
    showPanels();
    showChanges();
}

// --- 新增, 修改, 刷新, 查找 ---------------------------------------------------------------

void frmSalary::openDialog(const QString &mode)
{
    shell::AppContext &ctx = shell::appContext();
    // These four fields are read by the dialog and by the activation after it; they must be set
    // before it opens.
    ctx.salaryDialogMode = mode;
    ctx.selectedEmployeeNo = currentCell(u"员工编号");
    ctx.selectedEmployeeName = currentCell(u"姓名");
    ctx.savedPosition = listGrid()->currentRowIndex();
    // Off so that row changes while the dialog is open do not reload fg1_; activated turns it on
    // again.
    following_ = false;
    openThenActivate([] { showSalaryDialog(); });
}

void frmSalary::addChange()
{
    // With no current row there is no employee to add a change for.
    if (listGrid()->currentRowIndex() < 0)
        return;
    openDialog(kAddNew);
}

void frmSalary::modifyChanges()
{
    if (listGrid()->currentRowIndex() < 0)
        return;
    // fg1_ holds the current employee's changes, so an empty fg1_ means there is nothing to
    // modify.
    if (fg1_->rowCount() == 0) {
        shell::say(QStringLiteral("编号") + currentCell(u"员工编号") + QStringLiteral(" 的员工还没有工资调整记录。")
                   + QStringLiteral("应先新增加一条工资变动记录"));
        return;
    }
    openDialog(kRepair);
}

void frmSalary::refreshAll()
{
    rememberRow();
    bool done = false;
    {
        shell::BusyCursor busy;
        done = shell::runOnConnection([](data::Connection &c) { refreshSalaryTable(c); });
    }
    // The message only follows a successful refresh; afterItem runs either way.
    if (done)
        shell::say(QStringLiteral("更新工资表至最后变动日期完成。"));
    afterItem();
}

void frmSalary::findEmployee()
{
    // Off during the search so each row it passes does not reload fg1_; the change list is loaded
    // once, at the row it ends on.
    following_ = false;
    findRow();
    following_ = true;
    showChanges();
}

// --- exports and prints ------------------------------------------------------------------

void frmSalary::exportSalaries()
{
    rememberRow();
    exportList();
    afterItem();
}

void frmSalary::exportAllChanges()
{
    rememberRow();
    auto changes = shell::readDbStep([] {
        shell::BusyCursor busy;
        return data::openConnection()->select(allChangesQuery());
    });
    if (!changes)
        return; // told already; the salary list stays, and nothing is written
    following_ = false;
    // Cleared because the change rows have other columns than the salary list.
    listGrid()->setColumnVisibility({});
    listGrid()->setResultSet(std::move(*changes));
    maskAmounts(listGrid());
    // The department name from panel 2 goes with the export.
    reports::exportGridToExcel(*listGrid(), reports::ListExport::SalaryChanges, panelText(2));
    // The salary list again, in the order it had.
    following_ = true;
    // The upper grid still holds the change rows here; afterItem reads the salary list back.
    afterItem();
}

void frmSalary::exportAdjustmentSheet()
{
    rememberRow();
    reports::ExportQueryToExcel(this, adjustmentSheetQuery(), QString::fromUtf16(AdjustmentWorkbook));
    afterItem();
}

void frmSalary::printSalaries()
{
    rememberRow();
    // An empty list opens no preview, but the list is still restored.
    if (listGrid()->rowCount() > 0) {
        shell::AppContext &ctx = shell::appContext();
        ctx.printQuery = listQuery();
        // The current order is added so the printout matches the screen.
        ctx.printQuery.append(ctx.currentOrderBy);
        ctx.printKind = QStringLiteral("档案工资表");
        reports::openReportPreview(this);
    }
    afterItem();
}

void frmSalary::printAllChanges()
{
    rememberRow();
    // Counts every change in the table, not only the department's; a failed read yields nothing
    // and nothing is printed.
    const auto rows = shell::readDbStep([] { return data::openConnection()->scalar(data::Query(
                                                        "SELECT COUNT(*) FROM 工资变动表")).toInteger(); });
    if (rows && *rows > 0) {
        shell::AppContext &ctx = shell::appContext();
        ctx.printQuery = allChangesQuery();
        ctx.printKind = QStringLiteral("工资变动表");
        reports::openReportPreview(this);
    }
    afterItem();
}

// --- the batch adjustment --------------------------------------------------------------------

void frmSalary::importAdjustments()
{
    rememberRow();
    // Cancel still goes through afterItem, so the list looks the same as after any other item.
    if (!shell::askOkCancel(adjustmentInstructions())) {
        afterItem();
        return;
    }
    // The progress windows live only while the workbook is read and while
    // the records are written: every question and message comes between or
    // after them, never underneath.
    data::ResultSet sheet;
    try {
        reports::WorkbookProgress progress(this, QStringLiteral("正在读取工资调整名单……"),
                                           reports::WorkbookProgress::Cancel::Allowed);
        sheet = readAdjustmentSheet(adjustmentWorkbookPath(), progress.callback());
    } catch (const reports::WorkbookError &e) {
        shell::say(e.condition() == reports::WorkbookCondition::Missing ? QString::fromUtf16(WorkbookMissingText)
                                                                        : e.description());
        afterItem();
        return;
    } catch (const reports::WorkCancelled &) {
        shell::say(importCancelledText(), {}, shell::Icon::Information);
        afterItem();
        return;
    }
    try {
        auto c = data::openConnection();
        // Planning and writing use the same connection, and the sheet is checked against the table
        // before anything is written.
        AdjustmentPlan plan = planSalaryAdjustments(*c, sheet);
        bool cancelled = false;
        // False when the plan was refused or the answers stopped the import; nothing is written
        // then.
        if (askAdjustmentQuestions(plan)) {
            try {
                reports::WorkbookProgress progress(this, QStringLiteral("正在导入工资调整记录……"),
                                                   reports::WorkbookProgress::Cancel::Allowed);
                writeSalaryAdjustments(*c, plan, progress.callback());
            } catch (const reports::WorkCancelled &) {
                cancelled = true; // rolled back: nothing written
            }
        }
        if (cancelled)
            shell::say(importCancelledText(), {}, shell::Icon::Information);
        else
            tellAdjustmentOutcome(plan.outcome);
    } catch (const data::DbError &e) {
        shell::reportDbError(e);
    }
    afterItem();
}

void frmSalary::cancelBatch()
{
    rememberRow();
    // An empty or cancelled input ends the loop, an invalid date asks again, and a valid date ends
    // it after one attempt, whatever its result.
    for (;;) {
        const std::optional<QString> typed = shell::interaction().input(
            {QString::fromUtf16(CancelPrompt), QString::fromUtf16(CancelTitle), {}});
        if (!typed || typed->isEmpty())
            break;
        const QDate date = cancelDate(*typed);
        if (!date.isValid()) {
            shell::say(QString::fromUtf16(CancelDateRefused), {}, shell::Icon::Warning);
            continue;
        }
        bool done = false;
        {
            shell::BusyCursor busy;
            done = shell::runOnConnection([&](data::Connection &c) { cancelBatchByDate(c, date); });
        }
        // The message repeats the text as typed, not the parsed date.
        if (done)
            shell::say(cancelledText(*typed));
        break;
    }
    afterItem();
}

// --- the commands ------------------------------------------------------------------------------

void showSalaryWindow()
{
    frmSalary window(QApplication::activeWindow());
    shell::runModal(&window);
}

void registerSalaryCommands()
{
    // The main menu reaches both windows through these command names.
    shell::registerCommand(QStringLiteral("mnuPay"), [] { showSalaryWindow(); });
    shell::registerCommand(QStringLiteral("mnuBankNum"), [] { showBankAccountWindow(); });
}

} // namespace pelora::salary
