#pragma once

namespace pelora::changes {

// The change-record browse window and the name it answers the list tools by.
inline constexpr char16_t ChangeBrowseWindow[] = u"frmchangeBrowse";
inline constexpr char16_t ChangeBrowseRequester[] = u"变动管理";

// Registers the list-tool rows of the change journal's windows.
void registerChangeListRows();

} // namespace pelora::changes
