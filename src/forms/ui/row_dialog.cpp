/*
 * Builds the frame of a row dialog: a tool bar made from a DialogFrame, then a form, a grid or
 * both, each created on first use, with a FieldBinder making the fields. finishLayout, called once
 * every field is added, fills the choices and reads the target row when it exists. confirm checks
 * the dates, takes all values, runs the check hook, then stores on a connection; only after a
 * successful store does it call stored and accept. Subclasses change check and store; with a
 * table, the default store writes through writeRow.
 */
#include "forms/ui/row_dialog.h"

#include "forms/ui/field_widgets.h"
#include "shell/db_step.h"
#include "shell/fonts.h"
#include "shell/ui/date_box.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::forms {

std::vector<DialogButton> standardButtons()
{
    // Save and Cancel roles, so these two captions run confirm and cancel.
    return {
        {u"确  定", QStyle::SP_DialogApplyButton, ButtonRole::Save},
        {u"取  消", QStyle::SP_DialogCancelButton, ButtonRole::Cancel},
    };
}

DialogFrame saveAndReturnFrame(const char16_t *save, QStyle::StandardPixmap icon, QMargins margins, int spacing)
{
    return {.buttons = {{save, icon, ButtonRole::Save},
                        {u"取消返回", QStyle::SP_DialogCancelButton, ButtonRole::Cancel}},
            .margins = margins,
            .spacing = spacing};
}

RowDialog::RowDialog(QWidget *parent, const char *objectName, const QString &caption, RowTarget target,
                     const RowTable *table, DialogFrame frame)
    : QDialog(parent), target_(std::move(target)), table_(table)
{
    shell::shapeFixedDialog(this, QString::fromLatin1(objectName), caption);
    setFont(shell::uiFont());
    // Without a table the binder keeps its default, which writes empty texts as null.
    if (table_)
        fields_.setEmptyTextsKept(table_->keepsEmptyTexts);

    toolBar_ = shell::makeToolBar(this, {});
    for (const DialogButton &b : frame.buttons) {
        // A button of another role keeps the action it came with; Save and Cancel buttons are
        // rewired to confirm and cancel.
        std::function<void()> pressed = b.pressed;
        if (b.role == ButtonRole::Save) {
            pressed = [this] { confirm(); };
            // Remembered so that Enter saves only when a save button exists.
            hasSave_ = true;
        } else if (b.role == ButtonRole::Cancel) {
            pressed = [this] { cancel(); };
        }
        QAction *a = toolBar_->addAction(style()->standardIcon(b.icon), QString::fromUtf16(b.caption));
        connect(a, &QAction::triggered, this, pressed);
    }
    // Cancelling is no leaving of a date box.
    for (const DialogButton &b : frame.buttons)
        if (b.role == ButtonRole::Cancel)
            if (QWidget *button = toolBar_->widgetForAction(toolButton(QString::fromUtf16(b.caption))))
                shell::DateBox::skipCheckFor(button);

    // The form or grid is appended below the tool bar when it is first used.
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(frame.margins);
    layout_->setSpacing(frame.spacing);
    layout_->addWidget(toolBar_);
}

QFormLayout *RowDialog::form()
{
    // Created on the first call and added after whatever the layout already holds, so the order of
    // the first calls to form and grid sets their order in the dialog.
    if (!form_) {
        form_ = new QFormLayout;
        form_->setContentsMargins(14, 10, 14, 14);
        form_->setHorizontalSpacing(10);
        form_->setVerticalSpacing(8);
        form_->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
        layout_->addLayout(form_);
    }
    return form_;
}

QGridLayout *RowDialog::grid()
{
    if (!grid_) {
        grid_ = new QGridLayout;
        grid_->setContentsMargins(14, 10, 14, 14);
        grid_->setHorizontalSpacing(10);
        grid_->setVerticalSpacing(8);
        layout_->addLayout(grid_);
    }
    return grid_;
}

QLabel *RowDialog::place(const QString &label, QWidget *field, int row, int column, int span)
{
    return addLabelled(grid(), label, field, row, column, span);
}

QAction *RowDialog::toolButton(const QString &caption) const
{
    return shell::findToolButton(toolBar_, caption);
}

void RowDialog::addField(const QString &label, QWidget *field)
{
    // Every field placed through addField gets at least 280 pixels; addDate puts its box in the
    // form without this.
    field->setMinimumWidth(280);
    form()->addRow(label, field);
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
    form()->addRow(label, box);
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
    // Choices are filled before the row is read, so in a list that cannot be typed into, a stored
    // code value selects its entry instead of being appended.
    fields_.fillChoices();
    // A new row, or a dialog without a table, starts empty.
    if (!table_ || target_.isNew())
        return;
    shell::runOnConnection([this](data::Connection &c) {
        // A row that no longer exists leaves the fields empty.
        if (const std::optional<Row> row = readRow(c, *table_, *target_.rowId))
            fields_.read(*row);
    });
}

bool RowDialog::check(const Row &)
{
    // A hook for subclasses: returning false keeps the dialog open with what was typed.
    return true;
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
    // All editable fields, changed or not.
    const std::optional<Row> values = fields_.values();
    if (!values || !check(*values))
        return;
    bool written = false;
    // Nothing written: the dialog stays with what was typed.
    if (!shell::runOnConnection([&](data::Connection &c) { written = store(c, *values); }) || !written)
        return;
    // Reached only after a successful store: stored runs for the subclass, then the dialog is
    // accepted.
    stored();
    accept();
}

void RowDialog::keyPressEvent(QKeyEvent *e)
{
    // Enter in a list of the dialog (a list of people to choose from) is the list's, never a save;
    // a dialog without a save button has nothing for Enter to do.
    const bool inList = qobject_cast<QAbstractItemView *>(focusWidget()) != nullptr;
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Enter saves only without modifiers, outside an item view, and when a save button exists; in
    // every other case QDialog handles the key.
    if (e->modifiers() == Qt::NoModifier && enter && !inList && hasSave_) {
        confirm();
        return;
    }
    QDialog::keyPressEvent(e);
}

void RowDialog::cancel()
{
    // The action of the Cancel role; it ends the dialog as rejected.
    reject();
}

} // namespace pelora::forms
