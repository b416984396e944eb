#include "rules/RoundRandom.h"

#include "platform/engine/Random.h"

int RoundRandom::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(minInclusive));
    // Largest multiple of span that fits: values at or above it would favour low results.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    auto& gen = engine::Random::engine();
    uint64_t x = gen();
    while (x >= limit) x = gen();
    return int(int64_t(minInclusive) + int64_t(x % span));
}

void RoundRandom::SetSeed(uint64_t seed) { engine::Random::SetSeed(seed); }
