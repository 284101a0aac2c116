#pragma once

namespace pelora::archive {

// The window name of the employee browse window.
inline constexpr char16_t BrowseWindow[] = u"frmBrowse";

// Registers the list-tool rows of the archive's list windows.
void registerArchiveListRows();

} // namespace pelora::archive
