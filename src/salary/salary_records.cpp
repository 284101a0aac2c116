/*
 * Keeps each employee's current salary in 工资表 in step with his change history in 工资变动表, and builds
 * the queries that list both. Every write of the history takes the history lock, writes, and then
 * derives the current amounts through derive. derive copies the latest change's four amounts into
 * 工资表 with one UPDATE whose correlated subqueries pick each employee's newest 变动日期. The writing
 * functions open their own Transaction and commit only at the end. deriveAllSalaries and
 * UpdateMaintable run inside whatever transaction the caller holds. Reading helpers fill the
 * change dialog's panel and parse what a person types.
 */
#include "salary/salary_records.h"

#include "data/data_source.h"
#include "data/amounts.h"

#include "data/dialect.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/result_set.h"

namespace pelora::salary {

using data::Value;

namespace {

// The four amount columns, named alike in 工资表 and 工资变动表; derive builds one SET item and one
// difference test for each entry.
const char16_t *const AmountColumns[] = {u"基本工资", u"岗位工资", u"级别工资", u"其它补贴"};

// The amount of the employee's latest change; 0 without one.
QString latestAmount(const QString &column)
{
    // A correlated subquery: 工资表.员工编号 ties it to the row being updated, the newest 变动日期 wins, and
    // COALESCE turns an employee with no change into 0 rather than NULL.
    return QStringLiteral("COALESCE((SELECT v.%1 FROM 工资变动表 v WHERE v.员工编号 = 工资表.员工编号 "
                          "ORDER BY v.变动日期 DESC LIMIT 1), 0)")
        .arg(column);
}

// Sets the four amounts of 工资表 to the latest change's where they differ;
// `where` narrows the rows (empty: all).
void derive(data::Connection &c, const QString &where, std::vector<Value> values)
{
    // The derivation reads the history: the one of the workstation that
    // derives last must see every change written before it.
    lockSalaryHistory(c);
    // For the first two columns the loop yields set "基本工资 = COALESCE(...), 岗位工资 = COALESCE(...)"
    // and differs "<基本工资 distinct from latest> OR <岗位工资 distinct from latest>"; the separators are
    // added only from the second column on.
    QString set;
    QString differs;
    for (const char16_t *col : AmountColumns) {
        const QString name = QString::fromUtf16(col);
        const QString latest = latestAmount(name);
        if (!set.isEmpty()) {
            set += QStringLiteral(", ");
            differs += QStringLiteral(" OR ");
        }
        set += name + QStringLiteral(" = ") + latest;
        differs += c.dialect().isDistinctFrom(name, latest);
    }
    // The difference test keeps unchanged rows out of the UPDATE. `where` is ANDed after the
    // parenthesised OR chain, so it narrows every alternative, and `values` binds its
    // placeholders.
    QString sql = QStringLiteral("UPDATE 工资表 SET ") + set + QStringLiteral(" WHERE (") + differs + u')';
    if (!where.isEmpty())
        sql += QStringLiteral(" AND ") + where;
    c.execute(data::Query(sql, std::move(values)));
}

bool hasChanges(data::Connection &c, const QString &employeeNo)
{
    // Any row at all counts; LIMIT 1 stops at the first one found.
    return !c.scalar(data::Query("SELECT 1 FROM 工资变动表 WHERE 员工编号 = ? LIMIT 1", {employeeNo})).isNull();
}

bool hasChangeOn(data::Connection &c, const QString &employeeNo, const QDate &date)
{
    return !c.scalar(data::Query("SELECT 1 FROM 工资变动表 WHERE 员工编号 = ? AND 变动日期 = ?", {employeeNo, date}))
                .isNull();
}

void insertChange(data::Connection &c, const QString &employeeNo, const QDate &date, const Amounts &a)
{
    c.execute(data::Query("INSERT INTO 工资变动表 (员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴, 工资总额) "
                          "VALUES (?, ?, ?, ?, ?, ?, ?)",
                          {employeeNo, date, a.basic, a.post, a.level, a.other, a.total()}));
}

void deriveOne(data::Connection &c, const QString &employeeNo)
{
    derive(c, QStringLiteral("工资表.员工编号 = ?"), {employeeNo});
}

QString numberText(const Value &v)
{
    // A NULL cell shows as empty text instead of 0.
    return v.isNull() ? QString() : data::formatNumber(v.toNumber());
}

} // namespace

void lockSalaryHistory(data::Connection &c)
{
    c.lockUntilEnd(QStringLiteral("工资变动表"));
}

data::Query salaryListQuery(const QString &departmentCode)
{
    data::Query q(
        "SELECT 部门表.部门名称, 基本表.员工编号, 基本表.姓名, 工资表.基本工资, 工资表.岗位工资, 工资表.级别工资, "
        "工资表.其它补贴, 合同表.转正工资, 基本表.转正日期, 合同表.试用期工资 "
        "FROM 工资表 INNER JOIN 基本表 ON 基本表.员工编号 = 工资表.员工编号 "
        "LEFT JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 "
        "LEFT JOIN 合同表 ON 合同表.员工编号 = 基本表.员工编号");
    // LIKE with a trailing % takes the whole subtree: code 01 matches 01, 0102 and 010203.
    if (!departmentCode.isEmpty())
        q.append(" WHERE 基本表.部门级码 LIKE ?", {departmentCode + u'%'});
    return q;
}

QString salaryListOrder()
{
    // Employees without a department first, as the file sorts them.
    return QStringLiteral(" ORDER BY 基本表.部门级码") + data::dataSourceDialect().orderDirection(false)
           + QStringLiteral(", 基本表.员工编号");
}

data::Query changeListQuery(const QString &employeeNo)
{
    return data::Query("SELECT 基本表.姓名, 工资变动表.员工编号, 工资变动表.变动日期, 工资变动表.基本工资, "
                       "工资变动表.岗位工资, 工资变动表.级别工资, 工资变动表.其它补贴, 工资变动表.工资总额 "
                       "FROM 工资变动表 INNER JOIN 基本表 ON 基本表.员工编号 = 工资变动表.员工编号 "
                       "WHERE 工资变动表.员工编号 = ? ORDER BY 工资变动表.变动日期 DESC",
                       {employeeNo});
}

data::Query allChangesQuery()
{
    return data::Query("SELECT 工资变动表.员工编号, 基本表.姓名, 合同表.试用期工资, 基本表.转正日期, 合同表.转正工资, "
                       "工资变动表.变动日期, 工资变动表.基本工资, 工资变动表.岗位工资, 工资变动表.级别工资, "
                       "工资变动表.其它补贴, 工资变动表.工资总额 "
                       "FROM 工资变动表 INNER JOIN 基本表 ON 基本表.员工编号 = 工资变动表.员工编号 "
                       "LEFT JOIN 合同表 ON 合同表.员工编号 = 工资变动表.员工编号 "
                       "ORDER BY 工资变动表.员工编号, 工资变动表.变动日期");
}

data::Query dialogChangesQuery(const QString &employeeNo)
{
    return data::Query("SELECT 员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴, 工资总额 FROM 工资变动表 "
                       "WHERE 员工编号 = ? ORDER BY 变动日期 DESC",
                       {employeeNo});
}

void recomputeChangeTotals(data::Connection &c)
{
    // NULL amounts count as 0, so 3000, NULL, 500 and 200 give 3700. Only rows whose stored total
    // differs are updated, and every employee's changes are covered, not one employee's.
    const QString sum = QStringLiteral(
        "COALESCE(基本工资, 0) + COALESCE(岗位工资, 0) + COALESCE(级别工资, 0) + COALESCE(其它补贴, 0)");
    c.execute(data::Query(QStringLiteral("UPDATE 工资变动表 SET 工资总额 = %1 WHERE %2")
                              .arg(sum, c.dialect().isDistinctFrom(QStringLiteral("工资总额"), sum))));
}

void deriveAllSalaries(data::Connection &c)
{
    derive(c, {}, {});
}

void refreshSalaryTable(data::Connection &c)
{
    data::Transaction work(c);
    deriveAllSalaries(c);
    work.commit();
}

bool UpdateMaintable(data::Connection &c, const QString &employeeNo)
{
    // Without this check, deriveOne would set his amounts to 0 through COALESCE. Returning false
    // leaves the current salary for the caller to decide on.
    if (!hasChanges(c, employeeNo))
        return false;
    deriveOne(c, employeeNo);
    return true;
}

bool addSalaryChange(data::Connection &c, const QString &employeeNo, const QDate &date, const Amounts &amounts)
{
    // The lock comes before the duplicate test, so no other workstation can add the same date
    // between the test and the insert.
    data::Transaction work(c);
    lockSalaryHistory(c);
    // Returns before commit, with nothing written.
    if (hasChangeOn(c, employeeNo, date))
        return false;
    insertChange(c, employeeNo, date, amounts);
    // The insert guarantees the employee has a change, so deriving him can never fall back to the
    // COALESCE 0.
    deriveOne(c, employeeNo);
    work.commit();
    return true;
}

bool deleteSalaryChange(data::Connection &c, const QString &employeeNo, const QDate &date)
{
    data::Transaction work(c);
    lockSalaryHistory(c);
    c.execute(data::Query("DELETE FROM 工资变动表 WHERE 员工编号 = ? AND 变动日期 = ?", {employeeNo, date}));
    // UpdateMaintable is used rather than deriveOne: after the last change is deleted, the current
    // amounts stay as they were instead of becoming 0. Its false is passed back so the dialog can
    // ask what to do.
    const bool left = UpdateMaintable(c, employeeNo);
    work.commit();
    return left;
}

void saveEditedChanges(data::Connection &c, const QString &employeeNo, const std::vector<EditedChange> &edits)
{
    data::Transaction work(c);
    lockSalaryHistory(c);
    // Two edits may swap dates: every edited row moves aside first (to a
    // date no change has), then takes its new date.
    const QDate aside(1000, 1, 1);
    for (std::size_t i = 0; i < edits.size(); ++i)
        c.execute(data::Query("UPDATE 工资变动表 SET 变动日期 = ? WHERE 员工编号 = ? AND 变动日期 = ?",
                              {aside.addDays(static_cast<qint64>(i)), employeeNo, edits[i].storedDate}));
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const EditedChange &e = edits[i];
        c.execute(data::Query("UPDATE 工资变动表 SET 变动日期 = ?, 基本工资 = ?, 岗位工资 = ?, 级别工资 = ?, "
                              "其它补贴 = ? WHERE 员工编号 = ? AND 变动日期 = ?",
                              {e.date, e.amounts.basic, e.amounts.post, e.amounts.level, e.amounts.other, employeeNo,
                               aside.addDays(static_cast<qint64>(i))}));
    }
    // The edit UPDATE sets the four amounts but not 工资总额, so the totals are recomputed here before
    // deriving.
    recomputeChangeTotals(c);
    UpdateMaintable(c, employeeNo);
    work.commit();
}

void clearCurrentSalary(data::Connection &c, const QString &employeeNo)
{
    c.execute(data::Query("UPDATE 工资表 SET 基本工资 = NULL, 岗位工资 = NULL, 级别工资 = NULL, 其它补贴 = NULL "
                          "WHERE 员工编号 = ?",
                          {employeeNo}));
}

void clearRegularisation(data::Connection &c, const QString &employeeNo)
{
    c.execute(data::Query("UPDATE 基本表 SET 转正日期 = NULL, 是否转正 = ? WHERE 员工编号 = ?", {false, employeeNo}));
}

EmployeePanel readEmployeePanel(data::Connection &c, const QString &employeeNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 基本表.员工编号, 基本表.姓名, 基本表.进本单位日期, 合同表.试用期工资, 合同表.试用期, 合同表.转正工资, "
        "合同表.首次签订日期, 基本表.是否转正, 基本表.转正日期 FROM 基本表 "
        "LEFT JOIN 合同表 ON 合同表.员工编号 = 基本表.员工编号 WHERE 基本表.员工编号 = ?",
        {employeeNo}));
    EmployeePanel p;
    p.employeeNo = employeeNo;
    // With no employee row, only the number is filled in; every other field keeps its default.
    if (rs.rowCount() == 0)
        return p;
    p.name = rs.text(0, 1);
    p.joined = rs.value(0, 2).toDate();
    p.probationSalary = numberText(rs.value(0, 3));
    p.probationDays = rs.isNull(0, 4) ? QString() : QString::number(rs.value(0, 4).toInteger());
    p.regularSalary = numberText(rs.value(0, 5));
    const QDate signed_ = rs.value(0, 6).toDate();
    // Example: 首次签订日期 2024-01-10 and 试用期 90 give 2024-04-09. If either is missing, the end stays
    // invalid.
    if (signed_.isValid() && !rs.isNull(0, 4))
        p.probationEnd = signed_.addDays(rs.value(0, 4).toInteger());
    p.regular = rs.value(0, 7).toYesNo();
    p.regularOn = rs.value(0, 8).toDate();
    return p;
}

bool canRegulariseByProbation(const EmployeePanel &p)
{
    // Only regular and dated counts as done; a ticked 是否转正 without a 转正日期 still offers the button.
    if (p.regular && p.regularOn.isValid())
        return false;
    return !p.probationDays.isEmpty() && p.probationEnd.isValid();
}

bool regulariseByProbation(data::Connection &c, const QString &employeeNo, const QDate &date,
                           const Amounts &amounts)
{
    data::Transaction work(c);
    lockSalaryHistory(c);
    // The regularisation is written before the duplicate test, so it is kept even when the change
    // is not added.
    c.execute(data::Query("UPDATE 基本表 SET 转正日期 = ?, 是否转正 = ? WHERE 员工编号 = ?", {date, true, employeeNo}));
    const bool added = !hasChangeOn(c, employeeNo, date);
    if (added)
        insertChange(c, employeeNo, date, amounts);
    UpdateMaintable(c, employeeNo);
    work.commit();
    return added;
}

qint64 cancelBatchByDate(data::Connection &c, const QDate &date)
{
    data::Transaction work(c);
    lockSalaryHistory(c);
    // execute returns the number of rows deleted, which is the count handed back.
    const qint64 deleted = c.execute(data::Query("DELETE FROM 工资变动表 WHERE 变动日期 = ?", {date}));
    // Every employee is derived, since any employee may have had a change on that date. One left
    // without changes gets 0 here, unlike with UpdateMaintable.
    deriveAllSalaries(c);
    work.commit();
    return deleted;
}

QDate cancelDate(const QString &typed)
{
    // The length check demands the padded ten-character form, such as 2024-03-01; anything shorter
    // or longer is refused before parsing.
    if (typed.size() != 10)
        return {};
    return QDate::fromString(typed, QStringLiteral("yyyy-MM-dd"));
}

double typedAmount(const QString &typed)
{
    // When parseTypedAmount yields no value, for empty or unreadable text, the amount becomes 0.
    return data::parseTypedAmount(typed).value_or(0);
}

} // namespace pelora::salary
