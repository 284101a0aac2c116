#pragma once

#include "data/result_set.h"
#include "reports/workbook_error.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::reports {

// One sheet of a workbook as the system reads it: the first row gives the
// column names, every further row that is not wholly empty is one row.
//
// Each column gets one kind from its cells, by majority: Text, Number or
// Date (a column without any value is Text). A cell that does not fit its
// column's kind reads as empty: a column of numbers entered as text stays a
// text column, a number or a text that is no date in a date column reads as
// empty. Numbers and dates in a text column read as their text; a text in a
// number or date column is taken when it reads as such (" 3500", "2007-1-1").
// Yes/no cells read as the numbers 1 and 0, times of day as fractions of a
// day; a formula cell reads as the result the spreadsheet program stored.
//
// A whole number too large to be held exactly (at least InexactNumberLimit)
// in a text column reads as the spreadsheet program shows it,
// "1.10101198705060E+17", never as digits that look exact but are not.
//
// Column names are the header texts with the blanks around them removed; a
// column without a header is "F" + its position counted from 1 (as the
// spreadsheet drivers name it), a name used twice gets "_" + its position.
// Columns keep their positions, also an empty leading column; empty columns
// at the right end are left out.
//
// A text cell keeps all its characters: a NUL inside it (which some programs
// leave in a cell) reads as U+FFFD, the character that stands for one that
// cannot be read, so that nothing after it is lost and the caller can refuse
// the cell.
struct Sheet {
    QString name;
    data::ResultSet rows;
    // Per row, its number in the sheet as the spreadsheet program shows it
    // (the header row is 1): blank rows left out do not shift the others.
    std::vector<int> sheetRows;
};

// Reads a sheet of an Excel 97-2003 workbook (.xls): the one of the given
// name (letters compared without regard to case, a trailing "$" ignored), or
// the first sheet when no name is given. Only a regular file (or a link to
// one) of at most MaxWorkbookBytes is read; a folder, a device, a pipe or a
// larger file is refused before anything is read from it. Throws
// WorkbookError: Missing (no such file), Unreadable (not such a workbook,
// not a regular file, too large, damaged, or protected by a password),
// SheetMissing.
//
// With AllText every column is a text column instead, whatever its cells
// hold: numbers read as their digits, dates as yyyy-MM-dd, so that no text
// cell is lost in a column of mostly numbers (account numbers, codes).
enum class ColumnKinds { ByMajority, AllText };
Sheet readWorkbook(const QString &path, const QString &sheetName = {}, const Progress &progress = {},
                   ColumnKinds kinds = ColumnKinds::ByMajority);

// The names of the sheets, in order.
QStringList workbookSheetNames(const QString &path);

// Whole numbers from here on (2^53, sixteen digits) are no longer held
// exactly by a workbook's number cell: an 18-digit identity number typed as
// a number has lost its last digits. Below it every whole number is exact
// (a 16-digit bank account that LibreOffice saved as a number keeps them).
inline constexpr double InexactNumberLimit = 9007199254740992.0;

// The largest file read as a workbook. A sheet holds at most 65,536 rows, so
// even a staff list with long résumés stays far below it; a larger file is
// another kind of file chosen by mistake and is refused before it is read.
inline constexpr qint64 MaxWorkbookBytes = qint64(256) << 20;

// Reads a date as people type it into a sheet: every spelling the date boxes
// take (data::parseTypedDate), with an optional time of day after it.
// Invalid when it is none.
QDate parseSheetDate(QStringView text);

} // namespace pelora::reports
