// Entry points of archive windows that are still being built: each says so.
// This file goes when its window lands.

#include "archive/ui/archive_windows.h"

#include "shell/interaction.h"

namespace pelora::archive {

QString showNewEmployeeCard()
{
    shell::say(QStringLiteral("新添员工入职单：尚未提供。"));
    return {};
}

void showHireRecordCard()
{
    shell::say(QStringLiteral("修改员工入职单：尚未提供。"));
}

void addEmployee()
{
    shell::say(QStringLiteral("添加档案：尚未提供。"));
}

void showNumberDialog()
{
    shell::say(QStringLiteral("员工编号维护：尚未提供。"));
}

} // namespace pelora::archive
