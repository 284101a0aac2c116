#pragma once

namespace pelora::archive {

// Registers the main-menu commands whose windows this subsystem provides.
void registerArchiveCommands();

} // namespace pelora::archive
