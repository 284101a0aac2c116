/*
 * Builds the queries for 奖惩表 and runs its reads and writes on a data::Connection. The list and
 * query-dialog queries share one column list and one join, and every input is bound as a ?
 * parameter, never spliced into the text. The list query alone adds 奖惩表.IDD as its last column,
 * the id that readRewardRecord, updateRewardRecord and deleteRewardRecord take. The single-record
 * read joins 基本表 with LEFT JOIN, so a record is still found when its employee row is gone.
 */
#include "rewards/reward_records.h"

#include "data/result_set.h"

namespace pelora::rewards {

using data::Value;

namespace {

// Nine columns; rewardListQuery appends IDD as a tenth, so a list row's id sits after 奖惩说明.
const char kListColumns[] =
    "SELECT 奖惩表.员工编号, 基本表.姓名, 部门表.部门名称, 奖惩表.奖惩日期, 奖惩表.奖惩类别, 奖惩表.次数, "
    "奖惩表.提案人, 奖惩表.事件发生日期, 奖惩表.奖惩说明";
// Both joins are INNER, so records whose employee or whose employee's department row is missing
// drop out of the lists.
const char kFrom[] = " FROM 奖惩表 INNER JOIN 基本表 ON 基本表.员工编号 = 奖惩表.员工编号 "
                     "INNER JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码";

} // namespace

data::Query rewardListQuery(const QString &departmentCode, const QDate &start, const QDate &end)
{
    // The trailing % makes LIKE a prefix match: code "01" matches "01" itself and "0103" below it;
    // the three values fill the three ? in order.
    return data::Query(QString::fromUtf8(kListColumns) + QStringLiteral(", 奖惩表.IDD") + QString::fromUtf8(kFrom)
                           + QStringLiteral(" WHERE 基本表.部门级码 LIKE ? AND 奖惩表.奖惩日期 BETWEEN ? AND ?"),
                       {departmentCode + u'%', start, end});
}

data::Query rewardQuery(const QDate &start, const QDate &end, const QStringList &categories)
{
    QString sql = QString::fromUtf8(kListColumns) + QString::fromUtf8(kFrom)
                  + QStringLiteral(" WHERE 奖惩表.奖惩日期 BETWEEN ? AND ?");
    std::vector<Value> values{start, end};
    // With no categories no IN clause is added, so every category passes; two categories give "IN
    // (?, ?)" and values {start, end, a, b}, marks and values growing together.
    if (!categories.isEmpty()) {
        QStringList marks;
        for (const QString &category : categories) {
            marks << QStringLiteral("?");
            values.emplace_back(category);
        }
        sql += QStringLiteral(" AND 奖惩表.奖惩类别 IN (") + marks.join(QStringLiteral(", ")) + u')';
    }
    return data::Query(sql, std::move(values));
}

QStringList rewardCategories(data::Connection &c)
{
    const data::ResultSet rs = c.select(data::Query("SELECT 奖惩类别 FROM 奖惩类别表 ORDER BY 编码"));
    QStringList categories;
    // Null categories are skipped, so the list can be shorter than the table.
    for (int r = 0; r < rs.rowCount(); ++r)
        if (!rs.value(r, 0).isNull())
            categories << rs.text(r, 0);
    return categories;
}

QString employeeName(data::Connection &c, const QString &employeeNo)
{
    const Value name = c.scalar(data::Query("SELECT 姓名 FROM 基本表 WHERE 员工编号 = ?", {employeeNo}));
    return name.isNull() ? QString() : name.toText();
}

std::optional<RewardRecord> readRewardRecord(data::Connection &c, qint64 id)
{
    // The LEFT JOIN leaves 姓名 null when the employee row is missing, rather than losing the
    // record.
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 奖惩表.员工编号, 基本表.姓名, 奖惩表.奖惩类别, 奖惩表.提案人, 奖惩表.事件发生日期, 奖惩表.奖惩日期, "
        "奖惩表.奖惩说明 FROM 奖惩表 LEFT JOIN 基本表 ON 基本表.员工编号 = 奖惩表.员工编号 WHERE 奖惩表.IDD = ?",
        {id}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    // Column positions follow the struct's field order: 4 is 事件发生日期, 5 is 奖惩日期.
    return RewardRecord{rs.text(0, 0),          rs.text(0, 1),          rs.text(0, 2), rs.text(0, 3),
                        rs.value(0, 4).toDate(), rs.value(0, 5).toDate(), rs.text(0, 6)};
}

void insertRewardRecord(data::Connection &c, const RewardRecord &r)
{
    // The name field is never written, and 次数 is not listed.
    c.execute(data::Query("INSERT INTO 奖惩表 (员工编号, 奖惩类别, 提案人, 事件发生日期, 奖惩日期, 奖惩说明) "
                          "VALUES (?, ?, ?, ?, ?, ?)",
                          {r.employeeNo, r.category, r.proposer, r.eventDate, r.date, r.description}));
}

void updateRewardRecord(data::Connection &c, qint64 id, const RewardRecord &r)
{
    // IDD is the seventh and last value, matching the WHERE placeholder.
    c.execute(data::Query("UPDATE 奖惩表 SET 员工编号 = ?, 奖惩类别 = ?, 提案人 = ?, 事件发生日期 = ?, 奖惩日期 = ?, "
                          "奖惩说明 = ? WHERE IDD = ?",
                          {r.employeeNo, r.category, r.proposer, r.eventDate, r.date, r.description, id}));
}

void deleteRewardRecord(data::Connection &c, qint64 id)
{
    c.execute(data::Query("DELETE FROM 奖惩表 WHERE IDD = ?", {id}));
}

} // namespace pelora::rewards
