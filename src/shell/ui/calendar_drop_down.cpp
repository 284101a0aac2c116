/*
 * Adds a calendar button to the right end of a line edit and, on demand, shows a popup calendar
 * under it. The popup and its calendar are built at the first show() and reused after that. Each
 * showing preselects the box's parsed date and keeps the popup on the screen. A click or
 * activation in the calendar hides the popup, returns the focus to the box and emits picked. The
 * object is a child of the box, so it is deleted with it.
 */
#include "shell/ui/calendar_drop_down.h"

#include "data/dates.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace pelora::shell {

namespace {

// A small calendar leaf: a coloured top band and a grid of days.
QIcon calendarIcon(const QPalette &palette)
{
    // Ink and face colours come from the box's palette, so the icon follows light and dark themes;
    // only the top band has a fixed colour.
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
    // Three rows of four cells stand for the days.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(8 + col * 5, 15.5 + row * 4, 3, 2.5));
    p.setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 3), QPointF(10, 8));
    p.drawLine(QPointF(22, 3), QPointF(22, 8));
    return QIcon(pm);
}

} // namespace

CalendarDropDown::CalendarDropDown(QLineEdit *box) : QObject(box), box_(box)
{
    // TrailingPosition places the button at the end where the text ends.
    QAction *drop = box->addAction(calendarIcon(box->palette()), QLineEdit::TrailingPosition);
    drop->setObjectName(QStringLiteral("calendarButton"));
    drop->setToolTip(QStringLiteral("从日历中选择（F4）"));
    connect(drop, &QAction::triggered, this, &CalendarDropDown::show);
}

bool CalendarDropDown::opensCalendar(const QKeyEvent *e)
{
    // Down without Alt does not count, so the plain arrow key keeps its usual meaning in the box.
    return e->key() == Qt::Key_F4 || (e->key() == Qt::Key_Down && (e->modifiers() & Qt::AltModifier));
}

void CalendarDropDown::show()
{
    if (!popup_) {
        // A child of the box, so that a grid does not take the popup's focus
        // for the end of an edit.
        popup_ = new QFrame(box_, Qt::Popup);
        popup_->setFrameShape(QFrame::StyledPanel);
        auto *layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(0, 0, 0, 0);
        calendar_ = new QCalendarWidget(popup_);
        calendar_->setObjectName(QStringLiteral("calendar"));
        // Chinese names for months and days, weeks starting on Monday, and no week-number column.
        calendar_->setLocale(QLocale(QLocale::Chinese, QLocale::China));
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        layout->addWidget(calendar_);
        connect(calendar_, &QCalendarWidget::clicked, this, &CalendarDropDown::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &CalendarDropDown::pick);
    }
    const QDate typed = data::parseTypedDate(box_->text().trimmed());
    // Text that is empty or not a date opens the calendar on today.
    calendar_->setSelectedDate(typed.isValid() ? typed : data::today());
    // The popup is sized before its height is used for placement.
    popup_->adjustSize();
    QPoint at = box_->mapToGlobal(QPoint(0, box_->height()));
    if (const QScreen *s = box_->screen()) {
        const QRect avail = s->availableGeometry();
        // If the popup would pass the bottom of the work area, it opens above the box instead. For
        // example, with the box top at y 900, box height 24, popup height 250 and the area's
        // bottom at 1040: 924 + 250 > 1040, so y becomes 900 − 250 = 650.
        if (at.y() + popup_->height() > avail.bottom())
            at.setY(box_->mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        // The upper bound is raised to at least the left edge, so std::clamp still gets lo ≤ hi
        // when the popup is wider than the work area.
        at.setX(std::clamp(at.x(), avail.left(), std::max(avail.left(), avail.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    calendar_->setFocus();
}

void CalendarDropDown::pick(QDate d)
{
    popup_->hide();
    // The focus returns to the box before picked is emitted, so receivers see the box focused.
    box_->setFocus(Qt::PopupFocusReason);
    emit picked(d);
}

} // namespace pelora::shell
