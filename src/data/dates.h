#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

namespace pelora::data {

// Every date of the system turns into text as yyyy-MM-dd, whatever the
// platform's locale says; this is the only place that does it.
QString dateText(const QDate &d);

// Reads yyyy-MM-dd (also with a time of day after it, which is dropped).
// Anything else gives an invalid date.
QDate parseDateText(QStringView text);

// A date as people type it into a date box or a grid cell: 2024-05-01,
// 2024-5-1, 2024/5/1, 2024.5.1, 2024年5月1日 and 20240501. Anything else
// gives an invalid date.
QDate parseTypedDate(const QString &text);
// What the system says of a typed text that is no date.
QString notADateText(const QString &typed);

// Today's date. Tests and demonstrations can fix it (setTodayForTesting, or
// the environment variable PELORA_TODAY=yyyy-MM-dd); otherwise the clock.
QDate today();
void setTodayForTesting(const QDate &d); // invalid date: back to the clock

// The years between two dates everywhere in the system: the difference of
// the calendar years, not completed years.
int calendarYearsBetween(const QDate &from, const QDate &to);

} // namespace pelora::data
