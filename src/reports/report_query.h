#pragma once

#include "data/query.h"

#include <QString>

#include <vector>

namespace pelora::reports {

// A list query taken apart the way the report preview needs it: the items
// of its select list (so that the person can choose which of them to print)
// and everything from its first FROM on (kept to rebuild the query from a
// new choice of items). Commas, parentheses and FROM inside quotes or
// parentheses (functions, sub-queries) do not count; the bound values go
// with the part whose placeholders they fill.
struct SelectItem {
    QString text; // as written in the query, trimmed: "基本表.员工编号", "count(*) AS n"
    std::vector<data::Value> params;
};

struct SelectParts {
    bool valid = false;    // a SELECT with a FROM was found
    QString modifier;      // "DISTINCT" or "ALL" when the list begins with it
    std::vector<SelectItem> items;
    bool star = false;     // the list has "*" or "table.*"
    data::Query from;      // " FROM ..." with its values
};

SelectParts splitSelect(const data::Query &query);

// "SELECT " [+ modifier + " "] + the items joined with "," + the FROM part.
data::Query buildSelect(const SelectParts &parts, const std::vector<SelectItem> &items);

} // namespace pelora::reports
