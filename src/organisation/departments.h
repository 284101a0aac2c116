#pragma once

#include "data/connection.h"

#include <QString>

#include <optional>
#include <vector>

namespace pelora::organisation {

// The department table (部门表): the departments of the tree and, in its
// root row (级别 '0', code "J"), the company itself. Every function works on
// the connection it is given and throws data::DbError when the database
// refuses; the windows open the connection and report the error.

struct DepartmentRow {
    QString code;
    QString name;
};

// Every department below the root, a parent always before its children and
// siblings in the order of their codes (the order in which a tree is built).
std::vector<DepartmentRow> readDepartments(data::Connection &c);

// 主管, 部门电话 and 部门职责 of one department (empty values as empty texts).
struct DepartmentDetails {
    QString head;
    QString phone;
    QString duties;
    bool operator==(const DepartmentDetails &) const = default;
};
// Nothing when there is no such department.
std::optional<DepartmentDetails> readDepartmentDetails(data::Connection &c, const QString &code);
void storeDepartmentDetails(data::Connection &c, const QString &code, const DepartmentDetails &details);

bool hasSubDepartments(data::Connection &c, const QString &code);

// Adding a department under a parent. The code is drawn from the parent's
// children as they stand (nextChildCode); two workstations adding under the
// same parent at the same moment draw the same code, and the second insert is
// refused by the key of 部门表.
struct NewDepartment {
    QString name;
    QString head;
    QString phone;
};
struct AddResult {
    enum Outcome { Added, TooDeep, NoFreeCode } outcome = Added;
    QString code; // the new department's code (Added)
};
AddResult addDepartment(data::Connection &c, const QString &parent, const NewDepartment &department);

// Deleting a department. It is refused while it has sub-departments, and by
// the database while employees are in it; the root is never deleted.
enum class DeleteOutcome { Deleted, HasSubDepartments, Root, HasEmployees };
DeleteOutcome deleteDepartment(data::Connection &c, const QString &code);

void renameDepartment(data::Connection &c, const QString &code, const QString &name);

// Moves a department with its whole subtree to another code of the same
// length (a new place among its siblings): every code that begins with
// oldCode begins with newCode afterwards. The employees follow through the
// reference of 基本表; the department codes copied into change records,
// contracts and training records follow too, so that the lists filtered by a
// department keep showing them. All or nothing: a code that is taken already
// is refused by the database and nothing moves.
void changeDepartmentCode(data::Connection &c, const QString &oldCode, const QString &newCode);

// The company: 部门名称, 部门电话 and 地址 of the root row.
struct CompanyInfo {
    QString name;
    QString phone;
    QString address;
    bool operator==(const CompanyInfo &) const = default;
};
// Nothing when there is no root row.
std::optional<CompanyInfo> readCompanyInfo(data::Connection &c);
// Updates the root row (级别 '0'); an empty name is stored as an empty name.
void storeCompanyInfo(data::Connection &c, const CompanyInfo &info);

} // namespace pelora::organisation
