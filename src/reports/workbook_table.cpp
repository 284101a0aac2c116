/*
 * Writes any WorkbookTable into a workbook through XlsWriter, and adapts list-shaped sources to
 * that interface. writeWorkbook first gathers every column's caption, kind and decimals and hands
 * them to the writer, then streams the cells row by row and calls finish. ListTable maps each
 * output column to a list column through source(), putting an optional row-header column at
 * position 0. ResultSetTable supplies those list columns from a result set it holds by reference,
 * so the set must outlive it.
 */
#include "reports/workbook_table.h"

#include "reports/xls_writer.h"

#include <numeric>

namespace pelora::reports {

void writeWorkbook(const QString &path, const WorkbookTable &table, const Progress &progress)
{
    const int rows = table.rowCount();
    const int columns = table.columnCount();
    XlsWriter w(path);
    QStringList captions;
    std::vector<data::Kind> kinds;
    std::vector<int> decimals;
    for (int c = 0; c < columns; ++c) {
        captions << table.caption(c);
        kinds.push_back(table.kind(c));
        decimals.push_back(table.decimals(c));
    }
    w.setHeader(captions);
    w.setColumnKinds(kinds);
    w.setColumnDecimals(decimals);
    for (int r = 0; r < rows; ++r) {
        // Reports every 1024 rows, before the row is written: r = 0, 1024, 2048 give done = r
        // against the full count.
        if (progress && (r & 1023) == 0)
            progress(r, rows);
        for (int c = 0; c < columns; ++c)
            w.addValue(table.value(r, c));
        w.endRow();
    }
    w.finish();
    // Only after finish, so done equals total once the file is written.
    if (progress)
        progress(rows, rows);
}

ListTable::ListTable(bool rowHeaderColumn, std::vector<int> columns)
    : columns_(std::move(columns)), rowHeader_(rowHeaderColumn)
{
}

int ListTable::source(int column) const
{
    // With a row header and columns_ {3, 5}: output column 0 gives -1, column 1 gives 3, column 2
    // gives 5.
    if (rowHeader_)
        return column == 0 ? -1 : columns_[column - 1];
    return columns_[column];
}

int ListTable::columnCount() const
{
    return static_cast<int>(columns_.size()) + (rowHeader_ ? 1 : 0);
}

QString ListTable::caption(int column) const
{
    const int s = source(column);
    return s < 0 ? QString() : listCaption(s);
}

data::Value ListTable::value(int row, int column) const
{
    const int s = source(column);
    if (s >= 0)
        return listValue(row, s);
    const QString t = rowHeaderText(row);
    return data::Value::textOrNull(t);
}

data::Kind ListTable::kind(int column) const
{
    const int s = source(column);
    // The row-header column reports Null, leaving its kind to be learnt from the cells.
    return s < 0 ? data::Kind::Null : listKind(s);
}

int ListTable::decimals(int column) const
{
    const int s = source(column);
    return s < 0 ? -1 : listDecimals(s);
}

ResultSetTable::ResultSetTable(const data::ResultSet &rows, bool rowHeaderColumn, std::vector<int> columns)
    : ListTable(rowHeaderColumn, std::move(columns)), rows_(rows)
{
    // Done here rather than in ListTable, which cannot see rows_: three columns become {0, 1, 2}.
    if (columns_.empty()) {
        columns_.resize(rows_.columnCount());
        std::iota(columns_.begin(), columns_.end(), 0);
    }
}

int ResultSetTable::rowCount() const
{
    return rows_.rowCount();
}

QString ResultSetTable::listCaption(int c) const
{
    return rows_.column(c).name;
}

data::Value ResultSetTable::listValue(int row, int c) const
{
    return rows_.value(row, c);
}

data::Kind ResultSetTable::listKind(int c) const
{
    return rows_.column(c).kind;
}

int ResultSetTable::listDecimals(int c) const
{
    return rows_.column(c).decimals;
}

} // namespace pelora::reports
