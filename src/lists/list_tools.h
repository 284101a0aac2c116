#pragma once

// The tools every list window shares: which columns the column chooser, the
// sort dialog and the find dialog offer to each requesting window, the
// stored column choices, the header sort and its qualifications, the sort
// dialog's ordering, the find rules, the employee picker's lists, and the
// periods of the period picker and of `alldate`.
//
// A list window is one row of the window table and one or more rows of the
// requester table below, which its subsystem registers when the program
// starts (src/<subsystem>/list_rows.cpp); the dialogs read nothing else
// about it, and this library names no window of another subsystem.

#include "data/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace pelora::data {
class Connection;
}
namespace pelora::shell {
struct AppContext;
class ListGridModel;
} // namespace pelora::shell

namespace pelora::lists {

// --- the list windows ---------------------------------------------------------------

// Every occurrence of `from` in a text becomes `to`; a list applies in order.
struct Replacement {
    QString from;
    QString to;
};
using Replacements = std::vector<Replacement>;
QString applyReplacements(QString text, const Replacements &replacements);

// Where a window's column choice comes from when it sizes its arrays.
enum class ColumnChoice {
    Stored,     // its row of visibledTable
    AllVisible, // every column shown
};

// A window whose list changes with its title (the query result window)
// qualifies its header sort by the groups its title matches: a title that
// equals (exact) or contains one of the texts takes the group's
// qualifications, in the order of the groups.
struct TitleGroup {
    QStringList titles;
    bool exact = false;
    Replacements replacements;
};

struct ListWindowEntry {
    QString window;
    ColumnChoice choice = ColumnChoice::AllVisible;
    QString storedRow; // the visibledTable row (Stored)
    // Names the window's join makes ambiguous, qualified after a header sort.
    Replacements headerSortReplacements;
    // When not empty, the header sort is qualified by title instead.
    std::vector<TitleGroup> titleGroups;
    // A title containing this text is a list that is not sorted by header.
    QString unsortedTitle;
    // `alldate`: the table and date column whose span is the window's period.
    QString dateTable;
    QString dateColumn;
};

// Each subsystem registers the rows of its list windows when the program
// starts (a row of the same window replaces the one before).
void registerListWindow(ListWindowEntry entry);
const ListWindowEntry *listWindowEntry(const QString &window);

// --- periods --------------------------------------------------------------------------------

struct Period {
    QDate start;
    QDate end;
};

// --- the requesting names --------------------------------------------------------------

// Where a tool's column names come from.
enum class ColumnSource {
    TargetList, // the column names of the target window's current list
    Fixed,      // the entry's own list
    Table,      // all columns of a table of the database
};

// A column of a fixed list; a salary column is offered only to a user who
// holds the 工资修改权 or the 浏览权 right.
struct OfferedColumn {
    QString name;
    bool salary = false;
};

struct ToolColumns {
    ColumnSource source = ColumnSource::TargetList;
    std::vector<OfferedColumn> fixed;
    QString table; // ColumnSource::Table
};

struct RequesterEntry {
    QString requester;
    QString window; // the window that answers for the requester
    ToolColumns chooser;
    ToolColumns sort;
    Replacements sortReplacements;
    ToolColumns find;
    // Where the period picker starts for the requester; when empty, at the
    // current period. May throw data::DbError.
    std::function<Period()> periodStart;
};
// Registered with the window's row; a row of the same requester replaces
// the one before.
void registerRequester(RequesterEntry entry);
const RequesterEntry *requesterEntry(const QString &requester);

// Pieces of the rows: the columns of a fixed list by name (the salary ones
// marked by data::isSalaryColumn), a fixed list, all columns of a table, and qualifications ("员工编号" →
// "基本表.员工编号", ...).
std::vector<OfferedColumn> plainColumns(std::initializer_list<const char16_t *> names);
ToolColumns fixedColumns(std::vector<OfferedColumn> columns);
ToolColumns fixedColumns(std::initializer_list<const char16_t *> names);
ToolColumns tableColumns(const QString &table);
Replacements qualify(std::initializer_list<std::pair<const char16_t *, const char16_t *>> pairs);

// The window that answers for a requesting name (one window may answer for
// several, as the query result window does for its query families); empty
// when none does.
QString targetWindow(const QString &requester);

enum class ListTool { ColumnChooser, SortDialog, FindDialog };

// The column names a tool offers for a requester, in order. `targetColumns`
// gives the target window's current list columns (asked only when needed).
// Reading a table's columns may throw data::DbError.
QStringList offeredColumns(ListTool tool, const QString &requester,
                           const std::function<QStringList()> &targetColumns);

// The column names of a query without running it.
QStringList queryColumnNames(data::Connection &c, const data::Query &q);

// --- column choice ----------------------------------------------------------------

// The stored choice of a list: flag i is set exactly when w<i> is true (an
// empty value hides). A list without its row shows every column.
std::vector<bool> readColumnChoice(data::Connection &c, const QString &row, int columnCount);
// Sets w<i> for every flag given; the table's further flags keep their values.
void storeColumnChoice(data::Connection &c, const QString &row, const std::vector<bool> &visible);

// Sizes columnVisibility and columnSortDescending to a window's list: no
// column sorted descending; every column visible, or the stored choice
// (read on its own connection; throws data::DbError).
void sizeColumnArrays(shell::AppContext &ctx, const QString &window, int columnCount);

// --- orderings ------------------------------------------------------------------------

// A column name as it stands in an ordering: the name itself, or quoted when
// it is not a plain name.
QString orderTerm(const QString &columnName);

// The header sort: whether a click on a header of the window sorts at all
// (not for a title containing the window's unsortedTitle).
bool sortsByHeader(const QString &window, const QString &queryTitle);
// The qualifications of a window's header sort (by the groups its title
// matches, in order, for a window that has title groups).
Replacements headerSortReplacements(const QString &window, const QString &queryTitle);
// A click on the header of list column `column`: inverts its sort flag
// (growing the array when needed) and sets currentOrderBy to the column,
// descending when the flag is now set, qualified for the window; a text
// column sorts in pinyin order (the dialect's textOrder). False when the
// window does not sort by header (nothing changed).
bool applyHeaderSort(shell::AppContext &ctx, const QString &window, int column, const QString &columnName);

// The sort dialog's ordering: the chosen columns in list order (empty
// choices skipped), ascending, in pinyin order for texts, qualified for the
// requester. Empty when no column is chosen.
QString sortDialogOrderBy(const QString &requester, const QStringList &choices);

// --- finding ----------------------------------------------------------------------------

inline constexpr char16_t AllColumns[] = u"所有列";
inline constexpr char16_t NoMatchMessage[] = u"没有匹配记录。";

struct FindOptions {
    QString text;
    QString column = QString::fromUtf16(AllColumns); // a column name, or 所有列
    bool wholeWord = false;                          // 完全匹配
};
// The text searched for: with 完全匹配, between two spaces.
QString findSearchText(const FindOptions &o);
// The first row at or after `from` whose row text contains the search text
// (case-sensitive); -1 when the list ends first. A column the list does not
// have matches nothing.
int findRow(const shell::ListGridModel &rows, const FindOptions &o, int from);

// --- the employee picker ------------------------------------------------------------------

inline constexpr char16_t NoEmployeesMessage[] = u"数据库内没有符合你所要求的员工名单(目前是 离职/未转正 状态)。";

// The operations the picker chooses an employee for, each with its
// dialogMode text.
enum class PickMode {
    RecordMaintenance, // 档案维护: all employees
    NumberMaintenance, // 编号维护: all
    Transfer,          // 调动: all
    NewRewardPunish,   // 新增奖惩: all
    Leave,             // 离职: those in service
    Reinstatement,     // 复职: those of a leave kind
    NewContract,       // 新签合同: in service and without a contract
    EndOfProbation,    // 转正: those not yet regular
};
QString pickModeText(PickMode mode);

// The employees an operation (dialogMode) may be applied to: 员工编号 and
// 姓名. `leaveKinds` are the kinds of 离职类别表 (复职 only).
data::Query pickerQuery(const QString &dialogMode, const QStringList &leaveKinds);
// The leave kinds a reinstatement starts from: those of 离职类别表, or the
// leave libraries when that table is empty.
QStringList reinstatementKinds(data::Connection &c);

struct PickerEntry {
    QString number;
    QString name;
    QString text; // 员工编号, six spaces, 姓名
};
QString pickerEntryText(const QString &number, const QString &name);
// The picker's list for a mode, sorted by entry text.
std::vector<PickerEntry> readPickerEntries(data::Connection &c, const QString &dialogMode);
// The first entry whose text contains the typed text; -1 when none.
int firstEntryContaining(const std::vector<PickerEntry> &entries, const QString &typed);

// The smallest and largest value of a date column; invalid dates when the
// table holds none.
Period dateSpan(data::Connection &c, const QString &table, const QString &column);
// `alldate`: the period of a window becomes the whole span of its dates; left
// as it was when there are none. False when unchanged.
bool alldate(data::Connection &c, shell::AppContext &ctx, const QString &window);
// The same on a connection of its own (throws data::DbError).
bool alldate(const QString &window);
// The dates the period picker starts at for a requester: those of its row
// (may throw data::DbError), the current period otherwise.
Period periodPickerStart(const shell::AppContext &ctx, const QString &requester);

} // namespace pelora::lists
