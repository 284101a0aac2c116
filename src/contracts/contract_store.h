#pragma once

#include "data/connection.h"
#include "data/query.h"
#include "data/value.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace pelora::contracts {

// The labour contracts: one row of 合同表 per employee (the first signing and
// the totals over its renewals) and the renewals in contractTable.

inline constexpr char16_t IndefiniteKind[] = u"无固定期限合同";
inline constexpr char16_t InForce[] = u"生效";
inline constexpr char16_t Void[] = u"失效";

// The categories the contract dialog offers (an empty entry first); the
// query dialog offers them without the indefinite one.
const QStringList &contractKinds();
const QStringList &queryContractKinds();

// --- dates and numbers ----------------------------------------------------------------

// The end of a first period of `years` years: the day before the same date
// `years` later (3 years from 2004-07-01 end on 2007-06-30).
QDate firstPeriodEnd(const QDate &start, int years);
// The end of a renewal of `years` years: the same date `years` later (no day
// is taken off).
QDate renewalEnd(const QDate &start, int years);

// The number proposed for a contract starting on `start`: yyyyMM of the start
// and a four-digit serial, one more than the greatest number of that month
// (typed ones too, as long as they are all digits); the serial is not
// bounded: one more than 9999 runs on into the next month's digits.
QString proposeContractNumber(data::Connection &c, const QDate &start);

// --- the contract -------------------------------------------------------------------

// The employee as the dialog's header shows him.
struct EmployeeHeader {
    QString employeeNo;
    QString name;
    QDate hired;  // 进本单位日期
    QDate born;   // 出生日期
    QString departmentCode;
};
std::optional<EmployeeHeader> readEmployeeHeader(data::Connection &c, const QString &employeeNo);

// The fields of a contract as the dialog edits them. Numbers are values
// (null where a box was left empty).
struct ContractFields {
    QString employeeNo;
    QString name;
    QString status;   // 合同状态
    QString number;   // 合同编号
    QString kind;     // 合同类别
    QString remark;   // 备注
    QDate start;      // 首次签订日期
    QDate end;        // 首次终止日期
    QDate lastExpiry; // 最后到期日期
    data::Value firstYears;   // 首次合同期限
    data::Value probation;    // 试用期 (days)
    data::Value probationPay; // 试用期工资
    data::Value regularPay;   // 转正工资
    data::Value renewals;     // 续签次数
    data::Value totalYears;   // 合同累计期限
};
std::optional<ContractFields> readContract(data::Connection &c, const QString &employeeNo);
bool hasContract(data::Connection &c, const QString &employeeNo);

// The latest 续签结束日期 of the employee's renewals (invalid: none) and
// the number of his renewal rows.
struct RenewalSummary {
    QDate latestEnd;
    int rows = 0;
};
RenewalSummary readRenewalSummary(data::Connection &c, const QString &employeeNo);

// A contract number that another contract holds: nothing was written.
class ContractNumberTaken : public std::runtime_error {
public:
    explicit ContractNumberTaken(const QString &number);
    const QString &number() const { return number_; }
    // The clerk's words: why, and the likely cause.
    static QString message();

private:
    QString number_;
};

// Writes a new contract (its department code from the employee's record) and
// the employee's 雇用性质, in one transaction; empty numbers are stored as 0.
// Throws ContractNumberTaken or data::DbError; nothing is written then.
void insertContract(data::Connection &c, const ContractFields &f);
// Writes the fields of the employee's contract (not his number or department)
// and his 雇用性质, in one transaction; empty numbers are stored as 0.
void updateContract(data::Connection &c, const ContractFields &f);

void setContractStatus(data::Connection &c, const QString &contractNumber, const QString &status);
// Deletes the contract; the renewals stay.
void deleteContract(data::Connection &c, const QString &contractNumber);

// --- renewals ------------------------------------------------------------------------

// The employee's renewal rows for the renewal grid, with row identities:
// 员工编号, 续签开始日期, 续签结束日期, 期限(年), 无固定期限合同.
data::Query renewalRowsQuery(const data::Dialect &d, const QString &employeeNo);
inline constexpr int RenewalStartColumn = 1;
inline constexpr int RenewalEndColumn = 2;
inline constexpr int RenewalTermColumn = 3;
inline constexpr int RenewalFlagColumn = 4;

// One renewal row as the grid holds it, and what an edit of one of its
// cells does to the others.
struct RenewalCells {
    QDate start;
    QDate end;
    std::optional<int> term;
    bool indefinite = false;
};
struct RenewalOutcome {
    RenewalCells cells;
    QStringList messages; // told in order, OK boxes
};
// `editedColumn` is the grid column edited; `born` the employee's birth date
// (invalid when not on record).
RenewalOutcome applyRenewalEdit(RenewalCells row, int editedColumn, const QDate &born, const QDate &today);

inline constexpr char16_t IndefiniteRuleMessage[] =
    u"为保证符合系统数据库要求，在签订‘无固定期限合同’时，\n系统定义：续签结束日期 = 员工出生日期 + 60年。";
inline constexpr char16_t ConfirmStartMessage[] = u"请修改/确定 续签开始日期!";
inline constexpr char16_t NoBirthDateMessage[] =
    u"该员工档案中没有填写出生日期，不能计算续签结束日期。缺省的日期为当前日期加60年。";

// --- whole-archive steps ---------------------------------------------------------------

// The totals of every contract from its renewals: 最后到期日期 (the latest
// renewal end, else 首次终止日期), 续签次数 (the renewal rows), 续签年数 (from
// the earliest renewal start; null without one), 合同累计期限, 首次合同期限.
// One statement in one transaction, writing only the rows that change.
void recomputeContractTotals(data::Connection &c);
std::vector<data::Query> contractTotalsStatements(const data::Dialect &d);

// The indefinite-contract rule: a contract marked indefinite loses the mark
// when one of its renewals is not indefinite; one with an indefinite renewal
// gets the mark and ends when the employee turns 60 (kept as it is when his
// birth date is not on record); every employee's 雇用性质 follows his
// contract's category. In one transaction.
void syncIndefiniteContracts(data::Connection &c);
std::vector<data::Query> indefiniteSyncStatements(const data::Dialect &d);

// --- lists ---------------------------------------------------------------------------

// The contract columns a user sees: all of 合同表 in table order, or without
// the two salaries (the fixed fifteen).
QStringList contractColumns(bool withSalaries);

struct ContractFilter {
    bool withSalaries = false;
    QDate periodStart; // 最后到期日期 from and to, both inclusive (invalid: none)
    QDate periodEnd;
    QString departmentCode; // prefix of 部门级码; empty: all
    QString status;         // 合同状态; empty: all
};
data::Query contractListQuery(const ContractFilter &filter);
// The contracts whose probation (首次签订日期 + 试用期 days) ends from today
// to today + days.
data::Query probationListQuery(const QDate &today, int days, bool withSalaries);

// The contract query's conditions; each applies only when given.
struct ContractConditions {
    QString number;
    QString employeeNo;
    QString name;
    QString kind;
    std::optional<std::pair<QDate, QDate>> start;     // 首次签订日期
    std::optional<std::pair<QDate, QDate>> expiry;    // 最后到期日期
    std::optional<std::pair<double, double>> years;   // 首次合同期限
    std::optional<std::pair<double, double>> probation; // 试用期
    std::optional<std::pair<double, double>> regularPay;   // 转正工资
    std::optional<std::pair<double, double>> probationPay; // 试用期工资
};
// Without salaries (neither the 工资修改权 nor the 浏览权 right) the two
// salaries are neither listed nor asked about: a salary range then is
// refused with std::invalid_argument (the query dialog does not offer it).
data::Query contractQuery(const ContractConditions &conditions, bool withSalaries);

// --- regularisation --------------------------------------------------------------------

struct Regularisation {
    QString employeeNo;
    QDate date;
    QString grade; // 工资级别
    double basic = 0;
    double post = 0;
    double level = 0;
    double other = 0;
    double total() const { return basic + post + level + other; }
};
// Makes the employee regular staff on the date: his 工资表 row (when he has
// one) gets the new pay, 基本表 是否转正/转正日期 are set, and a 工资变动表
// record of the date holds the pay and its total. All or nothing.
void regularise(data::Connection &c, const Regularisation &r);
QString readEmployeeName(data::Connection &c, const QString &employeeNo);

} // namespace pelora::contracts
