/*
 * Exercises the rating prompt through its singleton: when an ask is due, what a rating changes,
 * what is stored and how the store addresses are built. The looped scenarios wipe the prefs, call
 * Reset and then plug a FakeConfig into the new instance, so its rate_pop option decides the
 * answers. A Reset that leaves the prefs alone plays the part of a restart, and whatever is read
 * afterwards must have come from storage. The config callback refers to a local FakeConfig, so it
 * is set again after a Reset wherever more asks follow.
 */
#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "platform/engine/PrefsStore.h"
#include "platform/services/DesktopDeviceServices.h"
#include "services/RateController.h"

namespace {

struct FakeConfig : RemoteConfig {
    bool ready = true;
    Options appOpts;
    bool IsReady() const override { return ready; }
    // Only the app_opts key yields options, so a lookup under another key finds no rate_pop and no
    // ask comes due.
    Options GetOpts(const std::string& key) override { return key == "app_opts" ? appOpts : Options{}; }
};

struct StoreCountingDevice : platform::DesktopDeviceServices {
    int* opened;
    explicit StoreCountingDevice(int* n) : opened(n) {}
    std::string last;

protected:
    bool LaunchUrl(const std::string& url) override {
        ++*opened;
        last = url;
        return true;
    }
};

using RateControllerTest = AnalyticsFixture;

TEST_F(RateControllerTest, DueEveryNthAskUntilRated) {
    // With rate_pop 3, asks 3 and 6 are due. Zero, negative, non-numeric and absent values are
    // never due, and a config that isn't ready blocks even rate_pop 1.
    struct Case {
        bool ready;
        const char* ratePop;  // nullptr: absent
        std::vector<bool> answers;
    } cases[] = {
        {true, "3", {false, false, true, false, false, true}},
        {true, "1", {true, true, true}},
        {true, "0", {false, false, false}},
        {true, "-2", {false, false, false}},
        {true, "x", {false, false}},
        {true, nullptr, {false, false}},
        {false, "1", {false, false}},
    };
    for (const auto& c : cases) {
        // Both steps are needed: the prefs hold the saved count and the instance holds it in
        // memory, and either would shift the next case's rhythm.
        engine::Prefs().DeleteAll();
        RateController::Reset();
        FakeConfig cfg;
        cfg.ready = c.ready;
        if (c.ratePop) cfg.appOpts["rate_pop"] = c.ratePop;
        RateController& rc = RateController::Instance();
        rc.config = [&cfg]() -> RemoteConfig& { return cfg; };
        std::vector<bool> got;
        for (size_t i = 0; i < c.answers.size(); ++i) got.push_back(rc.IsShowRate());
        EXPECT_EQ(got, c.answers) << (c.ratePop ? c.ratePop : "(absent)") << " ready " << c.ready;
        // The count rises either way, and survives a restart.
        RateController::Reset();
        // The case with rate_pop 3 must store 6, and the one that isn't ready must store 2
        // although neither ask was due.
        EXPECT_EQ(RateController::Instance().saveData().askedRateTime, static_cast<int>(c.answers.size()));
    }
}

TEST_F(RateControllerTest, RatedIsNeverAskedAgainAndOnlyFiveStarsOpenTheStore) {
    int opened = 0;
    auto device = std::make_unique<StoreCountingDevice>(&opened);
    // Ownership moves into SetDevice, so this plain pointer is kept to read the last address
    // afterwards.
    StoreCountingDevice* seen = device.get();
    platform::SetDevice(std::move(device));
    FakeConfig cfg;
    cfg.appOpts["rate_pop"] = "1";
    struct Case {
        int stars;
        int storeOpens;
    } cases[] = {{0, 0}, {4, 0}, {5, 1}};
    for (const auto& c : cases) {
        engine::Prefs().DeleteAll();
        RateController::Reset();
        // One device serves all cases, so its counter starts again at zero for each.
        opened = 0;
        RateController& rc = RateController::Instance();
        rc.config = [&cfg]() -> RemoteConfig& { return cfg; };
        ASSERT_TRUE(rc.IsShowRate());
        rc.Rate(c.stars, "");
        EXPECT_EQ(opened, c.storeOpens) << c.stars;
        if (c.storeOpens) EXPECT_EQ(seen->last, RateController::StorePageUrl(false, RateController::kPackageName));
        RateController::Reset();
        RateController::Instance().config = [&cfg]() -> RemoteConfig& { return cfg; };
        EXPECT_TRUE(RateController::Instance().IsRated());
        EXPECT_FALSE(RateController::Instance().IsShowRate());
        EXPECT_FALSE(RateController::Instance().IsShowRate());
        // The single counted ask is the one before Rate; the two made after the restart leave the
        // number alone.
        EXPECT_EQ(RateController::Instance().saveData().askedRateTime, 1) << "no more asks once rated";
    }
    platform::SetDevice(nullptr);
}

TEST_F(RateControllerTest, SetRatedFromThePromptIsStored) {
    RateController::Instance().SetRated(true);
    auto j = nlohmann::json::parse(engine::Prefs().GetString(RateController::kSaveKey));
    EXPECT_EQ(j["isRated"], true);
    // SetRated is not an ask, so the stored count stays 0.
    EXPECT_EQ(j["askedRateTime"], 0);
    RateController::Instance().SetRated(false);
    RateController::Reset();
    EXPECT_FALSE(RateController::Instance().IsRated());
}

TEST_F(RateControllerTest, StoreAddresses) {
    EXPECT_EQ(RateController::StorePageUrl(true, "a.b"), "market://details?id=a.b");
    EXPECT_EQ(RateController::StorePageUrl(false, "a.b"), "https://play.google.com/store/apps/details?id=a.b");
    EXPECT_EQ(RateController::WriteReviewUrl("123"), "itms-apps://itunes.apple.com/cn/app/id123?mt=8&action=write-review");
    EXPECT_EQ(RateController::WriteReviewUrl(""), "");
}

}  // namespace
