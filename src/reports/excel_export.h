#pragma once

#include "data/query.h"
#include "reports/workbook_error.h"
#include "shell/interaction.h"

#include <QString>

namespace pelora::reports {

// The file a list window writes its list to, in the report folder: the
// fixed name, the name as the closing question spells it, and whether the
// window's status text (its second status-bar panel: the company name, or
// "部门=" and the department after a click in its tree) goes in front.
struct ExportFile {
    QString fileName;
    QString messageName;
    bool prefixed = true;
};

// The exports of the list windows.
enum class ListExport {
    EmployeeBrowse, // frmBrowse
    ChangeBrowse,   // frmchangeBrowse
    Contracts,      // frmContract
    Training,       // frmTrain
    Rewards,        // frmRewardPunish
    Salary,         // frmSalary, 导出工资总表
    SalaryChanges,  // frmSalary, 导出工资变动总表
    BankAccounts,   // frmBankAccountNum: always the same file, read back by its import
};
ExportFile exportFile(ListExport which);
// The query result window: the query's title, no prefix.
ExportFile queryResultExport(const QString &queryTitle);

// Report folder + prefix (when the file takes one) + fixed name.
QString exportFilePath(const ExportFile &file, const QString &prefix);
// "导出文件<" + prefix + name + "> 已经保存在" + program folder + "/report/文件夹内，现在是否打开？"
QString gridExportQuestion(const ExportFile &file, const QString &prefix);
// The query export's question, with a blank after "在".
QString queryExportQuestion(const QString &fileName);
// The question asked after an export (one of the two texts above): Yes and
// No under the application's title, Yes opening the workbook.
shell::Message openExportQuestion(const QString &text);
// Where the query export writes fileName.
QString queryExportPath(const QString &fileName);

// The query export's writing: the rows of a SELECT go to the report folder
// under fileName (sheet "Sheet1", header row, the query's order), a copy
// stays in the work table Mexcel of the export's work session. Tells
// nothing: throws DbError or WorkbookError, and then nothing was written.
// The window that exports (reports/ui/excel_export_flow.h) tells the failure
// or asks openExportQuestion.
void writeQueryExport(const data::Query &select, const QString &fileName, const Progress &progress = {});

} // namespace pelora::reports
