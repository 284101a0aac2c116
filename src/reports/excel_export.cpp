#include "reports/excel_export.h"

#include "data/data_source.h"
#include "data/paths.h"
#include "data/work_tables.h"
#include "reports/workbook_interchange.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/interaction.h"

#include <QDir>

namespace pelora::reports {

namespace {

QString reportFolderInMessage()
{
    return QDir::toNativeSeparators(data::programFolder()) + QStringLiteral("/report/");
}

} // namespace

ExportFile exportFile(ListExport which)
{
    switch (which) {
    case ListExport::EmployeeBrowse:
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
    return {};
}

ExportFile queryResultExport(const QString &queryTitle)
{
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

bool openInSpreadsheet(const QString &path)
{
    if (shell::interaction().openExternally(path))
        return true;
    shell::say(QStringLiteral("无法启动电子表格程序打开“%1”。\n文件已经保存在报表文件夹中，可以用电子表格程序另行打开它。")
                   .arg(QDir::toNativeSeparators(path)));
    return false;
}

bool writeQueryExport(const data::Query &select, const QString &fileName, const Progress &progress,
                      const std::function<void()> &beforeTelling)
{
    try {
        // Mexcel stays in the export's work session until the next export.
        queryIntoWorkbook(*data::workSession(QString::fromUtf16(QueryExportSession)), select,
                          data::reportFolder() + u'/' + fileName, progress);
        return true;
    } catch (const data::DbError &e) {
        if (beforeTelling)
            beforeTelling();
        shell::reportDbError(e);
    } catch (const WorkbookError &e) {
        if (beforeTelling)
            beforeTelling();
        shell::say(e.description());
    }
    return false;
}

void offerToOpenQueryExport(const QString &fileName)
{
    shell::Message question;
    question.text = queryExportQuestion(fileName);
    question.title = QString::fromUtf16(shell::ProductName);
    question.icon = shell::Icon::None;
    question.buttons = shell::Buttons::YesNo;
    if (shell::interaction().message(question) == shell::Answer::Yes)
        openInSpreadsheet(data::reportFolder() + u'/' + fileName);
}

void ExportQueryToExcel(const data::Query &select, const QString &fileName, const Progress &progress)
{
    if (writeQueryExport(select, fileName, progress))
        offerToOpenQueryExport(fileName);
}

} // namespace pelora::reports
