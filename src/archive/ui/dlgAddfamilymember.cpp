/*
 * Builds the dialog for one family-member or social-relation row on forms::RowDialog with the
 * familyMembers() store. Each add call pairs a label with the store column it edits, in the
 * store's column order, and finishLayout runs after all of them.
 */
#include "archive/ui/dlgAddfamilymember.h"

#include "archive/person_record.h"
#include "shell/ui/date_box.h"

namespace pelora::archive {

dlgAddfamilymember::dlgAddfamilymember(const forms::RowTarget &row, QWidget *parent)
    : RowDialog(parent, "dlgAddfamilymember", QStringLiteral("[家庭成员 社会关系] 维护"), row, &familyMembers())
{
    addText(QStringLiteral("成员姓名"), QStringLiteral("成员姓名"));
    addList(QStringLiteral("与本人关系"), QStringLiteral("与本人关系"));
    // The box keeps the name of its label, as it always had.
    addDate(QStringLiteral("出生日期"), QStringLiteral("出生日期_"))->setObjectName(QStringLiteral("txt出生日期"));
    addText(QStringLiteral("工作单位"), QStringLiteral("工作单位"));
    addText(QStringLiteral("担任职务"), QStringLiteral("担任职务"));
    addText(QStringLiteral("政治面貌"), QStringLiteral("政治面貌"));
    addText(QStringLiteral("联系电话"), QStringLiteral("联系电话"));
    finishLayout();
}

} // namespace pelora::archive
