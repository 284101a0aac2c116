#pragma once

// The archive query: the employees that have a salary row, a department of
// 部门表 and an education of 学历表, with the columns the result window
// shows, filtered by the basic conditions (department, state, post, sex,
// education range) and up to three free conditions on archive fields.
//
// Fields and operators come only from the fixed lists below; every value the
// person types is bound, after it has been read as the number, date or text
// its field holds. A value that does not fit is refused with a message that
// names its row, so nothing typed reaches the statement's text.

#include "data/query.h"

#include <QString>
#include <QStringList>

namespace pelora::data {
class Connection;
}

#include <array>
#include <optional>
#include <variant>
#include <vector>

namespace pelora::queries {

inline constexpr char16_t ArchiveQueryTitle[] = u"员工档案查询";
inline constexpr char16_t ArchiveQueryRequester[] = u"人事查询";

// --- the free-condition fields ---------------------------------------------------

// How a field's values are compared.
enum class FieldKind {
    Text,
    Number,
    Date,
    YesNo, // 是否转正, 核算: 是/否 (also True/False, 1/0)
};

struct QueryField {
    QString label;  // as the field list shows it
    QString column; // the qualified column; empty when the archive has none
    FieldKind kind = FieldKind::Text;
    // Choosing it proposes the operator 介于 (numbers, dates, 工资级别).
    bool proposesRange = false;
};

// The 40 fields of the field list, in its order.
const std::vector<QueryField> &queryFields();
const QueryField *queryField(const QString &label);
// Whether a field is one of the salary columns (data::isSalaryColumn).
bool isSalaryField(const QueryField &field);
// The labels a user is offered: without salaries (neither the 工资修改权 nor
// the 浏览权 right) the salary fields are left out.
QStringList offeredFieldLabels(bool withSalaries);

// --- the operators -----------------------------------------------------------------

enum class Operator { Between, Contains, Equal, Greater, GreaterOrEqual, Less, LessOrEqual, NotEqual };
// "介于", "包含字符", "=", ">", ">=", "<", "<=", "<>" in this order.
QStringList operatorTexts();
std::optional<Operator> operatorOf(const QString &text);

// --- the conditions ------------------------------------------------------------------

// Which part of the picked department's tree the query takes.
enum class DepartmentScope {
    WithSubdepartments,    // 包括下属部门
    WithoutSubdepartments, // 不包括下属部门: the department alone
    ExceptDepartment,      // 不包括该部门: every department but this one
    ExceptSubtree,         // 不包括该部门及下属部门
};

// An education of 学历表: its name and code.
struct Education {
    QString name;
    QString code;
};

// The educations of 学历表 ordered by 学历编码, and the posts of 职务表, for the
// dialog's lists.
std::vector<Education> readEducations(data::Connection &c);
QStringList readPosts(data::Connection &c);
inline constexpr char16_t EmptyCodeTablesMessage[] = u"您的系统中《学历表》和《职务表》等还没有内容，请先输入";

// One free-condition row as typed: field, operator and the two values.
struct FreeCondition {
    QString field;
    QString op;
    QString value;
    QString secondValue; // 介于 only
};

inline constexpr int FreeConditionRows = 3;

struct ArchiveConditions {
    // The picked department (code empty: none picked).
    QString departmentCode;
    QString departmentName;
    DepartmentScope scope = DepartmentScope::WithSubdepartments;
    // "在职", "离职", "所有", or any other text (no condition).
    QString state;
    // The leave kinds ticked for "离职" (请辞, 外调, 退休, 停薪留职).
    QStringList leaveKinds;
    QString post; // 担任职务; empty: any
    QString sex;  // empty: any
    std::optional<Education> educationFrom;
    std::optional<Education> educationTo;
    std::array<FreeCondition, FreeConditionRows> free;
};

// Why the conditions cannot be used: the text shown to the person (naming
// the free-condition row, 1 to 3, when it is about one) and its title.
struct ConditionProblem {
    int row = 0; // 0: not about a free row
    QString text;
    QString title;
};

// The condition the choices describe (the WHERE part without the word, with
// its values; empty when nothing is asked for), or why not. The company
// itself (the root department) always takes its whole tree. Without
// salaries a free row on a salary field is refused (SalaryConditionRefused,
// naming the row): who may not see the amounts may not narrow them down.
std::variant<data::Query, ConditionProblem> archiveCondition(const ArchiveConditions &c, bool withSalaries);

// Whether a free row asks about a salary field (isSalaryField: 基本工资 …
// 工资级别, 其它补贴, 核算), which only a user who may see salaries may.
bool asksAboutSalaries(const ArchiveConditions &c);
inline constexpr char16_t SalaryConditionRefused[] = u"您不可以查询有关工资内容的信息，谢谢合作。";
inline constexpr char16_t NoLeaveKindMessage[] = u"选择离职种类,可复选或单选。";

// The archive query's columns: with salaries (a user holding the 工资修改权 or
// the 浏览权 right) 基本工资 … 工资级别 are among them.
QStringList archiveQueryColumns(bool withSalaries);
// The whole query with a condition (empty: every employee of the join).
data::Query archiveQuery(const data::Query &condition, bool withSalaries);

} // namespace pelora::queries
