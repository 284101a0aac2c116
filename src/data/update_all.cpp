#include "data/update_all.h"

#include "data/connection.h"
#include "data/data_source.h"
#include "data/dates.h"

namespace pelora::data {

void updateAll(Connection &c, const QDate &today)
{
    const Dialect &d = c.dialect();
    const qint64 year = today.year();
    const std::pair<const char *, const char *> derived[] = {
        {"年龄", "出生日期"},
        {"本单位工龄", "进本单位日期"},
        {"工龄", "参加工作日期"},
    };
    for (const auto &[target, source] : derived) {
        const QString expr = QStringLiteral("(? - %1)").arg(d.yearOf(QString::fromUtf8(source)));
        c.execute(Query(QStringLiteral("UPDATE 基本表 SET %1 = %2 WHERE %3")
                            .arg(QString::fromUtf8(target), expr, d.isDistinctFrom(QString::fromUtf8(target), expr)),
                        {year, year}));
    }
    c.execute(Query(QStringLiteral(
        "UPDATE 调动记录 SET 部门 = (SELECT 部门表.部门名称 FROM 部门表 WHERE 部门表.部门级码 = 调动记录.部门级码) "
        "WHERE EXISTS (SELECT 1 FROM 部门表 WHERE 部门表.部门级码 = 调动记录.部门级码 AND %1)")
                        .arg(d.isDistinctFrom(QStringLiteral("部门表.部门名称"), QStringLiteral("调动记录.部门")))));
}

void updateAll()
{
    auto c = openConnection();
    updateAll(*c, today());
}

} // namespace pelora::data
