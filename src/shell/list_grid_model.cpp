/*
 * Wraps a data::ResultSet as a Qt table model and keeps edits apart from it until saveAll writes
 * them. Typed values live in per-row edit lists keyed by source row. New rows sit in added_, whose
 * source indexes start at base_.rowCount(). Deleted stored rows are listed in deleted_. source()
 * turns a view row into a source index. Removing a row first materialises an explicit order so
 * that single view rows can be erased. saveAll writes deletions, updates and inserts in one
 * transaction, then rebuilds the base from what was written and resets the model as the same list.
 */
#include "shell/list_grid_model.h"

#include "data/amounts.h"
#include "data/half_width.h"

#include "shell/text_widths.h"

#include "data/dates.h"


#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace pelora::shell {

using data::Kind;
using data::Value;

namespace {

// What a masked cell shows: of a stored row, or once something was typed into it.
const QString kMaskedText = QStringLiteral("******");

// Columns of kind Null are shown, parsed, aligned and edited as text.
Kind displayKind(Kind k)
{
    return k == Kind::Null ? Kind::Text : k;
}

bool isNumeric(Kind k)
{
    return k == Kind::Integer || k == Kind::Number || k == Kind::Counter;
}

// Yes/no values read as 是 or 否; every other kind uses the value's own text.
QString presented(const Value &v)
{
    if (v.kind() == Kind::YesNo)
        return v.yesNo() ? QStringLiteral("是") : QStringLiteral("否");
    return v.toText();
}

} // namespace

ListGridModel::ListGridModel(QObject *parent) : QAbstractTableModel(parent) {}

ListGridModel::~ListGridModel() = default;

void ListGridModel::setResultSet(data::ResultSet rows)
{
    // Moving the new rows in drops every pending edit, added row, deletion and materialised order
    // that belonged to the old list.
    resetTo(&rows, false);
}

// A null rows pointer keeps the current base and only drops pending state, which is how discardAll
// works. sameListReset_ holds the flag only while the reset signals are sent and is cleared
// afterwards.
void ListGridModel::resetTo(data::ResultSet *rows, bool sameList)
{
    sameListReset_ = sameList;
    beginResetModel(); // views still see the rows shown until now
    if (rows)
        base_ = std::move(*rows);
    order_.clear();
    ordered_ = false;
    edits_.clear();
    added_.clear();
    deleted_.clear();
    // With no materialised order, every base row is visible in its stored order.
    visibleRows_ = base_.rowCount();
    rebuildMapping();
    endResetModel();
    sameListReset_ = false;
}

// --- reading ------------------------------------------------------------------

int ListGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : visibleRows_;
}

int ListGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : base_.columnCount();
}

QString ListGridModel::columnName(int column) const
{
    return column >= 0 && column < base_.columnCount() ? base_.column(column).name : QString();
}

Kind ListGridModel::columnKind(int column) const
{
    return column >= 0 && column < base_.columnCount() ? displayKind(base_.column(column).kind) : Kind::Text;
}

int ListGridModel::columnIndex(QStringView name) const
{
    return base_.columnIndex(name);
}

// Added rows always yield a pointer, even to a cell never set, so they never fall back to base_.
// For a stored row the result is its edited value, or nullptr when the stored value stands.
const Value *ListGridModel::pendingValue(int src, int column) const
{
    if (isAdded(src))
        return &added_[src - base_.rowCount()].cells[column];
    if (edits_.empty())
        return nullptr;
    const auto it = edits_.find(src);
    if (it == edits_.end())
        return nullptr;
    for (const auto &[c, v] : it->second)
        if (c == column)
            return &v;
    return nullptr;
}

// An out-of-range cell gives a null Value rather than throwing; only the by-name overload below
// throws, and only for an unknown column name.
Value ListGridModel::value(int row, int column) const
{
    if (row < 0 || row >= visibleRows_ || column < 0 || column >= base_.columnCount())
        return {};
    const int src = source(row);
    if (const Value *p = pendingValue(src, column))
        return *p;
    return base_.value(src, column);
}

Value ListGridModel::value(int row, QStringView columnName) const
{
    const int c = columnIndex(columnName);
    if (c < 0)
        throw std::out_of_range("no such column in list: " + columnName.toString().toStdString());
    return value(row, c);
}

// Masked columns give empty text here, unlike data(), which shows the mask. YesNo cells read 是 or
// 否 whether their value is stored or pending.
QString ListGridModel::cellText(int row, int column) const
{
    if (row < 0 || row >= visibleRows_ || column < 0 || column >= base_.columnCount())
        return {};
    if (isColumnMasked(column))
        return {};
    const int src = source(row);
    if (const Value *p = pendingValue(src, column))
        return presented(*p);
    if (base_.column(column).kind == Kind::YesNo)
        return presented(base_.value(src, column));
    return base_.text(src, column);
}

// A negative end means up to the last visible row. For text columns, a cell with no pending value
// is measured from its stored UTF-8 bytes without building a QString; other cells and other kinds
// go through cellText. A masked column measures 0.
int ListGridModel::widestCellText(int column, TextWidths &widths, int first, int end) const
{
    if (column < 0 || column >= base_.columnCount() || isColumnMasked(column))
        return 0;
    first = std::max(first, 0);
    end = end < 0 ? visibleRows_ : std::min(end, visibleRows_);
    const bool inPlace = base_.column(column).kind == Kind::Text;
    // Nothing typed or added: every cell is read where the list keeps it.
    const bool stored = inPlace && edits_.empty() && added_.empty();
    int widest = 0;
    for (int row = first; row < end; ++row) {
        const int src = source(row);
        int w;
        if (stored || (inPlace && !isAdded(src) && !pendingValue(src, column)))
            w = widths.width(base_.textUtf8(src, column));
        else
            w = widths.width(cellText(row, column));
        widest = std::max(widest, w);
    }
    return widest;
}

// Gives -1 for an out-of-range row, an added row, or a list read without row identities.
qint64 ListGridModel::rowId(int row) const
{
    if (row < 0 || row >= visibleRows_)
        return -1;
    const int src = source(row);
    if (isAdded(src) || !base_.hasRowIds())
        return -1;
    return base_.rowId(src);
}

QVariant ListGridModel::data(const QModelIndex &index, int role) const
{
    const int row = index.row(), column = index.column();
    if (row < 0 || row >= visibleRows_ || column < 0 || column >= base_.columnCount())
        return {};
    const Kind kind = columnKind(column);
    switch (role) {
    case Qt::DisplayRole: {
        // YesNo columns show only a check box, so their display text is empty.
        if (kind == Kind::YesNo)
            return {};
        const int src = source(row);
        const Value *p = pendingValue(src, column);
        // A masked cell shows the same mask for every stored row (whatever
        // it holds, even nothing) and for a value typed in; only a new row
        // with nothing typed yet shows empty.
        if (isColumnMasked(column)) {
            // A pending value whose text is empty shows blank in stored and added rows alike; any
            // other typed value, for example 3500, shows the mask.
            if (p)
                return p->toText().isEmpty() ? QString() : kMaskedText;
            return isAdded(src) ? QString() : kMaskedText;
        }
        return p ? p->toText() : base_.text(src, column);
    }
    case Qt::EditRole:
        // Editing a masked cell starts from empty text, so the hidden amount never reaches the
        // editor.
        if (isColumnMasked(column))
            return QString();
        if (kind == Kind::YesNo)
            return value(row, column).toYesNo();
        return value(row, column).toText();
    case Qt::CheckStateRole:
        if (kind != Kind::YesNo)
            return {};
        return value(row, column).toYesNo() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (isNumeric(kind))
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        if (kind == Kind::YesNo)
            return QVariant::fromValue(Qt::AlignCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ToolTipRole: {
        // Long texts (a résumé, an address) are cut off in the cell.
        if (kind != Kind::Text || isColumnMasked(column))
            return {};
        const QString t = cellText(row, column);
        // Only texts longer than 24 characters get a tooltip; a 30-character address gets one, a
        // 10-character name does not.
        return t.size() > 24 ? QVariant(t) : QVariant();
    }
    default: return {};
    }
}

QVariant ListGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Horizontal headers show the result column's name, and only for DisplayRole; vertical headers
    // carry the row's save state.
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= base_.columnCount())
            return {};
        if (role == Qt::DisplayRole)
            return base_.column(section).name;
        return {};
    }
    if (section < 0 || section >= visibleRows_)
        return {};
    // The row-header column marks rows with changes not yet saved.
    if (role == Qt::DisplayRole) {
        switch (rowState(section)) {
        case RowState::Added: return QStringLiteral("+");
        case RowState::Modified: return QStringLiteral("*");
        case RowState::Stored: return QString();
        }
    }
    if (role == Qt::ToolTipRole) {
        switch (rowState(section)) {
        case RowState::Added: return QStringLiteral("新添的行，尚未保存");
        case RowState::Modified: return QStringLiteral("已修改，尚未保存");
        case RowState::Stored: return {};
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::AlignCenter);
    return {};
}

Qt::ItemFlags ListGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    if (isCellEditable(index.row(), index.column()))
        f |= columnKind(index.column()) == Kind::YesNo ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return f;
}

// --- column options -------------------------------------------------------------

ListGridModel::ColumnOptions &ListGridModel::options(int column)
{
    // Grows options_ on demand, so options can be set for a column beyond the current ones; new
    // entries are default-constructed.
    if (column < 0)
        throw std::out_of_range("negative column");
    if (static_cast<std::size_t>(column) >= options_.size())
        options_.resize(column + 1);
    return options_[column];
}

const ListGridModel::ColumnOptions *ListGridModel::optionsOf(int column) const
{
    // The read side never grows the vector; nullptr means no options were ever set for that
    // column.
    if (column < 0 || static_cast<std::size_t>(column) >= options_.size())
        return nullptr;
    return &options_[column];
}

void ListGridModel::setEditable(bool on)
{
    if (editable_ == on)
        return;
    editable_ = on;
    // Editability shows through flags(), so every cell is signalled as changed, with an empty role
    // list.
    if (visibleRows_ > 0 && base_.columnCount() > 0)
        emit dataChanged(index(0, 0), index(visibleRows_ - 1, base_.columnCount() - 1), {});
}

void ListGridModel::setColumnEditable(int column, bool on)
{
    // Stored as 1 or 0. isColumnEditable treats a negative value as no explicit choice and falls
    // back to its own rules.
    options(column).editable = on ? 1 : 0;
}

bool ListGridModel::isColumnEditable(int column) const
{
    if (column < 0 || column >= base_.columnCount())
        return false;
    // An explicit setting wins over the rules below, even for a counter column or a column with no
    // table column.
    if (const ColumnOptions *o = optionsOf(column); o && o->editable >= 0)
        return o->editable == 1;
    // Without an explicit setting, counter columns are never editable. With a save target, only
    // columns mapped to a table column are editable; with no target, any other column is.
    if (base_.column(column).kind == Kind::Counter)
        return false;
    // An edit that cannot be written would be lost silently at the save.
    return target_.table.isEmpty() || !targetColumn(column).isEmpty();
}

bool ListGridModel::isCellEditable(int row, int column) const
{
    return editable_ && row >= 0 && row < visibleRows_ && isColumnEditable(column);
}

void ListGridModel::setColumnChoices(int column, const QStringList &choices, bool fixed)
{
    ColumnOptions &o = options(column);
    o.choices = choices;
    // With fixed set, setText refuses any non-empty text that is not in the list.
    o.fixedChoices = fixed;
}

QStringList ListGridModel::columnChoices(int column) const
{
    const ColumnOptions *o = optionsOf(column);
    return o ? o->choices : QStringList();
}

bool ListGridModel::hasFixedChoices(int column) const
{
    const ColumnOptions *o = optionsOf(column);
    return o && o->fixedChoices;
}

void ListGridModel::setColumnMasked(int column, bool on)
{
    options(column).masked = on;
    // The flag is stored even for a column not in the list yet; the change signal is sent only for
    // existing columns.
    if (column < base_.columnCount() && visibleRows_ > 0)
        emit dataChanged(index(0, column), index(visibleRows_ - 1, column), {Qt::DisplayRole});
}

bool ListGridModel::isColumnMasked(int column) const
{
    const ColumnOptions *o = optionsOf(column);
    return o && o->masked;
}

// --- editing ------------------------------------------------------------------------

bool ListGridModel::parseText(Kind kind, const QString &text, Value *out, QString *whyNot)
{
    // Refusals write a reason into whyNot when one is given. Text columns keep the string
    // untrimmed; other kinds are trimmed first, and blank input becomes a null value.
    auto refuse = [&](const QString &why) {
        if (whyNot)
            *whyNot = why;
        return false;
    };
    kind = displayKind(kind);
    if (kind == Kind::Text) {
        *out = Value::textOrNull(text);
        return true;
    }
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *out = Value();
        return true;
    }
    switch (kind) {
    case Kind::Integer:
    case Kind::Counter:
    // Validity is decided by parseTypedAmount. An integer column then tries the half-width digits
    // without commas through toLongLong, which keeps full 64-bit precision, and otherwise accepts
    // a whole-valued double. For example, "¥3500" fails toLongLong but parses to 3500.0 and is
    // stored as 3500, while "2.5" is refused.
    case Kind::Number: {
        // As people write amounts: 1,234.5, ３７００, ¥3500.
        const std::optional<double> typed = data::parseTypedAmount(t);
        QString digits = data::halfWidth(t).trimmed();
        digits.remove(u',');
        bool ok = false;
        const double d = typed.value_or(0);
        if (!typed)
            return refuse(kind == Kind::Number ? QStringLiteral("“%1”不是数字，请输入数字。").arg(t)
                                               : QStringLiteral("“%1”不是整数，请输入整数。").arg(t));
        if (kind == Kind::Number) {
            *out = Value(d);
            return true;
        }
        const qint64 i = digits.toLongLong(&ok);
        if (ok) {
            *out = Value(i);
            return true;
        }
        // 9e15 lies below 2^53, so every whole double in range converts exactly.
        if (d == std::floor(d) && std::fabs(d) < 9e15) {
            *out = Value(static_cast<qint64>(d));
            return true;
        }
        return refuse(QStringLiteral("“%1”不是整数，请输入整数。").arg(t));
    }
    case Kind::Date: {
        const QDate d = data::parseTypedDate(t);
        if (!d.isValid())
            return refuse(data::notADateText(t));
        *out = Value(d);
        return true;
    }
    case Kind::YesNo: {
        // Matching uses the trimmed, lower-cased text, so "YES" and " True " count as yes, and
        // "-1" is accepted as yes as well.
        const QString l = t.toLower();
        for (const char16_t *yes : {u"是", u"true", u"yes", u"1", u"-1", u"√"})
            if (l == QStringView(yes)) {
                *out = Value(true);
                return true;
            }
        for (const char16_t *no : {u"否", u"false", u"no", u"0"})
            if (l == QStringView(no)) {
                *out = Value(false);
                return true;
            }
        return refuse(QStringLiteral("“%1”不是“是”或“否”。").arg(t));
    }
    default: break;
    }
    // Kinds with no parser here are refused with an empty reason.
    return refuse(QString());
}

bool ListGridModel::setText(int row, int column, const QString &text, QString *whyNot)
{
    if (row < 0 || row >= visibleRows_ || column < 0 || column >= base_.columnCount())
        return false;
    // Fixed choices are checked against the raw text before parsing; empty text always passes this
    // check.
    if (hasFixedChoices(column) && !text.isEmpty() && !columnChoices(column).contains(text)) {
        if (whyNot)
            *whyNot = QStringLiteral("“%1”不在可选的列表中，请从列表中选择。").arg(text);
        return false;
    }
    Value v;
    if (!parseText(columnKind(column), text, &v, whyNot))
        return false;
    storeValue(row, column, std::move(v));
    return true;
}

// Brings a value given by the program to the kind of its column, so that a
// value equal to the stored one is recognised as no change.
Value ListGridModel::normalise(int column, Value v) const
{
    // Worked examples: an Integer 5 given for a Number column becomes 5.0, the text "12" given for
    // an Integer column becomes 12, and text that does not parse is kept as it came, so it
    // compares unequal.
    if (v.isNull())
        return v;
    const Kind kind = columnKind(column);
    // Counter columns accept Integer values unchanged.
    if (v.kind() == kind || (kind == Kind::Counter && v.kind() == Kind::Integer))
        return v;
    if (v.kind() == Kind::Text && kind != Kind::Text) {
        Value parsed;
        return parseText(kind, v.text(), &parsed, nullptr) ? parsed : v;
    }
    switch (kind) {
    case Kind::Text: return Value(v.toText());
    case Kind::Number:
        if (v.kind() == Kind::Integer)
            return Value(static_cast<double>(v.integer()));
        break;
    case Kind::Integer:
    case Kind::Counter:
        if (v.kind() == Kind::Number && v.number() == std::floor(v.number()))
            return Value(static_cast<qint64>(v.number()));
        break;
    case Kind::YesNo:
        if (v.kind() == Kind::Integer)
            return Value(v.integer() != 0);
        break;
    default: break;
    }
    return v;
}

void ListGridModel::setValue(int row, int column, const Value &value)
{
    if (row < 0 || row >= visibleRows_ || column < 0 || column >= base_.columnCount())
        throw std::out_of_range("ListGridModel::setValue: no such cell");
    storeValue(row, column, normalise(column, value));
}

void ListGridModel::storeValue(int row, int column, Value v)
{
    // An added row always records the value and marks the cell as set, even when the value is
    // null. For a stored row, a value equal to base_ removes any earlier edit, and an emptied edit
    // list removes the row's entry, so rowState returns to Stored.
    const int src = source(row);
    if (isAdded(src)) {
        AddedRow &a = added_[src - base_.rowCount()];
        a.cells[column] = std::move(v);
        a.set[column] = true;
    } else {
        RowEdits &edits = edits_[src];
        auto it = std::find_if(edits.begin(), edits.end(), [&](const auto &e) { return e.first == column; });
        // Typing back the stored value is no change at all.
        if (v == base_.value(src, column)) {
            if (it != edits.end())
                edits.erase(it);
        } else if (it != edits.end()) {
            it->second = std::move(v);
        } else {
            edits.emplace_back(column, std::move(v));
        }
        if (edits.empty())
            edits_.erase(src);
    }
    const QModelIndex i = index(row, column);
    emit dataChanged(i, i, {});
    // The vertical header is refreshed too, because the row's + or * marker may have changed.
    emit headerDataChanged(Qt::Vertical, row, row);
}

bool ListGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const int row = index.row(), column = index.column();
    // Check boxes send Qt::Checked as an int, and only YesNo columns take it. Strings are parsed
    // and may be refused. Other typed values go to setValue, which throws for an out-of-range
    // cell. An invalid QVariant clears the cell.
    if (role == Qt::CheckStateRole) {
        if (columnKind(column) != Kind::YesNo)
            return false;
        storeValue(row, column, Value(value.toInt() == Qt::Checked));
        return true;
    }
    if (role != Qt::EditRole)
        return false;
    switch (value.typeId()) {
    case QMetaType::QString: return setText(row, column, value.toString());
    case QMetaType::QDate: setValue(row, column, Value(value.toDate())); return true;
    case QMetaType::Bool: setValue(row, column, Value(value.toBool())); return true;
    case QMetaType::Int:
    case QMetaType::LongLong: setValue(row, column, Value(value.toLongLong())); return true;
    case QMetaType::Double: setValue(row, column, Value(value.toDouble())); return true;
    default:
        if (!value.isValid()) {
            setValue(row, column, Value());
            return true;
        }
        return setText(row, column, value.toString());
    }
}

int ListGridModel::addRow()
{
    // The new row is appended at the end of the view. It is pre-filled with the save target's
    // fixed values, matched to result columns by mapped name without case; a fixed value with no
    // mapped column is still written by saveAll.
    const int row = visibleRows_;
    AddedRow a;
    a.cells.resize(base_.columnCount());
    a.set.assign(base_.columnCount(), false);
    for (const auto &[tableColumn, v] : target_.fixedValues) {
        for (int c = 0; c < base_.columnCount(); ++c) {
            if (mapping_[c].compare(tableColumn, Qt::CaseInsensitive) == 0) {
                a.cells[c] = normalise(c, v);
                a.set[c] = true;
                break;
            }
        }
    }
    beginInsertRows(QModelIndex(), row, row);
    added_.push_back(std::move(a));
    // Once an order exists, the new source index must be appended to it. Before that no row has
    // been removed, so the new row's view index and source index are the same number.
    if (ordered_)
        order_.push_back(base_.rowCount() + static_cast<int>(added_.size()) - 1);
    ++visibleRows_;
    endInsertRows();
    return row;
}

void ListGridModel::materialiseOrder()
{
    // Turns the implicit identity order into an explicit vector, so that single view rows can be
    // erased; the rows after an erased one move up by one.
    if (ordered_)
        return;
    ordered_ = true;
    order_.resize(visibleRows_);
    for (int i = 0; i < visibleRows_; ++i)
        order_[i] = i;
}

void ListGridModel::deleteRow(int row)
{
    if (row < 0 || row >= visibleRows_)
        return;
    // The source index is read before the order is materialised and erased, while the row still
    // maps to it. An added row is only flagged as removed and its cells freed; its slot stays, so
    // later source indexes keep their meaning. A stored row goes to deleted_ and loses its pending
    // edits.
    const int src = source(row);
    materialiseOrder();
    beginRemoveRows(QModelIndex(), row, row);
    order_.erase(order_.begin() + row);
    --visibleRows_;
    if (isAdded(src)) {
        AddedRow &a = added_[src - base_.rowCount()];
        a.removed = true;
        a.cells.clear();
    } else {
        deleted_.push_back(src);
        edits_.erase(src);
    }
    endRemoveRows();
}

void ListGridModel::discardRow(int row)
{
    // An added row disappears as with deleteRow; a stored row loses its pending edits but stays
    // visible.
    if (row < 0 || row >= visibleRows_)
        return;
    const int src = source(row);
    if (isAdded(src)) {
        materialiseOrder();
        beginRemoveRows(QModelIndex(), row, row);
        order_.erase(order_.begin() + row);
        --visibleRows_;
        added_[src - base_.rowCount()].removed = true;
        endRemoveRows();
        return;
    }
    if (edits_.erase(src) > 0 && base_.columnCount() > 0) {
        emit dataChanged(index(row, 0), index(row, base_.columnCount() - 1), {});
        emit headerDataChanged(Qt::Vertical, row, row);
    }
}

void ListGridModel::discardAll()
{
    // Keeps base_ and clears all pending state, marked as a reset of the same list.
    resetTo(nullptr, true);
}

bool ListGridModel::hasPendingChanges() const
{
    if (!edits_.empty() || !deleted_.empty())
        return true;
    // Removed added rows stay in added_, so they must be skipped when looking for pending work.
    return std::any_of(added_.begin(), added_.end(), [](const AddedRow &a) { return !a.removed; });
}

ListGridModel::RowState ListGridModel::rowState(int row) const
{
    if (row < 0 || row >= visibleRows_)
        return RowState::Stored;
    const int src = source(row);
    if (isAdded(src))
        return RowState::Added;
    return edits_.count(src) ? RowState::Modified : RowState::Stored;
}

// --- saving -----------------------------------------------------------------------------

void ListGridModel::setSaveTarget(SaveTarget target)
{
    // A new target changes which columns are mapped and so which are editable, so every cell is
    // signalled as changed.
    target_ = std::move(target);
    rebuildMapping();
    if (visibleRows_ > 0 && base_.columnCount() > 0)
        emit dataChanged(index(0, 0), index(visibleRows_ - 1, base_.columnCount() - 1), {});
}

void ListGridModel::rebuildMapping()
{
    // mapping_ holds, for each result column, the table column it is written to, or empty for
    // none. An explicit column list wins; otherwise a column whose origin table matches the target
    // maps to its origin column. If two result columns both come from the same table column, only
    // the first maps, and the second is therefore not editable.
    mapping_.assign(base_.columnCount(), QString());
    if (target_.table.isEmpty())
        return;
    if (!target_.columns.empty()) {
        for (const SaveTarget::Column &c : target_.columns)
            if (c.resultColumn >= 0 && c.resultColumn < base_.columnCount())
                mapping_[c.resultColumn] = c.tableColumn;
        return;
    }
    for (int c = 0; c < base_.columnCount(); ++c) {
        const data::ColumnInfo &info = base_.column(c);
        if (info.origin.isEmpty() || info.table.compare(target_.table, Qt::CaseInsensitive) != 0)
            continue;
        // A table column listed twice is written from its first place only.
        const bool taken = std::any_of(mapping_.begin(), mapping_.begin() + c, [&](const QString &m) {
            return m.compare(info.origin, Qt::CaseInsensitive) == 0;
        });
        if (!taken)
            mapping_[c] = info.origin;
    }
}

QString ListGridModel::targetColumn(int column) const
{
    return column >= 0 && static_cast<std::size_t>(column) < mapping_.size() ? mapping_[column] : QString();
}

Value ListGridModel::writtenValue(int column, const Value &v, int row) const
{
    // transform_ receives the table column name, the value and the view row, and its result is
    // what is both written and shown afterwards.
    return transform_ ? transform_(mapping_[column], v, row) : v;
}

void ListGridModel::saveAll(data::Connection &connection)
{
    // With nothing pending this returns before the checks below, so a list with no target may call
    // it freely.
    if (!hasPendingChanges())
        return;
    if (target_.table.isEmpty())
        throw std::logic_error("ListGridModel::saveAll: no save target");
    // Updates and deletes find their rows by row identity, so they need it; inserting alone does
    // not.
    if ((!edits_.empty() || !deleted_.empty()) && !base_.hasRowIds())
        throw std::logic_error("ListGridModel::saveAll: the list was read without row identities");

    const QString table = data::quoteIdentifier(target_.table);
    const QString identity = connection.dialect().rowIdentity(table);
    const int columns = base_.columnCount();

    // The values as written (after the write transform), per changed row, so
    // that the list can show what the table holds once the save is done.
    std::unordered_map<int, std::vector<std::pair<int, Value>>> written;
    std::vector<qint64> newIds(visibleRows_, -1);

    // The model's pending state is cleared only after commit, so an exception anywhere before that
    // leaves every edit, addition and deletion in place for another attempt.
    data::Transaction tx(connection);
    for (int src : deleted_)
        connection.execute(
            data::Query(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, identity), {base_.rowId(src)}));

    for (int row = 0; row < visibleRows_; ++row) {
        const int src = source(row);
        if (isAdded(src))
            continue;
        const auto it = edits_.find(src);
        if (it == edits_.end())
            continue;
        // Cells without a table column are skipped, and a row whose edits are all unmapped issues
        // no UPDATE.
        std::vector<std::pair<int, Value>> cells;
        for (const auto &[c, v] : it->second)
            if (!mapping_[c].isEmpty())
                cells.emplace_back(c, writtenValue(c, v, row));
        if (cells.empty())
            continue;
        // Sorting by column makes the SET clause follow result-column order rather than the order
        // of editing.
        std::sort(cells.begin(), cells.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QStringList sets;
        std::vector<Value> params;
        for (const auto &[c, v] : cells) {
            sets << data::quoteIdentifier(mapping_[c]) + QStringLiteral(" = ?");
            params.push_back(v);
        }
        params.emplace_back(base_.rowId(src));
        const QString sql =
            QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(table, sets.join(QStringLiteral(", ")), identity);
        // Zero affected rows means no row has that identity any more; the throw abandons the whole
        // save.
        if (connection.execute(data::Query(sql, std::move(params))) == 0) {
            throw data::DbError(data::DbCondition::Other,
                                QStringLiteral("第 %1 行已被其他用户删除，不能保存对它的修改。请重新读取列表。").arg(row + 1));
        }
        written[row] = std::move(cells);
    }

    for (int row = 0; row < visibleRows_; ++row) {
        const int src = source(row);
        if (!isAdded(src))
            continue;
        const AddedRow &a = added_[src - base_.rowCount()];
        QStringList names, quoted;
        std::vector<Value> params;
        std::vector<std::pair<int, Value>> cells;
        // Only cells explicitly set are named, so the table's defaults apply to the rest. Fixed
        // values not already named are added after them, and a row with no names at all uses
        // DEFAULT VALUES.
        for (int c = 0; c < columns; ++c) {
            if (!a.set[c] || mapping_[c].isEmpty())
                continue;
            Value v = writtenValue(c, a.cells[c], row);
            names << mapping_[c];
            params.push_back(v);
            cells.emplace_back(c, std::move(v));
        }
        for (const auto &[tableColumn, v] : target_.fixedValues) {
            if (names.contains(tableColumn, Qt::CaseInsensitive))
                continue;
            names << tableColumn;
            params.push_back(v);
        }
        for (const QString &n : names)
            quoted << data::quoteIdentifier(n);
        const QString sql = names.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(table, quoted.join(QStringLiteral(", ")),
                                           QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        connection.execute(data::Query(sql, std::move(params)));
        // The new row's identity is kept so the rebuilt list can address it later.
        newIds[row] = connection.lastInsertId();
        written[row] = std::move(cells);
    }
    tx.commit();

    // Row ids are kept when the list had them, or when it had no rows; inserted rows take the
    // identity returned by lastInsertId.
    const bool withIds = base_.hasRowIds() || base_.rowCount() == 0;
    data::ResultSetBuilder b(base_.columns());
    b.reserve(visibleRows_);
    // The rebuilt base follows the view order, so removed rows vanish and added rows become stored
    // rows. Each cell prefers the written, transformed value, then a pending value that was not
    // written, then the stored value.
    for (int row = 0; row < visibleRows_; ++row) {
        const int src = source(row);
        const auto w = written.find(row);
        for (int c = 0; c < columns; ++c) {
            const Value *v = nullptr;
            if (w != written.end()) {
                for (const auto &[wc, wv] : w->second)
                    if (wc == c)
                        v = &wv;
            }
            if (!v)
                v = pendingValue(src, c);
            if (v)
                b.add(*v);
            else
                b.add(base_.value(src, c));
        }
        if (withIds)
            b.addRowId(isAdded(src) ? newIds[row] : base_.rowId(src));
        b.endRow();
    }
    data::ResultSet saved = b.take();
    // Resetting as the same list clears every pending change and the materialised order.
    resetTo(&saved, true);
}

std::size_t ListGridModel::memoryBytes() const
{
    // An estimate built from capacities times element sizes, plus a flat 32 bytes per edited row
    // and sizeof(QString) per choice; string contents are not counted.
    std::size_t n = sizeof(*this) + base_.memoryBytes() + order_.capacity() * sizeof(int)
                    + deleted_.capacity() * sizeof(int) + mapping_.capacity() * sizeof(QString);
    for (const auto &[row, edits] : edits_)
        n += 32 + edits.capacity() * sizeof(edits[0]);
    for (const AddedRow &a : added_)
        n += sizeof(AddedRow) + a.cells.capacity() * sizeof(Value) + a.set.capacity() / 8;
    for (const ColumnOptions &o : options_)
        n += sizeof(ColumnOptions) + o.choices.size() * sizeof(QString);
    return n;
}

} // namespace pelora::shell
