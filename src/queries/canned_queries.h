#pragma once

// The canned queries of the 查询 menu: the change journal of one period by
// kind (new arrivals, transfers, leavers, retirees, the reinstated) and the
// employees in service without a contract.

#include "data/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace pelora::data {
class Connection;
}

namespace pelora::queries {

inline constexpr char16_t ChangeQueryRequester[] = u"人事变动查询";
inline constexpr char16_t WithoutContractRequester[] = u"未签合同";
inline constexpr char16_t WithoutContractTitle[] = u"查询未签合同员工";

// The change-record queries, each a kind of the journal.
enum class ChangeQuery { NewArrivals, Transfers, Leavers, Retirees, Reinstated };

// The menu item that starts it ("mnuNuewcome", ...).
QString changeQueryMenuItem(ChangeQuery which);
// The result title: period start + "~" + period end + the kind's words
// (" 新调入本单位人员", " 内部调动人员", " 离职人员", "退休人员", " 复职人员").
QString changeQueryTitle(ChangeQuery which, const QDate &start, const QDate &end);
// The 变更说明 texts it lists: one kind, or for the leavers every kind of
// 离职类别表 in its order (请辞, 外调 and 停薪留职 when the table is empty).
QStringList changeQueryKinds(data::Connection &c, ChangeQuery which);
// The leave kinds of 离职类别表 alone, and the fallback.
QStringList leaveCategories(data::Connection &c);

// The change records of the kinds with 变动日期 from start to end (both
// included), each with the employee's archive columns.
data::Query changeRecordQuery(const QStringList &kinds, const QDate &start, const QDate &end);

// The current month: its first and its last day.
struct MonthPeriod {
    QDate start;
    QDate end;
};
MonthPeriod monthOf(const QDate &day);

// The employees in service without a row of 合同表.
data::Query withoutContractQuery();

} // namespace pelora::queries
