#pragma once
// The reward codes every reward is paid in, and the sprite each is shown with. Every code up to
// and including Coin counts as coins (PlayerManager::AddReward).
#include <optional>
#include <string>

class RewardType {
public:
    static constexpr int fewCoins = 9998;
    static constexpr int greatCoins = 9999;
    static constexpr int Coin = 10000;
    static constexpr int Key = 10010;
    static constexpr int Prop = 10100;
    static constexpr int Prop_Rotate = 10101;
    static constexpr int Prop_Refresh = 10102;

    static bool IsCoins(int type) { return type <= Coin; }

    // "coin_x128" for the coin kinds, "icon_rotation" / "icon_shuffle" for the two props;
    // none (and an error line) for a code that has no picture.
    static std::optional<std::string> GetIcon(int type);
};
