/*
 * Reads, writes and describes the per-employee bank and fund accounts held in 工资表. The list query
 * joins the salary, employee and department rows and narrows them to a department subtree by
 * prefix. Saving runs one UPDATE per account inside a single transaction and sums the rows
 * matched. bankAccountsFromSheet turns an exported workbook back into BankAccount values by column
 * position and refuses the whole sheet on a bad fund base. The remaining functions build the
 * prompt and result texts around the exchange file.
 */
#include "salary/bank_accounts.h"

#include "data/amounts.h"
#include "data/half_width.h"
#include "data/paths.h"
#include "salary/salary_import.h"

#include <QDir>

namespace pelora::salary {

using data::Value;

namespace {

QString reportFolderText()
{
    // The folder is converted to native separators for display, and the "/report/" suffix is
    // appended after that conversion, so it keeps forward slashes.
    return QDir::toNativeSeparators(data::programFolder()) + QStringLiteral("/report/");
}

Value cellText(const data::ResultSet &sheet, int row, int column)
{
    // A sheet narrower than the layout gives null for the missing columns instead of reading past
    // its last column.
    if (column >= sheet.columnCount())
        return {};
    // Cells go through sheetText, so an account stored as a number cell reads as its whole digits,
    // e.g. 6222020200012345 rather than an exponent form.
    return Value::textOrNull(sheetText(sheet.value(row, column)).trimmed());
}

} // namespace

data::Query bankAccountListQuery(const QString &departmentCode)
{
    data::Query q("SELECT 工资表.员工编号, 基本表.姓名, 工资表.代发银行, 工资表.银行帐号, 工资表.养保帐号, "
                  "工资表.公积金帐号, 工资表.公积金基数 FROM 工资表 "
                  "INNER JOIN 基本表 ON 基本表.员工编号 = 工资表.员工编号 "
                  "INNER JOIN 部门表 ON 部门表.部门级码 = 基本表.部门级码");
    if (!departmentCode.isEmpty())
        q.append(" WHERE 基本表.部门级码 LIKE ?", {departmentCode + u'%'});
    return q;
}

QString bankAccountListOrder()
{
    // The leading space lets this be appended directly to the list query's text.
    return QStringLiteral(" ORDER BY 工资表.员工编号");
}

QStringList bankNames(data::Connection &c)
{
    return c.select(data::Query("SELECT 银行名称 FROM 银行名称表 ORDER BY 编码")).columnTexts(0);
}

QString bankWorkbookPath()
{
    return data::reportFolder() + u'/' + QString::fromUtf16(BankWorkbook);
}

qint64 saveBankAccounts(data::Connection &c, const std::vector<BankAccount> &accounts)
{
    // The commit is reached only after every update has returned.
    data::Transaction work(c);
    qint64 found = 0;
    for (const BankAccount &a : accounts)
        found += c.execute(data::Query("UPDATE 工资表 SET 代发银行 = ?, 银行帐号 = ?, 养保帐号 = ?, 公积金帐号 = ?, "
                                       "公积金基数 = ? WHERE 员工编号 = ?",
                                       {a.bank, a.account, a.pension, a.fund, a.fundBase, a.employeeNo}));
    work.commit();
    return found;
}

std::vector<BankAccount> bankAccountsFromSheet(const data::ResultSet &sheet, QString *problem)
{
    std::vector<BankAccount> out;
    out.reserve(static_cast<std::size_t>(sheet.rowCount()));
    for (int r = 0; r < sheet.rowCount(); ++r) {
        BankAccount a;
        // Column 0 (the row header) and column 2 (the name) are not read.
        a.employeeNo = cellText(sheet, r, 1).toText();
        a.bank = cellText(sheet, r, 3);
        a.account = cellText(sheet, r, 4);
        a.pension = cellText(sheet, r, 5);
        a.fund = cellText(sheet, r, 6);
        // With no base column, or a null cell, fundBase keeps its default Value.
        if (sheet.columnCount() > 7 && !sheet.isNull(r, 7)) {
            // The base as a clerk types it (3,500, ３５００, ¥3500).
            const Value v = sheet.value(r, 7);
            // Number and integer cells are taken as numbers directly.
            bool ok = v.kind() == data::Kind::Number || v.kind() == data::Kind::Integer;
            if (ok) {
                a.fundBase = Value(v.toNumber());
            } else if (v.kind() == data::Kind::Text && data::halfWidth(v.toText()).trimmed().isEmpty()) {
                ok = true;
                a.fundBase = Value();
            } else if (const std::optional<double> d = data::parseTypedAmount(v.toText())) {
                ok = true;
                a.fundBase = Value(*d);
            }
            if (!ok) {
                if (problem)
                    *problem = QStringLiteral("Excel文档第%1条记录（员工编号 %2）的公积金基数“%3”不是数字。\n"
                                              "没有导入任何帐号，请修改后再导入。")
                                   .arg(QString::number(r + 1), a.employeeNo, sheetText(v));
                // An empty vector is returned, not the rows read so far, so a single bad base
                // means no account is saved.
                return {};
            }
        }
        out.push_back(std::move(a));
    }
    return out;
}

QString bankImportQuestion()
{
    return QStringLiteral("即将导入 ") + reportFolderText() + QString::fromUtf16(BankWorkbook)
           + QStringLiteral("\n如果其内容有错误（帐号等信息不正确），则数据库会跟着不正确，因此请慎重。"
                            "最好在导入前做一次数据备份");
}

QString bankWorkbookMissingText()
{
    return QStringLiteral("找不到文件 ") + reportFolderText() + QString::fromUtf16(BankWorkbook)
           + QStringLiteral("\n先导出本表至Excel文档，然后修改银行帐号等内容并保存。再做导入。\n具体详情请参考帮助相关内容。");
}

QString bankImportedText(qint64 rows)
{
    return QStringLiteral("导入操作完成，Excel文档中共有") + QString::number(rows) + QStringLiteral("条记录。");
}

} // namespace pelora::salary
