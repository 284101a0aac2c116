/*
 * Registers the training list window and a requester for the 培训管理 table. The window shows all
 * columns and has two ORDER BY pairs, where the second text of each pair names 培训管理. The requester
 * fixes twelve columns.
 */
#include "training/list_rows.h"

#include "lists/list_tools.h"

namespace pelora::training {

void registerTrainingListRows()
{
    using namespace lists;
    const QString window = QString::fromUtf16(TrainWindow);
    registerListWindow({window, ColumnChoice::AllVisible, {},
                        qualify({{u"ORDER BY 员工编号", u"Order By 培训管理.员工编号"},
                                 {u"ORDER BY ID", u"Order By 培训管理.ID"}}),
                        {}, {}, QStringLiteral("培训管理"), QStringLiteral("结束日期")});
    registerRequester({QStringLiteral("培训管理"), window, {}, {}, {},
                       fixedColumns({u"员工编号", u"员工姓名", u"部门名称", u"培训课程", u"培训方法", u"开始日期",
                                     u"结束日期", u"培训单位", u"培训经费", u"成绩", u"培训结果", u"备注"}),
                       {}});
}

} // namespace pelora::training
