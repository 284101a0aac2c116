#pragma once

#include "data/connection.h"
#include "data/query.h"
#include "data/result_set.h"
#include "data/value.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace pelora::salary {

// The accounts of each employee's pay: paying bank, bank account, pension
// insurance and housing fund accounts, and the housing fund base, kept in
// the employee's row of 工资表. Account numbers are texts: they keep their
// leading zeros.

// The bank-account list: one row per employee with a salary row and an
// existing department, of the department subtree of `departmentCode`
// (empty: everyone).
data::Query bankAccountListQuery(const QString &departmentCode);
QString bankAccountListOrder();

// The bank names offered, in the order of 银行名称表.
QStringList bankNames(data::Connection &c);

// The exchange file in the report folder, always of this name.
inline constexpr char16_t BankWorkbook[] = u"员工银行帐号.xls";
QString bankWorkbookPath();

// One employee's accounts as they are written.
struct BankAccount {
    QString employeeNo;
    data::Value bank;     // 代发银行
    data::Value account;  // 银行帐号
    data::Value pension;  // 养保帐号
    data::Value fund;     // 公积金帐号
    data::Value fundBase; // 公积金基数 (a number or none)
};

// Writes the accounts, all in one transaction. The number of employees
// found (an employee without a salary row changes nothing).
qint64 saveBankAccounts(data::Connection &c, const std::vector<BankAccount> &accounts);

// The accounts of a sheet in the layout the grid export writes: the
// row-header column, 员工编号, 姓名, then the five account columns; read by
// position. A number cell reads as its displayed digits. A 公积金基数 that
// is no number refuses the whole sheet: *problem names the row and nothing
// is returned.
std::vector<BankAccount> bankAccountsFromSheet(const data::ResultSet &sheet, QString *problem);

// The texts of the exchange.
QString bankImportQuestion();
inline constexpr char16_t BankImportTitle[] = u"导入银行帐号。";
QString bankWorkbookMissingText();
QString bankImportedText(qint64 rows);

} // namespace pelora::salary
