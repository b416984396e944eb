#pragma once
// One phase of the classic game's reward table: from `score` total classic points on, every
// `target` points earn one gift, of the amounts in `rewards` ("coin" coins or "prop" props).
// The table is a JSON array of these, phase 1 first.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/OrderedMap.h"

struct PhaseRewardConfig {
    int score = 0;
    int target = 0;
    OrderedMap<std::string, int> rewards;

    static constexpr const char* kCoinKey = "coin";
    static constexpr const char* kPropKey = "prop";

    // The amount of a gift kind; none when the phase has no such entry.
    std::optional<int> Amount(const std::string& kind) const;

    // The table in the text, phase 1 first; none (with `why` naming the phase and member) when
    // the text is not a table the game can play with: not JSON, not a non-empty array, a phase
    // without a whole-number score of 0 or more, a target of 1 or more, or positive "coin" and
    // "prop" amounts, or a phase reached at a lower score than the one before it.
    static std::optional<std::vector<PhaseRewardConfig>> ReadTable(std::string_view text, std::string& why);

    // The table the game plays with when its resource is missing or unreadable.
    static std::vector<PhaseRewardConfig> BuiltInTable();

    bool operator==(const PhaseRewardConfig&) const = default;
};
