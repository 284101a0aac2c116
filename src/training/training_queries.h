#pragma once

#include "data/connection.h"
#include "data/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace pelora::training {

// The training query's conditions, each applied only when given.
struct TrainingConditions {
    QString departmentName; // the department box (empty: no department condition)
    QString departmentCode; // the picked department's code
    bool withSubDepartments = false;
    QString employeeName;
    QString course;
    QString costFrom; // as typed; the leading number counts
    QString costTo;
    QDate startFrom; // 开始日期 from (and, with startTo, up to)
    QDate startTo;
};

// The records meeting the conditions (no ordering). A department is matched
// by its name unless it is the company (`companyName`) or its sub-departments
// are included, when the employees' department codes below it are taken.
data::Query trainingQuery(const TrainingConditions &conditions, const QString &companyName);

// The names of the employees with training records and the courses, for the
// query dialog's lists.
QStringList trainedEmployeeNames(data::Connection &c);
QStringList trainingCourses(data::Connection &c);

// The training-cost summary: makes the connection's work table 培训经费
// (data/work_tables.h) anew and fills it, in one transaction, with a row per department of the levels 1 to `depth`
// holding records started between `start` and `end` (by the department code
// stored with each record, sub-departments included): the cost, the number
// of records, those not failed (培训结果 "不及格") and the average of the
// scores above 0 (one decimal); and the total row "公司所有部门" ("J"), the
// sum of the level-1 rows.
void summariseTrainingCosts(data::Connection &c, const QDate &start, const QDate &end, int depth);
// What the result window shows of the work table (ordered by the caller),
// read on the connection that made it.
data::Query trainingCostSummaryQuery();

inline constexpr char16_t TrainingCostTable[] = u"培训经费";
// The work session the summary is made in and the result window reads it
// through (data/work_tables.h).
inline constexpr char16_t TrainingCostSession[] = u"培训经费汇总";

inline constexpr char16_t TrainingQueryRequester[] = u"普通培训查询";
inline constexpr char16_t TrainingCostRequester[] = u"培训经费查询";

} // namespace pelora::training
