#pragma once

#include "data/connection.h"
#include "data/query.h"
#include "reports/workbook_error.h"

#include <QString>

namespace pelora::reports {

// Copies a sheet of a workbook into a new table of the database: the sheet
// "sheet1" (any letter case), or the first sheet when the workbook has none
// of that name. The table is a work table of the connection
// (data/work_tables.h), dropped and made anew with the sheet's column names
// and kinds (xls_reader.h), and the rows are inserted in one transaction. The workbook is read before anything changes, so a workbook
// that cannot be read leaves the old table as it was. Returns the number of
// rows.
//
// Throws WorkbookError; a missing or unreadable workbook keeps its condition
// (Missing, Unreadable) and its description names the sheet "sheet1$".
// Database failures arrive as data::DbError.
qint64 sheetIntoWorkTable(data::Connection &connection, const QString &workbook, const QString &table,
                          const Progress &progress = {});

// The work table of the query export.
inline constexpr char16_t QueryExportTable[] = u"Mexcel";
// The work session the query export runs in (data/work_tables.h).
inline constexpr char16_t QueryExportSession[] = u"查询导出";

// Writes the rows of a SELECT into a new workbook (sheet "Sheet1", a header
// row of the column names, the rows in the query's order), keeping a copy of
// them in the connection's work table Mexcel (data/work_tables.h), which is
// dropped first and made anew. The
// rows stream from the query into both. Returns the number of rows. Throws
// WorkbookError (nothing is written then) or data::DbError.
qint64 queryIntoWorkbook(data::Connection &connection, const data::Query &select, const QString &workbook,
                         const Progress &progress = {});

} // namespace pelora::reports
