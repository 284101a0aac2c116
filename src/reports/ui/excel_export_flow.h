#pragma once

#include "reports/excel_export.h"
#include "reports/workbook_table.h"
#include "shell/ui/list_grid.h"

#include <QString>

class QWidget;

namespace pelora::reports {

// A list grid as it goes into a workbook: the row-header column first (an
// empty caption and empty cells), then the shown columns with their
// captions and the values the grid shows, pending edits included. Masked
// columns are written empty.
class GridTable : public ListTable {
public:
    explicit GridTable(const shell::ListGrid &grid);
    int rowCount() const override;

protected:
    QString listCaption(int listColumn) const override;
    data::Value listValue(int row, int listColumn) const override;
    data::Kind listKind(int listColumn) const override;
    int listDecimals(int listColumn) const override;
    QString rowHeaderText(int row) const override;

private:
    const shell::ListGrid &grid_;
};

// While it lives, the grid's selection highlight has the plain window
// colours, so that nothing coloured is taken along; the old colours come
// back when it goes.
class PlainHighlight {
public:
    explicit PlainHighlight(shell::ListGrid &grid);
    ~PlainHighlight();
    PlainHighlight(const PlainHighlight &) = delete;
    PlainHighlight &operator=(const PlainHighlight &) = delete;

private:
    shell::ListGrid &grid_;
    shell::ListGrid::HighlightColors saved_;
};

// Grid into workbook: saves the grid (header row, shown columns, the leading
// row-header column) at path; an existing file is replaced. Throws
// WorkbookError.
void saveGridAsWorkbook(shell::ListGrid &grid, const QString &path, const Progress &progress = {});

// Workbook into grid: the first sheet of the workbook becomes the grid's
// list, its columns in their positions (column i of the sheet is column i of
// the list), so the caller reads the cells by position. Returns the number
// of rows. Throws WorkbookError (Missing when there is no such file).
int loadWorkbookIntoGrid(shell::ListGrid &grid, const QString &path, const Progress &progress = {});

// The export of a list window, one call with the window's grid, the row of
// the export table and the window's second status-bar panel text (the
// prefix of prefixed files):
//   the highlight goes plain; the grid is saved to the report folder under
//   prefix + fixed name; the user is asked whether to open it
//   ("导出文件<…> 已经保存在…/report/文件夹内，现在是否打开？", Yes/No, the
//   application's title); Yes opens it in the spreadsheet program; the
//   colours come back.
// Each failure is shown with its description (OK); a file that could not be
// saved is not offered for opening.
void exportGridToExcel(shell::ListGrid &grid, const ExportFile &file, const QString &statusText);
inline void exportGridToExcel(shell::ListGrid &grid, ListExport which, const QString &statusText)
{
    exportGridToExcel(grid, exportFile(which), statusText);
}

// Opens a workbook in the platform's spreadsheet program. When that fails
// the user is told (the file stays where it is) and the result is false.
bool openInSpreadsheet(const QString &path);

// Asks an export's question (openExportQuestion) and opens the workbook at
// path on Yes.
void offerToOpenExport(const QString &question, const QString &path);

// The query export with the hourglass and the progress dialog over a window
// (parent may be null): writes the rows of a SELECT to the report folder
// under fileName (writeQueryExport), then asks whether to open it. A failure
// is shown, after the progress dialog has gone, instead of the question: the
// question says the file was saved.
void ExportQueryToExcel(QWidget *parent, const data::Query &select, const QString &fileName);

} // namespace pelora::reports
