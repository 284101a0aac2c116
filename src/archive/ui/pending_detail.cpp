// Entry points of archive windows that are still being built: each says so.
// This file goes when its window lands.

#include "archive/ui/archive_windows.h"

#include "shell/interaction.h"

namespace pelora::archive {

void showPersonDetail(bool)
{
    shell::say(QStringLiteral("员工档案资料：尚未提供。"));
}

} // namespace pelora::archive
