#pragma once

// The list windows the tests of the list tools name, by the names their
// subsystems give them.

#include "archive/list_rows.h"
#include "changes/list_rows.h"
#include "contracts/list_rows.h"
#include "queries/list_rows.h"
#include "rewards/list_rows.h"
#include "salary/list_rows.h"
#include "training/list_rows.h"

namespace windows {
inline constexpr const char16_t *Browse = pelora::archive::BrowseWindow;
inline constexpr const char16_t *ChangeBrowse = pelora::changes::ChangeBrowseWindow;
inline constexpr const char16_t *Contract = pelora::contracts::ContractWindow;
inline constexpr const char16_t *Salary = pelora::salary::SalaryWindow;
inline constexpr const char16_t *BankAccount = pelora::salary::BankAccountWindow;
inline constexpr const char16_t *Train = pelora::training::TrainWindow;
inline constexpr const char16_t *RewardPunish = pelora::rewards::RewardPunishWindow;
inline constexpr const char16_t *Query = pelora::queries::QueryWindow;
} // namespace windows
