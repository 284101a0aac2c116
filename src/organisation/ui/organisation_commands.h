#pragma once

namespace pelora::organisation {

// Registers the main-menu commands whose windows this subsystem provides.
void registerOrganisationCommands();

} // namespace pelora::organisation
