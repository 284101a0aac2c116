#pragma once

// The three reminders (birthdays, contract ends, probation ends within the
// next few days), their texts, and the reading of the numbers typed into
// the reminder options and the attendance-day box.

#include "data/query.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace pelora::queries {

enum class Reminder { Birthday, Contract, Probation };

inline constexpr char16_t BirthdayRequester[] = u"生日提醒";
inline constexpr char16_t ContractRequester[] = u"合同查询";

// What a reminder says, for N days ahead.
struct ReminderTexts {
    QString boxTitle;      // "生日提醒功能", ...
    QString noneSwitchedOn; // no rows, the start-up flag on
    QString none;           // no rows, the flag off
    QString foundSwitchedOn; // rows, the flag on (shown before the list)
    QString resultTitle;     // the result window's caption
};
ReminderTexts reminderTexts(Reminder r, int days);

// The menu item that runs it (and that the main window runs at start-up).
QString reminderMenuItem(Reminder r);

// The month and day ("MM-dd") of each day from today to today + days (only
// today for days of 0 or less); a day of the year once, 02-29 only when the
// window holds a 29 February.
QStringList birthdayMonthDays(const QDate &today, int days);

// Employees in service of a known department whose birthday (month and day)
// falls in the window.
data::Query birthdayReminderQuery(const QDate &today, int days);
// Contracts of employees in service whose 最后到期日期 is on or before the
// end (already ended ones too); the two contract salaries only with them.
data::Query contractReminderQuery(const QDate &end, bool withSalaries);
// Every column of 合同表 (the salaries only with them) of the contracts whose
// probation (首次签订日期 + 试用期 days) ends from today to today + days.
data::Query probationReminderQuery(const QDate &today, int days, bool withSalaries);

// The contract reminder's query title before it runs: "合同到期查询(提前 N 天)";
// the probation reminder's: "试用期到期查询(提前 N 天)".
QString contractQueryTitle(int days);
QString probationQueryTitle(int days);

// A days box as a number: its leading number (none: 0), rounded to an
// integer, halves to the even neighbour.
int daysFromText(const QString &text);
// The attendance day typed: its leading number rounded, when it lies from 1
// to 31; nothing otherwise (also for a text without a number).
std::optional<int> attendanceDayFromText(const QString &text);
inline constexpr char16_t AttendanceDayPrompt[] = u"请输入考勤结算日（可在1~31日之间选择）";

} // namespace pelora::queries
