#pragma once

// The department the tree-click benchmarks click: the level-1 or level-2
// department whose subtree holds the number of rows closest to a target,
// filled up to the target by moving rows of other departments into it (the
// seeded tree has no department that large).

#include "data/connection.h"
#include "data/query.h"

#include <QString>

#include <cstdlib>

namespace pelora::bench {

// The rows counted: a table with a 部门级码 column, the condition they meet
// (one bound value, or none when `value` is empty) and the key that names
// one row.
struct DepartmentRows {
    const char *table;
    const char *condition; // e.g. "状态 = ?" or "变更说明 IS NOT NULL"
    QString value;
    const char *key;
};

struct DepartmentNode {
    QString code;
    int rows = 0;
};

namespace detail {
// The statement with the table, condition and key put in (constants of the
// benchmark, never input), its values around the condition's own.
inline data::Query rowsQuery(const DepartmentRows &r, const QString &sql, std::vector<data::Value> before,
                             std::vector<data::Value> after)
{
    std::vector<data::Value> values = std::move(before);
    if (!r.value.isEmpty())
        values.emplace_back(r.value);
    for (data::Value &v : after)
        values.push_back(std::move(v));
    QString text = sql;
    text.replace(QStringLiteral("{table}"), QString::fromUtf8(r.table))
        .replace(QStringLiteral("{condition}"), QString::fromUtf8(r.condition))
        .replace(QStringLiteral("{key}"), QString::fromUtf8(r.key));
    return data::Query(text, std::move(values));
}
} // namespace detail

inline DepartmentNode nodeNear(data::Connection &c, const DepartmentRows &r, int target)
{
    const data::ResultSet perCode = c.select(
        detail::rowsQuery(r, QStringLiteral("SELECT 部门级码, count(*) FROM {table} WHERE {condition} GROUP BY 部门级码"), {}, {}));
    const data::ResultSet nodes =
        c.select(data::Query("SELECT 部门级码 FROM 部门表 WHERE length(部门级码) IN (4, 7) ORDER BY 部门级码"));
    DepartmentNode best;
    for (int n = 0; n < nodes.rowCount(); ++n) {
        const QString code = nodes.text(n, 0);
        int count = 0;
        for (int row = 0; row < perCode.rowCount(); ++row)
            if (perCode.text(row, 0).startsWith(code))
                count += static_cast<int>(perCode.value(row, 1).toInteger());
        if (best.code.isEmpty() || std::abs(count - target) < std::abs(best.rows - target))
            best = {code, count};
    }
    return best;
}

inline void fillNodeTo(data::Connection &c, const DepartmentRows &r, DepartmentNode &node, int target)
{
    const QString subtree = node.code + u'%';
    if (node.rows < target)
        c.execute(detail::rowsQuery(r,
                                    QStringLiteral("UPDATE {table} SET 部门级码 = ? WHERE {key} IN (SELECT {key} FROM {table} "
                                                   "WHERE {condition} AND 部门级码 NOT LIKE ? ORDER BY {key} LIMIT ?)"),
                                    {node.code}, {subtree, target - node.rows}));
    node.rows = static_cast<int>(
        c.scalar(detail::rowsQuery(r, QStringLiteral("SELECT count(*) FROM {table} WHERE {condition} AND 部门级码 LIKE ?"), {},
                                   {subtree}))
            .toInteger());
}

} // namespace pelora::bench
