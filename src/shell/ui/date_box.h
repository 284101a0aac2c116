#pragma once

#include <QDate>
#include <QLineEdit>

class QCalendarWidget;

namespace pelora::shell {

// A date typed as yyyy-mm-dd (2024/5/1 and 20240501 are read too and shown
// as 2024-05-01), or picked from a calendar that drops down from the button
// at its right end (also F4 or Alt+Down). A picked date is written into the
// box; the calendar opens on the box's date.
//
// Leaving the box for another control of its window with a text that is not
// a date shows why and puts the focus back, unless the control that takes
// the focus is marked with dateBoxSkipsCheck (a 取消 button).
class DateBox : public QLineEdit {
    Q_OBJECT
public:
    explicit DateBox(QWidget *parent = nullptr);

    // The date typed; invalid when the text is none.
    QDate date() const;
    void setDate(const QDate &d);

    // True when the text is a date (then shown as yyyy-MM-dd); otherwise
    // tells the user why and takes the focus.
    bool check();

    // A box for a date that may be missing: an empty box passes the check
    // (date() is then invalid). Off by default.
    void setEmptyAllowed(bool on) { emptyAllowed_ = on; }
    bool emptyAllowed() const { return emptyAllowed_; }

    void showCalendar();
    QCalendarWidget *calendar() const; // created when it first drops down

    // Marks a control whose taking of the focus is no leaving of the box.
    static void skipCheckFor(QWidget *control);

signals:
    // A date was picked from the calendar.
    void datePicked(const QDate &d);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;

private:
    void pick(QDate d);
    void checkAfterLeaving();

    class CalendarDropDown *dropDown_ = nullptr;
    bool checkPending_ = false;
    bool emptyAllowed_ = false;
};

} // namespace pelora::shell
