#pragma once

#include <QString>

#include <functional>

namespace pelora::shell {

// What a menu command of the main window does, by the name of its menu item
// (mnuBrowse, ...). The windows of the subsystems register their commands
// when the program starts; the main window knows only the names. A command
// without a registration does nothing.
using Command = std::function<void()>;

void registerCommand(const QString &menuItemName, Command command);
bool hasCommand(const QString &menuItemName);
// Runs the command; false when none is registered.
bool runCommand(const QString &menuItemName);
void clearCommands(); // tests

} // namespace pelora::shell
