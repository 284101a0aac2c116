/*
 * Tells the shared list tools what each list window and requester needs: which columns the column
 * chooser, sort dialog and find dialog offer, how bare column names in an ORDER BY get their
 * table, and which table's dates bound a window's period. Two static tables drive these answers,
 * one keyed by window name and one by requester name. Per-list state lives in shell::AppContext.
 * sizeColumnArrays resets the sort directions and visibility flags when a list is shown,
 * applyHeaderSort then flips one column's direction and writes currentOrderBy, and alldate fills
 * periodStart and periodEnd. Column visibility is kept in visibledTable, one row per stored window
 * with a flag column w<i> for each list column.
 */
#include "archive/list_tools.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"
#include "shell/app_context.h"
#include "shell/list_grid_model.h"

#include <algorithm>

namespace pelora::archive {

namespace {

QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// Each name becomes a column that users who may not see salaries are still offered.
std::vector<OfferedColumn> plain(std::initializer_list<const char16_t *> names)
{
    std::vector<OfferedColumn> out;
    out.reserve(names.size());
    for (const char16_t *n : names)
        out.push_back({s(n), false});
    return out;
}

// The value-initialized ToolColumns. The tables use it for tools that offer the columns of the
// list they work on.
ToolColumns targetList()
{
    return {};
}

// A fixed list of offered columns; the table-name field stays empty.
ToolColumns fixed(std::vector<OfferedColumn> columns)
{
    return {ColumnSource::Fixed, std::move(columns), {}};
}

// The contract columns of 合同表 in table order; the two salaries only for
// those who may see them.
std::vector<OfferedColumn> contractColumns(bool withDepartment)
{
    std::vector<OfferedColumn> c = plain({u"合同编号", u"员工编号", u"姓名", u"合同类别", u"首次签订日期",
                                          u"首次终止日期", u"首次合同期限", u"试用期", u"最后到期日期", u"续签次数",
                                          u"续签年数", u"合同累计期限"});
    c.push_back({s(u"试用期工资"), true});
    c.push_back({s(u"转正工资"), true});
    c.push_back({s(u"合同状态"), false});
    c.push_back({s(u"备注"), false});
    if (withDepartment)
        c.push_back({s(u"部门级码"), false});
    return c;
}

// Keeps the pairs in the given order. applyReplacements runs them in that order, so a later pair
// sees the output of an earlier one.
Replacements qualify(std::initializer_list<std::pair<const char16_t *, const char16_t *>> pairs)
{
    Replacements out;
    for (const auto &[from, to] : pairs)
        out.push_back({s(from), s(to)});
    return out;
}

// Built once and shared by every requester that qualifies 员工编号 and 姓名 with 基本表.
const Replacements &employeeAndName()
{
    static const Replacements r = qualify({{u"员工编号", u"基本表.员工编号"}, {u"姓名", u"基本表.姓名"}});
    return r;
}

// The groups of the query result window's header sort: a title that equals
// (exact) or contains one of the texts takes the group's qualifications.
struct TitleGroup {
    std::vector<const char16_t *> titles;
    // True: the title must equal one of the texts; false: containing one is enough.
    bool exact;
    Replacements replacements;
};

// One title can match several groups. headerSortReplacements then appends the pairs of each
// matching group in this table's order, so the first matching group's pairs run first.
const std::vector<TitleGroup> &titleGroups()
{
    static const std::vector<TitleGroup> groups = {
        {{u"员工档案查询"}, true, qualify({{u"员工编号", u"基本表.员工编号"}, {u"学历", u"基本表.学历"}})},
        {{u"人员"}, false, qualify({{u"员工编号", u"调动记录.员工编号"}, {u"姓名", u"调动记录.姓名"}})},
        {{u"合同查询", u"合同到期提醒"},
         false,
         qualify({{u"员工编号", u"合同表.员工编号"}, {u"姓名", u"合同表.姓名"}, {u"部门级码", u"合同表.部门级码"}})},
        {{u"查询未签合同员工"}, false, qualify({{u"员工编号", u"基本表.员工编号"}, {u"姓名", u"基本表.姓名"}})},
        {{u"培训"},
         false,
         qualify({{u"员工编号", u"培训管理.员工编号"}, {u"员工姓名", u"培训管理.员工姓名"}, {u"ID", u"培训管理.ID"}})},
        {{u"奖惩查询"},
         false,
         qualify({{u"员工编号", u"奖惩表.员工编号"}, {u"姓名", u"基本表.姓名"}, {u"部门名称", u"部门表.部门名称"}})},
    };
    return groups;
}

// The row of a table whose key field holds a name; null when none does.
template <typename Row>
const Row *rowOf(const std::vector<Row> &table, QString Row::*key, const QString &name)
{
    // Linear scan; the first row whose key equals the name wins.
    const auto it = std::find_if(table.begin(), table.end(), [&](const Row &r) { return r.*key == name; });
    return it == table.end() ? nullptr : &*it;
}

// Column i's flag in visibledTable is named w<i>: column 0 gives w0, column 12 gives w12.
QString flagColumn(int i)
{
    return QStringLiteral("w%1").arg(i);
}

} // namespace

// Replaces every occurrence of each from-text, case-sensitively, one pair after another. For
// example, " ORDER BY 员工编号 desc" with the pair 员工编号 → 基本表.员工编号 becomes " ORDER BY 基本表.员工编号 desc".
QString applyReplacements(QString text, const Replacements &replacements)
{
    for (const Replacement &r : replacements)
        text.replace(r.from, r.to);
    return text;
}

// --- tables ----------------------------------------------------------------------------------

const std::vector<ListWindowEntry> &listWindowTable()
{
    // One row per list window: the window name, how visibility is chosen, and the stored
    // visibledTable row for Stored windows. Then come the fixed header-sort replacements and
    // whether they depend on the query title instead, and the table and date column whose span
    // alldate takes. Only the contract, training and reward/punish windows name a date table.
    static const std::vector<ListWindowEntry> table = {
        {s(windows::Browse), ColumnChoice::Stored, QStringLiteral("personbrowse"),
         qualify({{u"部门级码", u"基本表.部门级码"}}), false, {}, {}},
        {s(windows::ChangeBrowse), ColumnChoice::Stored, QStringLiteral("changebrowse"), {}, false, {}, {}},
        {s(windows::Contract), ColumnChoice::AllVisible, {}, {}, false, s(u"合同表"), s(u"最后到期日期")},
        {s(windows::Salary), ColumnChoice::AllVisible, {},
         qualify({{u"部门名称", u"部门表.部门名称"}, {u"员工编号", u"基本表.员工编号"}, {u"姓名", u"基本表.姓名"}}), false,
         {}, {}},
        {s(windows::BankAccount), ColumnChoice::AllVisible, {}, qualify({{u"员工编号", u"工资表.员工编号"}}), false, {},
         {}},
        {s(windows::Train), ColumnChoice::AllVisible, {},
         qualify({{u"ORDER BY 员工编号", u"Order By 培训管理.员工编号"}, {u"ORDER BY ID", u"Order By 培训管理.ID"}}),
         false, s(u"培训管理"), s(u"结束日期")},
        {s(windows::RewardPunish), ColumnChoice::AllVisible, {},
         qualify({{u"ORDER BY 员工编号", u"ORDER BY 奖惩表.员工编号"}}), false, s(u"奖惩表"), s(u"奖惩日期")},
        {s(windows::Query), ColumnChoice::AllVisible, {}, {}, true, {}, {}},
    };
    return table;
}

// Null for a window not in the table. Callers then use no stored choice, no replacements and no
// date span.
const ListWindowEntry *listWindowEntry(const QString &window)
{
    return rowOf(listWindowTable(), &ListWindowEntry::window, window);
}

const std::vector<RequesterEntry> &requesterTable()
{
    // Built once, on the first call. Each entry holds the requester, the window it opens, the
    // columns the column chooser offers, those the sort dialog offers, the replacements for a
    // sort-dialog ORDER BY, and the columns the find dialog offers.
    static const std::vector<RequesterEntry> table = [] {
        const QString query = s(windows::Query);
        std::vector<RequesterEntry> t;
        // 人事管理: the chooser uses the browse list's own columns. The sort dialog offers all 29
        // fixed fields; the find dialog offers a shorter set of 19 that adds 职位.
        t.push_back({s(u"人事管理"), s(windows::Browse), targetList(),
                     fixed(plain({u"员工编号", u"姓名", u"年龄", u"性别", u"出生日期", u"身份证", u"婚姻状况",
                                  u"政治面貌", u"民族", u"学历", u"专业", u"毕业院校", u"毕业日期", u"职称",
                                  u"部门名称", u"担任职务", u"员工类别", u"参加工作日期", u"进本单位日期", u"电话",
                                  u"手机", u"EMAIL", u"家庭住址", u"籍贯", u"状态", u"工龄", u"本单位工龄",
                                  u"转正日期", u"是否转正"})),
                     employeeAndName(),
                     fixed(plain({u"员工编号", u"姓名", u"年龄", u"出生日期", u"身份证", u"学历", u"专业", u"毕业院校",
                                  u"毕业日期", u"职位", u"职称", u"担任职务", u"参加工作日期", u"进本单位日期",
                                  u"电话", u"手机", u"EMAIL", u"家庭住址", u"籍贯"}))});
        // 变动管理: the chooser also offers ID and 部门级码, which the find list leaves out. The sort
        // dialog uses the list's own columns with no replacements.
        t.push_back({s(u"变动管理"), s(windows::ChangeBrowse),
                     fixed(plain({u"员工编号", u"姓名", u"变动日期", u"变更说明", u"部门", u"原部门", u"职务", u"原职务",
                                  u"记录编号", u"ID", u"部门级码"})),
                     targetList(), {},
                     fixed(plain({u"员工编号", u"姓名", u"变动日期", u"变更说明", u"部门", u"原部门", u"职务", u"原职务",
                                  u"记录编号"}))});
        // The chooser's contract list ends with 部门级码 and the find list does not. Both lists drop
        // the two salary columns for users who may not see salaries.
        t.push_back({s(u"合同管理"), s(windows::Contract), fixed(contractColumns(true)), targetList(), {},
                     fixed(contractColumns(false))});
        t.push_back({s(u"工资管理"), s(windows::Salary), targetList(), targetList(), employeeAndName(), targetList()});
        t.push_back({s(u"银行帐号"), s(windows::BankAccount), targetList(), targetList(), {}, targetList()});
        t.push_back({s(u"培训管理"), s(windows::Train), targetList(), targetList(), {},
                     fixed(plain({u"员工编号", u"员工姓名", u"部门名称", u"培训课程", u"培训方法", u"开始日期",
                                  u"结束日期", u"培训单位", u"培训经费", u"成绩", u"培训结果", u"备注"}))});
        t.push_back({s(u"奖惩管理"), s(windows::RewardPunish), targetList(), targetList(), {},
                     fixed(plain({u"员工编号", u"姓名", u"部门名称", u"奖惩日期", u"奖惩类别", u"事件发生日期",
                                  u"奖惩说明"}))});
        // The query requesters all open the query window. Their replacements apply to sort-dialog
        // clauses; header sorts in that window use the title groups instead.
        t.push_back({s(u"未签合同"), query, targetList(), targetList(), employeeAndName(),
                     fixed(plain({u"所属部门", u"员工编号", u"姓名", u"政治面貌", u"学历", u"专业", u"毕业院校",
                                  u"毕业日期", u"职称", u"担任职务", u"参加工作日期", u"进本单位日期"}))});
        t.push_back({s(u"人事查询"), query, targetList(), targetList(), employeeAndName(),
                     fixed(plain({u"部门名称", u"员工编号", u"姓名", u"曾用名", u"年龄", u"性别", u"出生日期",
                                  u"身份证", u"婚姻状况", u"政治面貌", u"民族", u"学历", u"专业", u"毕业院校",
                                  u"毕业日期", u"职位", u"职称", u"担任职务", u"雇用性质", u"员工类别",
                                  u"参加工作日期", u"进本单位日期", u"电话", u"手机", u"EMAIL", u"家庭住址", u"籍贯",
                                  u"状态", u"个人简历", u"工龄", u"本单位工龄", u"转正日期", u"是否转正",
                                  u"基本工资", u"岗位工资", u"级别工资", u"其它补贴", u"工资级别", u"代发银行",
                                  u"银行帐号", u"养保帐号", u"公积金帐号"}))});
        t.push_back({s(u"普通培训查询"), query, targetList(), targetList(),
                     qualify({{u"员工编号", u"培训管理.员工编号"}}),
                     fixed(plain({u"员工编号", u"员工姓名", u"部门名称", u"培训课程", u"培训方法", u"开始日期",
                                  u"结束日期", u"培训单位", u"培训经费", u"培训结果", u"备注"}))});
        // The cost summary is read from its work table, whose columns the
        // sort dialog offers (the grid shows all of them but 部门级码).
        t.push_back({s(u"培训经费查询"), query, targetList(), {ColumnSource::Table, {}, s(u"培训经费")},
                     qualify({{u"员工编号", u"培训管理.员工编号"}}),
                     fixed(plain({u"部门名称", u"经费小计", u"培训人数", u"及格人数", u"平均成绩"}))});
        t.push_back({s(u"人事变动查询"), query, targetList(), targetList(),
                     qualify({{u"员工编号", u"调动记录.员工编号"}}),
                     fixed(plain({u"员工编号", u"姓名", u"部门", u"职务", u"变动日期", u"学历", u"毕业院校", u"毕业日期",
                                  u"专业", u"状态"}))});
        t.push_back({s(u"奖惩查询"), query, targetList(), targetList(), qualify({{u"员工编号", u"奖惩表.员工编号"}}),
                     fixed(plain({u"员工编号", u"姓名", u"部门名称", u"奖惩日期", u"奖惩类别", u"次数", u"提案人",
                                  u"事件发生日期", u"奖惩说明"}))});
        // The contract query and the birthday reminder have no columns of
        // their own: the find dialog offers those of the list shown.
        t.push_back({s(u"合同查询"), query, targetList(), targetList(),
                     qualify({{u"员工编号", u"合同表.员工编号"},
                              {u"部门级码", u"基本表.部门级码"},
                              {u"部门名称", u"部门表.部门级码"}}),
                     targetList()});
        t.push_back({s(u"生日提醒"), query, targetList(), targetList(), {}, targetList()});
        return t;
    }();
    return table;
}

const RequesterEntry *requesterEntry(const QString &requester)
{
    return rowOf(requesterTable(), &RequesterEntry::requester, requester);
}

// An empty name for an unknown requester.
QString targetWindow(const QString &requester)
{
    const RequesterEntry *e = requesterEntry(requester);
    return e ? e->window : QString();
}

// Returns the result's column names in result order. The sort dialog's table source uses it, and
// so does storeColumnChoice to learn which flag columns visibledTable has.
QStringList queryColumnNames(data::Connection &c, const data::Query &q)
{
    // A cursor is prepared, not stepped: the names cost no rows.
    data::Cursor cursor = c.cursor(q);
    QStringList out;
    for (const data::ColumnInfo &col : cursor.columns())
        out << col.name;
    return out;
}

// Unknown requesters, and lists whose source is the target list, fall back to targetColumns, or to
// an empty list when that is not given. A Table source offers every column of that table. A Fixed
// list drops salary columns unless the current user may see salaries.
QStringList offeredColumns(ListTool tool, const QString &requester,
                           const std::function<QStringList()> &targetColumns)
{
    const RequesterEntry *e = requesterEntry(requester);
    if (!e)
        return targetColumns ? targetColumns() : QStringList();
    // Any tool other than the chooser and the sort dialog gets the find list.
    const ToolColumns &columns = tool == ListTool::ColumnChooser ? e->chooser
                                 : tool == ListTool::SortDialog  ? e->sort
                                                                 : e->find;
    switch (columns.source) {
    case ColumnSource::TargetList: return targetColumns ? targetColumns() : QStringList();
    case ColumnSource::Table: {
        // A connection of its own from data::openConnection, held only for this read.
        auto c = data::openConnection();
        return queryColumnNames(*c, data::Query(QStringLiteral("SELECT * FROM ") + data::quoteIdentifier(columns.table)));
    }
    case ColumnSource::Fixed: {
        const bool salaries = shell::appContext().maySeeSalaries();
        QStringList out;
        for (const OfferedColumn &col : columns.fixed)
            if (!col.salary || salaries)
                out << col.name;
        return out;
    }
    }
    // Reached only for a source value outside the three cases.
    return {};
}

// --- column choice ------------------------------------------------------------------------------

std::vector<bool> readColumnChoice(data::Connection &c, const QString &row, int columnCount)
{
    // Only the first row of that name is read.
    const data::ResultSet rs = c.select(data::Query("SELECT * FROM visibledTable WHERE wname = ?", {row}));
    // Every column starts visible, and a negative count gives an empty vector. So a window with no
    // stored row shows all its columns.
    std::vector<bool> visible(std::max(columnCount, 0), true);
    if (rs.rowCount() == 0)
        return visible;
    // A flag column missing from the table leaves its list column visible. A present flag shows
    // the column only when it is not null and reads as yes. For example, three columns with w0
    // yes, w1 null and no w2 give {true, false, true}.
    for (int i = 0; i < columnCount; ++i) {
        const int col = rs.columnIndex(flagColumn(i));
        if (col >= 0)
            visible[i] = !rs.isNull(0, col) && rs.value(0, col).toYesNo();
    }
    return visible;
}

void storeColumnChoice(data::Connection &c, const QString &row, const std::vector<bool> &visible)
{
    // Only flag columns the table actually has are written; names are matched ignoring case.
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
    // With no storable flag, nothing is written, not even a new row.
    if (values.empty())
        return;
    // The update binds the flags in order, then the row name for the WHERE.
    std::vector<data::Value> updateValues = values;
    updateValues.emplace_back(row);
    const qint64 changed = c.execute(data::Query(
        QStringLiteral("UPDATE visibledTable SET ") + assignments.join(QStringLiteral(", ")) + QStringLiteral(" WHERE wname = ?"),
        std::move(updateValues)));
    // No changed row means no row of that name exists yet, so the choice is inserted below.
    if (changed > 0)
        return;
    // The row is delivered with every database; should it be missing the
    // choice is not lost.
    QStringList marks(values.size() + 1, QStringLiteral("?"));
    // The name is bound first to match the column list "wname, w…".
    std::vector<data::Value> insertValues{data::Value(row)};
    insertValues.insert(insertValues.end(), values.begin(), values.end());
    c.execute(data::Query(QStringLiteral("INSERT INTO visibledTable (wname, ") + names.join(QStringLiteral(", "))
                              + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                          std::move(insertValues)));
}

// Called when a list is shown. Every column's sort direction is reset so that the next header
// click sorts descending. A Stored window loads its visibility over a connection of its own; any
// other window, including one not in the table, shows every column.
void sizeColumnArrays(shell::AppContext &ctx, const QString &window, int columnCount)
{
    const int n = std::max(columnCount, 0);
    ctx.columnSortDescending.assign(n, false);
    const ListWindowEntry *e = listWindowEntry(window);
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
    // A name stays bare only when it is non-empty, starts with no digit and holds only letters,
    // digits and underscores; Qt counts CJK ideographs as letters, so 员工编号 stays bare. Anything
    // else, such as "a b" or "a-b", is quoted. Bare names let replacement texts such as "ORDER BY
    // 员工编号" match the clause.
    bool plainName = !columnName.isEmpty() && !columnName.front().isDigit();
    for (const QChar ch : columnName)
        if (!(ch.isLetterOrNumber() || ch == u'_'))
            plainName = false;
    return plainName ? columnName : data::quoteIdentifier(columnName);
}

// Header clicks sort in every window except the query window while its title contains 培训经费查询.
bool sortsByHeader(const QString &window, const QString &queryTitle)
{
    return !(window == QStringView(windows::Query) && queryTitle.contains(QStringLiteral("培训经费查询")));
}

// An unknown window gets no replacements, and a window not keyed by title gets its fixed ones. The
// query window collects the pairs of each matching title group. For example, "员工档案查询" matches only
// the first, exact group, while a title containing 合同到期提醒 matches the third.
Replacements headerSortReplacements(const QString &window, const QString &queryTitle)
{
    const ListWindowEntry *e = listWindowEntry(window);
    if (!e)
        return {};
    if (!e->qualifiesByTitle)
        return e->headerSortReplacements;
    Replacements out;
    for (const TitleGroup &g : titleGroups()) {
        const bool matches = std::any_of(g.titles.begin(), g.titles.end(), [&](const char16_t *t) {
            return g.exact ? queryTitle == QStringView(t) : queryTitle.contains(QStringView(t));
        });
        if (matches)
            out.insert(out.end(), g.replacements.begin(), g.replacements.end());
    }
    return out;
}

// Each click on a column flips that column's direction, starting with descending. The first click
// on 姓名 gives " ORDER BY 姓名 desc" and the second " ORDER BY 姓名". The array grows when the column
// lies beyond it. Returns false, leaving currentOrderBy unchanged, for a negative column, an empty
// name or a window that does not sort by header.
bool applyHeaderSort(shell::AppContext &ctx, const QString &window, int column, const QString &columnName)
{
    if (column < 0 || columnName.isEmpty() || !sortsByHeader(window, ctx.queryTitle))
        return false;
    if (static_cast<std::size_t>(column) >= ctx.columnSortDescending.size())
        ctx.columnSortDescending.resize(column + 1, false);
    const bool descending = !ctx.columnSortDescending[column];
    ctx.columnSortDescending[column] = descending;
    QString orderBy = QStringLiteral(" ORDER BY ") + orderTerm(columnName);
    if (descending)
        orderBy += QStringLiteral(" desc");
    ctx.currentOrderBy = applyReplacements(orderBy, headerSortReplacements(window, ctx.queryTitle));
    return true;
}

// Empty choices are skipped and the rest keep their order, always ascending. For example, {姓名, "",
// 年龄} gives " ORDER BY 姓名,年龄" before the requester's replacements. No non-empty choice gives an
// empty string, and an unknown requester's clause stays unqualified.
QString sortDialogOrderBy(const QString &requester, const QStringList &choices)
{
    QStringList terms;
    for (const QString &c : choices)
        if (!c.isEmpty())
            terms << orderTerm(c);
    if (terms.isEmpty())
        return {};
    const QString orderBy = QStringLiteral(" ORDER BY ") + terms.join(u',');
    const RequesterEntry *e = requesterEntry(requester);
    return e ? applyReplacements(orderBy, e->sortReplacements) : orderBy;
}

// --- finding ----------------------------------------------------------------------------------------

QString findSearchText(const FindOptions &o)
{
    // Whole word pads the text with one blank on each side. It then matches a cell whose whole
    // text is the search text, or a blank-separated word inside a cell, since findRow separates
    // cells with blanks.
    return o.wholeWord ? u' ' + o.text + u' ' : o.text;
}

// Scans from row `from` (a negative value counts as 0) and returns the first matching row. Returns
// -1 when no row matches or the named column does not exist. Across all columns, cells "A1" and
// "Bob" give the row text "  A1 Bob ", so a whole-word search for Bob (" Bob ") finds it. A single
// column contributes " cell " only when its value is not null. Matching is case-sensitive.
int findRow(const shell::ListGridModel &rows, const FindOptions &o, int from)
{
    const QString wanted = findSearchText(o);
    const bool allColumns = o.column == QStringView(AllColumns);
    const int single = allColumns ? -1 : rows.columnIndex(o.column);
    if (!allColumns && single < 0)
        return -1;
    const int n = rows.rowCount();
    const int columns = rows.columnCount();
    QString rowText;
    for (int r = std::max(from, 0); r < n; ++r) {
        rowText.clear();
        if (allColumns) {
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

data::Query pickerQuery(const QString &dialogMode, const QStringList &leaveKinds)
{
    // The dialog mode picks the employees. 离职 lists those 在职; 复职 those whose 状态 is one of the
    // leave kinds; 新签合同 those 在职 with no 合同表 row; 转正 those with 是否转正 false. Any other mode lists
    // everyone. Values are bound, not written into the text.
    data::Query q("SELECT 员工编号, 姓名 FROM 基本表");
    if (dialogMode == u"离职") {
        q.append(" WHERE 状态 = ?", {s(u"在职")});
    } else if (dialogMode == u"复职") {
        if (leaveKinds.isEmpty())
            return q.append(" WHERE 0 = 1");
        q.append(" WHERE 状态 IN (");
        for (int i = 0; i < leaveKinds.size(); ++i) {
            q.append(i ? ", ?" : "?");
            q.bind(leaveKinds[i]);
        }
        q.append(")");
    } else if (dialogMode == u"新签合同") {
        q.append(" WHERE 状态 = ? AND NOT EXISTS (SELECT 1 FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号)",
                 {s(u"在职")});
    } else if (dialogMode == u"转正") {
        q.append(" WHERE 是否转正 = ?", {false});
    }
    return q;
}

// Leave kinds from 离职类别表 in 编码 order. When that table yields none, the four kinds listed below are
// used.
QStringList reinstatementKinds(data::Connection &c)
{
    const data::ResultSet rs =
        c.select(data::Query("SELECT 离职类别 FROM 离职类别表 WHERE 离职类别 IS NOT NULL ORDER BY 编码"));
    QStringList kinds;
    for (int r = 0; r < rs.rowCount(); ++r)
        kinds << rs.text(r, 0);
    if (kinds.isEmpty())
        kinds = QStringList{s(u"请辞"), s(u"退休"), s(u"停薪留职"), s(u"外调")};
    return kinds;
}

// Number, six blanks, name: the text the picker shows, sorts and searches.
QString pickerEntryText(const QString &number, const QString &name)
{
    return number + QStringLiteral("      ") + name;
}

std::vector<PickerEntry> readPickerEntries(data::Connection &c, const QString &dialogMode)
{
    // Only the 复职 mode needs the leave kinds, so only it reads them.
    const QStringList kinds = dialogMode == u"复职" ? reinstatementKinds(c) : QStringList();
    const data::ResultSet rs = c.select(pickerQuery(dialogMode, kinds));
    std::vector<PickerEntry> entries;
    entries.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r) {
        PickerEntry e{rs.text(r, 0), rs.text(r, 1), {}};
        e.text = pickerEntryText(e.number, e.name);
        entries.push_back(std::move(e));
    }
    // Sorted case-insensitively by that text, which puts the number first. The stable sort keeps
    // query order among texts equal ignoring case.
    std::stable_sort(entries.begin(), entries.end(), [](const PickerEntry &a, const PickerEntry &b) {
        return QString::compare(a.text, b.text, Qt::CaseInsensitive) < 0;
    });
    return entries;
}

// Index in sorted order of the first entry containing the typed text, case-sensitively. An empty
// typed text matches entry 0. Returns -1 when no entry matches or the list is empty.
int firstEntryContaining(const std::vector<PickerEntry> &entries, const QString &typed)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].text.contains(typed))
            return static_cast<int>(i);
    return -1;
}

// --- periods ---------------------------------------------------------------------------------------------

Period dateSpan(data::Connection &c, const QString &table, const QString &column)
{
    // Earliest and latest value of the column. Returns a default Period when MIN is null, as it is
    // for an empty table.
    const QString col = data::quoteIdentifier(column);
    const data::ResultSet rs = c.select(data::Query(QStringLiteral("SELECT MIN(%1), MAX(%1) FROM %2")
                                                        .arg(col, data::quoteIdentifier(table))));
    if (rs.rowCount() == 0 || rs.isNull(0, 0))
        return {};
    return {rs.value(0, 0).toDate(), rs.value(0, 1).toDate()};
}

// Sets the context's period to the whole date span of the window's table. Returns false, leaving
// the period as it was, for an unknown window, a window without a date table, or a table with no
// dates.
bool alldate(data::Connection &c, shell::AppContext &ctx, const QString &window)
{
    const ListWindowEntry *e = listWindowEntry(window);
    if (!e || e->dateTable.isEmpty())
        return false;
    const Period span = dateSpan(c, e->dateTable, e->dateColumn);
    if (!span.start.isValid())
        return false;
    ctx.periodStart = span.start;
    ctx.periodEnd = span.end;
    return true;
}

// Uses a connection of its own and the application's context.
bool alldate(const QString &window)
{
    auto c = data::openConnection();
    return alldate(*c, shell::appContext(), window);
}

// For 变动管理, the span of 调动记录's 变动日期, or the last 30 days up to today when there are none. Every
// other requester gets the context's current period.
Period periodPickerStart(const shell::AppContext &ctx, const QString &requester)
{
    if (requester == u"变动管理") {
        auto c = data::openConnection();
        const Period journal = dateSpan(*c, s(u"调动记录"), s(u"变动日期"));
        if (journal.start.isValid())
            return journal;
        const QDate today = data::today();
        return {today.addDays(-30), today};
    }
    return {ctx.periodStart, ctx.periodEnd};
}

} // namespace pelora::archive
