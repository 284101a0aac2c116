/*
 * Small builders for form boxes: an amount box whose alignment follows the focus, the date and
 * read-only boxes the binder uses, a fill highlight, and grid placement with a buddy label.
 */
#include "forms/ui/field_widgets.h"

#include "shell/ui/date_box.h"
#include "shell/ui/locked_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QPalette>
#include <QTimer>

namespace pelora::forms {

AmountBox::AmountBox(QWidget *parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

void AmountBox::focusInEvent(QFocusEvent *e)
{
    QLineEdit::focusInEvent(e);
    // Left-aligned while it has the focus; focusOutEvent sets it right-aligned again.
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // After the mouse press that may have brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        // The focus may have left before the deferred call runs; in that case nothing is selected.
        if (hasFocus())
            selectAll();
    });
}

void AmountBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

shell::DateBox *makeOptionalDateBox(QWidget *parent, const QString &column)
{
    auto *box = new shell::DateBox(parent);
    // The same txt<column> name the binder gives its other fields.
    box->setObjectName(QStringLiteral("txt") + column);
    box->setEmptyAllowed(true);
    return box;
}

QLineEdit *makeReadOnlyBox(QWidget *parent, const QString &objectName)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    // ClickFocus: a click reaches the box, Tab skips it.
    box->setFocusPolicy(Qt::ClickFocus);
    shell::showLocked(box, true);
    return box;
}

void showToFill(QWidget *field, bool on)
{
    // A box the person may not type into keeps the locked look once it is
    // no longer to be filled.
    if (auto *box = qobject_cast<QLineEdit *>(field); !on && box && box->isReadOnly()) {
        shell::showLocked(box, true);
        return;
    }
    QPalette p = field->palette();
    // Switching off takes the base colour of the application palette for this widget's class, not
    // a colour saved earlier.
    p.setColor(QPalette::Base, on ? QColor(255, 255, 192) : QApplication::palette(field).color(QPalette::Base));
    field->setPalette(p);
}

QLabel *addBuddyLabel(QGridLayout *grid, const QString &label, QWidget *buddy, int row, int column)
{
    auto *l = new QLabel(label, buddy->parentWidget());
    l->setBuddy(buddy);
    grid->addWidget(l, row, column, Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

QLabel *addLabelled(QGridLayout *grid, const QString &label, QWidget *field, int row, int column, int span)
{
    QLabel *l = addBuddyLabel(grid, label, field, row, column);
    // The field goes one column right of its label and is one row high.
    grid->addWidget(field, row, column + 1, 1, span);
    return l;
}

} // namespace pelora::forms
