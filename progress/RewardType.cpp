/*
 * Picks the sprite name for a reward code; coins are tested first, as a range, the props singly.
 */
#include "progress/RewardType.h"

#include "platform/engine/Log.h"

std::optional<std::string> RewardType::GetIcon(int type) {
    if (IsCoins(type)) return "coin_x128";
    if (type == Prop_Rotate) return "icon_rotation";
    if (type == Prop_Refresh) return "icon_shuffle";
    engine::Log::Error("Reward_GetIcon wrong.");
    return std::nullopt;
}
