#pragma once

namespace pelora::bench {

// The employee browse list of the in-service library (bind the status): 部门表
// joined to 基本表, the 33 columns in the order the browse window shows them.
inline constexpr const char *BrowseListSql =
    "SELECT 基本表.员工编号, 基本表.姓名, 基本表.年龄, 基本表.性别, 基本表.出生日期, 基本表.身份证, 基本表.婚姻状况, "
    "基本表.政治面貌, 基本表.民族, 基本表.学历, 基本表.专业, 基本表.毕业院校, 基本表.毕业日期, 基本表.职称, "
    "部门表.部门名称, 基本表.担任职务, 基本表.员工类别, 基本表.雇用性质, 基本表.参加工作日期, 基本表.进本单位日期, "
    "基本表.电话, 基本表.手机, 基本表.EMAIL, 基本表.家庭住址, 基本表.籍贯, 基本表.户口所在地, 基本表.状态, "
    "基本表.部门级码, 基本表.个人简历, 基本表.工龄, 基本表.本单位工龄, 基本表.转正日期, 基本表.是否转正 "
    "FROM 部门表 INNER JOIN 基本表 ON 部门表.部门级码 = 基本表.部门级码 WHERE 基本表.状态 = ? ORDER BY 员工编号";

} // namespace pelora::bench
