/*
 * Implements the amount box, the optional date box and the RowDialog frame that the row dialogs
 * build on. A subclass constructs RowDialog, adds its fields with addText, addDate or addField,
 * and then calls finishLayout. The frame copies the employee, the editing flag and the row id from
 * AppContext once, in its constructor. Confirming, by the tool bar or by an unmodified Enter,
 * first checks every DateBox child and then calls the subclass's store(). A DbError is shown and
 * leaves the dialog open, false leaves it open without a message, and true accepts it.
 */
#include "archive/ui/record_fields.h"

#include "data/db_error.h"
#include "shell/app_context.h"
#include "shell/fonts.h"
#include "shell/interaction.h"
#include "shell/ui/date_box.h"
#include "shell/ui/placement.h"
#include "shell/ui/tool_bar.h"

#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace pelora::archive {

AmountBox::AmountBox(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void AmountBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // After the mouse press that may have brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        // The focus may have moved on before the deferred call runs; selecting then would leave a
        // selection in a box the person has already left.
        if (hasFocus())
            selectAll();
    });
}

void AmountBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Right alignment is the resting look of an amount.
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

shell::DateBox *makeOptionalDateBox(QWidget *parent, const QString &column)
{
    auto *box = new shell::DateBox(parent);
    box->setObjectName(QStringLiteral("txt") + column);
    box->setEmptyAllowed(true);
    return box;
}

// The three AppContext values are copied into const members here, so anything the caller changes
// in AppContext after construction does not reach this dialog.
RowDialog::RowDialog(QWidget *parent, const char *objectName, const QString &caption)
    : QDialog(parent), employeeNo_(shell::appContext().selectedEmployeeNo),
      editing_(shell::appContext().editingExistingRow), rowId_(shell::appContext().selectedRowId)
{
    shell::shapeFixedDialog(this, QString::fromLatin1(objectName), caption);
    setFont(shell::uiFont());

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

void RowDialog::addField(const QString &label, const QString &column, QWidget *field)
{
    field->setObjectName(QStringLiteral("txt") + column);
    // Date boxes from addDate do not pass through here, so this minimum width applies only to
    // fields added by addText and addField.
    field->setMinimumWidth(280);
    form_->addRow(label, field);
}

QLineEdit *RowDialog::addText(const QString &label, const QString &column)
{
    auto *edit = new QLineEdit(this);
    addField(label, column, edit);
    return edit;
}

shell::DateBox *RowDialog::addDate(const QString &label, const QString &column)
{
    shell::DateBox *box = makeOptionalDateBox(this, column);
    form_->addRow(label, box);
    return box;
}

void RowDialog::finishLayout()
{
    shell::fixSize(this);
    shell::placeOnOwner(this, parentWidget());
}

bool RowDialog::checkDates() const
{
    // Every DateBox child is checked, including ones not added through addDate; checking stops at
    // the first failure and leaves the later boxes unchecked.
    for (shell::DateBox *box : findChildren<shell::DateBox *>())
        if (!box->check())
            return false;
    return true;
}

void RowDialog::confirm()
{
    if (!checkDates())
        return;
    try {
        if (!store())
            return;
    } catch (const data::DbError &e) {
        // Nothing written: the dialog stays with what was typed.
        shell::say(e.description());
        return;
    }
    // This is reached only when store() returned true without throwing.
    accept();
}

void RowDialog::keyPressEvent(QKeyEvent *e)
{
    // Only an unmodified Return or keypad Enter confirms; with Shift or Ctrl held, the key goes to
    // QDialog, which also handles Esc by rejecting.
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

} // namespace pelora::archive
