/*
 * Moves a list grid's contents to and from workbooks and runs the export flows built on that.
 * GridTable adapts the grid to the ListTable interface that writeWorkbook reads. PlainHighlight
 * keeps the selection colours plain for as long as it lives. Both export entry points run the
 * write inside shell::runStep under a WorkbookProgress dialog. Only when the step reports success
 * do they ask, through offerToOpenExport, whether to open the file with openInSpreadsheet.
 */
#include "reports/ui/excel_export_flow.h"

#include "reports/ui/workbook_progress.h"
#include "reports/xls_reader.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"

#include <QDir>

namespace pelora::reports {

GridTable::GridTable(const shell::ListGrid &grid)
    : ListTable(grid.hasRowHeaderColumn(), grid.visibleColumns()), grid_(grid)
{
}

int GridTable::rowCount() const
{
    return grid_.rowCount();
}

QString GridTable::listCaption(int c) const
{
    return grid_.headerCaption(c);
}

data::Value GridTable::listValue(int row, int c) const
{
    // A masked column yields an empty Value in every row, so its cells go into the workbook blank
    // while its caption is still read from the grid.
    return grid_.gridModel()->isColumnMasked(c) ? data::Value() : grid_.cellValue(row, c);
}

data::Kind GridTable::listKind(int c) const
{
    return grid_.gridModel()->columnKind(c);
}

int GridTable::listDecimals(int c) const
{
    return grid_.gridModel()->resultSet().column(c).decimals;
}

QString GridTable::rowHeaderText(int row) const
{
    return grid_.rowHeaderText(row);
}

PlainHighlight::PlainHighlight(shell::ListGrid &grid) : grid_(grid), saved_(grid.highlightColors())
{
    const QPalette p = grid.palette();
    // The active palette's Base and Text replace the highlight colours, so selected rows read like
    // any other row while the grid is written.
    grid.setHighlightColors({p.color(QPalette::Active, QPalette::Base), p.color(QPalette::Active, QPalette::Text)});
}

PlainHighlight::~PlainHighlight()
{
    // Restores the colours taken in the initialiser; as a destructor it also runs when
    // writeWorkbook throws.
    grid_.setHighlightColors(saved_);
}

void saveGridAsWorkbook(shell::ListGrid &grid, const QString &path, const Progress &progress)
{
    PlainHighlight plain(grid);
    writeWorkbook(path, GridTable(grid), progress);
}

int loadWorkbookIntoGrid(shell::ListGrid &grid, const QString &path, const Progress &progress)
{
    Sheet sheet = readWorkbook(path, QString(), progress);
    // The row count is read before the rows are moved into the grid, since sheet.rows is
    // moved-from afterwards.
    const int rows = sheet.rows.rowCount();
    grid.setResultSet(std::move(sheet.rows));
    return rows;
}

bool openInSpreadsheet(const QString &path)
{
    if (shell::interaction().openExternally(path))
        return true;
    shell::say(QStringLiteral("无法启动电子表格程序打开“%1”。\n文件已经保存在报表文件夹中，可以用电子表格程序另行打开它。")
                   .arg(QDir::toNativeSeparators(path)));
    return false;
}

void offerToOpenExport(const QString &question, const QString &path)
{
    if (shell::interaction().message(openExportQuestion(question)) == shell::Answer::Yes)
        openInSpreadsheet(path);
}

void exportGridToExcel(shell::ListGrid &grid, const ExportFile &file, const QString &statusText)
{
    // This outer guard keeps the colours plain through the open question as well; the inner guard
    // in saveGridAsWorkbook then saves and restores the already plain colours.
    PlainHighlight plain(grid);
    const QString path = exportFilePath(file, statusText);
    // runStep's result says whether the lambda finished; the progress dialog is local to the
    // lambda, so it is gone before the question is asked.
    const bool saved = shell::runStep([&] {
        WorkbookProgress progress(grid.window(), QStringLiteral("正在导出到 Excel 工作簿……"));
        saveGridAsWorkbook(grid, path, progress.callback());
    });
    if (saved)
        offerToOpenExport(gridExportQuestion(file, statusText), path);
}

void ExportQueryToExcel(QWidget *parent, const data::Query &select, const QString &fileName)
{
    // A failure is told after the progress dialog has gone, not under it.
    const bool written = shell::runStep([&] {
        WorkbookProgress progress(parent, QStringLiteral("正在导出到 Excel 工作簿……"));
        writeQueryExport(select, fileName, progress.callback());
    });
    if (written)
        offerToOpenExport(queryExportQuestion(fileName), queryExportPath(fileName));
}

} // namespace pelora::reports
