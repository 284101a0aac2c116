#pragma once

// What the query result window needs to know of the query families it
// shows (the archive query, the canned queries, the reminders, and the
// contract, training and reward queries): one row per requesting name.
// A family without a row opens the employee's record and shows the query
// it was handed.

#include "data/query.h"

#include <QString>

#include <functional>

namespace pelora::queries {

struct ResultFamily {
    QString requester; // requestingWindow
    // "打开档案" opens the current row's employee (a list of employees).
    bool opensRecord = true;
    // When set, the window runs this when it opens instead of the query it
    // was handed (a summary that first fills its work table); may throw
    // data::DbError.
    std::function<data::Query()> openingQuery;
    // When set, the work session (data/work_tables.h) whose work table the
    // query reads: the window reads its list on that session's connection.
    QString workSession;
};

// A row of the same requester replaces the one before.
void registerResultFamily(ResultFamily family);
// Null for a family without a row.
const ResultFamily *resultFamily(const QString &requester);

// The families registered by this subsystem (the training cost summary, a
// list of departments, opens no record).
void registerResultFamilies();

// A title naming a contract expiry prints through the drop-down of "打印".
bool printsContractExpiry(const QString &queryTitle);

inline constexpr char16_t ContractExpiryReport[] = u"合同到期名单";
inline constexpr char16_t RenewalFormKind[] = u"合同续签/终止确认表";
inline constexpr char16_t NoDirectPrintMessage[] =
    u"暂时不提供直接打印功能。请先用《浏览选项》下的《界面字段控制》组织显示内容，再用《导出》的方法导出至Excel内打印。";

} // namespace pelora::queries
