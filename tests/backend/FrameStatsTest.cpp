// The --stats figures: nearest-rank percentiles over frame times.
#include <gtest/gtest.h>

#include "platform/headless/FrameStats.h"

using namespace engine;

namespace {

TEST(FrameStats, PercentilesByNearestRank) {
    FrameStats s;
    EXPECT_EQ(s.Percentile(50), 0);
    EXPECT_EQ(s.Average(), 0);
    for (int i = 10; i >= 1; --i) s.Add(i / 1000.0);  // 1..10 ms, out of order
    EXPECT_DOUBLE_EQ(s.Average(), 0.0055);
    EXPECT_DOUBLE_EQ(s.Percentile(50), 0.005);
    EXPECT_DOUBLE_EQ(s.Percentile(95), 0.010);
    EXPECT_DOUBLE_EQ(s.Percentile(0), 0.001);
    EXPECT_DOUBLE_EQ(s.Percentile(100), 0.010);
    EXPECT_DOUBLE_EQ(s.Max(), 0.010);
    EXPECT_EQ(s.CountAbove(0.0075), 3u);
    EXPECT_NE(s.Summary().find("p50 5.000"), std::string::npos) << s.Summary();
}

TEST(FrameStats, ResidentMemoryIsRead) {
    EXPECT_GT(FrameStats::ResidentKiB(), 0);
}

}  // namespace
