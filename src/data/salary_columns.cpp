/*
 * Holds the fixed list of salary column names and matches column names against it, whether they
 * are bare or qualified by a table.
 */
#include "data/salary_columns.h"

namespace pelora::data {

const QStringList &salaryColumns()
{
    // The list is built once, on first use.
    static const QStringList columns = {
        QStringLiteral("基本工资"),   QStringLiteral("岗位工资"), QStringLiteral("级别工资"),
        QStringLiteral("其它补贴"),   QStringLiteral("核算"),     QStringLiteral("工资级别"),
        QStringLiteral("公积金基数"), QStringLiteral("工资总额"), QStringLiteral("试用期工资"),
        QStringLiteral("转正工资"),
    };
    return columns;
}

bool isSalaryColumn(QStringView column)
{
    const qsizetype dot = column.lastIndexOf(u'.');
    // Only the part after the last dot is compared, after trimming, so "工资表.其它补贴 " matches 其它补贴.
    const QStringView bare = (dot >= 0 ? column.mid(dot + 1) : column).trimmed();
    for (const QString &c : salaryColumns())
        if (bare.compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace pelora::data
