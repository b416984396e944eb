/*
 * Drives the ad helper with fake ad items, config strings and a test clock to pin down when an
 * interstitial may show and when repeated clicks block a banner. A click guard is filled from
 * JSON, starts a timed block once its click count passes the limit, and lifts it at a later
 * periodic check. The middle tests exercise a bare guard; the first and last go through the
 * helper, which needs its config, item and SDK in place before Init.
 */
#include <gtest/gtest.h>

#include "platform/engine/PrefsStore.h"
#include "progress/PlayerManager.h"
#include "tests/ads/AdsFixture.h"

namespace {

using AdEvent = AdBase::AdEvent;
using PacingTest = AdsFixture;
using Checker = AdHelper::AdChecker;

TEST_F(PacingTest, InterstitialsWaitForTheFinishedGameThreshold) {
    struct Case {
        const char* threshold;  // "interstitial_show_game"
        int games;
        bool asked;
    };
    // An empty or unreadable threshold acts as two games: one finished game asks for nothing, two
    // ask once. The limit itself counts, so 5 refuses at 4 games and allows at 5.
    const Case cases[] = {{"", 1, false}, {"", 2, true}, {"x", 2, true}, {"5", 4, false}, {"5", 5, true}, {"0", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.threshold) + " / " + std::to_string(c.games));
        // The framework has already run SetUp once, so each row tears that state down before
        // building its own; the framework's final TearDown ends the last row.
        TearDown();
        SetUp();
        ReadyConfig({{"ad_opts", "full_on=1"}, {"full_opts_extra", "times=1"}, {"interstitial_show_game", c.threshold}});
        auto item = std::make_shared<FakeItem>("admob");
        item->inti = true;
        item->priorityInterstitial = 1;
        SdkWith({item});
        AdHelper& helper = *AdHelper::Instance();
        helper.Init();
        const int games = c.games;
        AdHelper::completeGameCount = [games] { return games; };
        helper.ShowInterstitial();
        Frames(2);
        EXPECT_EQ(item->intiShows, c.asked ? 1 : 0);
    }
}

TEST_F(PacingTest, GuardsReadOnlyJsonObjectsOfTheRightKind) {
    struct Case {
        const char* text;
        bool ok;
        Checker expected;
    };
    // A key missing from a valid object reads as 0, not as the field's default. One value of the
    // wrong kind rejects the whole object, even beside a valid checkMin.
    const Case cases[] = {
        {R"({"on":true,"checkMin":5,"clickMax":2,"blockMin":10})", true, {true, 5, 2, 10, 0, 0, false}},
        {R"({"on":true})", true, {true, 0, 0, 0, 0, 0, false}},
        {R"({"on":"yes","checkMin":5})", false, {}},
        {R"({"checkMin":"5"})", false, {}},
        {R"({"blockMin":1e12})", false, {}},
        {"[1,2]", false, {}},
        {"not json", false, {}},
    };
    for (const Case& c : cases) {
        Checker got;
        got.checkMin = 77;  // unchanged on failure
        EXPECT_EQ(Checker::FromJson(c.text, got), c.ok) << c.text;
        const Checker& want = c.ok ? c.expected : Checker{false, 77, 1, 5, 0, 0, false};
        EXPECT_EQ(got.on, want.on) << c.text;
        EXPECT_EQ(got.checkMin, want.checkMin) << c.text;
        EXPECT_EQ(got.clickMax, want.clickMax) << c.text;
        EXPECT_EQ(got.blockMin, want.blockMin) << c.text;
    }
}

TEST_F(PacingTest, CheckTimesAreWholePeriodsAndAZeroPeriodNeverChecks) {
    struct Case {
        bool on;
        int checkMin;
        int second;
        bool check;
    };
    // Checks fall on multiples of checkMin * 60 seconds, but not on second 0. The -1 row needs a
    // sign test: 60 % -60 is 0, so a remainder alone would accept it.
    const Case cases[] = {{true, 5, 300, true}, {true, 5, 600, true}, {true, 5, 299, false}, {true, 5, 0, false},
                          {false, 5, 300, false}, {true, 0, 300, false}, {true, -1, 60, false}};
    for (const Case& c : cases) {
        Checker g;
        g.on = c.on;
        g.checkMin = c.checkMin;
        EXPECT_EQ(g.IsCheckBlockAdTime(c.second), c.check) << c.checkMin << " min at " << c.second << " s";
    }
}

TEST_F(PacingTest, ABlockEndsAfterItsMinutesEvenWhenTheyReachBeyond32Bits) {
    struct Case {
        int blockMin;
        std::int64_t expectedEnd;
    };
    const Case cases[] = {{10, now + 600}, {2'000'000'000, now + 2'000'000'000LL * 60}};
    for (const Case& c : cases) {
        Checker g;
        g.on = true;
        g.clickMax = 1;
        g.blockMin = c.blockMin;
        g.click = 2;
        EXPECT_TRUE(g.CheckBlockAd());
        EXPECT_EQ(g.unBlockTime, c.expectedEnd);
        // Despite its name, this returns true while the block still holds.
        EXPECT_TRUE(g.CheckUnBlockAd()) << "still blocking";
        // Saved and read back as a new run would.
        engine::Prefs().SetInt64(AdHelper::Prefs_UnblockBannerTime, g.unBlockTime);
        Checker restored;
        restored.on = true;
        restored.SetUnBlockTime(engine::Prefs().GetInt64(AdHelper::Prefs_UnblockBannerTime));
        EXPECT_TRUE(restored.blockAd);
    }
    Checker past;
    past.on = true;
    past.SetUnBlockTime(now - 1);
    EXPECT_FALSE(past.blockAd) << "a block already over at start-up does not block";
}

TEST_F(PacingTest, TwoBannerClicksInAPeriodHideTheBannerUntilTheBlockIsOver) {
    ReadyConfig({{"ad_opts", "banner_on=1"}, {"ad_banner_checker", R"({"on":true,"checkMin":5,"clickMax":1,"blockMin":10})"}});
    auto item = std::make_shared<FakeItem>("admob");
    item->banner = true;
    item->priorityBanner = 1;
    AdSdk& sdk = SdkWith({item});
    AdHelper& helper = *AdHelper::Instance();
    helper.Init();
    helper.OnAdConfigReady();
    sdk.ShowBanner();
    ASSERT_TRUE(sdk.currentBanner);
    item->Raise(AdEvent::banner_click);
    Frames(2);
    EXPECT_TRUE(sdk.currentBanner) << "one click is allowed";
    item->Raise(AdEvent::banner_click);
    Frames(2);
    EXPECT_FALSE(sdk.currentBanner);
    EXPECT_TRUE(helper.bannerChecker.blockAd);
    EXPECT_EQ(helper.bannerChecker.unBlockTime, now + 600);
    EXPECT_TRUE(helper.IsBlockBanner());
    // Checks every five minutes: at the first check after the block's end the banner returns.
    Seconds(5 * 60 + 1);
    // The looks at 301, 601 and 901 seconds come just after the checks at 300, 600 and 900. The
    // block ends at 600 and still holds in that second, so only the check at 900 lifts it.
    EXPECT_FALSE(sdk.currentBanner) << "the block runs for ten minutes";
    Seconds(5 * 60);
    EXPECT_FALSE(sdk.currentBanner) << "the check at the very end of the block still blocks";
    Seconds(5 * 60);
    EXPECT_TRUE(sdk.currentBanner) << "the first check after the end shows it again";
    EXPECT_FALSE(helper.bannerChecker.blockAd);
    // The block time survives a pause as a 64-bit preference.
    helper.bannerChecker.unBlockTime = 5'000'000'000LL;
    helper.OnApplicationPause(true);
    // Cut to 32 bits, the saved value would come back as 705'032'704.
    EXPECT_EQ(engine::Prefs().GetInt64(AdHelper::Prefs_UnblockBannerTime), 5'000'000'000LL);
}

}  // namespace
