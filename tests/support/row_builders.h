#pragma once

// Rows for tests, one builder per kind of row: each starts with what the
// table needs (its key, the employee it belongs to) and sensible values for
// the rest, takes named setters for what a test cares about, and inserts
// itself with every value bound:
//
//     EmployeeRow("0001").name(u"张三").department("J001").insert(*c);
//     SalaryRow("0001").basic(3500).insert(inst);
//
// Dates are given as QDate or as the text yyyy-MM-dd. `set(column, value)`
// reaches any other column (and `set(column, nullptr)` leaves a default out).

#include "data/connection.h"
#include "data/value.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace pelora::test {

class TestInstallation;

// A row of one table: its columns in the order they were set.
class RowBuilder {
public:
    // Inserts the row; gives the row's identity (its counter column where the
    // table has one).
    qint64 insert(data::Connection &c) const;
    // The same through a connection of its own.
    qint64 insert(const TestInstallation &inst) const;

    const QString &table() const { return table_; }
    // The value set for a column (null when none).
    data::Value value(const QString &column) const;

protected:
    explicit RowBuilder(QString table) : table_(std::move(table)) {}
    void put(const QString &column, const data::Value &v);
    // A date given as QDate or yyyy-MM-dd; any other text is kept as it is.
    void putDate(const QString &column, const data::Value &v);

private:
    QString table_;
    std::vector<std::pair<QString, data::Value>> columns_;
};

// The setters shared by every builder, returning the builder itself.
template <typename Self>
class RowOf : public RowBuilder {
public:
    Self &set(const QString &column, const data::Value &v)
    {
        put(column, v);
        return self();
    }
    Self &set(const char16_t *column, const data::Value &v) { return set(QString::fromUtf16(column), v); }

protected:
    using RowBuilder::RowBuilder;
    Self &self() { return static_cast<Self &>(*this); }
    Self &field(const char16_t *column, const data::Value &v) { return set(column, v); }
    Self &date(const char16_t *column, const data::Value &v)
    {
        putDate(QString::fromUtf16(column), v);
        return self();
    }
};

// 部门表: the name "部门<code>" and the level of the code unless given.
class DepartmentRow : public RowOf<DepartmentRow> {
public:
    explicit DepartmentRow(const QString &code);
    DepartmentRow &name(const data::Value &v) { return field(u"部门名称", v); }
    DepartmentRow &level(const data::Value &v) { return field(u"级别", v); }
    DepartmentRow &head(const data::Value &v) { return field(u"主管", v); }
    DepartmentRow &phone(const data::Value &v) { return field(u"部门电话", v); }
    DepartmentRow &duties(const data::Value &v) { return field(u"部门职责", v); }
};

// 基本表: the name "员工<number>", in service (状态 在职), no department.
class EmployeeRow : public RowOf<EmployeeRow> {
public:
    explicit EmployeeRow(const QString &number);
    EmployeeRow &name(const data::Value &v) { return field(u"姓名", v); }
    EmployeeRow &sex(const data::Value &v) { return field(u"性别", v); }
    EmployeeRow &born(const data::Value &v) { return date(u"出生日期", v); }
    EmployeeRow &age(const data::Value &v) { return field(u"年龄", v); }
    // The department's code (部门级码); departmentName sets 所属部门.
    EmployeeRow &department(const data::Value &code) { return field(u"部门级码", code); }
    EmployeeRow &departmentName(const data::Value &v) { return field(u"所属部门", v); }
    EmployeeRow &status(const data::Value &v) { return field(u"状态", v); }
    EmployeeRow &startedWork(const data::Value &v) { return date(u"参加工作日期", v); }
    EmployeeRow &workYears(const data::Value &v) { return field(u"工龄", v); }
    EmployeeRow &joined(const data::Value &v) { return date(u"进本单位日期", v); }
    EmployeeRow &companyYears(const data::Value &v) { return field(u"本单位工龄", v); }
    EmployeeRow &confirmed(bool v) { return field(u"是否转正", v); }
    EmployeeRow &confirmedOn(const data::Value &v) { return date(u"转正日期", v); }
    EmployeeRow &education(const data::Value &v) { return field(u"学历", v); }
    EmployeeRow &title(const data::Value &v) { return field(u"职称", v); }
    EmployeeRow &post(const data::Value &v) { return field(u"担任职务", v); }
    EmployeeRow &email(const data::Value &v) { return field(u"EMAIL", v); }
    EmployeeRow &resume(const data::Value &v) { return field(u"个人简历", v); }
    EmployeeRow &photo(const data::Value &v) { return field(u"照片", v); }
};

// 工资表: the employee's salary row, nothing else filled in.
class SalaryRow : public RowOf<SalaryRow> {
public:
    explicit SalaryRow(const QString &employee);
    SalaryRow &basic(const data::Value &v) { return field(u"基本工资", v); }
    SalaryRow &post(const data::Value &v) { return field(u"岗位工资", v); }
    SalaryRow &level(const data::Value &v) { return field(u"级别工资", v); }
    SalaryRow &other(const data::Value &v) { return field(u"其它补贴", v); }
    SalaryRow &accounted(bool v) { return field(u"核算", v); }
    SalaryRow &grade(const data::Value &v) { return field(u"工资级别", v); }
    SalaryRow &bank(const data::Value &v) { return field(u"代发银行", v); }
    SalaryRow &account(const data::Value &v) { return field(u"银行帐号", v); }
    SalaryRow &formerName(const data::Value &v) { return field(u"曾用名", v); }
};

// 工资变动表: one salary change of the employee, dated 2005-01-01 unless
// given; amounts() sets the four amounts and their total.
class SalaryChangeRow : public RowOf<SalaryChangeRow> {
public:
    explicit SalaryChangeRow(const QString &employee);
    SalaryChangeRow &on(const data::Value &v) { return date(u"变动日期", v); }
    SalaryChangeRow &amounts(double basic, double post, double level, double other);
};

// 合同表: the employee's contract, numbered "<employee>" unless given.
class ContractRow : public RowOf<ContractRow> {
public:
    explicit ContractRow(const QString &employee);
    ContractRow &number(const data::Value &v) { return field(u"合同编号", v); }
    ContractRow &name(const data::Value &v) { return field(u"姓名", v); }
    ContractRow &kind(const data::Value &v) { return field(u"合同类别", v); }
    ContractRow &firstSigned(const data::Value &v) { return date(u"首次签订日期", v); }
    ContractRow &firstEnds(const data::Value &v) { return date(u"首次终止日期", v); }
    ContractRow &firstYears(const data::Value &v) { return field(u"首次合同期限", v); }
    ContractRow &probationDays(const data::Value &v) { return field(u"试用期", v); }
    ContractRow &expires(const data::Value &v) { return date(u"最后到期日期", v); }
    ContractRow &renewals(const data::Value &v) { return field(u"续签次数", v); }
    ContractRow &renewedYears(const data::Value &v) { return field(u"续签年数", v); }
    ContractRow &totalYears(const data::Value &v) { return field(u"合同累计期限", v); }
    ContractRow &status(const data::Value &v) { return field(u"合同状态", v); }
    ContractRow &department(const data::Value &code) { return field(u"部门级码", code); }
};

// contractTable: one renewal of the employee's contract.
class RenewalRow : public RowOf<RenewalRow> {
public:
    explicit RenewalRow(const QString &employee);
    RenewalRow &from(const data::Value &v) { return date(u"续签开始日期", v); }
    RenewalRow &to(const data::Value &v) { return date(u"续签结束日期", v); }
    RenewalRow &years(const data::Value &v) { return field(u"期限(年)", v); }
    RenewalRow &openEnded(bool v) { return field(u"无固定期限合同", v); }
};

// 调动记录: a change record of the employee, without record number unless
// given.
class ChangeRecordRow : public RowOf<ChangeRecordRow> {
public:
    explicit ChangeRecordRow(const QString &employee);
    ChangeRecordRow &number(const data::Value &v) { return field(u"记录编号", v); }
    ChangeRecordRow &name(const data::Value &v) { return field(u"姓名", v); }
    ChangeRecordRow &on(const data::Value &v) { return date(u"变动日期", v); }
    ChangeRecordRow &says(const data::Value &v) { return field(u"变更说明", v); }
    ChangeRecordRow &department(const data::Value &v) { return field(u"部门", v); }
    ChangeRecordRow &departmentCode(const data::Value &v) { return field(u"部门级码", v); }
    ChangeRecordRow &formerDepartment(const data::Value &v) { return field(u"原部门", v); }
    ChangeRecordRow &post(const data::Value &v) { return field(u"职务", v); }
    ChangeRecordRow &formerPost(const data::Value &v) { return field(u"原职务", v); }
};

// 培训管理: a course the employee took.
class TrainingRow : public RowOf<TrainingRow> {
public:
    explicit TrainingRow(const QString &employee);
    TrainingRow &name(const data::Value &v) { return field(u"员工姓名", v); }
    TrainingRow &course(const data::Value &v) { return field(u"培训课程", v); }
    TrainingRow &method(const data::Value &v) { return field(u"培训方法", v); }
    TrainingRow &provider(const data::Value &v) { return field(u"培训单位", v); }
    TrainingRow &cost(const data::Value &v) { return field(u"培训经费", v); }
    TrainingRow &score(const data::Value &v) { return field(u"成绩", v); }
    TrainingRow &result(const data::Value &v) { return field(u"培训结果", v); }
    TrainingRow &from(const data::Value &v) { return date(u"开始日期", v); }
    TrainingRow &to(const data::Value &v) { return date(u"结束日期", v); }
    TrainingRow &department(const data::Value &code) { return field(u"部门级码", code); }
};

// 奖惩表: a reward or punishment of the employee (次数 1 by the table).
class RewardRow : public RowOf<RewardRow> {
public:
    explicit RewardRow(const QString &employee);
    RewardRow &on(const data::Value &v) { return date(u"奖惩日期", v); }
    RewardRow &kind(const data::Value &v) { return field(u"奖惩类别", v); }
    RewardRow &times(const data::Value &v) { return field(u"次数", v); }
    RewardRow &proposer(const data::Value &v) { return field(u"提案人", v); }
    RewardRow &happened(const data::Value &v) { return date(u"事件发生日期", v); }
    RewardRow &says(const data::Value &v) { return field(u"奖惩说明", v); }
};

// 家庭成员与社会关系表: a family member of the employee.
class FamilyMemberRow : public RowOf<FamilyMemberRow> {
public:
    explicit FamilyMemberRow(const QString &employee);
    FamilyMemberRow &name(const data::Value &v) { return field(u"成员姓名", v); }
    FamilyMemberRow &relation(const data::Value &v) { return field(u"与本人关系", v); }
};

// 用户管理: a user without password or rights unless given.
class UserRow : public RowOf<UserRow> {
public:
    explicit UserRow(const QString &name);
    UserRow &password(const data::Value &v) { return field(u"密码", v); }
    // A right by its index (1 工资修改权 … 6 数据优化权).
    UserRow &right(int index, bool granted = true);
};

// A row of one of the code tables (学历表, 离职类别表, ...): code and value.
class CodeRow : public RowOf<CodeRow> {
public:
    CodeRow(const QString &table, const QString &code, const QString &value);
};

// A row of any other table, column by column.
class TableRow : public RowOf<TableRow> {
public:
    explicit TableRow(const QString &table) : RowOf(table) {}
};

// A small staff for list and report tests that need rows but no particular
// ones: the departments J001 行政部, J002 生产部, J002001 一车间 and J003 销售部,
// and employees 000001, 000002, ... in service, spread over them in turn,
// women and men in turn, with the columns a list shows filled in, a hire
// record each and a contract for every second one (000001, 000003, ...).
// Gives the employee numbers.
QStringList insertStaff(data::Connection &c, int employees);

} // namespace pelora::test
