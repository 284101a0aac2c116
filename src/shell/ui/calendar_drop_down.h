#pragma once

#include <QDate>
#include <QObject>

class QCalendarWidget;
class QFrame;
class QKeyEvent;
class QLineEdit;

namespace pelora::shell {

// The calendar that drops down under a date box or a date cell: from the
// button at the box's right end, or with F4 or Alt+Down. It opens on the
// box's date (today when the box holds none); a picked date is reported and
// the calendar closes.
class CalendarDropDown : public QObject {
    Q_OBJECT
public:
    explicit CalendarDropDown(QLineEdit *box);

    void show();
    // True when the key is one that opens the calendar (the box then calls show()).
    static bool opensCalendar(const QKeyEvent *e);
    // Created at the first show().
    QCalendarWidget *calendar() const { return calendar_; }

signals:
    void picked(const QDate &d);

private:
    void pick(QDate d);

    QLineEdit *box_;
    QFrame *popup_ = nullptr;
    QCalendarWidget *calendar_ = nullptr;
};

} // namespace pelora::shell
