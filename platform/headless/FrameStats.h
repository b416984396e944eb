#pragma once
// Frame timing and memory figures for `--stats`: frame intervals with their average and
// percentiles, and the process's resident memory (Linux /proc/self/status).
#include <string>
#include <vector>

namespace engine {

class FrameStats {
public:
    void Add(double seconds) { samples_.push_back(seconds); }
    size_t count() const { return samples_.size(); }
    double Average() const;
    // p in 0..100, nearest rank.
    double Percentile(double p) const;
    double Max() const;
    // Samples above `seconds`.
    size_t CountAbove(double seconds) const;
    // "avg 16.67 ms, p50 16.66, p95 17.10, p99 17.80, max 18.20 ms (600 frames)"
    std::string Summary() const;

    // Resident set size in KiB, 0 when unknown.
    static long ResidentKiB();

private:
    std::vector<double> samples_;
};

}  // namespace engine
