#pragma once

namespace pelora::queries {

// The query result window; it answers the list tools for every query family.
inline constexpr char16_t QueryWindow[] = u"frmQuery";

// Registers the list-tool rows of the query result window and its families.
void registerQueryListRows();

} // namespace pelora::queries
