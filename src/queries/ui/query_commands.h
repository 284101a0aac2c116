#pragma once

// The commands of the 查询 menu that belong to the queries, the reminders
// (also run by the main window at start-up) and their settings.

#include "queries/canned_queries.h"
#include "queries/reminders.h"

namespace pelora::queries {

// Registers the menu commands: 人事档案查询, the five change queries, 未签合同员工,
// the three reminders, 提醒系统设置 and 考勤结算日设定.
void registerQueryCommands();

// One reminder: its query run once; without rows a message, with rows (after
// the message of a switched-on reminder, which is switched off) the result
// window.
void runReminder(Reminder which);
void runBirthdayReminder();
void runContractReminder();
void runProbationReminder();

// A change query: the current month offered in the period picker, then the
// result window (nothing when the picker is cancelled).
void runChangeQuery(ChangeQuery which);
// The employees in service without a contract.
void runWithoutContractQuery();

// 提醒系统设置: the options dialog dlgAlarm.
void showReminderOptions();
// 考勤结算日设定: the input box.
void setAttendanceDay();

} // namespace pelora::queries
