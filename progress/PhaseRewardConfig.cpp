/*
 * Reads and checks the phase reward table. ReadTable parses the text, passes each element through
 * ReadPhase and compares it with the phase before, refusing everything at the first problem, so a
 * caller gets a complete table or none. BuiltInTable builds its rows directly and does not pass
 * through these checks.
 */
#include "progress/PhaseRewardConfig.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A JSON whole number that fits an int (1.0 and "1" are not).
std::optional<int> WholeNumber(const Json& value) {
    // Unsigned values are tested first because is_number_integer is true for them as well, and one
    // above the int64 range would not survive the signed read below.
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(v);
    }
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    return std::nullopt;
}

bool ReadPhase(const Json& j, PhaseRewardConfig& out, std::string& why) {
    if (!j.is_object()) {
        why = "is not an object";
        return false;
    }
    // A missing member, a value of the wrong type and one that is too small share one message;
    // `into` is written only on success.
    auto member = [&](const char* name, int minimum, int& into) {
        auto it = j.find(name);
        std::optional<int> v = it == j.end() ? std::nullopt : WholeNumber(*it);
        if (!v || *v < minimum) {
            why = std::string("\"") + name + "\" must be a whole number of at least " + std::to_string(minimum);
            return false;
        }
        into = *v;
        return true;
    };
    if (!member("score", 0, out.score) || !member("target", 1, out.target)) return false;

    auto rewards = j.find("rewards");
    if (rewards == j.end() || !rewards->is_object()) {
        why = "\"rewards\" must be an object";
        return false;
    }
    // Other keys are accepted with any whole number, even 0 or a negative one; only the two gift
    // kinds below have a minimum.
    for (auto it = rewards->begin(); it != rewards->end(); ++it) {
        auto v = WholeNumber(it.value());
        if (!v) {
            why = "\"rewards\".\"" + it.key() + "\" must be a whole number";
            return false;
        }
        out.rewards[it.key()] = *v;
    }
    // Every phase must be able to pay either kind of gift.
    for (const char* kind : {PhaseRewardConfig::kCoinKey, PhaseRewardConfig::kPropKey}) {
        auto amount = out.Amount(kind);
        if (!amount || *amount < 1) {
            why = std::string("\"rewards\" needs \"") + kind + "\" of at least 1";
            return false;
        }
    }
    return true;
}

PhaseRewardConfig Phase(int score, int target, int coin, int prop) {
    PhaseRewardConfig p;
    p.score = score;
    p.target = target;
    p.rewards[PhaseRewardConfig::kCoinKey] = coin;
    p.rewards[PhaseRewardConfig::kPropKey] = prop;
    return p;
}

}  // namespace

// Find gives null for an absent kind, which becomes nullopt, so a missing amount stays distinct
// from an amount of 0.
std::optional<int> PhaseRewardConfig::Amount(const std::string& kind) const {
    const int* v = rewards.Find(kind);
    return v ? std::optional<int>(*v) : std::nullopt;
}

std::optional<std::vector<PhaseRewardConfig>> PhaseRewardConfig::ReadTable(std::string_view text, std::string& why) {
    // The last argument turns parse exceptions off; bad text yields a discarded value instead.
    Json j = Json::parse(text.begin(), text.end(), nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_array() || j.empty()) {
        why = "expected a non-empty array of phases";
        return std::nullopt;
    }
    std::vector<PhaseRewardConfig> table;
    table.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        // Phases are numbered from 1 in messages, so array index 0 is reported as "phase 1".
        const std::string phase = "phase " + std::to_string(i + 1);
        PhaseRewardConfig p;
        std::string problem;
        if (!ReadPhase(j[i], p, problem)) {
            why = phase + ": " + problem;
            return std::nullopt;
        }
        // The empty test protects back() on the first phase. Equal scores pass: after 600, another
        // 600 is accepted and 500 is refused.
        if (!table.empty() && p.score < table.back().score) {
            why = phase + ": \"score\" " + std::to_string(p.score) + " is below the " +
                  std::to_string(table.back().score) + " of the phase before it";
            return std::nullopt;
        }
        table.push_back(std::move(p));
    }
    return table;
}

// Phase(2000, 500, 30, 1) starts at 2000 points and gives 30 coins or 1 prop for every 500. Edited
// rows must keep ReadTable's rules by hand: scores that never fall, and targets and amounts of at
// least 1.
std::vector<PhaseRewardConfig> PhaseRewardConfig::BuiltInTable() {
    // The shipped table (assets/Config/RewardConfig/PhaseRewardConfig.json, reasons in the
    // README beside it), so that a broken file costs the player nothing.
    return {
        Phase(0, 150, 20, 1),
        Phase(600, 300, 20, 1),
        Phase(2000, 500, 30, 1),
        Phase(5000, 800, 40, 1),
        Phase(12000, 1200, 50, 1),
        Phase(25000, 2000, 60, 1),
    };
}
