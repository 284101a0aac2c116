#include "contracts/list_rows.h"

#include "lists/list_tools.h"

namespace pelora::contracts {

namespace {

// The contract columns of 合同表 in table order; the two salaries only for
// those who may see them.
std::vector<lists::OfferedColumn> contractColumns(bool withDepartment)
{
    std::vector<lists::OfferedColumn> c = lists::plainColumns(
        {u"合同编号", u"员工编号", u"姓名", u"合同类别", u"首次签订日期", u"首次终止日期", u"首次合同期限", u"试用期",
         u"最后到期日期", u"续签次数", u"续签年数", u"合同累计期限", u"试用期工资", u"转正工资", u"合同状态", u"备注"});
    if (withDepartment)
        c.push_back({QStringLiteral("部门级码"), false});
    return c;
}

} // namespace

void registerContractListRows()
{
    using namespace lists;
    const QString window = QString::fromUtf16(ContractWindow);
    registerListWindow({window, ColumnChoice::AllVisible, {}, {}, {}, {}, QStringLiteral("合同表"),
                        QStringLiteral("最后到期日期")});
    registerRequester({QStringLiteral("合同管理"), window, fixedColumns(contractColumns(true)), {}, {},
                       fixedColumns(contractColumns(false)), {}});
}

} // namespace pelora::contracts
