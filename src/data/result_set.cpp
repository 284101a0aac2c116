/*
 * Stores query results column by column and builds them one cell at a time. ResultSetBuilder takes
 * cells in row order through its add functions; cur() picks the current column and advances, and
 * endRow checks the cell count. A column of kind Null takes its kind from its first non-null
 * value. A later cell that does not fit widens an integer column to Number, or rewrites the
 * column's earlier cells as text. take() trims the arrays and moves the finished ResultSet out.
 * ResultSet then decodes each cell on demand from its nulls, words, chars and starts arrays.
 */
#include "data/result_set.h"

#include "data/dates.h"
#include "data/query.h"

#include <QStringList>

#include <bit>
#include <cmath>
#include <stdexcept>

namespace pelora::data {

std::vector<ColumnInfo> ResultSet::columns() const
{
    std::vector<ColumnInfo> out;
    out.reserve(cols_.size());
    for (const Col &c : cols_)
        out.push_back(c.info);
    return out;
}

QStringList ResultSet::columnNames() const
{
    QStringList out;
    for (const Col &c : cols_)
        out << c.info.name;
    return out;
}

QStringList ResultSet::columnTexts(int col) const
{
    QStringList out;
    out.reserve(rows_);
    for (int r = 0; r < rows_; ++r)
        out << text(r, col);
    return out;
}

int ResultSet::columnIndex(QStringView name) const
{
    // Linear scan: when two names differ only in case, the first one wins.
    for (int i = 0; i < columnCount(); ++i)
        if (QStringView(cols_[i].info.name).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Value ResultSet::value(int row, int col) const
{
    const Col &c = cols_[col];
    // A null cell still takes a slot in words or starts, so the row index stays aligned across all
    // arrays.
    if (c.nulls[row])
        return {};
    switch (c.info.kind) {
    case Kind::Text: {
        // Cell r spans starts[r] up to starts[r + 1]. This is why starts always holds one entry
        // more than there are rows.
        const auto b = c.starts[row], e = c.starts[row + 1];
        return QString::fromUtf8(c.chars.data() + b, qsizetype(e - b));
    }
    case Kind::Integer:
    case Kind::Counter: return c.words[row];
    // The stored word is the raw bit pattern of the double, reinterpreted rather than converted.
    case Kind::Number: return std::bit_cast<double>(c.words[row]);
    case Kind::Date: return QDate::fromJulianDay(c.words[row]);
    case Kind::YesNo: return c.words[row] != 0;
    case Kind::Null: break;
    }
    return {};
}

Value ResultSet::value(int row, QStringView columnName) const
{
    const int c = columnIndex(columnName);
    if (c < 0)
        throw std::out_of_range("no such column in result: " + columnName.toString().toStdString());
    return value(row, c);
}

QString ResultSet::text(int row, int col) const
{
    const Col &c = cols_[col];
    if (c.nulls[row])
        return {};
    if (c.info.kind == Kind::Text) {
        const auto b = c.starts[row], e = c.starts[row + 1];
        return QString::fromUtf8(c.chars.data() + b, qsizetype(e - b));
    }
    // When the column has a decimals setting, Number and Integer cells get that many fixed
    // decimals: 1234.5 with decimals 2 gives "1234.50". Infinities and NaN fall back to
    // Value::toText.
    if (c.info.decimals >= 0 && (c.info.kind == Kind::Number || c.info.kind == Kind::Integer)) {
        const double d = c.info.kind == Kind::Number ? std::bit_cast<double>(c.words[row])
                                                     : static_cast<double>(c.words[row]);
        if (std::isfinite(d))
            return QString::number(d, 'f', c.info.decimals);
    }
    return value(row, col).toText();
}

QByteArrayView ResultSet::textUtf8(int row, int col) const
{
    const Col &c = cols_[col];
    // An empty view comes back both for null and for an empty text, so callers that need to tell
    // them apart must check isNull.
    if (c.nulls[row] || c.info.kind != Kind::Text)
        return {};
    const auto b = c.starts[row], e = c.starts[row + 1];
    return QByteArrayView(c.chars.data() + b, qsizetype(e - b));
}

std::size_t ResultSet::memoryBytes() const
{
    // Counts capacity rather than size, because take() shrinks the arrays to fit. The bits of
    // nulls are counted at one byte per eight.
    std::size_t n = sizeof(*this);
    for (const Col &c : cols_) {
        n += sizeof(Col) + c.nulls.capacity() / 8 + c.words.capacity() * sizeof(qint64)
             + c.chars.capacity() + c.starts.capacity() * sizeof(std::uint32_t);
    }
    return n + rowIds_.capacity() * sizeof(qint64);
}

// ---------------------------------------------------------------------------

ResultSetBuilder::ResultSetBuilder(std::vector<ColumnInfo> columns)
{
    rs_.cols_.resize(columns.size());
    // Only columns given as Kind::Null get their kind inferred. The flag records this so addText
    // can treat inferred date columns more strictly.
    inferDates_.assign(columns.size(), false);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        rs_.cols_[i].info = std::move(columns[i]);
        // The first start offset is 0, which keeps starts one entry longer than the number of
        // cells.
        rs_.cols_[i].starts.push_back(0);
        inferDates_[i] = rs_.cols_[i].info.kind == Kind::Null;
    }
}

void ResultSetBuilder::reserve(int rows)
{
    for (auto &c : rs_.cols_) {
        // A Null column reserves only its null flags: its words or starts are filled once its
        // first value fixes the kind.
        c.nulls.reserve(rows);
        if (c.info.kind == Kind::Text)
            c.starts.reserve(rows + 1);
        else if (c.info.kind != Kind::Null)
            c.words.reserve(rows);
    }
}

ResultSet::Col &ResultSetBuilder::cur()
{
    // Too many cells in a row throws. Too few is caught by endRow.
    if (col_ >= static_cast<int>(rs_.cols_.size()))
        throw std::logic_error("ResultSetBuilder: more cells than columns");
    return rs_.cols_[col_++];
}

void ResultSetBuilder::pushText(ResultSet::Col &c, QStringView t)
{
    const QByteArray utf8 = t.toUtf8();
    c.chars.insert(c.chars.end(), utf8.constData(), utf8.constData() + utf8.size());
    // The new end offset also becomes the start of the next cell.
    c.starts.push_back(static_cast<std::uint32_t>(c.chars.size()));
}

// Rewrites the cells so far as texts.
void ResultSetBuilder::toText(ResultSet::Col &c)
{
    // Rows are counted from nulls because every cell of every kind pushes a null flag.
    const int rows = static_cast<int>(c.nulls.size());
    std::vector<qint64> words;
    // The words are swapped out so they can still be read, while the column, now text, ends with
    // an empty words array.
    words.swap(c.words);
    const Kind old = c.info.kind;
    c.info.kind = Kind::Text;
    c.chars.clear();
    c.starts.assign(1, 0);
    for (int r = 0; r < rows; ++r) {
        QString t;
        if (!c.nulls[r] && old != Kind::Null) {
            Value v;
            switch (old) {
            case Kind::Integer:
            case Kind::Counter: v = words[r]; break;
            case Kind::Number: v = std::bit_cast<double>(words[r]); break;
            case Kind::Date: v = QDate::fromJulianDay(words[r]); break;
            case Kind::YesNo: v = words[r] != 0; break;
            default: break;
            }
            t = v.toText();
        }
        // Null cells also get an empty text entry, which keeps starts one entry longer than the
        // rows.
        pushText(c, t);
    }
}

void ResultSetBuilder::toNumber(ResultSet::Col &c)
{
    // Each integer is replaced in place by the bits of the equal double, so 3 becomes the bits of
    // 3.0.
    for (auto &w : c.words)
        w = std::bit_cast<qint64>(static_cast<double>(w));
    c.info.kind = Kind::Number;
}

void ResultSetBuilder::addNull()
{
    ResultSet::Col &c = cur();
    c.nulls.push_back(true);
    // A Text column repeats the current end offset, giving a zero-length cell. A column still Null
    // records only the flag.
    if (c.info.kind == Kind::Text)
        c.starts.push_back(static_cast<std::uint32_t>(c.chars.size()));
    else if (c.info.kind != Kind::Null)
        c.words.push_back(0);
}

void ResultSetBuilder::addText(QStringView text)
{
    // The column index is saved before cur() advances col_, because inferDates_ is indexed by
    // column.
    const int index = col_;
    ResultSet::Col &c = cur();
    if (c.info.kind == Kind::Null) {
        // A first text of exactly ten characters that parseDateText accepts makes the column Date,
        // otherwise Text. The earlier null cells get filler entries: zero starts for Text, zero
        // words for Date.
        const bool looksLikeDate = text.size() == 10 && parseDateText(text).isValid();
        c.info.kind = looksLikeDate ? Kind::Date : Kind::Text;
        if (c.info.kind == Kind::Text)
            c.starts.assign(c.nulls.size() + 1, 0);
        else
            c.words.assign(c.nulls.size(), 0);
    }
    switch (c.info.kind) {
    case Kind::Text: break;
    case Kind::Date: {
        // In an inferred column, a text of any length other than ten is never parsed, so it turns
        // the column into text. A declared Date column accepts anything parseDateText accepts.
        const QDate d = inferDates_[index] ? (text.size() == 10 ? parseDateText(text) : QDate())
                                           : parseDateText(text);
        if (d.isValid()) {
            c.nulls.push_back(false);
            c.words.push_back(d.toJulianDay());
            return;
        }
        // A text that is not a valid date rewrites the column as text, and the cell is then stored
        // below as a text.
        toText(c);
        break;
    }
    default: toText(c); break;
    }
    // The null flag is pushed only after any conversion, because toText counts the rows already
    // stored from nulls.
    c.nulls.push_back(false);
    pushText(c, text);
}

void ResultSetBuilder::addUtf8(const char *utf8, int bytes)
{
    ResultSet::Col &c = cur();
    if (c.info.kind != Kind::Text) {
        // col_ is stepped back because addText calls cur() again for the same column.
        --col_;
        addText(QString::fromUtf8(utf8, bytes));
        return;
    }
    c.nulls.push_back(false);
    // Kept as the engine gives it; a malformed sequence reads as U+FFFD.
    c.chars.insert(c.chars.end(), utf8, utf8 + bytes);
    c.starts.push_back(static_cast<std::uint32_t>(c.chars.size()));
}

void ResultSetBuilder::addInteger(qint64 v)
{
    ResultSet::Col &c = cur();
    if (c.info.kind == Kind::Null) {
        c.info.kind = Kind::Integer;
        c.words.assign(c.nulls.size(), 0);
    }
    switch (c.info.kind) {
    case Kind::Integer:
    case Kind::Counter: c.words.push_back(v); break;
    // A YesNo column stores any non-zero integer as 1, so 5 is stored as 1.
    case Kind::YesNo: c.words.push_back(v != 0 ? 1 : 0); break;
    case Kind::Number: c.words.push_back(std::bit_cast<qint64>(static_cast<double>(v))); break;
    // A Date column is rewritten as text first, then the integer is stored as its decimal digits.
    case Kind::Date: toText(c); [[fallthrough]];
    default: pushText(c, QString::number(v)); break;
    }
    // The flag is pushed last here too, so that a toText above sees only the earlier rows.
    c.nulls.push_back(false);
}

void ResultSetBuilder::addNumber(double v)
{
    ResultSet::Col &c = cur();
    if (c.info.kind == Kind::Null) {
        c.info.kind = Kind::Number;
        c.words.assign(c.nulls.size(), 0);
    }
    // An integer column that receives a double becomes a Number column: cells 1 and 2 followed by
    // 2.5 become 1.0, 2.0 and 2.5.
    if (c.info.kind == Kind::Integer || c.info.kind == Kind::Counter)
        toNumber(c);
    if (c.info.kind == Kind::YesNo) {
        c.words.push_back(v != 0 ? 1 : 0);
    } else if (c.info.kind == Kind::Number) {
        c.words.push_back(std::bit_cast<qint64>(v));
    } else {
        if (c.info.kind != Kind::Text)
            toText(c);
        pushText(c, formatNumber(v));
    }
    c.nulls.push_back(false);
}

void ResultSetBuilder::addDate(const QDate &d)
{
    // An invalid date is stored as a null cell.
    if (!d.isValid())
        return addNull();
    ResultSet::Col &c = cur();
    if (c.info.kind == Kind::Null) {
        c.info.kind = Kind::Date;
        c.words.assign(c.nulls.size(), 0);
    }
    if (c.info.kind == Kind::Date) {
        c.words.push_back(d.toJulianDay());
    } else {
        if (c.info.kind != Kind::Text)
            toText(c);
        pushText(c, dateText(d));
    }
    c.nulls.push_back(false);
}

void ResultSetBuilder::addYesNo(bool b)
{
    ResultSet::Col &c = cur();
    if (c.info.kind == Kind::Null) {
        c.info.kind = Kind::YesNo;
        c.words.assign(c.nulls.size(), 0);
    }
    switch (c.info.kind) {
    case Kind::YesNo:
    case Kind::Integer:
    // Integer and Counter columns store a yes/no value as 1 or 0.
    case Kind::Counter: c.words.push_back(b ? 1 : 0); break;
    case Kind::Number: c.words.push_back(std::bit_cast<qint64>(b ? 1.0 : 0.0)); break;
    case Kind::Date: toText(c); [[fallthrough]];
    // Any other kind stores the yes/no value as the text "True" or "False".
    default: pushText(c, b ? u"True" : u"False"); break;
    }
    c.nulls.push_back(false);
}

void ResultSetBuilder::add(const Value &v)
{
    switch (v.kind()) {
    case Kind::Null: addNull(); break;
    case Kind::Text: addText(v.text()); break;
    case Kind::Integer:
    case Kind::Counter: addInteger(v.integer()); break;
    case Kind::Number: addNumber(v.number()); break;
    case Kind::Date: addDate(v.date()); break;
    case Kind::YesNo: addYesNo(v.yesNo()); break;
    }
}

void ResultSetBuilder::addRowId(qint64 id)
{
    // Adding an id sets the flag itself. expectRowIds only matters for a result with no rows.
    rs_.hasRowIds_ = true;
    rs_.rowIds_.push_back(id);
}

void ResultSetBuilder::endRow()
{
    // Every row must have exactly one cell per column.
    if (col_ != static_cast<int>(rs_.cols_.size()))
        throw std::logic_error("ResultSetBuilder: row with too few cells");
    col_ = 0;
    ++rs_.rows_;
}

ResultSet ResultSetBuilder::take()
{
    // A list is kept as long as its window is open: without the room its
    // arrays grew into.
    for (auto &c : rs_.cols_) {
        c.nulls.shrink_to_fit();
        c.words.shrink_to_fit();
        c.chars.shrink_to_fit();
        c.starts.shrink_to_fit();
    }
    rs_.rowIds_.shrink_to_fit();
    ResultSet out = std::move(rs_);
    // The builder is left with no columns, so any further add call throws from cur().
    rs_ = ResultSet();
    return out;
}

std::vector<ColumnInfo> withShownDecimals(std::vector<ColumnInfo> columns, const Query &q)
{
    // Each name the query lists sets every column of that name, compared without regard to case.
    // Later entries override earlier ones, and columns not named keep their decimals.
    for (const auto &[name, decimals] : q.shownDecimals())
        for (ColumnInfo &c : columns)
            if (c.name.compare(name, Qt::CaseInsensitive) == 0)
                c.decimals = decimals;
    return columns;
}

} // namespace pelora::data
