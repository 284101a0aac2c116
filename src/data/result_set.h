#pragma once

#include "data/value.h"

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>
#include <vector>

namespace pelora::data {

// One column of a result: its name as the query names it (an alias where the
// query gives one), its kind, and for a plain table column the table and
// column it comes from (empty for expressions).
struct ColumnInfo {
    QString name;
    Kind kind = Kind::Null;
    QString table;
    QString origin;
    // Numbers shown with this many decimals (Query::showDecimals); -1: as
    // they come.
    int decimals = -1;
};

class Query;
// The columns with the decimals the query asks to show.
std::vector<ColumnInfo> withShownDecimals(std::vector<ColumnInfo> columns, const Query &q);

// The rows of a query, read whole. Grids, exports and reports work on it.
// Values are kept column by column in compact arrays (texts in one buffer per
// column) so that a list of a hundred thousand employees stays small and
// quick to walk. A result set does not change once built.
class ResultSet {
public:
    ResultSet() = default;

    int rowCount() const { return rows_; }
    int columnCount() const { return static_cast<int>(cols_.size()); }
    const ColumnInfo &column(int c) const { return cols_[c].info; }
    std::vector<ColumnInfo> columns() const;
    QStringList columnNames() const;
    // The display texts of one column, row by row.
    QStringList columnTexts(int col) const;
    // Position of a column by name, letters compared without regard to case;
    // -1 when there is none.
    int columnIndex(QStringView name) const;

    bool isNull(int row, int col) const { return cols_[col].nulls[row]; }
    Value value(int row, int col) const;
    // Display text of a cell (Value::toText), without building a Value.
    QString text(int row, int col) const;
    // The UTF-8 bytes of a cell of a text column where they are kept,
    // without a copy (empty for null and for other kinds); valid while the
    // result set lives.
    QByteArrayView textUtf8(int row, int col) const;
    Value value(int row, QStringView columnName) const;

    // Approximate heap bytes held by the values (for the memory figures).
    std::size_t memoryBytes() const;

    // Row identities of the one table whose rows a grid edits
    // (Connection::selectWithRowIds): kept beside the columns, not among them.
    bool hasRowIds() const { return hasRowIds_; }
    qint64 rowId(int row) const { return rowIds_[row]; }

private:
    friend class ResultSetBuilder;
    struct Col {
        ColumnInfo info;
        std::vector<bool> nulls;
        // Integer, Counter: the integer; Number: the bits of the double;
        // Date: the Julian day; YesNo: 0 or 1. Unused for texts.
        std::vector<qint64> words;
        // Texts: the UTF-8 bytes of all cells one after the other (as the
        // engine gives them: for the digits and dates of a list about half
        // of UTF-16), and the start of each cell (one more entry than rows).
        std::vector<char> chars;
        std::vector<std::uint32_t> starts;
    };
    std::vector<Col> cols_;
    std::vector<qint64> rowIds_;
    bool hasRowIds_ = false;
    int rows_ = 0;
};

// Builds a result set row by row. A column starts with the kind it is given
// (Null = not known yet: the first value decides). A value that does not fit
// the kind of its column turns the column into a text column, so nothing read
// is lost: an integer column receiving a fraction becomes a number column,
// anything else that does not fit becomes text.
class ResultSetBuilder {
public:
    explicit ResultSetBuilder(std::vector<ColumnInfo> columns);

    void reserve(int rows);
    // Cells of the current row, in column order; endRow() after the last.
    void addNull();
    void addText(QStringView text);
    void addUtf8(const char *utf8, int bytes);
    void addInteger(qint64 v);
    void addNumber(double v);
    void addDate(const QDate &d);
    void addYesNo(bool b);
    void add(const Value &v);
    // The result carries row identities (also when it has no rows), one per
    // row given with addRowId.
    void expectRowIds() { rs_.hasRowIds_ = true; }
    void addRowId(qint64 id);
    void endRow();

    int rowCount() const { return rs_.rows_; }
    ResultSet take();

private:
    ResultSet::Col &cur();
    void pushText(ResultSet::Col &c, QStringView t);
    void toText(ResultSet::Col &c);
    void toNumber(ResultSet::Col &c);
    ResultSet rs_;
    int col_ = 0;
    std::vector<bool> inferDates_; // expression columns whose texts all look like dates
};

} // namespace pelora::data
