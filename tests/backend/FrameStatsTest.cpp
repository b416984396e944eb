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

// A long run (the bot plays for hours of game time) must not keep every interval: past the
// exact samples the figures come from the histogram, within its 0.1 % bucket width.
TEST(FrameStats, LongRunsKeepFiguresWithinABucketWidth) {
    FrameStats s;
    const size_t n = FrameStats::kExactSamples * 6 + 5;
    double sum = 0;
    for (size_t i = 0; i < n; ++i) {
        const double v = double(1 + i % 1000) * 1e-5;  // 0.01 .. 10 ms, evenly
        s.Add(v);
        sum += v;
    }
    s.Add(0.25);  // one long frame
    sum += 0.25;
    EXPECT_EQ(s.count(), n + 1);
    EXPECT_DOUBLE_EQ(s.Max(), 0.25);
    EXPECT_NEAR(s.Average(), sum / double(n + 1), 1e-12);
    struct Case {
        double p, expected;
    };
    for (const Case& c : {Case{50, 0.005}, Case{95, 0.0095}, Case{99, 0.0099}, Case{1, 0.0001}}) {
        SCOPED_TRACE(c.p);
        EXPECT_NEAR(s.Percentile(c.p), c.expected, c.expected * 0.002);
    }
    EXPECT_DOUBLE_EQ(s.Percentile(100), 0.25);
    // Frames above 9 ms: the values 9.01 .. 10 ms (a tenth) and the long one.
    const double above = double(s.CountAbove(0.009));
    EXPECT_NEAR(above, double(n) / 10 + 1, double(n) / 1000);
}

TEST(FrameStats, ResidentMemoryIsRead) {
    EXPECT_GT(FrameStats::ResidentKiB(), 0);
}

}  // namespace
