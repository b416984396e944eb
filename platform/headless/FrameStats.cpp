/*
 * Collects durations in seconds and answers averages, percentiles and counts from them. Add feeds
 * the plain sample list or, once that is full, the histogram; an empty buckets_ tells the other
 * methods that the samples are still exact. Bucket maps a time to its bucket and BucketLow maps
 * back, so the two must change together.
 */
#include "platform/headless/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace engine {

namespace {

// Nanoseconds: below 1024 ns in 2 ns steps, then 512 steps per octave up to 2^41 ns (~37 min).
constexpr int kSubBits = 9;
constexpr size_t kSub = size_t(1) << kSubBits;
constexpr int kFirstOctave = 10, kLastOctave = 40;
// The 512 linear buckets plus 31 octaves of 512 make 16384.
constexpr size_t kBuckets = kSub + size_t(kLastOctave - kFirstOctave + 1) * kSub;

}  // namespace

size_t FrameStats::Bucket(double seconds) {
    const double ns = std::max(0.0, seconds * 1e9);
    // Times of 2^41 ns or more share the last bucket, 16383, so the index stays inside the table.
    const uint64_t v = ns >= 0x1p41 ? (uint64_t(1) << 41) - 1 : uint64_t(ns);
    if (v < (uint64_t(1) << kFirstOctave)) return size_t(v >> 1);
    int e = 63 - __builtin_clzll(v);
    // For 3000 ns, e is 11, 3000 >> 2 is 750 and its low nine bits are 238: bucket 512 + 512 + 238
    // = 1262. BucketLow turns 1262 back into 750 * 4 = 3000 ns.
    return kSub + size_t(e - kFirstOctave) * kSub + size_t((v >> (e - kSubBits)) & (kSub - 1));
}

double FrameStats::BucketLow(size_t b) {
    if (b < kSub) return double(b * 2) * 1e-9;
    const size_t octave = (b - kSub) / kSub, sub = (b - kSub) % kSub;
    const int e = kFirstOctave + int(octave);
    return std::ldexp(double(kSub + sub), e - kSubBits) * 1e-9;
}

double FrameStats::BucketValue(size_t b) {
    const double high = b + 1 < kBuckets ? BucketLow(b + 1) : BucketLow(b) * 2;
    return (BucketLow(b) + high) / 2;
}

void FrameStats::Add(double seconds) {
    ++count_;
    sum_ += seconds;
    max_ = count_ == 1 ? seconds : std::max(max_, seconds);
    if (buckets_.empty() && samples_.size() < kExactSamples) {
        samples_.push_back(seconds);
        return;
    }
    if (buckets_.empty()) {
        buckets_.assign(kBuckets, 0);
        for (double s : samples_) ++buckets_[Bucket(s)];
        // The swap frees the samples' memory, which clear() would keep.
        std::vector<double>().swap(samples_);
    }
    ++buckets_[Bucket(seconds)];
}

double FrameStats::Percentile(double p) const {
    if (count_ == 0) return 0;
    // Five samples at p 50 give 2.5, rounded up to rank 3; p 0 gives 0, which the next line lifts
    // to 1.
    size_t rank = static_cast<size_t>(std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * double(count_)));
    rank = std::clamp<size_t>(rank, 1, count_);
    if (rank == count_) return max_;
    if (buckets_.empty()) {
        std::vector<double> s = samples_;
        std::nth_element(s.begin(), s.begin() + (rank - 1), s.end());
        return s[rank - 1];
    }
    size_t seen = 0;
    for (size_t b = 0; b < buckets_.size(); ++b) {
        seen += buckets_[b];
        // The middle of the topmost filled bucket can lie above the true maximum, hence the min.
        if (seen >= rank) return std::min(BucketValue(b), max_);
    }
    return max_;
}

size_t FrameStats::CountAbove(double seconds) const {
    if (buckets_.empty())
        return static_cast<size_t>(std::count_if(samples_.begin(), samples_.end(), [&](double v) { return v > seconds; }));
    // Whole buckets above the bound; the bucket holding it counts when its middle is above.
    size_t n = 0;
    const size_t at = Bucket(seconds);
    for (size_t b = at; b < buckets_.size(); ++b)
        if (b > at || BucketValue(b) > seconds) n += buckets_[b];
    return n;
}

std::string FrameStats::Summary() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "avg %.3f ms, p50 %.3f, p95 %.3f, p99 %.3f, max %.3f ms (%zu frames)",
                  Average() * 1e3, Percentile(50) * 1e3, Percentile(95) * 1e3, Percentile(99) * 1e3, Max() * 1e3,
                  count_);
    return buf;
}

long FrameStats::ResidentKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

}  // namespace engine
