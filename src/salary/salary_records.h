#pragma once

#include "data/connection.h"
#include "data/query.h"

#include <QDate>
#include <QString>

#include <vector>

namespace pelora::salary {

// Each employee has one current salary, the row of 工资表, and a history of
// changes, the rows of 工资变动表 (at most one per 变动日期). The history is
// the record of truth: the four amounts of 工资表 are always those of the
// employee's latest change. Every write of the history below derives the
// current amounts in the same transaction.

// The salary list: one row per employee with a 工资表 row, with the contract
// salaries and the regularisation date; the employees of the department
// subtree of `departmentCode` (empty: everyone).
data::Query salaryListQuery(const QString &departmentCode);
// Its first ordering: by department code, then employee number.
QString salaryListOrder();
// The change list of one employee, newest first.
data::Query changeListQuery(const QString &employeeNo);
// Every change of every employee, with the contract salaries, by employee
// and date.
data::Query allChangesQuery();
// The changes of one employee as the change dialog edits them: every column
// of 工资变动表, newest first.
data::Query dialogChangesQuery(const QString &employeeNo);

// Inside a transaction: the salary history is written and derived by one
// workstation at a time until the transaction ends (every write below takes
// it first), so no workstation derives a current salary from a history that
// misses another's change.
void lockSalaryHistory(data::Connection &c);

// The four amounts of a change (or of the current salary).
struct Amounts {
    double basic = 0; // 基本工资
    double post = 0;  // 岗位工资
    double level = 0; // 级别工资
    double other = 0; // 其它补贴
    double total() const { return basic + post + level + other; }
};

// The total of every change set to the sum of its amounts, where it differs.
void recomputeChangeTotals(data::Connection &c);

// The current amounts of every employee from his latest change; 0 for an
// employee without changes. One statement over the whole archive in one
// transaction, writing only the rows that change.
void refreshSalaryTable(data::Connection &c);
// The same inside a transaction the caller holds.
void deriveAllSalaries(data::Connection &c);

// The current amounts of one employee from his latest change. False when he
// has no change at all: his current salary is then left as it is (the
// dialog asks what to do with it).
bool UpdateMaintable(data::Connection &c, const QString &employeeNo);

// Adds a change and derives the employee's current salary. False (nothing
// written) when the employee has a change of that date already.
bool addSalaryChange(data::Connection &c, const QString &employeeNo, const QDate &date, const Amounts &amounts);

// Deletes one change and derives. False when the employee has no change
// left afterwards (his current salary stays as it was).
bool deleteSalaryChange(data::Connection &c, const QString &employeeNo, const QDate &date);

// A change edited in the change dialog's grid: the date it had and what it
// holds now (an empty amount is 0).
struct EditedChange {
    QDate storedDate;
    QDate date;
    Amounts amounts;
};
// Writes the edited changes of one employee, sets every total to the sum of
// its amounts and derives, all in one transaction. A date changed in the grid
// onto another change's date is refused by the database (DbError), nothing
// is written then.
void saveEditedChanges(data::Connection &c, const QString &employeeNo, const std::vector<EditedChange> &edits);

// After the last change was deleted, on the person's word: the current
// amounts become empty, and then the regularisation may be taken back.
void clearCurrentSalary(data::Connection &c, const QString &employeeNo);
void clearRegularisation(data::Connection &c, const QString &employeeNo);

// What the change dialog shows of the employee and his contract.
struct EmployeePanel {
    QString employeeNo;
    QString name;
    QDate joined;            // 进本单位日期
    QString probationSalary; // 试用期工资, as the list shows it
    QString probationDays;   // 试用期
    QString regularSalary;   // 转正工资
    QDate probationEnd;      // 首次签订日期 + 试用期 days; invalid when either is missing
    bool regular = false;    // 是否转正
    QDate regularOn;         // 转正日期
};
EmployeePanel readEmployeePanel(data::Connection &c, const QString &employeeNo);
// Whether regularisation by the contract's probation is offered: not for an
// employee already regular, nor without probation days or their end.
bool canRegulariseByProbation(const EmployeePanel &p);

// Regularisation by the contract's probation, in one transaction: the
// employee becomes regular on `date`, and a change of that date with the
// given amounts is added unless he has one of that date already (false
// then; the regularisation stays done). Derives.
bool regulariseByProbation(data::Connection &c, const QString &employeeNo, const QDate &date,
                           const Amounts &amounts);

// Deletes every change of a date, for all employees (also changes entered
// by hand), and derives everyone. The number of changes deleted.
qint64 cancelBatchByDate(data::Connection &c, const QDate &date);
// A date as the cancel asks for it: exactly ten characters, yyyy-MM-dd, a
// real date. Invalid otherwise.
QDate cancelDate(const QString &typed);

// The amount of a typed box, read as a clerk types it (3,500, ３７００, ¥3500):
// its number, 0 when empty or not a number.
double typedAmount(const QString &typed);

} // namespace pelora::salary
