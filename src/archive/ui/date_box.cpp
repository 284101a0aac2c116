/*
 * Provides a line edit for one date in yyyy-MM-dd text, with a calendar popup opened by its
 * trailing icon, F4 or Alt+Down. Text is parsed by ListGridModel::parseText. date() stays silent,
 * while check() reports errors, takes the focus back and rewrites valid text in dateText's form.
 * Leaving for another control of the same window queues one check for the next event-loop turn,
 * unless skipCheckFor marked that control. The popup and its calendar are built on first use and
 * kept.
 */
#include "archive/ui/date_box.h"

#include "data/dates.h"
#include "shell/interaction.h"
#include "shell/list_grid.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::archive {

namespace {

// Name of the dynamic property that skipCheckFor sets and focusOutEvent reads.
constexpr char kSkipsCheck[] = "dateBoxSkipsCheck";

// A small calendar leaf: a coloured top band and a grid of days.
QIcon calendarIcon(const QPalette &palette)
{
    // Drawn at 32×32 from the palette's text and base colours; only the top band uses one fixed
    // colour.
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = palette.color(QPalette::Text);
    p.setPen(QPen(ink, 2));
    p.setBrush(palette.color(QPalette::Base));
    p.drawRoundedRect(QRectF(4, 6, 24, 22), 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xc0, 0x39, 0x2b));
    p.drawRect(QRectF(5, 7, 22, 6));
    p.setBrush(ink);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(8 + col * 5, 15.5 + row * 4, 3, 2.5));
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
    return QIcon(pm);
}

// Returns an invalid date both for unparsable text and for an empty box. For an empty box, whyNot
// gets the fixed message below.
QDate typedDate(const QString &text, QString *whyNot)
{
    data::Value v;
    if (!shell::ListGridModel::parseText(data::Kind::Date, text.trimmed(), &v, whyNot))
        return {};
    if (v.isNull()) { // an empty box
        if (whyNot)
            *whyNot = QStringLiteral("“”不是有效的日期，请按 yyyy-MM-dd 的格式输入，例如 2024-05-01。");
        return {};
    }
    return v.date();
}

} // namespace

DateBox::DateBox(QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("yyyy-mm-dd"));
    QAction *drop = addAction(calendarIcon(palette()), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("calendarButton"));
    drop->setToolTip(QStringLiteral("从日历中选择（F4）"));
    connect(drop, &QAction::triggered, this, &DateBox::showCalendar);
    // The minimum width follows the font: the width of a full date's text plus 48.
    const int digits = fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00"));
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
    // Cleared first, so a check already queued by focusOutEvent does nothing once this check has
    // run.
    checkPending_ = false;
    QString why;
    const QDate d = typedDate(text(), &why);
    if (d.isValid()) {
        if (text() != data::dateText(d))
            setText(data::dateText(d));
        return true;
    }
    shell::say(why);
    // On failure the box takes the focus back with its text selected, ready to be retyped.
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void DateBox::skipCheckFor(QWidget *control)
{
    control->setProperty(kSkipsCheck, true);
}

void DateBox::showCalendar()
{
    if (!popup_) {
        // Qt::Popup makes the frame close on a click outside it; it is created only once.
        popup_ = new QFrame(this, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("calendar"));
        calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &DateBox::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DateBox::pick);
    }
    const QDate shown = date();
    // An empty or unreadable box opens the calendar on today.
    calendar_->setSelectedDate(shown.isValid() ? shown : data::today());
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen *s = screen()) {
        const QRect avail = s->availableGeometry();
        // The popup sits below the box, or above it when it would pass the screen's available
        // bottom. The max keeps clamp's upper bound from falling below its lower bound when the
        // popup is wider than the screen.
        if (at.y() + popup_->height() > avail.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus();
}

void DateBox::pick(QDate d)
{
    setDate(d);
    if (popup_)
        popup_->hide();
    setFocus(Qt::PopupFocusReason);
    emit datePicked(d);
}

void DateBox::keyPressEvent(QKeyEvent *e)
{
    // F4 and Alt+Down open the calendar and are not passed on to the line edit.
    if (e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier))) {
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
    // No check is made when nothing has the focus, when the focus went to another window, or when
    // the new control carries the skip property.
    if (!next || next->window() != window() || next->property(kSkipsCheck).toBool())
        return;
    // Checked once the focus has settled: a message box may not open
    // while the focus moves.
    checkPending_ = true;
    QTimer::singleShot(0, this, &DateBox::checkAfterLeaving);
}

void DateBox::checkAfterLeaving()
{
    // Skipped when check() already ran in between, for example when a save path called it
    // directly.
    if (!checkPending_)
        return;
    check();
}

} // namespace pelora::archive
