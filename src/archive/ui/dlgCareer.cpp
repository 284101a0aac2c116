#include "archive/ui/dlgCareer.h"

#include "archive/person_record.h"
#include "data/data_source.h"
#include "data/value.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"

#include <QLineEdit>

namespace pelora::archive {

dlgCareer::dlgCareer(QWidget *parent) : RowDialog(parent, "dlgCareer", QStringLiteral("工作历程维护"))
{
    txtFrom_ = addDate(QStringLiteral("起始日期"), QStringLiteral("起始日期"));
    txtTo_ = addDate(QStringLiteral("终止日期"), QStringLiteral("终止日期"));
    txtEmployer_ = addText(QStringLiteral("服务机构"), QStringLiteral("服务机构"));
    txtPost_ = addText(QStringLiteral("担任职务"), QStringLiteral("担任职务"));
    txtWork_ = addText(QStringLiteral("工作内容"), QStringLiteral("工作内容"));
    txtReason_ = addText(QStringLiteral("离职原因"), QStringLiteral("离职原因"));
    txtPay_ = new AmountBox(this);
    addField(QStringLiteral("工资待遇"), QStringLiteral("工资待遇"), txtPay_);
    finishLayout();

    if (!editing_)
        return;
    try {
        auto c = data::openConnection();
        if (const std::optional<CareerEntry> e = readCareerEntry(*c, rowId_)) {
            txtFrom_->setDate(e->from);
            txtTo_->setDate(e->to);
            txtEmployer_->setText(e->employer);
            txtPost_->setText(e->post);
            txtWork_->setText(e->work);
            txtReason_->setText(e->reasonForLeaving);
            txtPay_->setText(data::formatNumber(e->pay));
        }
    } catch (const data::DbError &e) {
        shell::say(e.description());
    }
}

bool dlgCareer::store()
{
    const CareerEntry e{txtFrom_->date(),  txtTo_->date(),     txtEmployer_->text(),         txtPost_->text(),
                        txtWork_->text(), txtReason_->text(), leadingNumber(txtPay_->text())};
    auto c = data::openConnection();
    if (editing_)
        updateCareerEntry(*c, rowId_, e);
    else
        addCareerEntry(*c, employeeNo_, e);
    return true;
}

} // namespace pelora::archive
