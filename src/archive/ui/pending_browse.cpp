// Entry points of archive windows that are still being built: each says so.
// This file goes when its window lands.

#include "archive/ui/archive_windows.h"

#include "shell/interaction.h"

namespace pelora::archive {

void showEmployeeBrowse()
{
    shell::say(QStringLiteral("员工浏览：尚未提供。"));
}

void chooseLibraryFromMenu(const QString &)
{
    shell::say(QStringLiteral("选择人事库：尚未提供。"));
}

} // namespace pelora::archive
