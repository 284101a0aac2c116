/*
 * Builds the queries behind the browse window's employee list. A fixed table of 33 columns pairs
 * each list name with the SQL expression that reads it, and one shared builder turns chosen
 * expressions into a join of 部门表 and 基本表, filtered by 状态 and optionally by a department subtree,
 * with an ordering appended. The full list, the in-service list and the flag-restricted list all
 * pick expressions from that table by position, while the address list passes its own seven.
 */
#include "archive/employee_list.h"

#include "data/employment_status.h"
#include "organisation/department_code.h"

namespace pelora::archive {

namespace {

// The list name and the column name are the same here; 部门名称 is the one column built by hand, from
// 部门表.
ListColumn basic(const char16_t *name)
{
    const QString n = QString::fromUtf16(name);
    return {n, QStringLiteral("基本表.") + n};
}

const QString kFrom = QStringLiteral(" FROM 部门表 INNER JOIN 基本表 ON 部门表.部门级码 = 基本表.部门级码");

// 状态 is always the first bound parameter; the subtree condition is added only for a non-empty
// code. orderBy is appended as given, so it must begin with a space, as " ORDER BY 员工编号" does, or
// be empty.
data::Query build(const QStringList &expressions, const QString &status, const QString &departmentCode,
                  const QString &orderBy)
{
    data::Query q(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")) + kFrom
                  + QStringLiteral(" WHERE 基本表.状态 = ?"));
    q.bind(status);
    if (!departmentCode.isEmpty())
        q.append(" AND 基本表.部门级码 LIKE ?", {organisation::subtreePattern(departmentCode)});
    q.append(orderBy);
    return q;
}

} // namespace

const std::vector<ListColumn> &employeeListColumns()
{
    // Built once, on first use; the visible flags refer to these positions.
    static const std::vector<ListColumn> columns = {
        basic(u"员工编号"), basic(u"姓名"), basic(u"年龄"), basic(u"性别"), basic(u"出生日期"), basic(u"身份证"),
        basic(u"婚姻状况"), basic(u"政治面貌"), basic(u"民族"), basic(u"学历"), basic(u"专业"), basic(u"毕业院校"),
        basic(u"毕业日期"), basic(u"职称"), {QStringLiteral("部门名称"), QStringLiteral("部门表.部门名称")},
        basic(u"担任职务"), basic(u"员工类别"), basic(u"雇用性质"), basic(u"参加工作日期"), basic(u"进本单位日期"),
        basic(u"电话"), basic(u"手机"), basic(u"EMAIL"), basic(u"家庭住址"), basic(u"籍贯"), basic(u"户口所在地"),
        basic(u"状态"), basic(u"部门级码"), basic(u"个人简历"), basic(u"工龄"), basic(u"本单位工龄"),
        basic(u"转正日期"), basic(u"是否转正"),
    };
    return columns;
}

QStringList employeeListColumnNames()
{
    QStringList out;
    for (const ListColumn &c : employeeListColumns())
        out << c.name;
    return out;
}

data::Query employeeListQuery(const QString &status, const QString &departmentCode, const QString &orderBy)
{
    return employeeListQuery(status, departmentCode, orderBy, std::vector<bool>(employeeListColumns().size(), true));
}

data::Query inServiceEmployeeList()
{
    return employeeListQuery(QString::fromUtf16(data::status::InService), {}, QStringLiteral(" ORDER BY 员工编号"));
}

data::Query employeeListQuery(const QString &status, const QString &departmentCode, const QString &orderBy,
                              const std::vector<bool> &visible)
{
    QStringList expressions;
    const auto &columns = employeeListColumns();
    // Flags past the end of the table are ignored, and columns beyond a short flags vector are
    // left out.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (i < visible.size() && visible[i])
            expressions << columns[i].expression;
    return build(expressions, status, departmentCode, orderBy);
}

data::Query addressListQuery(const QString &status, const QString &departmentCode)
{
    return build({QStringLiteral("基本表.员工编号"), QStringLiteral("基本表.姓名"), QStringLiteral("部门表.部门名称"),
                  QStringLiteral("基本表.电话"), QStringLiteral("基本表.手机"), QStringLiteral("基本表.EMAIL"),
                  QStringLiteral("基本表.家庭住址")},
                 status, departmentCode, {});
}

} // namespace pelora::archive
