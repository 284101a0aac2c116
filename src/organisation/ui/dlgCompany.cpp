/*
 * Shows the company's name, telephone and address in three boxes filled from readCompanyInfo when
 * the dialog is built. 确定 stores the three values through runOnConnection; only when that succeeds
 * does it copy the name to the application context and close accepted. 取消返回 closes rejected and
 * stores nothing.
 */
#include "organisation/ui/dlgCompany.h"

#include "data/data_source.h"
#include "data/log.h"
#include "organisation/departments.h"
#include "shell/app_context.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QApplication>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::organisation {

dlgCompany::dlgCompany(QWidget *parent) : QDialog(parent)
{
    shell::shapeFixedDialog(this, QStringLiteral("dlgCompany"), QStringLiteral("公司名称"));
    setFont(shell::uiFont());

    // Each entry gives a caption, a standard icon and an action; toolButton finds the buttons
    // again by caption.
    toolBar_ = shell::makeToolBar(this, {
        {u"确定", QStyle::SP_DialogApplyButton, [this] { confirm(); }},
        {u"取消返回", QStyle::SP_ArrowBack, [this] { cancel(); }},
    });

    const auto box = [this](const char16_t *name) {
        auto *edit = new QLineEdit(this);
        // Object names join "txt" with the caption, for example txt公司电话.
        edit->setObjectName(QStringLiteral("txt") + QString::fromUtf16(name));
        edit->setMinimumWidth(320);
        return edit;
    };
    txtName_ = box(u"公司名称");
    txtPhone_ = box(u"公司电话");
    txtAddress_ = box(u"公司地址");

    auto *form = new QFormLayout;
    form->setContentsMargins(14, 10, 14, 14);
    form->setHorizontalSpacing(10);
    form->setVerticalSpacing(10);
    form->addRow(QStringLiteral("公司名称"), txtName_);
    form->addRow(QStringLiteral("公司电话"), txtPhone_);
    form->addRow(QStringLiteral("公司地址"), txtAddress_);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(toolBar_);
    layout->addLayout(form);

    // A failure while reading leaves the boxes empty; the dialog goes on.
    try {
        auto c = data::openConnection();
        // An empty result leaves the boxes empty, just as a failure does.
        if (const std::optional<CompanyInfo> info = readCompanyInfo(*c)) {
            txtName_->setText(info->name);
            txtPhone_->setText(info->phone);
            txtAddress_->setText(info->address);
        }
    } catch (const data::DbError &e) {
        // Passed over: what cannot be read is typed in here and stored anew.
        data::notePassedOver("company dialog, first reading:", e.description() + u' ' + e.engineMessage());
    }

    shell::fixSize(this);
    shell::placeOnOwner(this, parent);
}

QAction *dlgCompany::toolButton(const QString &caption) const
{
    return shell::findToolButton(toolBar_, caption);
}

void dlgCompany::confirm()
{
    // The text is taken as typed, with no trimming or check here.
    const CompanyInfo info{txtName_->text(), txtPhone_->text(), txtAddress_->text()};
    // Not stored: the dialog stays, with what was typed.
    if (!shell::runOnConnection([&](data::Connection &c) { storeCompanyInfo(c, info); }))
        return;
    // Only the context changes here; trees already open keep their old root text until they fill
    // again, since fill reads companyName then.
    shell::appContext().companyName = info.name;
    accept();
}

void dlgCompany::cancel()
{
    reject();
}

} // namespace pelora::organisation
