/*
 * Finds a reward's sprite from its code alone, ignoring the amount.
 */
#include "progress/DataReward.h"

#include "progress/RewardType.h"

std::optional<std::string> DataReward::icon() const { return RewardType::GetIcon(type); }
