#pragma once
// Frame timing and memory figures for `--stats`: frame intervals with their average and
// percentiles, and the process's resident memory (Linux /proc/self/status).
//
// Memory stays bounded however long the run: the first kExactSamples intervals are kept as
// they are (exact percentiles); after that they all move into a log-scaled histogram whose
// buckets are 1/512 of an octave wide (percentiles within 0.1 %). Count, average and max stay
// exact throughout.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    static constexpr size_t kExactSamples = 16384;

    void Add(double seconds);
    size_t count() const { return count_; }
    double Average() const { return count_ ? sum_ / double(count_) : 0; }
    // p in 0..100, nearest rank.
    double Percentile(double p) const;
    double Max() const { return max_; }
    // Samples above `seconds`.
    size_t CountAbove(double seconds) const;
    // "avg 16.67 ms, p50 16.66, p95 17.10, p99 17.80, max 18.20 ms (600 frames)"
    std::string Summary() const;

    // Resident set size in KiB, 0 when unknown.
    static long ResidentKiB();

private:
    static size_t Bucket(double seconds);
    static double BucketValue(size_t bucket);  // the middle of the bucket, in seconds
    static double BucketLow(size_t bucket);

    std::vector<double> samples_;     // while exact
    std::vector<uint32_t> buckets_;   // once past kExactSamples
    size_t count_ = 0;
    double sum_ = 0, max_ = 0;
};

}  // namespace engine
