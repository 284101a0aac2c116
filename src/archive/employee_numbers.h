#pragma once

// The rules of the new-employee card and of the employee-number dialog that
// need no window: drawing employee numbers in the default width, the width
// itself, the rows written for a new employee, the hire record edited on the
// card, and changing an employee's number.

#include <QDate>
#include <QString>

#include <optional>

namespace pelora::data {
class Connection;
}

namespace pelora::archive {

// --- messages of the card and the number dialog --------------------------------
inline constexpr char16_t HireDateRequiredText[] = u"新职工必须要有入职日期!";
inline constexpr char16_t HireFlagFixedText[] =
    u"作为新职工入职记录，该项不能修改。只能修改入职日期及分配部门。\n"
    u"如果不要记录入职日期及安排部门等情况，请直接删除本调动记录即可。\n"
    u"如有需要，再手工调整该员工个人档案中的《进本单位日期》。";
inline constexpr char16_t HireRecordUpdatedText[] = u"入职单修改完成。";
inline constexpr char16_t HireRecordUpdatedTitle[] = u"入职单修改";
inline constexpr char16_t EmployeeNumberRequiredText[] = u"请输入员工编号。";
inline constexpr char16_t NoDepartmentQuestion[] =
    u"还没有安排部门。没有部门的员工不会列在按部门显示的窗口中。\n是否不安排部门就保存？";

// --- the default width -------------------------------------------------------
inline constexpr int MinNumberWidth = 4;
inline constexpr int MaxNumberWidth = 8;
// The employee number is text of at most this many characters.
inline constexpr int MaxNumberLength = 8;

// The setting Codewidth/width; 6 when it is absent or not a width from 4 to 8.
int defaultNumberWidth();

// The prompt of the "默认宽度" input box for the current width.
QString widthPrompt(int currentWidth);

// What an answer to the width prompt does: the width to store (none when the
// answer is no number at all), and the warning to show first (a number
// outside 4-8, for which 6 is stored).
struct WidthAnswer {
    std::optional<int> store;
    QString warning;
};
WidthAnswer readWidthAnswer(const QString &answer);

// --- drawing a number ------------------------------------------------------------
// The prefix of a typed number: its text up to its first digit (all of it
// when there is none), in upper case.
QString numberPrefix(const QString &typed);

// The next number of the prefix in the width: one more than the largest
// number of exactly that width that begins with the prefix and goes on in
// digits only (without a prefix: that begins with "0"), zero-padded; the
// prefix and 1 when there is none. A number that exists already (the serials
// of the zero-numbers have run into other numbers of the width) is passed
// over for the next free one.
//
// The number, or the reason there is none (the prefix leaves no room for a
// serial, or the serials of the width are used up), to be shown to the user.
struct DrawnNumber {
    QString number;
    QString problem;
};
DrawnNumber nextEmployeeNumber(data::Connection &c, const QString &prefix, int width);

// --- the new employee -------------------------------------------------------------
// Where a number proposed by nextEmployeeNumber came from.
struct NumberProposal {
    QString prefix;
    int width = 0;
};

struct NewEmployee {
    QString number;
    QString name;
    QString departmentName;
    QString departmentCode; // empty: none (stored as null)
    QDate hireDate;         // invalid: none given
    bool newHire = false;   // 调入新职工: also write the hire record
    // Set when the number is the one the program proposed (not typed): when
    // another workstation has saved an employee under it since, the save
    // takes the next free number of the same prefix and width instead.
    std::optional<NumberProposal> proposal = {};
};

struct SavedEmployee {
    QString number;       // as saved (another than proposed when it was taken)
    QString hireRecordNo; // empty without a hire record
};

// Writes the employee's 基本表 and 工资表 rows (the number without blanks
// around it, 本单位工龄 of the hire date as of saveDate) and, for a new hire,
// the hire record numbered by saveDate's month, all or nothing. Proposed
// numbers are checked and drawn again one workstation at a time. Throws
// data::DbError (a typed number that exists, the proposal's serials used up).
SavedEmployee saveNewEmployee(data::Connection &c, const NewEmployee &e, const QDate &saveDate);

// --- the number dialog -----------------------------------------------------------
// The name of an employee; none when there is no such employee.
std::optional<QString> employeeName(data::Connection &c, const QString &employeeNo);

// Gives the employee the new number (blanks around it dropped); his rows in the other tables follow it
// through their references. False when there was no such employee. Throws
// data::DbError (a number that exists already, ...).
bool changeEmployeeNumber(data::Connection &c, const QString &oldNo, const QString &newNo);

// "员工 <name> 的职号由 <old> 成功更改为 <new>"
QString numberChangedText(const QString &name, const QString &oldNo, const QString &newNo);
// The employee was deleted meanwhile: nothing was changed.
QString employeeGoneText(const QString &employeeNo);

} // namespace pelora::archive
