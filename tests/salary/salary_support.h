#pragma once

#include "data/connection.h"
#include "data/result_set.h"

#include <QStringList>

namespace pelora::test {

// The four current amounts of an employee as "basic/post/level/other", "-"
// for an amount without value.
inline QString currentSalary(data::Connection &c, const char *employeeNo)
{
    const data::ResultSet rs = c.select(data::Query(
        "SELECT 基本工资, 岗位工资, 级别工资, 其它补贴 FROM 工资表 WHERE 员工编号 = ?", {QString::fromLatin1(employeeNo)}));
    QStringList parts;
    for (int i = 0; i < 4; ++i)
        parts << (rs.isNull(0, i) ? QStringLiteral("-") : data::formatNumber(rs.value(0, i).toNumber()));
    return parts.join(u'/');
}

} // namespace pelora::test
