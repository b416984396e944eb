#include "platform/headless/FrameStats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numeric>

namespace engine {

double FrameStats::Average() const {
    if (samples_.empty()) return 0;
    return std::accumulate(samples_.begin(), samples_.end(), 0.0) / samples_.size();
}

double FrameStats::Percentile(double p) const {
    if (samples_.empty()) return 0;
    std::vector<double> s = samples_;
    std::sort(s.begin(), s.end());
    size_t rank = static_cast<size_t>(std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * s.size()));
    return s[std::clamp<size_t>(rank, 1, s.size()) - 1];
}

double FrameStats::Max() const { return samples_.empty() ? 0 : *std::max_element(samples_.begin(), samples_.end()); }

size_t FrameStats::CountAbove(double seconds) const {
    return static_cast<size_t>(std::count_if(samples_.begin(), samples_.end(), [&](double v) { return v > seconds; }));
}

std::string FrameStats::Summary() const {
    char buf[200];
    std::snprintf(buf, sizeof buf, "avg %.3f ms, p50 %.3f, p95 %.3f, p99 %.3f, max %.3f ms (%zu frames)",
                  Average() * 1e3, Percentile(50) * 1e3, Percentile(95) * 1e3, Percentile(99) * 1e3, Max() * 1e3,
                  samples_.size());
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
