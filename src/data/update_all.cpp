#include "data/update_all.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"

#include <QStringList>

namespace pelora::data {

std::vector<Query> updateAllStatements(const Dialect &d, int year)
{
    std::vector<Query> out;
    const std::pair<const char *, const char *> derived[] = {
        {"年龄", "出生日期"},
        {"本单位工龄", "进本单位日期"},
        {"工龄", "参加工作日期"},
    };
    // One statement for the three figures: the rows to change are found in
    // the index that covers the dates and the figures, and only they are
    // written, each once.
    QStringList assignments, differs;
    std::vector<Value> params;
    for (const auto &[target, source] : derived) {
        const QString expr = QStringLiteral("(? - %1)").arg(d.yearOf(QString::fromUtf8(source)));
        assignments << QStringLiteral("%1 = %2").arg(QString::fromUtf8(target), expr);
        differs << d.isDistinctFrom(QString::fromUtf8(target), expr);
    }
    for (int i = 0; i < 6; ++i)
        params.emplace_back(qint64(year));
    out.emplace_back(QStringLiteral("UPDATE 基本表 SET %1 WHERE 员工编号 IN (SELECT 员工编号 FROM 基本表 WHERE %2)")
                         .arg(assignments.join(QStringLiteral(", ")), differs.join(QStringLiteral(" OR "))),
                     std::move(params));
    out.emplace_back(QStringLiteral(
        "UPDATE 调动记录 SET 部门 = (SELECT 部门表.部门名称 FROM 部门表 WHERE 部门表.部门级码 = 调动记录.部门级码) "
        "WHERE ID IN (SELECT ID FROM 调动记录 WHERE EXISTS "
        "(SELECT 1 FROM 部门表 WHERE 部门表.部门级码 = 调动记录.部门级码 AND %1))")
                         .arg(d.isDistinctFrom(QStringLiteral("部门表.部门名称"), QStringLiteral("调动记录.部门"))));
    return out;
}

void updateAll(Connection &c, const QDate &today)
{
    // Ages, both seniorities and the journal's names change together or not at all.
    Transaction tx(c);
    for (const Query &q : updateAllStatements(c.dialect(), today.year()))
        c.execute(q);
    tx.commit();
}

void updateAll()
{
    auto c = openConnection();
    updateAll(*c, today());
}

} // namespace pelora::data
