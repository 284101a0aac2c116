#pragma once

namespace pelora::rewards {

// The rewards and punishments list window.
inline constexpr char16_t RewardPunishWindow[] = u"frmRewardPunish";

// Registers the list-tool rows of the rewards windows.
void registerRewardListRows();

} // namespace pelora::rewards
