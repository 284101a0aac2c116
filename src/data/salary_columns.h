#pragma once

// The salary columns: the amounts (and the 工资级别 and 核算 that go with
// them) that only a user holding the 工资修改权 or the 浏览权 right may see or
// ask about. The one list every list, query and condition masks by.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace pelora::data {

// 基本工资, 岗位工资, 级别工资, 其它补贴, 核算, 工资级别, 公积金基数 (工资表),
// 工资总额 (工资变动表), 试用期工资, 转正工资 (合同表).
const QStringList &salaryColumns();

// Whether a column — bare or qualified by its table (工资表.其它补贴) — is a
// salary column. Letters are compared without regard to case.
bool isSalaryColumn(QStringView column);

} // namespace pelora::data
