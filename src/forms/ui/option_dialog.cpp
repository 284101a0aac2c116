/*
 * Builds the frame shared by option and query dialogs: a tool bar whose first button runs the
 * subclass's confirm and whose cancel rejects, over a form panel the subclass fills with addRow.
 * The subclass calls finishLayout after adding its rows, to fix the size and place the dialog. A
 * query dialog ends through acceptQuery, which keeps the choice and writes it into AppContext
 * before accepting. For query kinds, reject clears both. A bare Enter also runs confirm.
 */
#include "forms/ui/option_dialog.h"

#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/ui/date_box.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::forms {

OptionDialog::OptionDialog(QWidget *parent, const char *objectName, const QString &caption, Kind kind)
    : QDialog(parent), kind_(kind)
{
    shell::shapeFixedDialog(this, QString::fromLatin1(objectName), caption);
    setFont(shell::uiFont());
    // Only the caption and icon of the first button depend on the kind; every kind calls confirm
    // from it.
    Toolbar1_ = kind != Search
                    ? shell::makeToolBar(this, {
                                                   {u"确定", QStyle::SP_DialogOkButton, [this] { confirm(); }},
                                                   {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                               })
                    : shell::makeToolBar(this, {
                                                   {u"查询", QStyle::SP_FileDialogContentsView, [this] { confirm(); }},
                                                   {u"取消返回", QStyle::SP_DialogCancelButton, [this] { reject(); }},
                                               });
    // Cancelling is no leaving of a date box.
    if (QWidget *button = Toolbar1_->widgetForAction(shell::findToolButton(Toolbar1_, QStringLiteral("取消返回"))))
        shell::DateBox::skipCheckFor(button);
    // The rows go into a form on a panel of its own, placed under the tool bar with no outer
    // margin.
    panel_ = new QWidget(this);
    form_ = new QFormLayout(panel_);
    form_->setContentsMargins(16, 10, 16, 16);
    form_->setHorizontalSpacing(8);
    form_->setVerticalSpacing(8);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form_->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1_);
    layout->addWidget(panel_);
}

void OptionDialog::addRow(const QString &label, QWidget *field)
{
    form_->addRow(label, field);
}

void OptionDialog::addRow(const QString &label, QLayout *field)
{
    form_->addRow(label, field);
}

void OptionDialog::addRow(QWidget *label, QLayout *field)
{
    form_->addRow(label, field);
}

void OptionDialog::addRow(QWidget *wide)
{
    form_->addRow(wide);
}

void OptionDialog::setPanelMargins(const QMargins &margins)
{
    form_->setContentsMargins(margins);
}

void OptionDialog::finishLayout()
{
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

void OptionDialog::acceptQuery(QueryChoice choice)
{
    chosen_ = std::move(choice);
    // The choice is handed over before accept, so the context already holds the query when exec
    // returns.
    handOver(*chosen_);
    accept();
}

void OptionDialog::reject()
{
    // An options dialog keeps its state on cancel. A query or search dialog drops its choice and
    // empties the current query in the context.
    if (kind_ != Options) {
        chosen_.reset();
        shell::appContext().currentQuery = {};
    }
    QDialog::reject();
}

void OptionDialog::keyPressEvent(QKeyEvent *e)
{
    // Only a bare Enter or Return is taken here. Esc and every other key go to QDialog, where Esc
    // ends in the reject above.
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(e);
}

void handOver(const QueryChoice &choice)
{
    // Writes four context fields, which the result window reads from there.
    shell::AppContext &ctx = shell::appContext();
    ctx.requestingWindow = choice.requester;
    ctx.queryTitle = choice.title;
    ctx.currentOrderBy = choice.orderBy;
    ctx.currentQuery = choice.query;
}

} // namespace pelora::forms
