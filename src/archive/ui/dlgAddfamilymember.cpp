#include "archive/ui/dlgAddfamilymember.h"

#include "archive/person_record.h"
#include "data/data_source.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"

#include <QComboBox>
#include <QLineEdit>

namespace pelora::archive {

dlgAddfamilymember::dlgAddfamilymember(QWidget *parent)
    : RowDialog(parent, "dlgAddfamilymember", QStringLiteral("[家庭成员 社会关系] 维护"))
{
    txtName_ = addText(QStringLiteral("成员姓名"), QStringLiteral("成员姓名"));
    txtRelation_ = new QComboBox(this);
    txtRelation_->setEditable(true);
    txtRelation_->addItems(familyRelations());
    txtRelation_->setCurrentIndex(-1);
    txtRelation_->setInsertPolicy(QComboBox::NoInsert);
    addField(QStringLiteral("与本人关系"), QStringLiteral("与本人关系"), txtRelation_);
    txtBirth_ = addDate(QStringLiteral("出生日期"), QStringLiteral("出生日期"));
    txtEmployer_ = addText(QStringLiteral("工作单位"), QStringLiteral("工作单位"));
    txtPost_ = addText(QStringLiteral("担任职务"), QStringLiteral("担任职务"));
    txtPolitical_ = addText(QStringLiteral("政治面貌"), QStringLiteral("政治面貌"));
    txtPhone_ = addText(QStringLiteral("联系电话"), QStringLiteral("联系电话"));
    finishLayout();

    if (!editing_)
        return;
    try {
        auto c = data::openConnection();
        if (const std::optional<FamilyMember> m = readFamilyMember(*c, rowId_)) {
            txtName_->setText(m->name);
            txtRelation_->setEditText(m->relation);
            txtBirth_->setDate(m->birthDate);
            txtEmployer_->setText(m->employer);
            txtPost_->setText(m->post);
            txtPolitical_->setText(m->politicalStatus);
            txtPhone_->setText(m->phone);
        }
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
}

bool dlgAddfamilymember::store()
{
    const FamilyMember m{txtName_->text(),     txtRelation_->currentText(), txtBirth_->date(),
                         txtEmployer_->text(), txtPost_->text(),            txtPolitical_->text(),
                         txtPhone_->text()};
    auto c = data::openConnection();
    if (editing_)
        updateFamilyMember(*c, rowId_, m);
    else
        addFamilyMember(*c, employeeNo_, m);
    return true;
}

} // namespace pelora::archive
