#include "queries/list_rows.h"

#include "lists/list_tools.h"
#include "queries/result_window.h"

namespace pelora::queries {

namespace {

// The groups of the header sort: the names each family's join makes
// ambiguous, picked by the query title.
std::vector<lists::TitleGroup> titleGroups()
{
    using lists::qualify;
    return {
        {{QStringLiteral("员工档案查询")}, true, qualify({{u"员工编号", u"基本表.员工编号"}, {u"学历", u"基本表.学历"}})},
        {{QStringLiteral("人员")}, false, qualify({{u"员工编号", u"调动记录.员工编号"}, {u"姓名", u"调动记录.姓名"}})},
        {{QStringLiteral("合同查询"), QStringLiteral("合同到期提醒")},
         false,
         qualify({{u"员工编号", u"合同表.员工编号"}, {u"姓名", u"合同表.姓名"}, {u"部门级码", u"合同表.部门级码"}})},
        {{QStringLiteral("查询未签合同员工")}, false, qualify({{u"员工编号", u"基本表.员工编号"}, {u"姓名", u"基本表.姓名"}})},
        {{QStringLiteral("培训")},
         false,
         qualify({{u"员工编号", u"培训管理.员工编号"}, {u"员工姓名", u"培训管理.员工姓名"}, {u"ID", u"培训管理.ID"}})},
        {{QStringLiteral("奖惩查询")},
         false,
         qualify({{u"员工编号", u"奖惩表.员工编号"}, {u"姓名", u"基本表.姓名"}, {u"部门名称", u"部门表.部门名称"}})},
    };
}

} // namespace

void registerQueryListRows()
{
    using namespace lists;
    const QString window = QString::fromUtf16(QueryWindow);
    // The training cost summary is not sorted by a header click.
    registerListWindow({window, ColumnChoice::AllVisible, {}, {}, titleGroups(), QStringLiteral("培训经费查询"), {}, {}});
    const Replacements employeeAndName = qualify({{u"员工编号", u"基本表.员工编号"}, {u"姓名", u"基本表.姓名"}});
    const auto family = [&](const char16_t *requester, ToolColumns sort, Replacements sortReplacements,
                            ToolColumns find) {
        registerRequester({QString::fromUtf16(requester), window, {}, std::move(sort), std::move(sortReplacements),
                           std::move(find), {}});
    };
    family(u"未签合同", {}, employeeAndName,
           fixedColumns({u"所属部门", u"员工编号", u"姓名", u"政治面貌", u"学历", u"专业", u"毕业院校", u"毕业日期",
                         u"职称", u"担任职务", u"参加工作日期", u"进本单位日期"}));
    family(u"人事查询", {}, employeeAndName,
           fixedColumns({u"部门名称", u"员工编号", u"姓名", u"曾用名", u"年龄", u"性别", u"出生日期", u"身份证",
                         u"婚姻状况", u"政治面貌", u"民族", u"学历", u"专业", u"毕业院校", u"毕业日期", u"职位",
                         u"职称", u"担任职务", u"雇用性质", u"员工类别", u"参加工作日期", u"进本单位日期", u"电话",
                         u"手机", u"EMAIL", u"家庭住址", u"籍贯", u"状态", u"个人简历", u"工龄", u"本单位工龄",
                         u"转正日期", u"是否转正", u"基本工资", u"岗位工资", u"级别工资", u"其它补贴", u"工资级别",
                         u"代发银行", u"银行帐号", u"养保帐号", u"公积金帐号"}));
    family(u"普通培训查询", {}, qualify({{u"员工编号", u"培训管理.员工编号"}}),
           fixedColumns({u"员工编号", u"员工姓名", u"部门名称", u"培训课程", u"培训方法", u"开始日期", u"结束日期",
                         u"培训单位", u"培训经费", u"培训结果", u"备注"}));
    // The cost summary is read from its work table, whose columns the sort
    // dialog offers (the grid shows all of them but 部门级码).
    family(u"培训经费查询", tableColumns(QStringLiteral("培训经费")), qualify({{u"员工编号", u"培训管理.员工编号"}}),
           fixedColumns({u"部门名称", u"经费小计", u"培训人数", u"及格人数", u"平均成绩"}));
    family(u"人事变动查询", {}, qualify({{u"员工编号", u"调动记录.员工编号"}}),
           fixedColumns({u"员工编号", u"姓名", u"部门", u"职务", u"变动日期", u"学历", u"毕业院校", u"毕业日期",
                         u"专业", u"状态"}));
    family(u"奖惩查询", {}, qualify({{u"员工编号", u"奖惩表.员工编号"}}),
           fixedColumns({u"员工编号", u"姓名", u"部门名称", u"奖惩日期", u"奖惩类别", u"次数", u"提案人",
                         u"事件发生日期", u"奖惩说明"}));
    // The contract query and the birthday reminder have no columns of their
    // own: the find dialog offers those of the list shown.
    family(u"合同查询", {},
           qualify({{u"员工编号", u"合同表.员工编号"}, {u"姓名", u"合同表.姓名"}, {u"部门级码", u"基本表.部门级码"},
                    {u"部门名称", u"部门表.部门级码"}}),
           {});
    family(u"生日提醒", {}, {}, {});
    registerResultFamilies();
}

} // namespace pelora::queries
