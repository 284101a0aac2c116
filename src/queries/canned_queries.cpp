/*
 * Builds the change-journal queries of the 查询 menu and the query of in-service employees without a
 * contract. Each ChangeQuery is looked up in a fixed table for its menu item and title words.
 * changeQueryKinds turns a query into the 变更说明 texts it lists, and changeRecordQuery binds those
 * texts and the period as values of one parameterised statement. monthOf gives the first and last
 * day of a calendar month for the period.
 */
#include "queries/canned_queries.h"

#include "changes/change_journal.h"
#include "changes/change_records.h"
#include "data/connection.h"
#include "data/dates.h"
#include "data/employment_status.h"

namespace pelora::queries {

namespace {

struct ChangeQueryRow {
    ChangeQuery which;
    const char16_t *menuItem;
    const char16_t *titleWords;
};

// One row per ChangeQuery; rowOf searches it in order.
const ChangeQueryRow kRows[] = {
    {ChangeQuery::NewArrivals, u"mnuNuewcome", u" 新调入本单位人员"},
    {ChangeQuery::Transfers, u"mnuChangequery", u" 内部调动人员"},
    {ChangeQuery::Leavers, u"mnuLeave", u" 离职人员"},
    {ChangeQuery::Retirees, u"mnuRetirequery", u"退休人员"},
    {ChangeQuery::Reinstated, u"mnuRecome", u" 复职人员"},
};

const ChangeQueryRow &rowOf(ChangeQuery which)
{
    for (const ChangeQueryRow &r : kRows)
        if (r.which == which)
            return r;
    // Reached only when no row matches, which gives the first row's menu item and words instead of
    // failing.
    return kRows[0];
}

} // namespace

QString changeQueryMenuItem(ChangeQuery which)
{
    return QString::fromUtf16(rowOf(which).menuItem);
}

QString changeQueryTitle(ChangeQuery which, const QDate &start, const QDate &end)
{
    // The title words carry their own leading space except 退休人员, so that title follows the end
    // date directly.
    return data::dateText(start) + u'~' + data::dateText(end) + QString::fromUtf16(rowOf(which).titleWords);
}

QStringList leaveCategories(data::Connection &c)
{
    QStringList kinds = changes::readLeaveKinds(c);
    // Blank names are dropped so an empty row of the table is no kind; if nothing is left, the
    // three built-in kinds are used, without Retired.
    kinds.removeAll(QString());
    if (kinds.isEmpty())
        for (const char16_t *k : {data::status::Resigned, data::status::Seconded, data::status::UnpaidLeave})
            kinds << QString::fromUtf16(k);
    return kinds;
}

QStringList changeQueryKinds(data::Connection &c, ChangeQuery which)
{
    switch (which) {
    case ChangeQuery::NewArrivals: return {changes::kindText(changes::ChangeKind::Hire)};
    case ChangeQuery::Transfers: return {changes::kindText(changes::ChangeKind::Transfer)};
    case ChangeQuery::Leavers: return leaveCategories(c);
    case ChangeQuery::Retirees: return {QString::fromUtf16(data::status::Retired)};
    case ChangeQuery::Reinstated: return {changes::kindText(changes::ChangeKind::Reinstatement)};
    }
    // Reached only for a value outside the enumerators; the empty list makes changeRecordQuery
    // match no row.
    return {};
}

data::Query changeRecordQuery(const QStringList &kinds, const QDate &start, const QDate &end)
{
    // One "?" per kind, its value bound in the same order: kinds {请辞, 外调} give "IN (?,?)" with
    // those two values.
    QStringList marks;
    std::vector<data::Value> values;
    for (const QString &k : kinds) {
        marks << QStringLiteral("?");
        values.emplace_back(k);
    }
    // An empty kind list gives "IN (NULL)", which no row matches, rather than the invalid "IN ()".
    data::Query q(QStringLiteral("SELECT 调动记录.员工编号, 调动记录.姓名, 调动记录.部门, 调动记录.职务, 基本表.进本单位日期, "
                                 "调动记录.变动日期, 基本表.学历, 基本表.毕业院校, 基本表.毕业日期, 基本表.专业, 基本表.状态"
                                 " FROM 调动记录 INNER JOIN 基本表 ON 调动记录.员工编号 = 基本表.员工编号"
                                 " WHERE 调动记录.变更说明 IN (%1)")
                      .arg(marks.isEmpty() ? QStringLiteral("NULL") : marks.join(u',')),
                  std::move(values));
    // Both ends are included; these two values come after the kind values, matching the order of
    // the placeholders.
    q.append(" AND 调动记录.变动日期 >= ? AND 调动记录.变动日期 <= ?", {start, end});
    return q;
}

MonthPeriod monthOf(const QDate &day)
{
    // The last day is the first of the next month minus one day, so month lengths and leap years
    // need no table.
    const QDate first(day.year(), day.month(), 1);
    return {first, first.addMonths(1).addDays(-1)};
}

data::Query withoutContractQuery()
{
    // The in-service status is the only bound value; NOT EXISTS keeps an employee only when 合同表
    // holds no row with the same 员工编号.
    return data::Query(
        "SELECT 基本表.所属部门, 基本表.员工编号, 基本表.姓名, 基本表.性别, 基本表.年龄, 基本表.政治面貌, 基本表.学历, "
        "基本表.专业, 基本表.毕业院校, 基本表.毕业日期, 基本表.职称, 基本表.担任职务, 基本表.员工类别, "
        "基本表.参加工作日期, 基本表.进本单位日期, 基本表.状态"
        " FROM 基本表 WHERE 基本表.状态 = ?"
        " AND NOT EXISTS (SELECT 1 FROM 合同表 WHERE 合同表.员工编号 = 基本表.员工编号)",
        {QString::fromUtf16(data::status::InService)});
}

} // namespace pelora::queries
