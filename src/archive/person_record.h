#pragma once

// The employee's record as the record window shows and edits it: his row of
// 基本表 with the 工资表 row and the department name, the contract summary,
// the derived years, the photo, and the lists of the window's tabs with the
// stores of the family members and work history the window maintains. No
// widgets.

#include "data/result_set.h"
#include "data/value.h"
#include "forms/row_store.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace pelora::data {
class Connection;
}

namespace pelora::archive {

// --- the record ----------------------------------------------------------------

// The columns of 基本表 the record window writes (the derived years among
// them), and those of 工资表.
const QStringList &editedPersonColumns();
const QStringList &editedSalaryColumns();
// The five salary fields (the grade and the four amounts), shown masked to
// users without the salary rights and locked until "工资修改".
const QStringList &salaryFieldColumns();
// The date columns of 基本表 the window edits.
const QStringList &personDateColumns();

struct PersonRecord {
    QString employeeNo;
    QString departmentName; // 部门表.部门名称 of the employee's department
    // Every column of the record query by its name: the 基本表 and 工资表
    // columns the window shows.
    std::map<QString, data::Value> values;

    data::Value value(const QString &column) const;
};

// The employee's record: his 基本表 row joined to his department and his
// 工资表 row. Nothing when there is no such employee, or when he has no
// 工资表 row or no department (the window then shows no data).
std::optional<PersonRecord> readPersonRecord(data::Connection &c, const QString &employeeNo);

// Writes the changed columns of the record (column name to new value; an
// empty value stores null): those of 基本表 into his 基本表 row, those of
// 工资表 into his 工资表 row, together or not at all. A changed date also
// stores its derived years (出生日期 → 年龄, 参加工作日期 → 工龄,
// 进本单位日期 → 本单位工龄; 0 for a missing date). A column the window does
// not edit is refused with std::invalid_argument. Throws data::DbError.
void writePersonChanges(data::Connection &c, const QString &employeeNo,
                        const std::map<QString, data::Value> &changes);

// The résumé (个人简历) alone.
QString readResume(data::Connection &c, const QString &employeeNo);
void writeResume(data::Connection &c, const QString &employeeNo, const QString &resume);

// --- derived values --------------------------------------------------------------

// The derived years of a date as of today: the difference of the calendar
// years; 0 when there is no date.
int yearsSince(const QDate &date, const QDate &today);
// The derived column of a date column (年龄 for 出生日期, ...); empty for
// the other columns.
QString derivedYearsColumn(const QString &dateColumn);
// A birth date after today is refused (it would give a negative age): the
// message that says so; empty for any other date.
QString birthDateProblem(const QDate &birthDate, const QDate &today);

// --- the contract summary -------------------------------------------------------

struct ContractSummary {
    bool signedContract = false; // 有无合同: a 首次签订日期
    data::Value totalYears;      // 合同累计期限
    QString status;              // 合同状态
    QDate lastEnd;               // 最后到期日期
    QString number;              // 合同编号
    QDate firstSigned;           // 首次签订日期
};
// The employee's row of 合同表; nothing when he has none.
std::optional<ContractSummary> readContractSummary(data::Connection &c, const QString &employeeNo);

// --- the photo -------------------------------------------------------------------

// Why the picture file of 照片 cannot be shown (the file is missing or is no
// picture); empty when it can.
QString photoProblem(const QString &path);
// The message for a photo that cannot be shown: the reason, two line breaks
// and the hint.
QString missingPhotoMessage(const QString &problem);

// --- the lists of the tabs ---------------------------------------------------------

enum class PersonList { Family, WorkHistory, Changes, Training, Rewards };

// The rows of the employee for a list tab (the family and work-history
// lists end with their id).
data::ResultSet readPersonList(data::Connection &c, PersonList list, const QString &employeeNo);
// Deletes one row of the family or work-history list by its id; false when
// there was none.
bool deletePersonListRow(data::Connection &c, PersonList list, qint64 id);

// --- family members and work history ----------------------------------------------

// The stores of the two row dialogs: 家庭成员与社会关系表 (成员姓名,
// 与本人关系, 出生日期_, 工作单位, 担任职务, 政治面貌, 联系电话) and
// 工作经历表 (起始日期, 终止日期, 服务机构, 担任职务, 工作内容, 离职原因,
// 工资待遇), rows of an employee told apart by their id. No field is
// required: empty texts are written as empty texts, empty dates as null.
const forms::RowTable &familyMembers();
const forms::RowTable &workHistory();

} // namespace pelora::archive
