/*
 * Builds the work-history row editor: the RowDialog base gets the window name, caption, target row
 * and the workHistory() table, then each field is added in display order and finishLayout
 * completes the form.
 */
#include "archive/ui/dlgCareer.h"

#include "archive/person_record.h"

namespace pelora::archive {

dlgCareer::dlgCareer(const forms::RowTarget &row, QWidget *parent)
    : RowDialog(parent, "dlgCareer", QStringLiteral("工作历程维护"), row, &workHistory())
{
    addDate(QStringLiteral("起始日期"), QStringLiteral("起始日期"));
    addDate(QStringLiteral("终止日期"), QStringLiteral("终止日期"));
    addText(QStringLiteral("服务机构"), QStringLiteral("服务机构"));
    addText(QStringLiteral("担任职务"), QStringLiteral("担任职务"));
    addText(QStringLiteral("工作内容"), QStringLiteral("工作内容"));
    addText(QStringLiteral("离职原因"), QStringLiteral("离职原因"));
    // Only the number the text of 工资待遇 begins with is stored.
    addAmount(QStringLiteral("工资待遇"), QStringLiteral("工资待遇"), forms::AmountRule::LeadingNumber);
    finishLayout();
}

} // namespace pelora::archive
