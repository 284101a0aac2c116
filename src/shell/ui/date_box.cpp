/*
 * A line edit for dates, with the calendar drop-down attached and a check made when the box is
 * left. focusOutEvent does not check at once. It sets checkPending_ and defers checkAfterLeaving
 * with a zero timer. check() clears that flag itself, so an explicit check made before the timer
 * fires cancels the deferred one. The kSkipsCheck property, set by skipCheckFor, exempts chosen
 * controls from the check.
 */
#include "shell/ui/date_box.h"

#include "shell/ui/calendar_drop_down.h"

#include "data/dates.h"
#include "shell/interaction.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>


namespace pelora::shell {

namespace {

// The dynamic property that skipCheckFor sets and focusOutEvent reads on the widget that takes the
// focus.
constexpr char kSkipsCheck[] = "dateBoxSkipsCheck";

QDate typedDate(const QString &text, QString *whyNot)
{
    const QString t = text.trimmed();
    const QDate d = data::parseTypedDate(t);
    // The reason is built only for an invalid date and only when the caller asks for one.
    if (!d.isValid() && whyNot)
        *whyNot = data::notADateText(t);
    return d;
}

} // namespace

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("年-月-日"));
    dropDown_ = new CalendarDropDown(this);
    connect(dropDown_, &CalendarDropDown::picked, this, &DateBox::pick);
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00"));
    // Wide enough for a full date in the box's font, plus 48 pixels of room.
    setMinimumWidth(digits + 48);
}

QDate DateBox::date() const
{
    return typedDate(text(), nullptr);
}

void DateBox::setDate(const QDate &d)
{
    // An invalid date clears the box.
    setText(d.isValid() ? data::dateText(d) : QString());
}

bool DateBox::check()
{
    // Cleared first, so a deferred check already queued becomes a no-op.
    checkPending_ = false;
    if (emptyAllowed_ && text().trimmed().isEmpty()) {
        // Text of spaces only counts as empty and is cleared.
        if (!text().isEmpty())
            clear();
        return true;
    }
    QString why;
    const QDate d = typedDate(text(), &why);
    if (d.isValid()) {
        // Rewritten only when it differs, so a box already in the standard form emits no
        // textChanged.
        if (text() != data::dateText(d))
            setText(data::dateText(d));
        return true;
    }
    say(why);
    setFocus(Qt::OtherFocusReason);
    // The focus and selection come back so the user can retype the whole entry.
    selectAll();
    return false;
}

void DateBox::skipCheckFor(QWidget *control)
{
    control->setProperty(kSkipsCheck, true);
}

void DateBox::showCalendar()
{
    dropDown_->show();
}

QCalendarWidget *DateBox::calendar() const
{
    return dropDown_->calendar();
}

void DateBox::pick(QDate d)
{
    setDate(d);
    emit datePicked(d);
}

void DateBox::keyPressEvent(QKeyEvent *e)
{
    if (CalendarDropDown::opensCalendar(e)) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void DateBox::focusOutEvent(QFocusEvent *e)
{
    QLineEdit::focusOutEvent(e);
    // Only leaving for another control of the same window counts: not the
    // calendar, a message box or another window.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    const QWidget *next = QApplication::focusWidget();
    // No check is made when nothing has the focus, the focus moved to another window, or the new
    // control is marked as exempt.
    if (!next || next->window() != window() || next->property(kSkipsCheck).toBool())
        return;
    // Checked once the focus has settled: a message box may not open
    // while the focus moves.
    checkPending_ = true;
    QTimer::singleShot(0, this, &DateBox::checkAfterLeaving);
}

void DateBox::checkAfterLeaving()
{
    // False when check() has already run since the box was left.
    if (!checkPending_)
        return;
    check();
}

} // namespace pelora::shell
