#pragma once

#include <QString>

#include <functional>

namespace pelora::shell {

// What a command does, by its name: the name of a main-menu item (mnuBrowse,
// ...) or of a window command, a button whose window comes from another
// subsystem (the browse window's 导入). The windows of the subsystems
// register their commands when the program starts; the main window and the
// buttons know only the names.
//
// A name that is neither an item of the menu table nor in the table of
// window commands is a fault: registering it or looking it up throws
// std::invalid_argument naming it.
using Command = std::function<void()>;

// The window commands.
inline constexpr char16_t ImportEmployeesCommand[] = u"frmBrowse.导入";
inline constexpr char16_t PrintCardCommand[] = u"frmBrowse.打印档案卡片";
inline constexpr char16_t AttendanceSheetCommand[] = u"frmBrowse.出勤采集表";
// The result window's renewal confirmation form for the selected employee
// (AppContext::selectedEmployeeNo), printed by the archive printing window.
inline constexpr char16_t RenewalFormCommand[] = u"frmQuery.打印个人续签合同确认表";
// The change journal's window opens the archive's new-employee card, and its
// edit mode for a hire record.
inline constexpr char16_t NewEmployeeCommand[] = u"frmchangeBrowse.新员工入职";
inline constexpr char16_t HireRecordCommand[] = u"frmchangeBrowse.修改入职单";

// Whether a name may be registered and run.
bool isKnownCommand(const QString &name);

void registerCommand(const QString &name, Command command);
bool hasCommand(const QString &name);
// Runs the command; false when none is registered (a menu item whose window
// does not exist yet does nothing).
bool runCommand(const QString &name);
// Runs a window command; without a registration the person is told that it
// is not provided yet ("<button>：尚未提供。"). A menu item is not a window
// command (std::invalid_argument).
void runWindowCommand(const QString &name);
void clearCommands(); // tests

} // namespace pelora::shell
