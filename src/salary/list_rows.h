#pragma once

namespace pelora::salary {

// The salary list window and the bank-account window.
inline constexpr char16_t SalaryWindow[] = u"frmSalary";
inline constexpr char16_t BankAccountWindow[] = u"frmBankAccountNum";

// Registers the list-tool rows of the salary windows.
void registerSalaryListRows();

} // namespace pelora::salary
