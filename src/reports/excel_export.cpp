/*
 * Names the files that the list windows and the query result window export to, builds their paths
 * under the report folder, and builds the open-now questions. It also writes a query's rows into a
 * workbook. exportFile or queryResultExport picks an ExportFile; exportFilePath and
 * gridExportQuestion then put the window's prefix in front only when that file takes one.
 */
#include "reports/excel_export.h"

#include "data/data_source.h"
#include "data/paths.h"
#include "data/work_tables.h"
#include "reports/workbook_interchange.h"
#include "shell/app_context.h"

#include <QDir>

namespace pelora::reports {

namespace {

// Only the program folder is converted to native separators; the "/report/" appended after it
// keeps its forward slashes in the message.
QString reportFolderInMessage()
{
    return QDir::toNativeSeparators(data::programFolder()) + QStringLiteral("/report/");
}

} // namespace

ExportFile exportFile(ListExport which)
{
    switch (which) {
    case ListExport::EmployeeBrowse:
        // Both names of the employee list begin with a blank. This is the only entry whose message
        // name spells the extension in lower case.
        return {QStringLiteral(" 人事基本信息表.xls"), QStringLiteral(" 人事基本信息表.xls"), true};
    case ListExport::ChangeBrowse: return {QStringLiteral("人员变动统计.xls"), QStringLiteral("人员变动统计.XLS"), true};
    case ListExport::Contracts:
        return {QStringLiteral("员工合同签订记录.xls"), QStringLiteral("员工合同签订记录.XLS"), true};
    case ListExport::Training: return {QStringLiteral("培训记录.xls"), QStringLiteral("培训记录.XLS"), true};
    case ListExport::Rewards: return {QStringLiteral("员工奖惩记录.xls"), QStringLiteral("员工奖惩记录.XLS"), true};
    case ListExport::Salary:
        return {QStringLiteral("员工档案工资总表.xls"), QStringLiteral("员工档案工资总表.XLS"), true};
    case ListExport::SalaryChanges:
        return {QStringLiteral("员工工资变动总表.xls"), QStringLiteral("员工工资变动总表.XLS"), true};
    case ListExport::BankAccounts:
        return {QStringLiteral("员工银行帐号.xls"), QStringLiteral("员工银行帐号.XLS"), false};
    }
    // Reached only for a value outside the enumeration: an empty name, with prefixed left true.
    return {};
}

ExportFile queryResultExport(const QString &queryTitle)
{
    // The title is used unchanged, so two queries with the same title write the same file.
    return {queryTitle + QStringLiteral(".xls"), queryTitle + QStringLiteral(".XLS"), false};
}

QString exportFilePath(const ExportFile &file, const QString &prefix)
{
    return data::reportFolder() + u'/' + (file.prefixed ? prefix : QString()) + file.fileName;
}

QString gridExportQuestion(const ExportFile &file, const QString &prefix)
{
    return QStringLiteral("导出文件<") + (file.prefixed ? prefix : QString()) + file.messageName
           + QStringLiteral("> 已经保存在") + reportFolderInMessage() + QStringLiteral("文件夹内，现在是否打开？");
}

QString queryExportQuestion(const QString &fileName)
{
    return QStringLiteral("导出文件<") + fileName + QStringLiteral("> 已经保存在 ") + reportFolderInMessage()
           + QStringLiteral("文件夹内，现在是否打开？");
}

shell::Message openExportQuestion(const QString &text)
{
    return shell::Message{text, QString::fromUtf16(shell::ProductName), shell::Icon::None, shell::Buttons::YesNo, {}};
}

QString queryExportPath(const QString &fileName)
{
    return data::reportFolder() + u'/' + fileName;
}

// The file is written under the path from queryExportPath, in the work session named
// QueryExportSession.
void writeQueryExport(const data::Query &select, const QString &fileName, const Progress &progress)
{
    // Mexcel stays in the export's work session until the next export.
    queryIntoWorkbook(*data::workSession(QString::fromUtf16(QueryExportSession)), select, queryExportPath(fileName),
                      progress);
}

} // namespace pelora::reports
