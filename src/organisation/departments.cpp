/*
 * SQL over 部门表 for the department tree and the company's root row. Prefix matches use length and
 * substr on the code column. addDepartment reads the parent's direct children and lets
 * nextChildCode pick the code. deleteDepartment checks for sub-departments and the root itself,
 * then leaves the employee check to the database's foreign key. changeDepartmentCode rewrites the
 * prefix in four tables inside one transaction.
 */
#include "organisation/departments.h"

#include "organisation/department_code.h"

namespace pelora::organisation {

using data::Query;
using data::Value;

namespace {

// Prefix tests are made with substr rather than LIKE, so that a code is
// compared as it is whatever characters it holds.
QStringList childCodes(data::Connection &c, const QString &parent)
{
    // The length test together with the prefix test keeps direct children only; grandchildren are
    // longer and fail the length test.
    const data::ResultSet rs = c.select(Query("SELECT 部门级码 FROM 部门表 WHERE length(部门级码) = ? "
                                              "AND substr(部门级码, 1, ?) = ?",
                                              {static_cast<int>(parent.size() + CodeStep),
                                               static_cast<int>(parent.size()), parent}));
    return rs.columnTexts(0);
}

} // namespace

std::vector<DepartmentRow> readDepartments(data::Connection &c)
{
    // Skips the root and empty codes. Ordering by length first puts every parent before its
    // children, because a parent's code is shorter.
    const data::ResultSet rs = c.select(
        Query("SELECT 部门级码, 部门名称 FROM 部门表 WHERE 部门级码 <> ? AND 部门级码 <> '' "
              "ORDER BY length(部门级码), 部门级码",
              {rootDepartmentCode()}));
    std::vector<DepartmentRow> out;
    out.reserve(rs.rowCount());
    for (int r = 0; r < rs.rowCount(); ++r)
        out.push_back({rs.text(r, 0), rs.text(r, 1)});
    return out;
}

std::optional<DepartmentDetails> readDepartmentDetails(data::Connection &c, const QString &code)
{
    const data::ResultSet rs =
        c.select(Query("SELECT 主管, 部门电话, 部门职责 FROM 部门表 WHERE 部门级码 = ?", {code}));
    if (rs.rowCount() == 0)
        return std::nullopt;
    return DepartmentDetails{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2)};
}

void storeDepartmentDetails(data::Connection &c, const QString &code, const DepartmentDetails &d)
{
    c.execute(Query("UPDATE 部门表 SET 主管 = ?, 部门电话 = ?, 部门职责 = ? WHERE 部门级码 = ?",
                    {d.head, d.phone, d.duties, code}));
}

bool hasSubDepartments(data::Connection &c, const QString &code)
{
    // The scalar is null when no row matches.
    return !c.scalar(Query("SELECT 1 FROM 部门表 WHERE length(部门级码) = ? AND substr(部门级码, 1, ?) = ? LIMIT 1",
                           {static_cast<int>(code.size() + CodeStep), static_cast<int>(code.size()), code}))
                .isNull();
}

AddResult addDepartment(data::Connection &c, const QString &parent, const NewDepartment &d)
{
    // Checked before the children are read, so a parent at the deepest level costs no query.
    if (!mayHaveChildren(parent))
        return {AddResult::TooDeep, {}};
    const std::optional<QString> code = nextChildCode(parent, childCodes(c, parent));
    if (!code)
        return {AddResult::NoFreeCode, {}};
    // 级别 comes from the new code itself; for example, "J001" gives "1".
    c.execute(Query("INSERT INTO 部门表 (部门名称, 部门电话, 级别, 主管, 部门级码) VALUES (?, ?, ?, ?, ?)",
                    {d.name, d.phone, levelText(*code), d.head, *code}));
    return {AddResult::Added, *code};
}

DeleteOutcome deleteDepartment(data::Connection &c, const QString &code)
{
    // Sub-departments are checked before the root, so a root that has departments reports
    // HasSubDepartments.
    if (hasSubDepartments(c, code))
        return DeleteOutcome::HasSubDepartments;
    if (isRootCode(code))
        return DeleteOutcome::Root;
    try {
        c.execute(Query("DELETE FROM 部门表 WHERE 部门级码 = ?", {code}));
    } catch (const data::DbError &e) {
        // Only a foreign-key violation becomes an outcome; every other database error is thrown
        // on.
        if (e.condition() == data::DbCondition::ForeignKeyViolation)
            return DeleteOutcome::HasEmployees;
        throw;
    }
    return DeleteOutcome::Deleted;
}

void renameDepartment(data::Connection &c, const QString &code, const QString &name)
{
    c.execute(Query("UPDATE 部门表 SET 部门名称 = ? WHERE 部门级码 = ?", {name, code}));
}

void changeDepartmentCode(data::Connection &c, const QString &oldCode, const QString &newCode)
{
    // Does nothing, without reporting it, for an unchanged code, the root, an empty code, or a new
    // code of another length.
    if (oldCode == newCode || isRootCode(oldCode) || oldCode.isEmpty() || newCode.size() != oldCode.size())
        return;
    const int length = static_cast<int>(oldCode.size());
    data::Transaction t(c);
    // 部门表 first: a clash refuses the whole move before anything else changes.
    for (const char *table : {"部门表", "调动记录", "合同表", "培训管理"}) {
        // substr(部门级码, length + 1) keeps the tail after the old prefix. Example: moving "J002" to
        // "J005" turns "J002001" into "J005" || "001", giving "J005001".
        c.execute(Query(QStringLiteral("UPDATE %1 SET 部门级码 = ? || substr(部门级码, ?) "
                                       "WHERE substr(部门级码, 1, ?) = ?")
                            .arg(data::quoteIdentifier(QString::fromUtf8(table))),
                        {newCode, length + 1, length, oldCode}));
    }
    // If any of the four UPDATEs throws, this commit is never reached.
    t.commit();
}

std::optional<CompanyInfo> readCompanyInfo(data::Connection &c)
{
    // The company row is found by 级别 '0', not by the code "J".
    const data::ResultSet rs = c.select(Query("SELECT 部门名称, 部门电话, 地址 FROM 部门表 WHERE 级别 = '0'"));
    if (rs.rowCount() == 0)
        return std::nullopt;
    return CompanyInfo{rs.text(0, 0), rs.text(0, 1), rs.text(0, 2)};
}

void storeCompanyInfo(data::Connection &c, const CompanyInfo &info)
{
    // Updates every row whose 级别 is '0'.
    c.execute(Query("UPDATE 部门表 SET 部门名称 = ?, 部门电话 = ?, 地址 = ? WHERE 级别 = '0'",
                    {info.name, info.phone, info.address}));
}

} // namespace pelora::organisation
