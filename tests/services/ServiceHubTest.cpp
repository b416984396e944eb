// Each outside service has its own slot: installing one never replaces another, an empty slot
// answers with the interface's do-nothing behaviour, and a scoped install puts the old one back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"

namespace {

// Records event names in call order. StartClassicLevel goes through OnEvent, so a typed call and a
// plain event end up in the same list.
struct CountingAnalytics : Analytics {
    std::vector<std::string> events;
    void OnEvent(const std::string& e) override { events.push_back(e); }
    void StartClassicLevel() override { OnEvent(AnalyticsEvents::kLevelStart); }
};

struct DueRating : Rating {
    bool IsShowRate() override { return true; }
};

struct ReadyVideo : AdCoordinator {
    bool IsVideoReady() override { return true; }
};

struct ReadyConfig : RemoteConfig {
    bool IsReady() const override { return true; }
    // True for one key only, which lets a test tell this config from the default that answers
    // false to the same key.
    bool BoolValue(const std::string& key) override { return key == "on"; }
};

// Every slot of the hub, empty again when the test ends.
class ServiceHubTest : public ::testing::Test {
protected:
    // Initializers run in declaration order before the test body, so hub has to stand above the
    // members that use it. Install returns the previous occupant, and each pointer keeps one for
    // TearDown.
    ServiceHub& hub = Services();
    AdCoordinator* ads = hub.ads.Install(nullptr);
    Analytics* analytics = hub.analytics.Install(nullptr);
    Rating* rating = hub.rating.Install(nullptr);
    RemoteConfig* config = hub.remoteConfig.Install(nullptr);
    // The tests install objects from their own stack, so the slots must not keep those addresses
    // once a test is over.
    void TearDown() override {
        hub.ads.Install(ads);
        hub.analytics.Install(analytics);
        hub.rating.Install(rating);
        hub.remoteConfig.Install(config);
    }
};

TEST_F(ServiceHubTest, EmptySlotsAnswerWithTheInterfacesDefaults) {
    // Calling through an empty slot reaches a default object and not a null pointer, so callers
    // need no check of their own.
    EXPECT_FALSE(hub.ads->IsVideoReady());
    EXPECT_FALSE(hub.rating->IsShowRate());
    EXPECT_FALSE(hub.remoteConfig->IsReady());
    EXPECT_FALSE(hub.remoteConfig->BoolValue("on"));
    EXPECT_FALSE(hub.gamesService->IsInited());
    bool answered = false;
    // The callback has to run before AddPlayScore returns, since the flag is read straight
    // afterwards without any waiting.
    hub.gamesService->AddPlayScore(10, [&] { answered = true; });
    EXPECT_TRUE(answered);  // nothing to report: the caller goes on at once
}

TEST_F(ServiceHubTest, InstallingOneServiceLeavesTheOthersAlone) {
    CountingAnalytics events;
    DueRating due;
    ReadyVideo video;
    ReadyConfig ready;
    // In every order, each service keeps answering with its own implementation.
    hub.rating.Install(&due);
    hub.analytics.Install(&events);
    hub.ads.Install(&video);
    hub.remoteConfig.Install(&ready);
    EXPECT_TRUE(hub.rating->IsShowRate());
    EXPECT_TRUE(hub.ads->IsVideoReady());
    EXPECT_TRUE(hub.remoteConfig->BoolValue("on"));
    hub.analytics->StartClassicLevel();
    // Comparing the whole list also proves that the event arrived exactly once.
    EXPECT_EQ(events.events, std::vector<std::string>{"Level_Start"});

    // Taking one out brings back only its own default.
    EXPECT_EQ(hub.rating.Install(nullptr), &due);
    EXPECT_FALSE(hub.rating->IsShowRate());
    EXPECT_TRUE(hub.ads->IsVideoReady());
    // Compares addresses, because the default analytics could not be told apart by a silent call.
    EXPECT_EQ(&hub.analytics.Get(), &events);
}

TEST_F(ServiceHubTest, AScopedInstallPutsThePreviousOneBack) {
    // A real service sits in the slot first, so putting it back differs from merely emptying the
    // slot.
    DueRating outer;
    hub.rating.Install(&outer);
    {
        // Overrides nothing, so its answer is the interface's false, while outer would say true.
        struct NotDue : Rating {} notDue;
        // Declared after notDue and therefore destroyed before it: the slot is handed back while
        // notDue still exists.
        ScopedService<Rating> scope(hub.rating, notDue);
        EXPECT_FALSE(hub.rating->IsShowRate());
    }
    EXPECT_EQ(&hub.rating.Get(), &outer);
}

TEST(AnalyticsEventsTest, BuiltNamesFollowTheCatalogue) {
    // The fields are std::string so that EXPECT_EQ compares text and not pointers.
    struct Case {
        std::string built, expected;
    };
    for (const Case& c : {
             Case{AnalyticsEvents::JigsawStart(7), "Jigsaw_Start:7"},
             Case{AnalyticsEvents::JigsawFinish(12), "Jigsaw_Finish:12"},
             Case{AnalyticsEvents::JigsawFail(3), "Jigsaw_Fail:3"},
             Case{AnalyticsEvents::GuideStart(0), "Guide_0:Start"},
             Case{AnalyticsEvents::GuideComplete(2), "Guide_2:Complete"},
             Case{AnalyticsEvents::RVRevive(AnalyticsEvents::kWatch), "RVRevive:Watch"},
             Case{AnalyticsEvents::RewardedVideo(AnalyticsEvents::kTagCoins, AnalyticsEvents::kFinished),
                  "RVCoins:Finished"},
             Case{AnalyticsEvents::VideoReviveOption(true), "VideoRevive:True"},
             Case{AnalyticsEvents::VideoReviveOption(false), "VideoRevive:False"},
             Case{AnalyticsEvents::NotificationState(false), "Notification:NtfOff"},
         })
        EXPECT_EQ(c.built, c.expected);
}

TEST(RemoteConfigTest, OptionReadersFallBackToTheirDefaults) {
    // Numbers may have spaces around them, so " 3 " reads as 3, but "3x" is refused as a whole and
    // gives the default 7, not 3. An empty string counts as present for the string reader, so its
    // default applies only to a missing key.
    const RemoteConfig::Options opts{{"times", " 3 "}, {"bad", "3x"}, {"empty", ""}, {"neg", "-2"}};
    EXPECT_EQ(RemoteConfig::GetOptAsInt(opts, "times", 0), 3);
    EXPECT_EQ(RemoteConfig::GetOptAsInt(opts, "neg", 0), -2);
    EXPECT_EQ(RemoteConfig::GetOptAsInt(opts, "bad", 7), 7);
    EXPECT_EQ(RemoteConfig::GetOptAsInt(opts, "missing", 10), 10);
    EXPECT_EQ(RemoteConfig::GetOptAsString(opts, "empty", "x"), "");  // present, though empty
    EXPECT_EQ(RemoteConfig::GetOptAsString(opts, "missing", "x"), "x");
}

}  // namespace
