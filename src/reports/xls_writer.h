#pragma once

#include "data/value.h"
#include "reports/workbook_error.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace pelora::reports {

// Writes an Excel 97 workbook (.xls: BIFF8 records inside a compound
// document): a header row, then the rows as they are given, on the sheet
// "Sheet1"; a list longer than one sheet holds (65,536 rows with the header)
// goes on on "Sheet2", "Sheet3" ..., each beginning with the header row. Texts keep every Unicode character (one shared string table),
// numbers are numbers, dates are date serials shown as yyyy-mm-dd, yes/no
// values are TRUE/FALSE; empty cells are left out.
//
// The rows stream through: cell records go to a spill buffer (a temporary
// file once they grow), only the distinct texts stay in memory. Nothing
// reaches the target until finish(), which writes a temporary file beside it
// and renames it over the target, so a failure leaves the old file (or none)
// and never half a workbook.
class XlsWriter {
public:
    explicit XlsWriter(QString path);
    ~XlsWriter();
    XlsWriter(const XlsWriter &) = delete;
    XlsWriter &operator=(const XlsWriter &) = delete;

    // The header row; it fixes the number of columns. Throws
    // WorkbookError(TooManyColumns) beyond 256 columns.
    void setHeader(const QStringList &captions);
    // What a column holds, when known beforehand (empty or Null: learnt from
    // the cells). Cells typed into the column later in the spreadsheet
    // program get the column's format: text stays text, dates show as dates.
    void setColumnKinds(const std::vector<data::Kind> &kinds);
    // Numbers of a column shown with a fixed count of decimals (1 to 4: the
    // format "0.0" and so on); other counts and missing entries: general.
    void setColumnDecimals(const std::vector<int> &decimals);

    // The cells of one row, left to right; endRow() after the last. Missing
    // cells at the end of a row are empty. A row that does not fit the sheet
    // begins the next one.
    void addEmpty();
    void addText(QStringView text); // an empty text is an empty cell
    void addNumber(double value);   // NaN and infinities are left out
    void addDate(const QDate &date); // before 1900: written as text
    void addBool(bool value);
    void addValue(const data::Value &value);
    void endRow();

    // Rows given so far, the header row included (once).
    qint64 rowCount() const;
    // The sheets the rows given so far fill.
    int sheetCount() const;

    // Writes the whole workbook into a file beside the target, leaving the
    // target as it is, so that whatever else must succeed with it (a
    // transaction) can be committed before the file is replaced. Throws
    // WorkbookError (Missing: the folder does not exist; Locked; NotWritable;
    // TooManyRows: more than the 4 GB a workbook stream can hold).
    void writeAside();
    // Writes the workbook aside (unless done) and moves it over the target.
    // Throws WorkbookError as writeAside(). Dropped without finish(), the
    // writer leaves the target as it was.
    void finish();

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The date serial of a date in the 1900 date system (1900-01-01 = 1, with the
// spreadsheet programs' 29 February 1900); 0 for dates before 1900.
double dateSerial(const QDate &date);

// Refuses to replace a file that another program holds open: a lock on the
// file, or the spreadsheet program's lock file beside it
// (".~lock.<name>#"). Throws WorkbookError(Locked).
void checkNotLocked(const QString &path);

} // namespace pelora::reports
