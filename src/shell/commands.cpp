/*
 * Maps command names to callables in one process-wide table that accepts only names found in the
 * menu table or in the fixed list of window commands. Registering, looking up and running each
 * check the name first, so an unknown name throws instead of quietly doing nothing. A window
 * command with no registration tells the person the button's caption followed by a notice that it
 * is not provided yet.
 */
#include "shell/commands.h"

#include "shell/interaction.h"
#include "shell/menu_table.h"

#include <QHash>

#include <stdexcept>

namespace pelora::shell {

namespace {

struct WindowCommand {
    const char16_t *name;
    const char16_t *button; // the button's caption, as the person knows it
};

// The buttons that run a command of another subsystem.
constexpr WindowCommand kWindowCommands[] = {
    {ImportEmployeesCommand, u"导入"},
    {PrintCardCommand, u"打印档案卡片"},
    {AttendanceSheetCommand, u"出勤采集表"},
    {RenewalFormCommand, u"打印个人续签合同确认表"},
    {NewEmployeeCommand, u"新员工入职"},
    {HireRecordCommand, u"修改入职单"},
};

// Linear search of the window-command table; returns nullptr for any name not in it.
const WindowCommand *windowCommand(const QString &name)
{
    for (const WindowCommand &c : kWindowCommands)
        if (name == QStringView(c.name))
            return &c;
    return nullptr;
}

QHash<QString, Command> &registry()
{
    static QHash<QString, Command> r;
    return r;
}

void requireKnown(const QString &name)
{
    if (!isKnownCommand(name))
        throw std::invalid_argument("no menu item or window command " + name.toStdString());
}

} // namespace

bool isKnownCommand(const QString &name)
{
    return menuItem(name) || windowCommand(name);
}

void registerCommand(const QString &name, Command command)
{
    requireKnown(name);
    registry().insert(name, std::move(command));
}

bool hasCommand(const QString &name)
{
    requireKnown(name);
    return registry().contains(name);
}

bool runCommand(const QString &name)
{
    requireKnown(name);
    const auto it = registry().constFind(name);
    // A registered but empty std::function counts as no registration, so runCommand returns false
    // instead of throwing std::bad_function_call.
    if (it == registry().cend() || !*it)
        return false;
    // A copy: the command may register or clear commands while it runs.
    const Command c = *it;
    c();
    return true;
}

void runWindowCommand(const QString &name)
{
    const WindowCommand *c = windowCommand(name);
    if (!c)
        throw std::invalid_argument("no window command " + name.toStdString());
    if (!runCommand(name))
        say(QString::fromUtf16(c->button) + QStringLiteral("：尚未提供。"));
}

void clearCommands()
{
    registry().clear();
}

} // namespace pelora::shell
