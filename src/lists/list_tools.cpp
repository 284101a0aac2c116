/*
 * Keeps two registries, one of list windows and one of requesting names, which subsystems fill at
 * start-up and every other function here reads back by name. With them and a data::Connection
 * (passed in, or opened for a single call) the code decides which columns each tool offers, keeps
 * per-list column visibility in visibledTable, builds ORDER BY clauses for header clicks and for
 * the sort dialog, searches grid rows, builds the employee picker's list and finds date spans for
 * periods. Header sorting shares state through AppContext: sizeColumnArrays resets
 * columnSortDescending and columnVisibility for a list, and each header click flips one flag and
 * rewrites currentOrderBy.
 */
#include "lists/list_tools.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "data/dialect.h"
#include "data/salary_columns.h"
#include "lists/personnel_libraries.h"
#include "shell/app_context.h"
#include "shell/list_grid_model.h"

#include <algorithm>

namespace pelora::lists {

namespace {

// fromUtf16 without a size reads up to the terminating null, which the u"" literals passed here
// always carry.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// The rows of a table whose key field holds a name; null when none does.
template <typename Row>
const Row *rowOf(const std::vector<Row> &table, QString Row::*key, const QString &name)
{
    // The pointer-to-member picks which QString field is compared, so both registries share this
    // one linear search; the returned pointer points into the vector and stops being valid once a
    // later registration reallocates it.
    const auto it = std::find_if(table.begin(), table.end(), [&](const Row &r) { return r.*key == name; });
    return it == table.end() ? nullptr : &*it;
}

// A row replaces the one of the same name, or joins the table.
template <typename Row>
void putRow(std::vector<Row> &table, QString Row::*key, Row row)
{
    // Only the key is compared, so a second registration under the same name overwrites the whole
    // earlier row rather than merging fields into it.
    const auto it = std::find_if(table.begin(), table.end(), [&](const Row &r) { return r.*key == row.*key; });
    if (it == table.end())
        table.push_back(std::move(row));
    else
        *it = std::move(row);
}

std::vector<ListWindowEntry> &windowRows()
{
    // A function-local static is built on first use, so registrations made from other files during
    // start-up always find the table already constructed.
    static std::vector<ListWindowEntry> rows;
    return rows;
}

std::vector<RequesterEntry> &requesterRows()
{
    static std::vector<RequesterEntry> rows;
    return rows;
}

QString flagColumn(int i)
{
    // List column 3 maps to the visibledTable flag column "w3".
    return QStringLiteral("w%1").arg(i);
}

} // namespace

std::vector<OfferedColumn> plainColumns(std::initializer_list<const char16_t *> names)
{
    std::vector<OfferedColumn> out;
    out.reserve(names.size());
    for (const char16_t *n : names)
        out.push_back({s(n), data::isSalaryColumn(n)});
    return out;
}

ToolColumns fixedColumns(std::vector<OfferedColumn> columns)
{
    return {ColumnSource::Fixed, std::move(columns), {}};
}

ToolColumns fixedColumns(std::initializer_list<const char16_t *> names)
{
    return fixedColumns(plainColumns(names));
}

ToolColumns tableColumns(const QString &table)
{
    return {ColumnSource::Table, {}, table};
}

Replacements qualify(std::initializer_list<std::pair<const char16_t *, const char16_t *>> pairs)
{
    Replacements out;
    for (const auto &[from, to] : pairs)
        out.push_back({s(from), s(to)});
    return out;
}

QString applyReplacements(QString text, const Replacements &replacements)
{
    for (const Replacement &r : replacements)
        text.replace(r.from, r.to);
    return text;
}

// --- tables ----------------------------------------------------------------------------------

void registerListWindow(ListWindowEntry entry)
{
    putRow(windowRows(), &ListWindowEntry::window, std::move(entry));
}

const ListWindowEntry *listWindowEntry(const QString &window)
{
    return rowOf(windowRows(), &ListWindowEntry::window, window);
}

void registerRequester(RequesterEntry entry)
{
    putRow(requesterRows(), &RequesterEntry::requester, std::move(entry));
}

const RequesterEntry *requesterEntry(const QString &requester)
{
    return rowOf(requesterRows(), &RequesterEntry::requester, requester);
}

QString targetWindow(const QString &requester)
{
    const RequesterEntry *e = requesterEntry(requester);
    return e ? e->window : QString();
}

QStringList queryColumnNames(data::Connection &c, const data::Query &q)
{
    // A cursor is prepared, not stepped: the names cost no rows.
    data::Cursor cursor = c.cursor(q);
    QStringList out;
    for (const data::ColumnInfo &col : cursor.columns())
        out << col.name;
    return out;
}

QStringList offeredColumns(ListTool tool, const QString &requester,
                           const std::function<QStringList()> &targetColumns)
{
    const RequesterEntry *e = requesterEntry(requester);
    // An unregistered requester, like a TargetList source, falls back to the target window's
    // columns; a null callback gives an empty list.
    if (!e)
        return targetColumns ? targetColumns() : QStringList();
    // Any tool other than the chooser and the sort dialog, which means the find dialog, uses the
    // entry's find columns.
    const ToolColumns &columns = tool == ListTool::ColumnChooser ? e->chooser
                                 : tool == ListTool::SortDialog  ? e->sort
                                                                 : e->find;
    switch (columns.source) {
    case ColumnSource::TargetList: return targetColumns ? targetColumns() : QStringList();
    case ColumnSource::Table: {
        // Each call opens its own connection and prepares SELECT * on the quoted table name, so
        // only the column names are read.
        auto c = data::openConnection();
        return queryColumnNames(*c, data::Query(QStringLiteral("SELECT * FROM ") + data::quoteIdentifier(columns.table)));
    }
    case ColumnSource::Fixed: {
        // Non-salary columns are always kept and salary ones only when maySeeSalaries() is true;
        // the registered order is preserved.
        const bool salaries = shell::appContext().maySeeSalaries();
        QStringList out;
        for (const OfferedColumn &col : columns.fixed)
            if (!col.salary || salaries)
                out << col.name;
        return out;
    }
    }
    return {};
}

// --- column choice ------------------------------------------------------------------------------

std::vector<bool> readColumnChoice(data::Connection &c, const QString &row, int columnCount)
{
    const data::ResultSet rs = c.select(data::Query("SELECT * FROM visibledTable WHERE wname = ?", {row}));
    // A negative count gives an empty vector, and every flag starts visible so a list with no
    // stored row shows all its columns.
    std::vector<bool> visible(std::max(columnCount, 0), true);
    if (rs.rowCount() == 0)
        return visible;
    for (int i = 0; i < columnCount; ++i) {
        // A flag column the table lacks leaves that column visible, while a null or false value
        // hides it; only the first result row is read. For example, with three columns and a table
        // holding only w0 = null and w1 = true, the result is {false, true, true}.
        const int col = rs.columnIndex(flagColumn(i));
        if (col >= 0)
            visible[i] = !rs.isNull(0, col) && rs.value(0, col).toYesNo();
    }
    return visible;
}

void storeColumnChoice(data::Connection &c, const QString &row, const std::vector<bool> &visible)
{
    // The table's real column names, matched case-insensitively, decide which flags get written,
    // so extra list columns are skipped instead of breaking the statement.
    const QStringList stored = queryColumnNames(c, data::Query("SELECT * FROM visibledTable"));
    QStringList assignments;
    QStringList names;
    std::vector<data::Value> values;
    for (std::size_t i = 0; i < visible.size(); ++i) {
        const QString name = flagColumn(static_cast<int>(i));
        if (!stored.contains(name, Qt::CaseInsensitive))
            continue; // more list columns than the table keeps
        names << data::quoteIdentifier(name);
        assignments << data::quoteIdentifier(name) + QStringLiteral(" = ?");
        values.emplace_back(static_cast<bool>(visible[i]));
    }
    // When the table has none of the flags, nothing is written, not even a new row.
    if (values.empty())
        return;
    // The flag values come first and wname last, in the same order as the placeholders in SET ...
    // WHERE.
    std::vector<data::Value> updateValues = values;
    updateValues.emplace_back(row);
    const qint64 changed = c.execute(data::Query(
        QStringLiteral("UPDATE visibledTable SET ") + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE wname = ?"),
        std::move(updateValues)));
    if (changed > 0)
        return;
    // The row is delivered with every database; should it be missing the
    // choice is not lost.
    QStringList marks(values.size() + 1, QStringLiteral("?"));
    std::vector<data::Value> insertValues{data::Value(row)};
    insertValues.insert(insertValues.end(), values.begin(), values.end());
    c.execute(data::Query(QStringLiteral("INSERT INTO visibledTable (wname, ") + names.join(QStringLiteral(", "))
                              + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                          std::move(insertValues)));
}

void sizeColumnArrays(shell::AppContext &ctx, const QString &window, int columnCount)
{
    // A negative count clamps to zero, and every sort flag is reset to ascending.
    const int n = std::max(columnCount, 0);
    ctx.columnSortDescending.assign(n, false);
    const ListWindowEntry *e = listWindowEntry(window);
    // Only a registered Stored window touches the database; any other window, registered or not,
    // shows all its columns.
    if (e && e->choice == ColumnChoice::Stored) {
        auto c = data::openConnection();
        ctx.columnVisibility = readColumnChoice(*c, e->storedRow, n);
        return;
    }
    ctx.columnVisibility.assign(n, true);
}

// --- orderings ------------------------------------------------------------------------------------

QString orderTerm(const QString &columnName)
{
    // A name counts as plain when it is non-empty, does not start with a digit and has only
    // letters, digits or '_'. QChar counts CJK characters as letters, so "员工编号" stays bare while
    // "1月" or "月 工资" is quoted.
    bool plainName = !columnName.isEmpty() && !columnName.front().isDigit();
    for (const QChar ch : columnName)
        if (!(ch.isLetterOrNumber() || ch == u'_'))
            plainName = false;
    return plainName ? columnName : data::quoteIdentifier(columnName);
}

bool sortsByHeader(const QString &window, const QString &queryTitle)
{
    const ListWindowEntry *e = listWindowEntry(window);
    // Unregistered windows sort by header, and so do windows with an empty unsortedTitle.
    return !(e && !e->unsortedTitle.isEmpty() && queryTitle.contains(e->unsortedTitle));
}

Replacements headerSortReplacements(const QString &window, const QString &queryTitle)
{
    const ListWindowEntry *e = listWindowEntry(window);
    if (!e)
        return {};
    // Without title groups the window's fixed list applies; with groups, the lists of every
    // matching group are joined in group order, and an empty result means no qualification.
    if (e->titleGroups.empty())
        return e->headerSortReplacements;
    Replacements out;
    for (const TitleGroup &g : e->titleGroups) {
        const bool matches = std::any_of(g.titles.begin(), g.titles.end(), [&](const QString &t) {
            return g.exact ? queryTitle == t : queryTitle.contains(t);
        });
        if (matches)
            out.insert(out.end(), g.replacements.begin(), g.replacements.end());
    }
    return out;
}

bool applyHeaderSort(shell::AppContext &ctx, const QString &window, int column, const QString &columnName)
{
    // A refused click changes neither the flags nor currentOrderBy.
    if (column < 0 || columnName.isEmpty() || !sortsByHeader(window, ctx.queryTitle))
        return false;
    if (static_cast<std::size_t>(column) >= ctx.columnSortDescending.size())
        ctx.columnSortDescending.resize(column + 1, false);
    // Each click flips the column's flag. A freshly sized column (false) sorts descending on its
    // first click and ascending on its second.
    const bool descending = !ctx.columnSortDescending[column];
    ctx.columnSortDescending[column] = descending;
    const data::Dialect &dialect = data::dataSourceDialect();
    const QString orderBy =
        QStringLiteral(" ORDER BY ") + dialect.textOrder(orderTerm(columnName)) + dialect.orderDirection(descending);
    // The replacements run over the whole clause, including " ORDER BY " and the direction text,
    // not only the column term.
    ctx.currentOrderBy = applyReplacements(orderBy, headerSortReplacements(window, ctx.queryTitle));
    return true;
}

QString sortDialogOrderBy(const QString &requester, const QStringList &choices)
{
    const data::Dialect &dialect = data::dataSourceDialect();
    QStringList terms;
    for (const QString &c : choices)
        if (!c.isEmpty())
            terms << dialect.textOrder(orderTerm(c)) + dialect.orderDirection(false);
    if (terms.isEmpty())
        return {};
    const QString orderBy = QStringLiteral(" ORDER BY ") + terms.join(u',');
    const RequesterEntry *e = requesterEntry(requester);
    return e ? applyReplacements(orderBy, e->sortReplacements) : orderBy;
}

// --- finding ----------------------------------------------------------------------------------------

QString findSearchText(const FindOptions &o)
{
    // With whole word on, "A" becomes " A ", which matches a cell text bounded by the spaces
    // findRow places around each cell.
    return o.wholeWord ? u' ' + o.text + u' ' : o.text;
}

int findRow(const shell::ListGridModel &rows, const FindOptions &o, int from)
{
    const QString wanted = findSearchText(o);
    const bool allColumns = o.column == QStringView(AllColumns);
    const int single = allColumns ? -1 : rows.columnIndex(o.column);
    // A named column the model doesn't have ends the search before any row is scanned.
    if (!allColumns && single < 0)
        return -1;
    const int n = rows.rowCount();
    const int columns = rows.columnCount();
    QString rowText;
    // A negative start is treated as row 0.
    for (int r = std::max(from, 0); r < n; ++r) {
        rowText.clear();
        if (allColumns) {
            // Each cell is preceded by one space and the row ends with one, so cells "张三" and "A"
            // give "  张三 A ". Because cells are joined by a single space, a search text such as
            // "张三 A" can match across two cells.
            rowText += u' ';
            for (int c = 0; c < columns; ++c) {
                rowText += u' ';
                rowText += rows.cellText(r, c);
            }
            rowText += u' ';
        } else if (!rows.value(r, single).isNull()) {
            rowText += u' ';
            rowText += rows.cellText(r, single);
            rowText += u' ';
        }
        // An empty row text (a null value) matches nothing, not even an
        // empty search text.
        if (!rowText.isEmpty() && rowText.contains(wanted, Qt::CaseSensitive))
            return r;
    }
    return -1;
}

// --- the employee picker --------------------------------------------------------------------------------

QString pickModeText(PickMode mode)
{
    switch (mode) {
    case PickMode::RecordMaintenance: return s(u"档案维护");
    case PickMode::NumberMaintenance: return s(u"编号维护");
    case PickMode::Transfer: return s(u"调动");
    case PickMode::NewRewardPunish: return s(u"新增奖惩");
    case PickMode::Leave: return s(u"离职");
    case PickMode::Reinstatement: return s(u"复职");
    case PickMode::NewContract: return s(u"新签合同");
    case PickMode::EndOfProbation: return s(u"转正");
    }
    return {};
}

data::Query pickerQuery(const QString &dialogMode, const QStringList &leaveKinds)
{
    // Modes other than the four handled below, such as 档案维护, list every employee without a filter.
    data::Query q("SELECT 员工编号, 姓名 FROM 基本表");
    if (dialogMode == u"离职") {
        q.append(" WHERE 状态 = ?", {s(InServiceLibrary)});
    } else if (dialogMode == u"复职") {
        if (leaveKinds.isEmpty())
            return q.append(" WHERE 0 = 1");
        q.append(" WHERE 状态 IN (");
        for (int i = 0; i < leaveKinds.size(); ++i) {
            // One placeholder is added and bound for each kind, in order.
            q.append(i ? ", ?" : "?");
            q.bind(leaveKinds[i]);
        }
        q.append(")");
    } else if (dialogMode == u"新签合同") {
        q.append(" WHERE 状态 = ? AND NOT EXISTS (SELECT 1 FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号)",
                 {s(InServiceLibrary)});
    } else if (dialogMode == u"转正") {
        q.append(" WHERE 是否转正 = ?", {false});
    }
    return q;
}

QStringList reinstatementKinds(data::Connection &c)
{
    const data::ResultSet rs =
        c.select(data::Query("SELECT 离职类别 FROM 离职类别表 WHERE 离职类别 IS NOT NULL ORDER BY 编码"));
    QStringList kinds;
    for (int r = 0; r < rs.rowCount(); ++r)
        kinds << rs.text(r, 0);
    if (kinds.isEmpty())
        kinds = leaveLibrariesForReinstatement();
    return kinds;
}

QString pickerEntryText(const QString &number, const QString &name)
{
    return number + QStringLiteral("      ") + name;
}

std::vector<PickerEntry> readPickerEntries(data::Connection &c, const QString &dialogMode)
{
    // Leave kinds are queried only for 复职; any other mode passes an empty list that pickerQuery
    // ignores.
    const QStringList kinds = dialogMode == u"复职" ? reinstatementKinds(c) : QStringList();
    const data::ResultSet rs = c.select(pickerQuery(dialogMode, kinds));
    std::vector<PickerEntry> entries;
    entries.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        PickerEntry e{rs.text(r, 0), rs.text(r, 1), {}};
        e.text = pickerEntryText(e.number, e.name);
        entries.push_back(std::move(e));
    }
    // The entry text starts with 员工编号, so the case-insensitive sort orders mainly by number; the
    // stable sort keeps query order for equal texts.
    std::stable_sort(entries.begin(), entries.end(), [](const PickerEntry &a, const PickerEntry &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

int firstEntryContaining(const std::vector<PickerEntry> &entries, const QString &typed)
{
    // The substring match is case-sensitive over the number, the spaces and the name, so a typed
    // part of either one finds the first entry holding it.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text.contains(typed))
            return static_cast<int>(i);
    return -1;
}

// --- periods ---------------------------------------------------------------------------------------------

Period dateSpan(data::Connection &c, const QString &table, const QString &column)
{
    const QString col = data::quoteIdentifier(column);
    // %1 appears twice, so both MIN and MAX take the quoted column. The aggregate returns a single
    // row, and a null MIN means the column holds no dates.
    const data::ResultSet rs = c.select(data::Query(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2")
                                                        .arg(col, data::quoteIdentifier(table))));
    if (rs.rowCount() == 0 || rs.isNull(0, 0))
        return {};
    return {rs.value(0, 0).toDate(), rs.value(0, 1).toDate()};
}

bool alldate(data::Connection &c, shell::AppContext &ctx, const QString &window)
{
    const ListWindowEntry *e = listWindowEntry(window);
    // With no window row or no date table, the period stays unchanged.
    if (!e || e->dateTable.isEmpty())
        return false;
    const Period span = dateSpan(c, e->dateTable, e->dateColumn);
    if (!span.start.isValid())
        return false;
    ctx.periodStart = span.start;
    ctx.periodEnd = span.end;
    return true;
}

bool alldate(const QString &window)
{
    auto c = data::openConnection();
    // Works on the application-wide context from shell::appContext().
    return alldate(*c, shell::appContext(), window);
}

Period periodPickerStart(const shell::AppContext &ctx, const QString &requester)
{
    // The requester's own callback, when registered, wins over the current period.
    if (const RequesterEntry *e = requesterEntry(requester); e && e->periodStart)
        return e->periodStart();
    return {ctx.periodStart, ctx.periodEnd};
}

} // namespace pelora::lists
