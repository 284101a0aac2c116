/*
 * Registers with the list tools the employee browse window and its requester. The window keeps its
 * column choice under the stored row personbrowse and qualifies 部门级码 with 基本表 when sorting by a
 * header.
 */
#include "archive/list_rows.h"

#include "archive/employee_browse.h"
#include "lists/list_tools.h"

namespace pelora::archive {

void registerArchiveListRows()
{
    using namespace lists;
    const QString window = QString::fromUtf16(BrowseWindow);
    registerListWindow({window, ColumnChoice::Stored, QStringLiteral("personbrowse"),
                        qualify({{u"部门级码", u"基本表.部门级码"}}), {}, {}, {}, {}});
    // The requester opens the same window and passes two fixed column lists. The second list drops
    // 性别, 婚姻状况, 政治面貌 and similar fields but adds 职位.
    registerRequester({QString::fromUtf16(BrowseRequester), window, {},
                       fixedColumns({u"员工编号", u"姓名", u"年龄", u"性别", u"出生日期", u"身份证", u"婚姻状况",
                                     u"政治面貌", u"民族", u"学历", u"专业", u"毕业院校", u"毕业日期", u"职称",
                                     u"部门名称", u"担任职务", u"员工类别", u"参加工作日期", u"进本单位日期", u"电话",
                                     u"手机", u"EMAIL", u"家庭住址", u"籍贯", u"状态", u"工龄", u"本单位工龄",
                                     u"转正日期", u"是否转正"}),
                       qualify({{u"员工编号", u"基本表.员工编号"}, {u"姓名", u"基本表.姓名"}}),
                       fixedColumns({u"员工编号", u"姓名", u"年龄", u"出生日期", u"身份证", u"学历", u"专业",
                                     u"毕业院校", u"毕业日期", u"职位", u"职称", u"担任职务", u"参加工作日期",
                                     u"进本单位日期", u"电话", u"手机", u"EMAIL", u"家庭住址", u"籍贯"}),
                       {}});
}

} // namespace pelora::archive
