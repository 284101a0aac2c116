/*
 * Builds the SQL behind the training query dialog. trainingQuery turns the typed conditions into
 * one parameterised query. trainedEmployeeNames and trainingCourses fill the dialog's lists.
 * summariseTrainingCosts rebuilds the connection's 培训经费 work table with per-department figures.
 * trainingCostSummaryQuery reads that table back, so it is only meaningful on a connection where
 * the summary has already been made.
 */
#include "training/training_queries.h"

#include "data/amounts.h"
#include "data/result_set.h"
#include "data/work_tables.h"
#include "forms/field_values.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace pelora::training {

using data::Value;

namespace {

// A cost bound of the query as a clerk types it ("3,500" is 3500, not 3);
// a text that is no amount keeps its leading number, as the query always took.
double costBound(const QString &typed)
{
    // The leading-number fallback applies only when parseTypedAmount yields no value.
    return data::parseTypedAmount(typed).value_or(forms::leadingNumber(typed.trimmed()));
}

} // namespace

data::Query trainingQuery(const TrainingConditions &k, const QString &companyName)
{
    QString sql = QStringLiteral(
        "SELECT 培训管理.员工编号, 培训管理.员工姓名, 部门表.部门名称, 培训管理.培训课程, 培训管理.培训方法, "
        "培训管理.开始日期, 培训管理.结束日期, 培训管理.培训单位, 培训管理.培训经费, 培训管理.培训结果, "
        "培训管理.备注, 培训管理.ID "
        "FROM 培训管理 INNER JOIN 基本表 ON 基本表.员工编号 = 培训管理.员工编号 "
        "INNER JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码");
    QStringList where;
    std::vector<Value> values;
    if (!k.departmentName.isEmpty()) {
        // A name match is used only for a department other than the company without
        // sub-departments. Any other case matches the department code as a prefix, e.g. code "J01"
        // gives LIKE "J01%".
        if (k.departmentName != companyName && !k.withSubDepartments) {
            where << QStringLiteral("部门表.部门名称 = ?");
            values.emplace_back(k.departmentName);
        } else {
            where << QStringLiteral("基本表.部门级码 LIKE ?");
            values.emplace_back(k.departmentCode + u'%');
        }
    }
    if (!k.employeeName.isEmpty()) {
        where << QStringLiteral("培训管理.员工姓名 = ?");
        values.emplace_back(k.employeeName);
    }
    if (!k.course.isEmpty()) {
        where << QStringLiteral("培训管理.培训课程 = ?");
        values.emplace_back(k.course);
    }
    // A cost condition needs a from-bound. With only a from-bound the cost must equal it; a
    // to-bound alone is ignored.
    if (!k.costFrom.trimmed().isEmpty()) {
        if (k.costTo.trimmed().isEmpty()) {
            where << QStringLiteral("培训管理.培训经费 = ?");
            values.emplace_back(costBound(k.costFrom));
        } else {
            where << QStringLiteral("培训管理.培训经费 >= ? AND 培训管理.培训经费 <= ?");
            values.emplace_back(costBound(k.costFrom));
            values.emplace_back(costBound(k.costTo));
        }
    }
    // The to-date is applied only together with a valid from-date.
    if (k.startFrom.isValid()) {
        where << QStringLiteral("培训管理.开始日期 >= ?");
        values.emplace_back(k.startFrom);
        if (k.startTo.isValid()) {
            where << QStringLiteral("培训管理.开始日期 <= ?");
            values.emplace_back(k.startTo);
        }
    }
    // Values were appended in the same order as their placeholders, which keeps the bound
    // parameters aligned with the joined clauses.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND "));
    return data::Query(sql, std::move(values));
}

namespace {

// Null values in the first column are skipped, not turned into empty entries.
QStringList firstColumn(const data::ResultSet &rs)
{
    QStringList out;
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!rs.value(r, 0).isNull())
            out << rs.text(r, 0);
    return out;
}

// The figures of one group of records.
struct Figures {
    qint64 records = 0;
    qint64 failed = 0;
    double cost = 0;
    double scores = 0;
    qint64 scored = 0;
    void add(const Figures &o)
    {
        records += o.records;
        failed += o.failed;
        cost += o.cost;
        scores += o.scores;
        scored += o.scored;
    }
    // Null when no record had a score. Otherwise the mean is rounded to one decimal, e.g. scores
    // 251 over 3 scored gives 83.666…, then round(836.66)/10 = 83.7.
    Value average() const
    {
        if (scored == 0)
            return {};
        return Value(std::round(scores / static_cast<double>(scored) * 10.0) / 10.0);
    }
};

void insertRow(data::Connection &c, const QString &name, const QString &code, const Figures &f)
{
    c.execute(data::Query("INSERT INTO 培训经费 (部门名称, 经费小计, 培训人数, 及格人数, 平均成绩, 部门级码) "
                          "VALUES (?, ?, ?, ?, ?, ?)",
                          {name, f.cost, f.records, f.records - f.failed, f.average(), code}));
}

} // namespace

QStringList trainedEmployeeNames(data::Connection &c)
{
    // The subquery keeps distinct number-and-name pairs, so a name appears once per employee
    // number and is ordered by that number.
    return firstColumn(c.select(data::Query(
        "SELECT 员工姓名 FROM (SELECT DISTINCT 员工编号, 员工姓名 FROM 培训管理) AS trained ORDER BY 员工编号")));
}

QStringList trainingCourses(data::Connection &c)
{
    return firstColumn(c.select(data::Query("SELECT DISTINCT 培训课程 FROM 培训管理 ORDER BY 培训课程")));
}

void summariseTrainingCosts(data::Connection &c, const QDate &start, const QDate &end, int depth)
{
    // One pass over the records of the period, grouped by the department
    // code they were written with; the departments then take the groups of
    // their subtree (a few hundred codes, not the records again).
    const data::ResultSet groups = c.select(data::Query(
        "SELECT 部门级码, count(*), sum(CASE WHEN 培训结果 = ? THEN 1 ELSE 0 END), sum(培训经费), "
        "sum(CASE WHEN 成绩 > 0 THEN 成绩 ELSE 0 END), sum(CASE WHEN 成绩 > 0 THEN 1 ELSE 0 END) "
        "FROM 培训管理 WHERE 开始日期 BETWEEN ? AND ? AND 部门级码 IS NOT NULL GROUP BY 部门级码",
        {QStringLiteral("不及格"), start, end}));
    struct Group {
        QString code;
        Figures figures;
    };
    std::vector<Group> byCode;
    byCode.reserve(static_cast<std::size_t>(groups.rowCount()));
    for (int r = 0; r < groups.rowCount(); ++r) {
        const Value cost = groups.value(r, 3);
        byCode.push_back({groups.text(r, 0),
                          {groups.value(r, 1).toInteger(), groups.value(r, 2).toInteger(),
                           cost.isNull() ? 0.0 : cost.toNumber(), groups.value(r, 4).toNumber(),
                           groups.value(r, 5).toInteger()}});
    }
    // The levels are the texts '1' to '5'.
    const data::ResultSet departments = c.select(
        data::Query("SELECT 部门级码, 部门名称, 级别 FROM 部门表 WHERE 级别 >= '1' AND 级别 <= ? ORDER BY 级别, 部门级码",
                    {QString::number(std::clamp(depth, 1, 5))}));

    // Dropping, creating and filling the table all happen inside this transaction, and commit is
    // reached only after every step has succeeded.
    data::Transaction work(c);
    // The summary is a work table of the connection: another clerk's summary
    // never replaces it. A table of that name in the database (older
    // databases fill it) is left alone.
    const QString table = QString::fromUtf16(TrainingCostTable);
    c.dropWorkTableIfExists(table);
    const std::pair<const char16_t *, data::Kind> columns[] = {
        {u"部门名称", data::Kind::Text},    {u"经费小计", data::Kind::Number}, {u"培训人数", data::Kind::Integer},
        {u"及格人数", data::Kind::Integer}, {u"平均成绩", data::Kind::Number}, {u"部门级码", data::Kind::Text},
    };
    QStringList definitions;
    for (const auto &[name, kind] : columns)
        definitions << QString::fromUtf16(name) + u' ' + c.dialect().columnType(kind);
    data::createWorkTable(c, table, definitions);
    Figures total;
    bool totalWritten = false;
    for (int d = 0; d < departments.rowCount(); ++d) {
        const QString code = departments.text(d, 0);
        // Departments arrive ordered by level, so every level-1 row is written before the first
        // deeper one. The total row goes between them.
        const int level = departments.value(d, 2).toText().toInt();
        if (level > 1 && !totalWritten) {
            insertRow(c, QStringLiteral("公司所有部门"), QStringLiteral("J"), total);
            totalWritten = true;
        }
        Figures f;
        // A department takes each group whose code starts with its own code, so its figures
        // include the groups of its sub-departments.
        for (const Group &g : byCode)
            if (g.code.startsWith(code))
                f.add(g.figures);
        // Departments without records in the period get no row.
        if (f.records == 0)
            continue;
        // The name is indented by one space per level, e.g. a level-2 department starts with two
        // spaces.
        insertRow(c, QString(level, u' ') + departments.text(d, 1), code, f);
        if (level == 1)
            total.add(f);
    }
    // With depth 1 no deeper department exists, so the total row is written last.
    if (!totalWritten)
        insertRow(c, QStringLiteral("公司所有部门"), QStringLiteral("J"), total);
    work.commit();
}

data::Query trainingCostSummaryQuery()
{
    // The average score is shown with one decimal, as the summary has always
    // written it (84 as "84.0").
    return data::Query("SELECT 部门名称, 经费小计, 培训人数, 及格人数, 平均成绩 FROM 培训经费")
        .showDecimals(QStringLiteral("平均成绩"), 1);
}

} // namespace pelora::training
