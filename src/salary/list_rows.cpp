/*
 * Registers the list-tool rows of the salary and bank-account windows, each with all columns
 * visible. The qualify tables map bare grid column names to table-qualified ones. For example,
 * 员工编号 maps to 基本表.员工编号 in the salary window but to 工资表.员工编号 in the bank window.
 */
#include "salary/list_rows.h"

#include "lists/list_tools.h"

namespace pelora::salary {

void registerSalaryListRows()
{
    using namespace lists;
    const QString salary = QString::fromUtf16(SalaryWindow);
    const QString bank = QString::fromUtf16(BankAccountWindow);
    registerListWindow({salary, ColumnChoice::AllVisible, {},
                        qualify({{u"部门名称", u"部门表.部门名称"}, {u"员工编号", u"基本表.员工编号"},
                                 {u"姓名", u"基本表.姓名"}}),
                        {}, {}, {}, {}});
    registerListWindow({bank, ColumnChoice::AllVisible, {}, qualify({{u"员工编号", u"工资表.员工编号"}}), {}, {}, {}, {}});
    registerRequester({QStringLiteral("工资管理"), salary, {}, {},
                       qualify({{u"员工编号", u"基本表.员工编号"}, {u"姓名", u"基本表.姓名"}}), {}, {}});
    registerRequester({QStringLiteral("银行帐号"), bank, {}, {}, {}, {}, {}});
}

} // namespace pelora::salary
