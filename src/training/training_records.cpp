/*
 * Reads and writes the training records of 培训管理. Typed cost and score texts become numeric values
 * through typedNumber, and readTrainingRecord turns stored numbers back into text, so a record can
 * go through Course in both directions. addCourse inserts one row per trainee in a single
 * transaction and turns any refused row into a TraineeFailed.
 */
#include "training/training_records.h"

#include "data/db_error.h"
#include "data/result_set.h"
#include "forms/field_values.h"

namespace pelora::training {

using data::Value;

namespace {

// A typed number of the course: null when empty, else the amount as a clerk
// types it ("1200元" and "1,200" are 1200). The dialog refuses any other
// text before it writes (courseNumbersProblem); one reaching here anyway is
// refused rather than stored as 0.
Value typedNumber(const QString &typed)
{
    // A text that amountValue rejects raises a DbError with condition Other. Inside addCourse this
    // is caught like a database refusal, so it is reported against the first trainee.
    const std::optional<Value> v = forms::amountValue(typed);
    if (!v)
        throw data::DbError(data::DbCondition::Other, forms::notAnAmountText(typed.trimmed()));
    return *v;
}

QString numberText(const Value &v)
{
    // Gives the stored number back as editable text, and an empty text for null.
    return v.isNull() ? QString() : data::formatNumber(v.toNumber());
}

} // namespace

data::Query trainingListQuery(const QString &departmentCode, const QDate &start, const QDate &end)
{
    QString sql = QStringLiteral(
        "SELECT 培训管理.员工编号, 培训管理.员工姓名, 部门表.部门名称, 培训管理.培训课程, 培训管理.培训方法, "
        "培训管理.开始日期, 培训管理.结束日期, 培训管理.培训单位, 培训管理.培训经费, 培训管理.成绩, "
        "培训管理.培训结果, 培训管理.备注, 培训管理.ID "
        "FROM 培训管理 INNER JOIN 基本表 ON 基本表.员工编号 = 培训管理.员工编号 "
        "INNER JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 WHERE 基本表.部门级码 LIKE ?");
    // The subtree is matched through the employee's current code in 基本表, not the code stored on
    // the record.
    std::vector<Value> values{departmentCode + u'%'};
    // The period filters on 结束日期 and applies only when both dates are valid; a single date is
    // ignored.
    if (start.isValid() && end.isValid()) {
        sql += QStringLiteral(" AND 培训管理.结束日期 BETWEEN ? AND ?");
        values.emplace_back(start);
        values.emplace_back(end);
    }
    return data::Query(sql, std::move(values));
}

const QStringList &trainingMethods()
{
    static const QStringList methods{QStringLiteral("讲座"), QStringLiteral("讨论"), QStringLiteral("演练"),
                                     QStringLiteral("专题学习班"), QStringLiteral("送外委培")};
    return methods;
}

const QStringList &trainingResults()
{
    static const QStringList results{QStringLiteral("优秀"), QStringLiteral("及格"), QStringLiteral("不及格")};
    return results;
}

std::vector<Trainee> traineesInService(data::Connection &c)
{
    // The LEFT JOIN keeps employees whose department code has no 部门表 row; their department name is
    // empty.
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 基本表.员工编号, 基本表.姓名, 部门表.部门名称, 基本表.部门级码 FROM 基本表 "
        "LEFT JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 WHERE 基本表.状态 = ? "
        "ORDER BY 基本表.员工编号, 基本表.部门级码",
        {QStringLiteral("在职")}));
    std::vector<Trainee> trainees;
    trainees.reserve(static_cast<std::size_t>(rs.rowCount()));
    for (int r = 0; r < rs.rowCount(); ++r)
        trainees.push_back({rs.text(r, 0), rs.text(r, 1), rs.text(r, 2), rs.text(r, 3)});
    return trainees;
}

QString courseNumbersProblem(const Course &course)
{
    // Cost is checked before score, and only the first problem found is returned.
    if (!forms::amountValue(course.cost))
        return QStringLiteral("培训经费") + forms::notAnAmountText(course.cost.trimmed());
    if (!forms::amountValue(course.score))
        return QStringLiteral("考试成绩“%1”不是数字，请输入数字。").arg(course.score.trimmed());
    return {};
}

// what() carries a fixed English text. The text meant for the clerk, with the employee number,
// name and reason, is held separately in message_.
TraineeFailed::TraineeFailed(const Trainee &trainee, const QString &why)
    : std::runtime_error("a trainee's record was refused"),
      message_(QStringLiteral("员工 %1 %2 的培训记录无法写入：%3\n所有人员的培训记录都没有保存。")
                   .arg(trainee.employeeNo, trainee.name, why))
{
}

void addCourse(data::Connection &c, const Course &course, const std::vector<Trainee> &trainees)
{
    // The commit is reached only after every insert has succeeded. A throw leaves the loop before
    // it.
    data::Transaction work(c);
    const QString insert = QStringLiteral(
        "INSERT INTO 培训管理 (员工编号, 员工姓名, 培训课程, 培训方法, 培训单位, 培训经费, 成绩, 培训结果, 备注, "
        "开始日期, 结束日期, 部门级码) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    for (const Trainee &t : trainees) {
        try {
            // The employee number is bound as it stands, while the other texts become null when
            // empty. The department code comes from the trainee entry, which is the code the cost
            // summary later groups by.
            c.execute(data::Query(insert,
                                  {t.employeeNo, Value::textOrNull(t.name), Value::textOrNull(course.course),
                                   Value::textOrNull(course.method), Value::textOrNull(course.provider),
                                   typedNumber(course.cost), typedNumber(course.score),
                                   Value::textOrNull(course.result), Value::textOrNull(course.remark), course.start,
                                   course.end, Value::textOrNull(t.departmentCode)}));
        } catch (const data::DbError &e) {
            // Only DbError is converted. The trainee named is the one whose insert, or whose typed
            // numbers, failed.
            throw TraineeFailed(t, e.description());
        }
    }
    work.commit();
}

std::optional<TrainingRecord> readTrainingRecord(data::Connection &c, qint64 id)
{
    // The LEFT JOINs still return a record whose employee or department no longer exists, with an
    // empty department name. The department code is the one stored on the record.
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 培训管理.员工编号, 培训管理.员工姓名, 部门表.部门名称, 培训管理.部门级码, 培训管理.培训课程, "
        "培训管理.培训方法, 培训管理.培训单位, 培训管理.培训经费, 培训管理.成绩, 培训管理.培训结果, 培训管理.备注, "
        "培训管理.开始日期, 培训管理.结束日期 FROM 培训管理 "
        "LEFT JOIN 基本表 ON 基本表.员工编号 = 培训管理.员工编号 "
        "LEFT JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码 WHERE 培训管理.ID = ?",
        {id}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    TrainingRecord r;
    r.id = id;
    r.trainee = {rs.text(0, 0), rs.text(0, 1), rs.text(0, 2), rs.text(0, 3)};
    // The values follow the member order of Course: course, method, provider, cost, score, result,
    // remark, start, end.
    r.course = {rs.text(0, 4),
                rs.text(0, 5),
                rs.text(0, 6),
                numberText(rs.value(0, 7)),
                numberText(rs.value(0, 8)),
                rs.text(0, 9),
                rs.text(0, 10),
                rs.value(0, 11).toDate(),
                rs.value(0, 12).toDate()};
    return r;
}

void updateCourse(data::Connection &c, qint64 id, const Course &course)
{
    // Employee number, name and department code are not part of the SET list. A rejected cost or
    // score throws from typedNumber before anything is executed.
    c.execute(data::Query(
        "UPDATE 培训管理 SET 培训课程 = ?, 培训方法 = ?, 培训单位 = ?, 培训结果 = ?, 备注 = ?, 开始日期 = ?, "
        "结束日期 = ?, 培训经费 = ?, 成绩 = ? WHERE ID = ?",
        {Value::textOrNull(course.course), Value::textOrNull(course.method), Value::textOrNull(course.provider),
         Value::textOrNull(course.result), Value::textOrNull(course.remark), course.start, course.end,
         typedNumber(course.cost), typedNumber(course.score), id}));
}

void deleteTrainingRecord(data::Connection &c, qint64 id)
{
    c.execute(data::Query("DELETE FROM 培训管理 WHERE ID = ?", {id}));
}

} // namespace pelora::training
