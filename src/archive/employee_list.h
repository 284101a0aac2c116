#pragma once

#include "data/query.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::archive {

// The employee list of the browse window: 部门表 joined to 基本表 on 部门级码,
// 33 columns in the order the grid, the export and the printed list show
// them. Employees whose department does not exist are not listed.
struct ListColumn {
    QString name;       // as the list names it
    QString expression; // qualified where both tables have the column
};
const std::vector<ListColumn> &employeeListColumns();
QStringList employeeListColumnNames();

// The list of one library (`状态`), of the department subtree of a code
// (empty: the whole library), in an ordering made of the list's own column
// names (" ORDER BY 员工编号"; empty: none).
data::Query employeeListQuery(const QString &status, const QString &departmentCode, const QString &orderBy);

// The list as the browse window first shows it: the in-service library, all
// departments, by employee number.
data::Query inServiceEmployeeList();

// The same list with only the columns whose flag is set (the printed list of
// the columns the window shows).
data::Query employeeListQuery(const QString &status, const QString &departmentCode, const QString &orderBy,
                              const std::vector<bool> &visible);

// The address list: 员工编号, 姓名, 部门名称, 电话, 手机, EMAIL, 家庭住址.
data::Query addressListQuery(const QString &status, const QString &departmentCode);

} // namespace pelora::archive
