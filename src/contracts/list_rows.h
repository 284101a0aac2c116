#pragma once

namespace pelora::contracts {

// The contract list window.
inline constexpr char16_t ContractWindow[] = u"frmContract";

// Registers the list-tool rows of the contract windows.
void registerContractListRows();

} // namespace pelora::contracts
