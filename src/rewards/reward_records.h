#pragma once

#include "data/connection.h"
#include "data/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelora::rewards {

// The rewards and punishments (奖惩表): one row per reward or punishment of
// one employee, its category a text of 奖惩类别表.

// The reward window's list: the records of the employees whose current
// department lies in the subtree of `departmentCode`, 奖惩日期 within the
// period.
data::Query rewardListQuery(const QString &departmentCode, const QDate &start, const QDate &end);

// The query dialog's result: the records between two dates (inclusive) of
// any of the categories (every category when none is given), unordered.
data::Query rewardQuery(const QDate &start, const QDate &end, const QStringList &categories);

// The categories, in the table's order.
QStringList rewardCategories(data::Connection &c);

struct RewardRecord {
    QString employeeNo;   // 员工编号
    QString name;         // the employee's 姓名 (read, never written)
    QString category;     // 奖惩类别
    QString proposer;     // 提案人
    QDate eventDate;      // 事件发生日期
    QDate date;           // 奖惩日期
    QString description;  // 奖惩说明
};

// The name of an employee; empty when there is none.
QString employeeName(data::Connection &c, const QString &employeeNo);
std::optional<RewardRecord> readRewardRecord(data::Connection &c, qint64 id);
// Empty category and proposer are kept as empty texts; 次数 is left to the
// table's default.
void insertRewardRecord(data::Connection &c, const RewardRecord &r);
void updateRewardRecord(data::Connection &c, qint64 id, const RewardRecord &r);
void deleteRewardRecord(data::Connection &c, qint64 id);

} // namespace pelora::rewards
