#pragma once
// Stored counters (coins, play counts, scores, prop stocks, phase totals): whole numbers from 0
// to kMax. The cap sits well below 2^31 so that adding any reward or score to a capped value
// cannot overflow, and a value above it in a store can only be damage (a hand edit, a bad disk).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace counter {

inline constexpr int kMax = 999'999'999;

// a + b, held to [0, kMax].
constexpr int Add(int a, int b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kMax));
}

// A value held to [0, kMax].
constexpr int Clamp(std::int64_t v) { return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMax)); }

constexpr bool Sane(std::int64_t v, std::int64_t lo = 0, std::int64_t hi = kMax) { return v >= lo && v <= hi; }

// For a record's ResetInsaneFields: a member outside [lo, hi] takes `def` and is named in
// `problems` with the value it held.
inline void Keep(const char* name, int& member, int def, std::vector<std::string>& problems, int lo = 0,
                 int hi = kMax) {
    if (Sane(member, lo, hi)) return;
    problems.push_back(std::string(name) + ": " + std::to_string(member) + " is outside " + std::to_string(lo) +
                       " to " + std::to_string(hi));
    member = def;
}

}  // namespace counter
