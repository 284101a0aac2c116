#include "organisation/ui/organisation_commands.h"

#include "shell/commands.h"

namespace pelora::organisation {

void registerOrganisationCommands()
{
}

} // namespace pelora::organisation
