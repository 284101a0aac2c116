#pragma once

#include "data/query.h"
#include "reports/workbook_error.h"

#include <QString>

#include <functional>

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

// Opens a workbook in the platform's spreadsheet program. When that fails
// the user is told (the file stays where it is) and the result is false.
bool openInSpreadsheet(const QString &path);

// The query export: writes the rows of a SELECT to the report folder under
// fileName (sheet "Sheet1", header row, the query's order), keeping a copy in
// the work table Mexcel, then asks whether to open it. A failure is shown
// instead of the question: the question says the file was saved.
void ExportQueryToExcel(const data::Query &select, const QString &fileName, const Progress &progress = {});
// Its two halves: writing (false, after showing why, when nothing was
// written), and the question with the opening. beforeTelling runs before a
// failure is shown (a window ends its progress dialog there).
bool writeQueryExport(const data::Query &select, const QString &fileName, const Progress &progress = {},
                      const std::function<void()> &beforeTelling = {});
void offerToOpenQueryExport(const QString &fileName);

} // namespace pelora::reports
