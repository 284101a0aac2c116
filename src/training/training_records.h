#pragma once

#include "data/connection.h"
#include "data/query.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

namespace pelora::training {

// The training records (培训管理): one row per employee and course, holding
// the employee's name and department code as they were when it was written.

// The training window's list: the records of the employees whose current
// department lies in the subtree of `departmentCode` ("J": every employee
// with a department), their 结束日期 within the period when one is given.
data::Query trainingListQuery(const QString &departmentCode, const QDate &start = {}, const QDate &end = {});

// What one course is: the same for each of its trainees.
struct Course {
    QString course;   // 培训课程
    QString method;   // 培训方法
    QString provider; // 培训单位
    QString cost;     // 培训经费 as typed: empty is null, else its leading number
    QString score;    // 成绩 as typed, the same way
    QString result;   // 培训结果
    QString remark;   // 备注
    QDate start;      // 开始日期
    QDate end;        // 结束日期
};

// One entry of the trainee lists.
struct Trainee {
    QString employeeNo;
    QString name;
    QString departmentName;
    QString departmentCode;
};

// The training methods and results offered (any other text may be typed).
const QStringList &trainingMethods();
const QStringList &trainingResults();

// The employees in service, by number and department code, to choose the
// trainees from.
std::vector<Trainee> traineesInService(data::Connection &c);

// Why the typed cost or score cannot be stored (empty when both can): each
// is empty or an amount as a clerk types it ("1200元", "3,500").
QString courseNumbersProblem(const Course &course);

// A course for a failed trainee: which employee's row could not be written.
// Nothing was written for anyone.
class TraineeFailed : public std::runtime_error {
public:
    TraineeFailed(const Trainee &trainee, const QString &why);
    const QString &message() const { return message_; }

private:
    QString message_;
};

// Writes one record per trainee (the same employee may stand twice), all in
// one transaction: every record or none (TraineeFailed names the trainee
// whose record was refused).
void addCourse(data::Connection &c, const Course &course, const std::vector<Trainee> &trainees);

// One record with the name of its employee's department as it is now.
struct TrainingRecord {
    qint64 id = 0;
    Trainee trainee;
    Course course;
};
std::optional<TrainingRecord> readTrainingRecord(data::Connection &c, qint64 id);
// The course of one record; its employee, name and department stay.
void updateCourse(data::Connection &c, qint64 id, const Course &course);
void deleteTrainingRecord(data::Connection &c, qint64 id);

} // namespace pelora::training
