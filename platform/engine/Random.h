#pragma once
// The process-wide random source. `--seed N` fixes it so a headless run with a script
// replays the same game; without a seed it starts from the clock.
#include <atomic>
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    static void SetSeed(uint64_t seed) {
        seed_ = seed;
        seeded_ = true;
        generation_.fetch_add(1);
        engine() = std::mt19937_64(seed);
    }
    // Counts SetSeed calls, so other sources drawn from the run's seed know when to follow it.
    static uint32_t generation() { return generation_.load(); }
    static bool seeded() { return seeded_; }
    static uint64_t seed() { return seed_; }
    static std::mt19937_64& engine() {
        static std::mt19937_64 gen(std::random_device{}());
        return gen;
    }
    // Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine());
    }
    // Float in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive) {
        if (maxInclusive <= minInclusive) return minInclusive;
        return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine());
    }
    static float value() { return Range(0.0f, 1.0f); }

private:
    static inline uint64_t seed_ = 0;
    static inline bool seeded_ = false;
    static inline std::atomic<uint32_t> generation_{0};
};

}  // namespace engine
