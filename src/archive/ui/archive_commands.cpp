#include "archive/ui/archive_commands.h"

#include "shell/commands.h"

namespace pelora::archive {

void registerArchiveCommands()
{
}

} // namespace pelora::archive
