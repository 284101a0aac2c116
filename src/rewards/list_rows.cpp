/*
 * Registers the rewards and punishments list window with the list tools, ordering by 奖惩表's own
 * 员工编号 and naming 奖惩表 and 奖惩日期, plus a requester "奖惩管理" that offers a fixed set of seven columns.
 */
#include "rewards/list_rows.h"

#include "lists/list_tools.h"

namespace pelora::rewards {

void registerRewardListRows()
{
    using namespace lists;
    const QString window = QString::fromUtf16(RewardPunishWindow);
    registerListWindow({window, ColumnChoice::AllVisible, {},
                        qualify({{u"ORDER BY 员工编号", u"ORDER BY 奖惩表.员工编号"}}), {}, {},
                        QStringLiteral("奖惩表"), QStringLiteral("奖惩日期")});
    registerRequester({QStringLiteral("奖惩管理"), window, {}, {}, {},
                       fixedColumns({u"员工编号", u"姓名", u"部门名称", u"奖惩日期", u"奖惩类别", u"事件发生日期",
                                     u"奖惩说明"}),
                       {}});
}

} // namespace pelora::rewards
