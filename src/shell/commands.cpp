#include "shell/commands.h"

#include <QHash>

namespace pelora::shell {

namespace {
QHash<QString, Command> &registry()
{
    static QHash<QString, Command> r;
    return r;
}
} // namespace

void registerCommand(const QString &menuItemName, Command command)
{
    registry().insert(menuItemName, std::move(command));
}

bool hasCommand(const QString &menuItemName)
{
    return registry().contains(menuItemName);
}

bool runCommand(const QString &menuItemName)
{
    const auto it = registry().constFind(menuItemName);
    if (it == registry().cend() || !*it)
        return false;
    // A copy: the command may register or clear commands while it runs.
    const Command c = *it;
    c();
    return true;
}

void clearCommands()
{
    registry().clear();
}

} // namespace pelora::shell
