#pragma once

namespace pelora::organisation {

// The windows of the organisation, each shown modally.

// 机构部门设置: the department window.
void showDepartmentWindow();
// The code-table editor, opened on codeTableName.
void showCodeTableEditor();
// 公司信息: the company information.
void showCompanyDialog();

} // namespace pelora::organisation
