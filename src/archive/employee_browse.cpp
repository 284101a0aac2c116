/*
 * Builds the texts that the employee browse window shows, and deletes an employee's row. The panel
 * helpers prefix a label to a count, a library or an ordering. orderingWords strips the SQL
 * ordering clause down to its columns and direction using the data source's dialect. The two
 * caption builders share the product name, "当前：", the library and the "人员人事库" suffix; only the
 * main-menu one adds the context's main and login captions and varies the padding by library.
 */
#include "archive/employee_browse.h"

#include "data/data_source.h"
#include "data/connection.h"
#include "shell/app_context.h"

namespace pelora::archive {

namespace {

const QString kLibrarySuffix = QStringLiteral("人员人事库");

} // namespace

QString deleteEmployeeQuestion(const QString &name)
{
    return QStringLiteral("是否要永久性删除员工  ") + name + QStringLiteral("  的档案资料，\n删除后该员工资料将无法恢复！");
}

QString rowCountPanel(int rows, bool afterTreeClick)
{
    return (afterTreeClick ? QStringLiteral("人数=") : QStringLiteral("记录数=")) + QString::number(rows);
}

QString libraryPanel(const QString &status)
{
    return QStringLiteral("在职状态：") + status;
}

QString orderingWords(const QString &orderBy)
{
    QString words = orderBy;
    // The keyword is removed in any letter case, so "order by" goes too.
    words.remove(QStringLiteral("ORDER BY"), Qt::CaseInsensitive);
    // The collation that sorts Chinese by pinyin and where empty values go
    // are the engine's business.
    const data::Dialect &d = data::dataSourceDialect();
    // The dialect's words are removed only when it has them; an engine without a collation suffix
    // or an ascending keyword leaves the text as it is.
    if (const QString collation = d.textOrderSuffix(); !collation.isEmpty())
        words.remove(collation);
    if (const QString ascending = d.orderDirection(false); !ascending.isEmpty())
        words.remove(ascending);
    // Runs after the ascending word is gone, so only the descending keyword becomes the person's "
    // desc".
    words.replace(d.orderDirection(true), QStringLiteral(" desc"));
    return words;
}

QString orderPanel(const QString &orderBy)
{
    return QStringLiteral("排序:") + orderingWords(orderBy);
}

QString mainMenuLibraryCaption(const shell::AppContext &ctx, const QString &status)
{
    // The in-service library gets two blanks before "当前：" and every other library gets four.
    const QString current = status == QStringView(InServiceLibrary) ? QStringLiteral("  当前：")
                                                                    : QStringLiteral("    当前：");
    return QString::fromUtf16(shell::ProductName) + ctx.mainCaption + ctx.loginCaption + current + status
           + kLibrarySuffix;
}

QString browseLibraryCaption(const QString &status)
{
    return QString::fromUtf16(shell::ProductName) + QStringLiteral("    当前：") + status + kLibrarySuffix;
}

bool deleteEmployee(data::Connection &c, const QString &employeeNo)
{
    // execute gives the number of rows affected, so 0 means no row had this employee number.
    return c.execute(data::Query("DELETE FROM 基本表 WHERE 员工编号 = ?", {employeeNo})) > 0;
}

} // namespace pelora::archive
