/*
 * Reads and writes the labour contracts over a data::Connection: one 合同表 row per employee, the
 * renewal rows in contractTable, and the 基本表 fields that follow them. Each single-contract write
 * first checks the contract number, then writes the row and copies the category to 雇用性质 inside one
 * data::Transaction, committing last. writingNumber turns a unique violation on the number into
 * ContractNumberTaken, as checkNumberFree does. Whole-archive steps are built as lists of SQL text
 * from a data::Dialect, apart from running them, and are then executed in order in one
 * transaction. List builders return data::Query objects whose values follow the order of the ?
 * placeholders.
 */
#include "contracts/contract_store.h"

#include "salary/salary_records.h"

#include "data/data_source.h"
#include "data/dates.h"
#include "data/db_error.h"
#include "data/result_set.h"
#include "data/salary_columns.h"
#include "data/schema.h"

#include <algorithm>
#include <stdexcept>

namespace pelora::contracts {

using data::Value;

namespace {

// Built from the header's IndefiniteKind, so the category list, the SQL parameters of the
// indefinite sync and the text the dialog saves all compare equal.
const QString kIndefinite = QString::fromUtf16(IndefiniteKind);

// An empty number box is stored as 0.
Value numberOrZero(const Value &v)
{
    return v.isNull() ? Value(0) : v;
}

// The arguments are SQL expressions, not values, and only the year parts are subtracted, months
// and days ignored: from 2004-07-01 to 2007-06-30 gives 2007 - 2004 = 3.
QString yearsBetween(const data::Dialect &d, const QString &from, const QString &to)
{
    return QStringLiteral("(%1 - %2)").arg(d.yearOf(to), d.yearOf(from));
}

// Refuses a number that a contract of another employee holds.
void checkNumberFree(data::Connection &c, const QString &number, const QString &employeeNo)
{
    // A row of another employee holding this number comes back as that employee's number. The
    // caller's own contract is left out by 员工编号 <> ?, so saving an unchanged number passes. No
    // such row gives a null scalar.
    const Value other = c.scalar(data::Query(
        "SELECT 员工编号 FROM 合同表 WHERE 合同编号 = ? AND 员工编号 <> ?", {number, employeeNo}));
    if (!other.isNull())
        throw ContractNumberTaken(number);
}

void setEmploymentKind(data::Connection &c, const ContractFields &f)
{
    // 雇用性质 mirrors the contract category; an empty kind is written as NULL through textOrNull.
    c.execute(data::Query("UPDATE 基本表 SET 雇用性质 = ? WHERE 员工编号 = ?",
                          {Value::textOrNull(f.kind), f.employeeNo}));
}

// A unique violation on 合同编号 that slipped past the check (another
// workstation wrote the number in between) is told the same way.
template <typename F>
void writingNumber(const QString &number, F &&write)
{
    try {
        write();
    } catch (const data::DbError &e) {
        // Both tests are needed: a unique violation on another column, or any other DbError, is
        // rethrown unchanged by the bare throw below.
        if (e.condition() == data::DbCondition::UniqueViolation && e.engineMessage().contains(u"合同编号"))
            throw ContractNumberTaken(number);
        throw;
    }
}

} // namespace

const QStringList &contractKinds()
{
    // The leading empty string lets the combo show no category. The indefinite kind must stay
    // last, because queryContractKinds drops the final entry.
    static const QStringList kinds{QString(),
                                   QStringLiteral("全民合同制员工"),
                                   QStringLiteral("集体合同制员工"),
                                   QStringLiteral("临时合同工"),
                                   QStringLiteral("劳动合同"),
                                   QStringLiteral("劳动聘用合同"),
                                   QStringLiteral("特聘合同"),
                                   kIndefinite};
    return kinds;
}

const QStringList &queryContractKinds()
{
    // mid(0, size - 1) drops exactly the last entry, which is the indefinite kind only while
    // contractKinds keeps it last.
    static const QStringList kinds = contractKinds().mid(0, contractKinds().size() - 1);
    return kinds;
}

// --- dates and numbers ------------------------------------------------------------------

QDate firstPeriodEnd(const QDate &start, int years)
{
    // An invalid start gives an invalid date, so callers can test the result before using it.
    return start.isValid() ? start.addYears(years).addDays(-1) : QDate();
}

QDate renewalEnd(const QDate &start, int years)
{
    return start.isValid() ? start.addYears(years) : QDate();
}

QString proposeContractNumber(data::Connection &c, const QDate &start)
{
    // Year and month of the start, so 2024-03-10 gives 202403. An invalid start gives an empty
    // prefix, and the LIKE then matches every number.
    const QString prefix = start.toString(QStringLiteral("yyyyMM"));
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 合同编号 FROM 合同表 WHERE 合同编号 LIKE ?", {prefix + u'%'}));
    // The greatest of the numeric numbers; a number typed by hand with other
    // characters in it does not count.
    qint64 greatest = -1;
    for (int r = 0; r < rs.rowCount(); ++r) {
        const QString n = rs.text(r, 0);
        // The 18-character cap keeps toLongLong within qint64. Example: under prefix 202403, the
        // numbers 2024030007 and 202403A1 give greatest = 2024030007, because the second is not
        // all digits, so 2024030008 is proposed.
        const bool numeric = n.size() <= 18
                             && std::all_of(n.begin(), n.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
        if (numeric)
            greatest = std::max(greatest, n.toLongLong());
    }
    // No all-digit number for the month: the serial starts at 0001, so March 2024 gives
    // 2024030001.
    if (greatest < 0)
        return prefix + QStringLiteral("0001");
    // The whole number is incremented as an integer, so the prefix is not re-applied to the
    // result.
    return QString::number(greatest + 1);
}

// --- the contract -------------------------------------------------------------------

std::optional<EmployeeHeader> readEmployeeHeader(data::Connection &c, const QString &employeeNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 员工编号, 姓名, 进本单位日期, 出生日期, 部门级码 FROM 基本表 WHERE 员工编号 = ?", {employeeNo}));
    // No 基本表 row yields nullopt; the two dates convert through Value::toDate.
    if (rs.rowCount() == 0)
        return std::nullopt;
    return EmployeeHeader{rs.text(0, 0), rs.text(0, 1), rs.value(0, 2).toDate(), rs.value(0, 3).toDate(),
                          rs.text(0, 4)};
}

std::optional<ContractFields> readContract(data::Connection &c, const QString &employeeNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 员工编号, 姓名, 合同状态, 合同编号, 合同类别, 备注, 首次签订日期, 首次终止日期, 最后到期日期, "
        "首次合同期限, 试用期, 试用期工资, 转正工资, 续签次数, 合同累计期限 FROM 合同表 WHERE 员工编号 = ?",
        {employeeNo}));
    // No contract row yields nullopt. The number fields stay Values, so a stored null reaches the
    // dialog as an empty box, not 0.
    if (rs.rowCount() == 0)
        return std::nullopt;
    ContractFields f;
    f.employeeNo = rs.text(0, 0);
    f.name = rs.text(0, 1);
    f.status = rs.text(0, 2);
    f.number = rs.text(0, 3);
    f.kind = rs.text(0, 4);
    f.remark = rs.text(0, 5);
    f.start = rs.value(0, 6).toDate();
    f.end = rs.value(0, 7).toDate();
    f.lastExpiry = rs.value(0, 8).toDate();
    f.firstYears = rs.value(0, 9);
    f.probation = rs.value(0, 10);
    f.probationPay = rs.value(0, 11);
    f.regularPay = rs.value(0, 12);
    f.renewals = rs.value(0, 13);
    f.totalYears = rs.value(0, 14);
    return f;
}

bool hasContract(data::Connection &c, const QString &employeeNo)
{
    // At least one row gives a non-null 1; no row gives a null scalar.
    return !c.scalar(data::Query("SELECT 1 FROM 合同表 WHERE 员工编号 = ?", {employeeNo})).isNull();
}

RenewalSummary readRenewalSummary(data::Connection &c, const QString &employeeNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT MAX(续签结束日期), COUNT(*) FROM contractTable WHERE 员工编号 = ?", {employeeNo}));
    // MAX over no rows is null and reads as an invalid date, while COUNT(*) is 0. An employee
    // without renewals therefore gets {invalid, 0}.
    return {rs.value(0, 0).toDate(), static_cast<int>(rs.value(0, 1).toInteger())};
}

ContractNumberTaken::ContractNumberTaken(const QString &number)
    : std::runtime_error("the contract number is taken"), number_(number)
{
}

QString ContractNumberTaken::message()
{
    // The same text for every number; the number itself is kept in number().
    return QStringLiteral("合同编号已被其他合同使用。\n可能的原因：您修改了合同编号，但在系统中有相同的编号。");
}

void insertContract(data::Connection &c, const ContractFields &f)
{
    // The check, the department read, the insert and the 雇用性质 update all run before commit(); an
    // exception on the way leaves commit() uncalled.
    data::Transaction work(c);
    checkNumberFree(c, f.number, f.employeeNo);
    // The department code is copied from 基本表 when the contract is inserted; updateContract never
    // rewrites it. An employee without a 基本表 row gives a null value here.
    const Value department =
        c.scalar(data::Query("SELECT 部门级码 FROM 基本表 WHERE 员工编号 = ?", {f.employeeNo}));
    writingNumber(f.number, [&] {
        // The values follow the column list one to one: text fields go through textOrNull, number
        // boxes through numberOrZero, and dates are passed as they are.
        c.execute(data::Query(
            "INSERT INTO 合同表 (合同编号, 员工编号, 姓名, 合同类别, 首次签订日期, 首次终止日期, 首次合同期限, 试用期, "
            "最后到期日期, 续签次数, 合同累计期限, 试用期工资, 转正工资, 合同状态, 备注, 部门级码) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {Value::textOrNull(f.number), f.employeeNo, Value::textOrNull(f.name), Value::textOrNull(f.kind),
             f.start, f.end, numberOrZero(f.firstYears), numberOrZero(f.probation), f.lastExpiry,
             numberOrZero(f.renewals), numberOrZero(f.totalYears), numberOrZero(f.probationPay),
             numberOrZero(f.regularPay), Value::textOrNull(f.status), Value::textOrNull(f.remark), department}));
    });
    setEmploymentKind(c, f);
    work.commit();
}

void updateContract(data::Connection &c, const ContractFields &f)
{
    data::Transaction work(c);
    // The number check excludes the employee's own row, so this UPDATE may move the contract to
    // any number that no other employee holds.
    checkNumberFree(c, f.number, f.employeeNo);
    writingNumber(f.number, [&] {
        // Matched by 员工编号, so this writes the employee's contract; 部门级码 and 续签年数 are not in the
        // SET list.
        c.execute(data::Query(
            "UPDATE 合同表 SET 合同编号 = ?, 姓名 = ?, 合同类别 = ?, 首次签订日期 = ?, 首次终止日期 = ?, "
            "首次合同期限 = ?, 试用期 = ?, 最后到期日期 = ?, 续签次数 = ?, 合同累计期限 = ?, 试用期工资 = ?, "
            "转正工资 = ?, 合同状态 = ?, 备注 = ? WHERE 员工编号 = ?",
            {Value::textOrNull(f.number), Value::textOrNull(f.name), Value::textOrNull(f.kind), f.start, f.end,
             numberOrZero(f.firstYears), numberOrZero(f.probation), f.lastExpiry, numberOrZero(f.renewals),
             numberOrZero(f.totalYears), numberOrZero(f.probationPay), numberOrZero(f.regularPay),
             Value::textOrNull(f.status), Value::textOrNull(f.remark), f.employeeNo}));
    });
    setEmploymentKind(c, f);
    work.commit();
}

void setContractStatus(data::Connection &c, const QString &contractNumber, const QString &status)
{
    // Keyed by the contract number, unlike updateContract; a single statement, with no
    // transaction.
    c.execute(data::Query("UPDATE 合同表 SET 合同状态 = ? WHERE 合同编号 = ?", {status, contractNumber}));
}

void deleteContract(data::Connection &c, const QString &contractNumber)
{
    c.execute(data::Query("DELETE FROM 合同表 WHERE 合同编号 = ?", {contractNumber}));
}

// --- renewals ------------------------------------------------------------------------

data::Query renewalRowsQuery(const data::Dialect &d, const QString &employeeNo)
{
    // Column 0 is the dialect's row identity for contractTable, which the grid keeps to find rows
    // again when saving. 期限(年) is quoted because of its parentheses. %1 occurs twice and both are
    // replaced. The column positions must match RenewalStartColumn through RenewalFlagColumn.
    return data::Query(QStringLiteral("SELECT %1, 员工编号, 续签开始日期, 续签结束日期, %2, 无固定期限合同 "
                                      "FROM contractTable WHERE 员工编号 = ? ORDER BY %1")
                           .arg(d.rowIdentity(QStringLiteral("contractTable")),
                                data::quoteIdentifier(QStringLiteral("期限(年)"))),
                       {employeeNo});
}

RenewalOutcome applyRenewalEdit(RenewalCells row, int editedColumn, const QDate &born, const QDate &today)
{
    // The outcome starts as a copy of the row, so untouched cells come back unchanged and the
    // caller can compare before with after.
    RenewalOutcome out{row, {}};
    RenewalCells &r = out.cells;
    // The term is recomputed only when both dates are present; otherwise the old term stays.
    const auto years = [&] {
        if (r.start.isValid() && r.end.isValid())
            r.term = data::calendarYearsBetween(r.start, r.end);
    };
    // An indefinite row takes this branch whatever column was edited, so every edit of it
    // re-applies the 60-year end.
    if (r.indefinite) {
        out.messages << QString::fromUtf16(IndefiniteRuleMessage);
        // Without a start, the row gets today and stops there; the end is filled on a later edit,
        // once the start is confirmed.
        if (!r.start.isValid()) {
            r.start = today;
            out.messages << QString::fromUtf16(ConfirmStartMessage);
            return out;
        }
        // Example: born 1965-08-20 gives an end of 2025-08-20 whatever the start. Without a birth
        // date, a start of 2024-01-01 gives 2084-01-01.
        if (born.isValid()) {
            r.end = born.addYears(60);
        } else {
            out.messages << QString::fromUtf16(NoBirthDateMessage);
            r.end = r.start.addYears(60);
        }
        years();
        return out;
    }
    switch (editedColumn) {
    case RenewalStartColumn:
    case RenewalEndColumn:
        years();
        break;
    // A term typed while a start is present moves the end to the same date that many years later:
    // start 2024-01-01 with 3 gives 2027-01-01. The term is kept as typed.
    case RenewalTermColumn:
        if (r.start.isValid() && r.term)
            r.end = renewalEnd(r.start, *r.term);
        break;
    // Only an unset flag arrives here, since a set one took the branch above. The row then falls
    // back to a one-year renewal when it has a start.
    case RenewalFlagColumn:
        if (r.start.isValid()) {
            r.end = renewalEnd(r.start, 1);
            r.term = 1;
        }
        break;
    default:
        break;
    }
    return out;
}

// --- whole-archive steps ---------------------------------------------------------------

std::vector<data::Query> contractTotalsStatements(const data::Dialect &d)
{
    // On the SET side, correlated subqueries recompute each figure from the renewals of the row's
    // employee.
    const QString latestEnd =
        QStringLiteral("(SELECT MAX(r.续签结束日期) FROM contractTable AS r WHERE r.员工编号 = 合同表.员工编号)");
    // Without renewals MAX is null, so COALESCE falls back to the first period's end.
    const QString expiry = QStringLiteral("COALESCE(%1, 合同表.首次终止日期)").arg(latestEnd);
    const QString count =
        QStringLiteral("(SELECT COUNT(*) FROM contractTable AS r WHERE r.员工编号 = 合同表.员工编号)");
    const QString earliestStart =
        QStringLiteral("(SELECT MIN(r.续签开始日期) FROM contractTable AS r WHERE r.员工编号 = 合同表.员工编号)");
    // Pairs of column and expression. Every expression reads the renewals or the first-period
    // columns, none of the columns being set, so the order of the assignments does not change the
    // result.
    const std::pair<QString, QString> derived[] = {
        {QStringLiteral("最后到期日期"), expiry},
        {QStringLiteral("续签次数"), count},
        {QStringLiteral("续签年数"), yearsBetween(d, earliestStart, expiry)},
        {QStringLiteral("合同累计期限"), yearsBetween(d, QStringLiteral("合同表.首次签订日期"), expiry)},
        {QStringLiteral("首次合同期限"),
         yearsBetween(d, QStringLiteral("合同表.首次签订日期"), QStringLiteral("合同表.首次终止日期"))},
    };
    QStringList assignments;
    for (const auto &[column, expr] : derived)
        assignments << QStringLiteral("%1 = %2").arg(column, expr);
    // The contracts whose figures change are found in one pass over the
    // renewals grouped by employee; only they are written (the correlated
    // reads above then run for them alone).
    const QString groupedExpiry = QStringLiteral("COALESCE(g.e, k.首次终止日期)");
    // The WHERE compares each stored column with the value the SET would write, computed from g
    // instead. These pairs must stay in step with derived, element for element.
    const std::pair<QString, QString> compared[] = {
        {QStringLiteral("k.最后到期日期"), groupedExpiry},
        {QStringLiteral("k.续签次数"), QStringLiteral("COALESCE(g.n, 0)")},
        {QStringLiteral("k.续签年数"), yearsBetween(d, QStringLiteral("g.s"), groupedExpiry)},
        {QStringLiteral("k.合同累计期限"), yearsBetween(d, QStringLiteral("k.首次签订日期"), groupedExpiry)},
        {QStringLiteral("k.首次合同期限"),
         yearsBetween(d, QStringLiteral("k.首次签订日期"), QStringLiteral("k.首次终止日期"))},
    };
    // The dialect's distinct-from test, joined with OR: a contract is written when any of the five
    // stored figures differs from its recomputed value.
    QStringList differs;
    for (const auto &[column, expr] : compared)
        differs << d.isDistinctFrom(column, expr);
    // g groups the renewals once per employee: e is the latest end, s the earliest start and n the
    // count. The LEFT JOIN keeps contracts without renewals, with nulls in g.
    return {data::Query(
        QStringLiteral("UPDATE 合同表 SET %1 WHERE 员工编号 IN (SELECT k.员工编号 FROM 合同表 AS k LEFT JOIN "
                       "(SELECT r.员工编号 AS no, MAX(r.续签结束日期) AS e, MIN(r.续签开始日期) AS s, COUNT(*) AS n "
                       "FROM contractTable AS r GROUP BY r.员工编号) AS g ON g.no = k.员工编号 WHERE %2)")
            .arg(assignments.join(QStringLiteral(", ")), differs.join(QStringLiteral(" OR "))))};
}

void recomputeContractTotals(data::Connection &c)
{
    // The statements are built for the connection's own dialect and run in order in one
    // transaction.
    data::Transaction work(c);
    for (const data::Query &q : contractTotalsStatements(c.dialect()))
        c.execute(q);
    work.commit();
}

// Four statements, in order: clear the mark where only fixed-term renewals exist, set it where an
// indefinite one exists, move the expiry to the 60th birthday, and copy categories to 雇用性质.
// flagged carries its own ? for the flag value, so one text selects employees with an indefinite
// renewal (true) or with a fixed-term one (false).
std::vector<data::Query> indefiniteSyncStatements(const data::Dialect &d)
{
    // The employees with renewals of the flag (bound) are read in one pass
    // over the renewals; few contracts pass that test, so it comes first.
    const QString flagged = QStringLiteral("合同表.员工编号 IN (SELECT r.员工编号 FROM contractTable AS r "
                                           "WHERE r.无固定期限合同 = ?)");
    const QString sixty = d.addYears(QStringLiteral("b.出生日期"), QStringLiteral("?"));
    // In the first statement the flagged fragment occurs twice, and the parameters bind in text
    // order: the category, false for the first test, true for the negated one. A marked contract
    // whose renewals are all fixed-term is cleared; one that also has an indefinite renewal is
    // left.
    std::vector<data::Query> out;
    // A contract with renewals of both kinds ends up indefinite (the next
    // statement marks it again), so it is not cleared first: the rows to
    // write stay those that change.
    out.emplace_back(QStringLiteral("UPDATE 合同表 SET 合同类别 = NULL WHERE 合同类别 = ? AND %1 AND NOT %1").arg(flagged),
                     std::vector<Value>{kIndefinite, false, true});
    // The parameters are the category to set, true for the flag test and the category again for
    // the distinct test, so contracts already marked are not rewritten.
    out.emplace_back(QStringLiteral("UPDATE 合同表 SET 合同类别 = ? WHERE %1 AND %2")
                         .arg(flagged, d.isDistinctFrom(QStringLiteral("合同类别"), QStringLiteral("?"))),
                     std::vector<Value>{kIndefinite, true, kIndefinite});
    // The employee turns 60; without a birth date on record the expiry the
    // renewals gave stays (it is not wiped).
    out.emplace_back(
        QStringLiteral("UPDATE 合同表 SET 最后到期日期 = (SELECT %1 FROM 基本表 AS b WHERE b.员工编号 = 合同表.员工编号) "
                       "WHERE %2 AND EXISTS (SELECT 1 FROM 基本表 AS b WHERE b.员工编号 = 合同表.员工编号 "
                       "AND b.出生日期 IS NOT NULL AND %3)")
            .arg(sixty, flagged, d.isDistinctFrom(QStringLiteral("合同表.最后到期日期"), sixty)),
        std::vector<Value>{60, true, 60});
    // Runs last, so 雇用性质 takes the categories the earlier statements set or cleared; only
    // employees whose value differs are updated.
    out.emplace_back(QStringLiteral(
        "UPDATE 基本表 SET 雇用性质 = (SELECT 合同表.合同类别 FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号) "
        "WHERE 员工编号 IN (SELECT 合同表.员工编号 FROM 合同表 INNER JOIN 基本表 AS b "
        "ON b.员工编号 = 合同表.员工编号 WHERE %1)")
                         .arg(d.isDistinctFrom(QStringLiteral("b.雇用性质"), QStringLiteral("合同表.合同类别"))));
    return out;
}

void syncIndefiniteContracts(data::Connection &c)
{
    data::Transaction work(c);
    for (const data::Query &q : indefiniteSyncStatements(c.dialect()))
        c.execute(q);
    work.commit();
}

// --- lists ---------------------------------------------------------------------------

QStringList contractColumns(bool withSalaries)
{
    // With salaries, every 合同表 column from the schema in table order; without them, the fixed
    // fifteen below.
    if (withSalaries)
        return data::schemaTable(QStringLiteral("合同表"))->columnNames();
    return {QStringLiteral("合同编号"), QStringLiteral("员工编号"),     QStringLiteral("姓名"),
            QStringLiteral("合同类别"), QStringLiteral("首次签订日期"), QStringLiteral("首次终止日期"),
            QStringLiteral("首次合同期限"), QStringLiteral("试用期"),   QStringLiteral("最后到期日期"),
            QStringLiteral("续签次数"), QStringLiteral("续签年数"),     QStringLiteral("合同累计期限"),
            QStringLiteral("合同状态"), QStringLiteral("备注"),         QStringLiteral("部门级码")};
}

namespace {

QString selectContracts(bool withSalaries)
{
    QStringList columns;
    // The salary-column test applies only without salaries; each name is qualified with 合同表 so the
    // joins in contractQuery stay unambiguous.
    for (const QString &name : contractColumns(withSalaries))
        if (withSalaries || !data::isSalaryColumn(name))
            columns << QStringLiteral("合同表.") + name;
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM 合同表");
}

} // namespace

data::Query contractListQuery(const ContractFilter &filter)
{
    QStringList where;
    std::vector<Value> values;
    // The period filter needs both dates; a single valid date adds no condition.
    if (filter.periodStart.isValid() && filter.periodEnd.isValid()) {
        where << QStringLiteral("合同表.最后到期日期 >= ? AND 合同表.最后到期日期 <= ?");
        values.emplace_back(filter.periodStart);
        values.emplace_back(filter.periodEnd);
    }
    if (!filter.departmentCode.isEmpty()) {
        where << QStringLiteral("合同表.部门级码 LIKE ?");
        // Prefix match on the department code, so a code also selects every department beneath it.
        values.emplace_back(filter.departmentCode + u'%');
    }
    if (!filter.status.isEmpty()) {
        where << QStringLiteral("合同表.合同状态 = ?");
        values.emplace_back(filter.status);
    }
    QString sql = selectContracts(filter.withSalaries);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return data::Query(sql, std::move(values));
}

data::Query probationListQuery(const QDate &today, int days, bool withSalaries)
{
    // The probation end is the first signing plus 试用期 days, in the data source's own dialect.
    const QString probationEnd =
        data::dataSourceDialect().addDays(QStringLiteral("合同表.首次签订日期"), QStringLiteral("合同表.试用期"));
    // A negative day count is treated as 0, so only probations ending today match. Example: today
    // 2024-05-01 and 30 days cover 2024-05-01 to 2024-05-31.
    return data::Query(selectContracts(withSalaries)
                           + QStringLiteral(" WHERE %1 >= ? AND %1 <= ?").arg(probationEnd),
                       {today, today.addDays(std::max(days, 0))});
}

data::Query contractQuery(const ContractConditions &k, bool withSalaries)
{
    // Refused before any SQL is built.
    if (!withSalaries && (k.regularPay || k.probationPay))
        throw std::invalid_argument("a salary range from a user who may not see salaries");
    QStringList where;
    std::vector<Value> values;
    // An empty text adds no condition.
    const auto equal = [&](const char16_t *column, const QString &text) {
        if (text.isEmpty())
            return;
        where << QStringLiteral("合同表.%1 = ?").arg(QString::fromUtf16(column));
        values.emplace_back(text);
    };
    // An absent range adds no condition; both bounds are inclusive and bind in order, low then
    // high.
    const auto between = [&](const char16_t *column, const auto &range) {
        if (!range)
            return;
        where << QStringLiteral("合同表.%1 >= ? AND 合同表.%1 <= ?").arg(QString::fromUtf16(column));
        values.emplace_back(range->first);
        values.emplace_back(range->second);
    };
    equal(u"合同编号", k.number);
    equal(u"员工编号", k.employeeNo);
    equal(u"姓名", k.name);
    equal(u"合同类别", k.kind);
    between(u"首次签订日期", k.start);
    between(u"最后到期日期", k.expiry);
    between(u"首次合同期限", k.years);
    between(u"试用期", k.probation);
    between(u"转正工资", k.regularPay);
    between(u"试用期工资", k.probationPay);
    // The result window's find and sort may name the employee's department
    // (基本表, 部门表), as for the contract reminder; only 合同表's columns show.
    QString sql = selectContracts(withSalaries)
                  + QStringLiteral(" LEFT JOIN 基本表 ON 基本表.员工编号 = 合同表.员工编号"
                                   " LEFT JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码");
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return data::Query(sql, std::move(values));
}

// --- regularisation --------------------------------------------------------------------

void regularise(data::Connection &c, const Regularisation &r)
{
    data::Transaction work(c);
    // The grade, the 基本表 flags, the history row and the current pay are written in this order
    // before commit(). The history row must exist before UpdateMaintable reads the history.
    c.execute(data::Query("UPDATE 工资表 SET 工资级别 = ? WHERE 员工编号 = ?", {Value::textOrNull(r.grade), r.employeeNo}));
    c.execute(data::Query("UPDATE 基本表 SET 是否转正 = ?, 转正日期 = ? WHERE 员工编号 = ?",
                          {true, r.date, r.employeeNo}));
    c.execute(data::Query(
        "INSERT INTO 工资变动表 (员工编号, 变动日期, 基本工资, 岗位工资, 级别工资, 其它补贴, 工资总额) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)",
        {r.employeeNo, r.date, r.basic, r.post, r.level, r.other, r.total()}));
    // The current pay follows the history: the new pay, unless a change of
    // a later date is on record already.
    salary::UpdateMaintable(c, r.employeeNo);
    work.commit();
}

QString readEmployeeName(data::Connection &c, const QString &employeeNo)
{
    return c.scalar(data::Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?", {employeeNo})).toText();
}

} // namespace pelora::contracts
