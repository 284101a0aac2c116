#include "forms/ui/row_dialog.h"

#include "forms/ui/field_widgets.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/ui/date_box.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::forms {

RowDialog::RowDialog(QWidget *parent, const char *objectName, const QString &caption, RowTarget target,
                     const RowTable *table)
    : QDialog(parent), target_(std::move(target)), table_(table)
{
    shell::shapeFixedDialog(this, QString::fromLatin1(objectName), caption);
    setFont(shell::uiFont());
    if (table_)
        fields_.setEmptyTextsKept(table_->keepsEmptyTexts);

    Toolbar1_ = shell::makeToolBar(this, {
        {u"确  定", QStyle::SP_DialogApplyButton, [this] { confirm(); }},
        {u"取  消", QStyle::SP_DialogCancelButton, [this] { cancel(); }},
    });
    // Cancelling is no leaving of a date box.
    if (QWidget *button = Toolbar1_->widgetForAction(toolButton(QStringLiteral("取  消"))))
        shell::DateBox::skipCheckFor(button);

    form_ = new QFormLayout;
    form_->setContentsMargins(14, 10, 14, 14);
    form_->setHorizontalSpacing(10);
    form_->setVerticalSpacing(8);
    form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 4, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(Toolbar1_);
    layout->addLayout(form_);
}

QAction *RowDialog::toolButton(const QString &caption) const
{
    return shell::findToolButton(Toolbar1_, caption);
}

void RowDialog::addField(const QString &label, QWidget *field)
{
    field->setMinimumWidth(280);
    form_->addRow(label, field);
}

QLineEdit *RowDialog::addText(const QString &label, const QString &column)
{
    QLineEdit *box = fields_.text(this, column);
    addField(label, box);
    return box;
}

shell::DateBox *RowDialog::addDate(const QString &label, const QString &column)
{
    shell::DateBox *box = fields_.date(this, column);
    form_->addRow(label, box);
    return box;
}

QComboBox *RowDialog::addList(const QString &label, const QString &column, bool editable)
{
    QComboBox *box = fields_.list(this, column, editable);
    addField(label, box);
    return box;
}

AmountBox *RowDialog::addAmount(const QString &label, const QString &column, AmountRule rule)
{
    AmountBox *box = fields_.amount(this, column, rule);
    addField(label, box);
    return box;
}

void RowDialog::finishLayout()
{
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
    fields_.fillChoices();
    if (!table_ || target_.isNew())
        return;
    shell::runOnConnection([this](data::Connection &c) {
        if (const std::optional<Row> row = readRow(c, *table_, *target_.rowId))
            fields_.read(*row);
    });
}

bool RowDialog::store(data::Connection &c, const Row &values)
{
    if (table_)
        writeRow(c, *table_, target_, values);
    return true;
}

void RowDialog::confirm()
{
    if (!fields_.checkDates())
        return;
    const std::optional<Row> values = fields_.values();
    if (!values)
        return;
    bool stored = false;
    // Nothing written: the dialog stays with what was typed.
    if (!shell::runOnConnection([&](data::Connection &c) { stored = store(c, *values); }) || !stored)
        return;
    accept();
}

void RowDialog::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RowDialog::cancel()
{
    reject();
}

} // namespace pelora::forms
