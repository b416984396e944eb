#pragma once
// Every draw the rules make (shapes, classes, score amounts, score-driven shifts) goes
// through here. It draws from the process-wide engine::Random generator, so `--seed N`
// (or engine::Random::SetSeed in a test or tool) replays a whole game. The mapping of raw
// generator output to a range is our own rejection sampling rather than a standard
// library distribution, so the same seed gives the same game with any standard library.
#include <cstdint>

class RoundRandom {
public:
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    static void SetSeed(uint64_t seed);
};
