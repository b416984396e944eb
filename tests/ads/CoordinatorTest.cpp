/*
 * Drives the ad coordinator with fake items and checks which item it shows, when, and what it
 * reports back. A test makes the configuration ready, hands the items to the coordinator, fixes
 * its random draw and then asks for an ad. Interstitials appear some frames after the request, so
 * frames are run before the counts are read, and the showing item must raise its close event
 * before another can be asked for. Pacing tests move the fake clock, either with the frames or by
 * setting it directly. Tests with several cases rebuild the whole fixture for each, as the
 * coordinator keeps its state between requests.
 */
#include <gtest/gtest.h>

#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Text.h"
#include "shell/ShellComponents.h"
#include "tests/ads/AdsFixture.h"

namespace {

using AdEvent = AdBase::AdEvent;
using CoordinatorTest = AdsFixture;

// The item has an interstitial and a video loaded but no banner. A priority of 0 keeps it out of
// that format's draw even though it is loaded.
std::shared_ptr<FakeItem> Item(const std::string& name, int intiPriority, int videoPriority) {
    auto item = std::make_shared<FakeItem>(name);
    item->priorityInterstitial = intiPriority;
    item->priorityVideo = videoPriority;
    item->inti = item->video = true;
    return item;
}

// With "times=1" every game total is a multiple, so count pacing holds nothing back in tests that
// are about something else.
const std::map<std::string, std::string> kOn = {
    {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1"}, {"full_opts_extra", "times=1"}};

// Every error the coordinator broadcasts, in order.
std::vector<AdSdkError>& Errors() {
    // The list and its listener live for the whole process. A test must call this before the
    // errors it expects, or nobody is listening yet, and must clear what earlier tests left.
    static std::vector<AdSdkError> errors;
    static bool listening = false;
    if (!listening) {
        listening = true;
        Messenger::AddListener(MessengerMessages::MESSAGE_ADSDK_ERROR_EVENT, [](AdSdkError e) { errors.push_back(e); });
    }
    return errors;
}

// The priorities 5 and 5 give running totals of 5 and 10 for draws 0 to 9. The total may equal the
// draw, so draw 5 still goes to the first item: it gets six draws, 0 to 5, and the second gets
// four, 6 to 9. The item with priority 0 stands first because its running total of 0 would
// otherwise match draw 0.
TEST_F(CoordinatorTest, InterstitialDrawTakesTheFirstRunningTotalAtOrAboveTheDraw) {
    ReadyConfig(kOn);
    auto a = Item("admob", 5, 0), b = Item("admob2", 5, 0), zero = Item("admob3", 0, 0);
    AdSdk& sdk = SdkWith({zero, a, b});
    for (int r = 0; r < 10; ++r) {
        sdk.drawRandom = [r](int max) {
            // The draw's limit is the sum of the priorities taking part, 0 + 5 + 5.
            EXPECT_EQ(max, 10);
            return r;
        };
        const int beforeA = a->intiShows, beforeB = b->intiShows;
        ASSERT_TRUE(sdk.ShowInterstitial()) << r;
        // The request only starts the show; the item is asked for it within the next frames.
        Frames(2);
        const bool first = r <= 5;
        EXPECT_EQ(a->intiShows - beforeA, first ? 1 : 0) << "draw " << r;
        EXPECT_EQ(b->intiShows - beforeB, first ? 0 : 1) << "draw " << r;
        (first ? a : b)->Raise(AdEvent::interstitial_closed);
        // Lets the close be handled, since the next round's request would be refused while this
        // one counts as open.
        Frames(1);
    }
    EXPECT_EQ(zero->intiShows, 0) << "priority 0 never shows an interstitial";
    // An excluded name leaves the other.
    sdk.drawRandom = [](int) { return 0; };
    ASSERT_TRUE(sdk.ShowInterstitial({"admob"}));
    Frames(2);
    // Four shows come from draws 6 to 9 and the fifth from this request, where "admob" is left
    // out.
    EXPECT_EQ(b->intiShows, 5);
}

// Here the total must be above the draw, unlike the interstitial's rule, so the split is even:
// draws 0 to 4 take the first item, 5 to 9 the second. The item with priority 0 adds nothing to
// the total of 5 before it, so it can't be the first to pass a draw.
TEST_F(CoordinatorTest, VideoDrawTakesTheFirstRunningTotalAboveTheDraw) {
    ReadyConfig(kOn);
    auto a = Item("admob", 0, 5), zero = Item("admob3", 0, 0), b = Item("admob2", 0, 5);
    AdSdk& sdk = SdkWith({a, zero, b});
    for (int r = 0; r < 10; ++r) {
        sdk.drawRandom = [r](int) { return r; };
        const int beforeA = a->videoShows, beforeB = b->videoShows;
        // The video is shown inside the call, so no frames are needed before counting.
        sdk.ShowRewardedVideo([](bool) {});
        EXPECT_EQ(a->videoShows - beforeA, r <= 4 ? 1 : 0) << "draw " << r;
        EXPECT_EQ(b->videoShows - beforeB, r <= 4 ? 0 : 1) << "draw " << r;
    }
    EXPECT_EQ(zero->videoShows, 0);
}

// Zero is a multiple too, so with "times=3" the totals 0, 3 and 6 are tried. A "times" of 0 or
// none at all turns this mode off instead of trying every total.
TEST_F(CoordinatorTest, CountModeTriesOnlyMultiplesOfTimes) {
    struct Case {
        const char* extra;
        std::vector<int> tried;  // of 0..6
    };
    const Case cases[] = {
        {"times=3", {0, 3, 6}},
        {"times=1", {0, 1, 2, 3, 4, 5, 6}},
        {"", {}},  // a missing "times": never
        {"times=0", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        TearDown();
        SetUp();
        ReadyConfig({{"ad_opts", "full_on=1"}, {"full_opts_extra", c.extra}});
        auto a = Item("admob", 5, 0);
        AdSdk& sdk = SdkWith({a});
        std::vector<int> tried;
        for (int t = 0; t <= 6; ++t) {
            if (sdk.ShowSmartInterstitial(t)) {
                tried.push_back(t);
                // The show has to start before it can be closed, and the close has to be handled
                // before the next total, or that one would be refused for being open and not for
                // its count.
                Frames(2);
                a->Raise(AdEvent::interstitial_closed);
                Frames(2);
            }
        }
        EXPECT_EQ(tried, c.tried);
        EXPECT_EQ(a->intiShows, static_cast<int>(c.tried.size()));
    }
}

// The limit is inclusive: with a cool-down of 60, a request after 59 s is refused and one after 60
// s is tried. A cool-down of 0 does not hold back the second request.
TEST_F(CoordinatorTest, CoolDownCountsFromTheLastShow) {
    struct Case {
        int cd;
        int waitAfterFirst;
        bool second;
    };
    const Case cases[] = {{60, 59, false}, {60, 60, true}, {60, 200, true}, {0, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.cd) + "/" + std::to_string(c.waitAfterFirst));
        TearDown();
        SetUp();
        // With full_mode=1 the count no longer decides: a total of 7 is tried although there is no
        // "times", which leaves the cool-down as the only pacing.
        ReadyConfig({{"ad_opts", "full_on=1"}, {"full_opts_extra", "full_mode=1;cd=" + std::to_string(c.cd)}});
        auto a = Item("admob", 5, 0);
        AdSdk& sdk = SdkWith({a});
        EXPECT_TRUE(sdk.ShowSmartInterstitial(7)) << "the first of a run is always tried";
        Frames(2);
        a->Raise(AdEvent::interstitial_closed);
        Frames(1);
        // Counts from the time the coordinator noted, not from the test's clock, because the
        // frames run since the show may have moved the clock on by a second.
        const std::int64_t shownAt = sdk.latelyShowIntiDT;
        now = shownAt + c.waitAfterFirst;
        EXPECT_EQ(sdk.ShowSmartInterstitial(7), c.second);
    }
}

// "delay=3" is the limit of a draw, not the delay itself, so the wait is 0, 1 or 2 seconds and 3
// does not occur.
TEST_F(CoordinatorTest, RandomDelayWaitsTheDrawnWholeSeconds) {
    for (int delayDraw : {0, 1, 2}) {
        SCOPED_TRACE(delayDraw);
        TearDown();
        SetUp();
        ReadyConfig({{"ad_opts", "full_on=1"}, {"full_opts_extra", "delay=3;times=1"}});
        auto a = Item("admob", 5, 0);
        AdSdk& sdk = SdkWith({a});
        // First the item's draw (over the total 5), then the delay's (over 3).
        std::vector<std::pair<int, int>> draws;
        // The two draws are told apart by their limit: 5 is the item's priority and 3 the delay.
        // If the priority were also 3, the item's draw would get the delay's value.
        sdk.drawRandom = [&](int max) {
            const int r = max == 3 ? delayDraw : 0;
            draws.emplace_back(max, r);
            return r;
        };
        ASSERT_TRUE(sdk.ShowInterstitial());
        Frames(1);
        EXPECT_EQ(draws, (std::vector<std::pair<int, int>>{{5, 0}, {3, delayDraw}}));
        if (delayDraw > 0) {
            // One frame has passed already, so this stops just short of the drawn second, and the
            // 0.2 s below go past it. For a draw of 2 the item is checked at about 1.9 s and 2.1
            // s.
            Seconds(delayDraw - 0.1f);
            EXPECT_EQ(a->intiShows, 0);
        }
        Seconds(0.2f);
        EXPECT_EQ(a->intiShows, 1);
    }
}

// A refusal returns false like a no fill, but it broadcasts no error. Callers that need to tell
// the two apart have to listen for the error.
TEST_F(CoordinatorTest, ASecondRequestWhileOneIsPendingOrOpenIsRefusedWithoutANoFill) {
    ReadyConfig(kOn);
    auto a = Item("admob", 5, 0), b = Item("admob2", 5, 0);
    AdSdk& sdk = SdkWith({a, b});
    sdk.drawRandom = [](int) { return 0; };  // admob
    Errors().clear();
    // Restarting from the pause dialog asks twice in one call.
    EXPECT_TRUE(sdk.ShowSmartInterstitial(0));
    // Refused although no frame has run since the first request: a pending show blocks as much as
    // one on screen.
    EXPECT_FALSE(sdk.ShowSmartInterstitial(0));
    Frames(2);
    EXPECT_EQ(a->intiShows, 1);
    EXPECT_EQ(b->intiShows, 0);
    EXPECT_FALSE(sdk.ShowInterstitial()) << "one is on screen";
    Frames(1);
    EXPECT_TRUE(Errors().empty());
    b->Raise(AdEvent::interstitial_closed);  // another item's close does not end the wait
    Frames(1);
    EXPECT_FALSE(sdk.ShowInterstitial());
    a->Raise(AdEvent::interstitial_closed);
    Frames(1);
    EXPECT_TRUE(sdk.ShowInterstitial());
    // Nothing loaded: a real no fill, reported.
    Frames(2);
    a->Raise(AdEvent::interstitial_closed);
    // The close came first, so the next request is not refused as busy and gets as far as finding
    // nothing loaded.
    a->inti = b->inti = false;
    Frames(1);
    EXPECT_FALSE(sdk.ShowInterstitial());
    EXPECT_EQ(Errors(), std::vector<AdSdkError>{AdSdkError::interstitial_show_nofill});
}

// Both items send their events to the same coordinator, so it has to compare the sender with the
// item it asked to show. Otherwise a failed load elsewhere would answer the waiting caller with
// false.
TEST_F(CoordinatorTest, OnlyTheShowingItemAnswersTheRewardedCallback) {
    ReadyConfig(kOn);
    auto a = Item("admob", 0, 5), b = Item("admob2", 0, 5);
    AdSdk& sdk = SdkWith({a, b});
    sdk.drawRandom = [](int) { return 0; };  // admob
    std::vector<bool> answers;
    sdk.ShowRewardedVideo([&](bool r) { answers.push_back(r); });
    ASSERT_EQ(a->videoShows, 1);
    // admob2's retry load fails while the player watches admob's video.
    b->Raise(AdEvent::rewardvideo_failed);
    b->Raise(AdEvent::rewardvideo_closed);
    Frames(3);
    EXPECT_TRUE(answers.empty());
    // The finish before the close makes the answer true; a close without it answers false, as the
    // last part shows.
    a->Raise(AdEvent::rewardvideo_finished);
    a->Raise(AdEvent::rewardvideo_closed);
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{true});

    // A video the library fails to show answers false.
    answers.clear();
    sdk.ShowRewardedVideo([&](bool r) { answers.push_back(r); });
    // No close follows a failed show here, so the failure alone has to end the wait and give the
    // answer.
    a->Raise(AdEvent::rewardvideo_show_failed);
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    // Closed early: false, once.
    answers.clear();
    sdk.ShowRewardedVideo([&](bool r) { answers.push_back(r); });
    a->Raise(AdEvent::rewardvideo_closed);
    a->Raise(AdEvent::rewardvideo_closed);
    Frames(3);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

// Mode 1 shows an interstitial, mode 2 a video or, if none is loaded, an interstitial, and mode 3
// calls the app-open callback. Modes 0 and 4 show nothing, however long the player was away.
TEST_F(CoordinatorTest, ResumeAdFollowsTheModeAndTheMinutesAway) {
    struct Case {
        int mode;
        int minutesAway;
        bool videoReady;
        int intiShows, videoShows, appOpens;
    };
    // The limit is "video_menu", 10 minutes here, and it is inclusive: 10 minutes away shows the
    // ad and 9 does not.
    const Case cases[] = {
        {1, 10, true, 1, 0, 0}, {1, 9, true, 0, 0, 0},  {2, 12, true, 0, 1, 0}, {2, 12, false, 1, 0, 0},
        {3, 30, true, 0, 0, 1}, {0, 60, true, 0, 0, 0}, {4, 60, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", " + std::to_string(c.minutesAway) + " min");
        TearDown();
        SetUp();
        ReadyConfig({{"ad_opts", "full_on=1;rewardedvideo_on=1"},
                     {"app_opts", "resume_ad=" + std::to_string(c.mode)},
                     {"full_opts_extra", "video_menu=10"}});
        auto a = Item("admob", 5, 5);
        a->video = c.videoReady;
        AdSdk& sdk = SdkWith({a});
        int appOpens = 0;
        sdk.adOpenShowCallback = [&] { ++appOpens; };
        sdk.OnApplicationPause(true);
        // The clock is set without running frames, as a paused app draws none. The time away is
        // what passes between the two calls, 600 s for 10 minutes.
        now += c.minutesAway * 60;
        sdk.OnApplicationPause(false);
        Frames(2);
        EXPECT_EQ(a->intiShows, c.intiShows);
        EXPECT_EQ(a->videoShows, c.videoShows);
        EXPECT_EQ(appOpens, c.appOpens);
    }
}

// Priority counts among loaded banners only: 3 is shown while the item with 7 has nothing loaded,
// and gives way once that one loads.
TEST_F(CoordinatorTest, BannerGoesToTheHighestLoadedPriorityAndHidesThePrevious) {
    ReadyConfig(kOn);
    auto a = std::make_shared<FakeItem>("admob"), b = std::make_shared<FakeItem>("admob2");
    a->priorityBanner = 3;
    b->priorityBanner = 7;
    a->banner = true;
    AdSdk& sdk = SdkWith({a, b});
    bool allowed = true;
    // The flag is captured by reference, so the change further down reaches the callback without
    // setting it again.
    sdk.checkShowBannerCallback = [&] { return allowed; };
    sdk.ShowBanner();
    EXPECT_EQ(sdk.currentBanner.get(), a.get());
    b->banner = true;
    b->Raise(AdEvent::banner_loaded);  // re-shown on load
    Frames(2);
    EXPECT_EQ(sdk.currentBanner.get(), b.get());
    EXPECT_EQ(a->bannerHides, 1);
    sdk.HideBanner();
    // Hiding also forgets the current banner, so the empty pointer after the refused request below
    // shows that nothing was put up again.
    EXPECT_FALSE(sdk.currentBanner);
    allowed = false;
    sdk.ShowBanner();
    EXPECT_FALSE(sdk.currentBanner) << "the screen does not allow one";
}

// The items keep the order of "ad_provider". A name for which the factory returns null is left out
// without stopping the ones after it.
TEST_F(CoordinatorTest, StartUpMakesTheConfiguredItemsUnlessTheVersionIsSkipped) {
    struct Case {
        std::string skip;
        std::vector<std::string> items;
    };
    // An empty "skip_version" skips nothing. One equal to the running version leaves the list
    // empty and the ads marked as not started.
    for (const Case& c : {Case{"", {"admob", "admob2"}}, Case{AdSdk::applicationVersion, {}}}) {
        SCOPED_TRACE(c.skip);
        TearDown();
        SetUp();
        ReadyConfig({{"ad_provider", "admob=1;nosuch=1;admob2=1"}, {"ad_opts", "skip_version=" + c.skip}});
        AdSdk& sdk = *AdSdk::Instance();
        sdk.Init(nullptr, [](const std::string& name) -> std::shared_ptr<AdBase> {
            if (name == "nosuch") return nullptr;
            return std::make_shared<FakeItem>(name);
        }, true);
        Seconds(0.5f);
        std::vector<std::string> names;
        for (auto& [n, item] : sdk.adList) names.push_back(n);
        EXPECT_EQ(names, c.items);
        EXPECT_EQ(sdk.isAdInited, !c.items.empty());
    }
}

// This test makes no configuration ready, so the start-up keeps waiting. The two checks stand at
// 19.8 s and 20.2 s, on either side of the limit, and 30 more seconds show that the error does not
// repeat.
TEST_F(CoordinatorTest, ConfigurationNeverReadyIsReportedOnceAfterTwentySeconds) {
    Errors().clear();
    AdSdk& sdk = *AdSdk::Instance();
    sdk.Init(nullptr, [](const std::string&) { return nullptr; }, true);
    Seconds(19.8f);
    EXPECT_TRUE(Errors().empty());
    Seconds(0.4f);
    EXPECT_EQ(Errors(), std::vector<AdSdkError>{AdSdkError::fetch_remoteconfig_error});
    Seconds(30);
    EXPECT_EQ(Errors().size(), 1u);
}

}  // namespace

namespace {

// The overlay comes from its template under the canvas; only items named in "ad_break" get it,
// it stays up for the second before the show and is hidden once the show has been asked for.
TEST_F(CoordinatorTest, TheOverlayCoversOnlyTheNamedItemsWaitOneSecondAndHides) {
    struct Case {
        std::string adBreak;
        bool overlay;
    };
    // The template's components must be registered, and the texts loaded with a language chosen,
    // before the overlay is made. The title is later checked to be a real text and not its key.
    RegisterShellComponents();
    ASSERT_TRUE(engine::Localization::Load());
    engine::Localization::SetLanguage("English");
    for (const Case& c : {Case{"admob=1", true}, Case{"admob2=1", false}, Case{"", false}}) {
        SCOPED_TRACE(c.adBreak);
        TearDown();
        SetUp();
        ReadyConfig({{"ad_opts", "full_on=1"}, {"full_opts_extra", "times=1"}, {"ad_break", c.adBreak}});
        auto a = Item("admob", 5, 0);
        AdSdk& sdk = SdkWith({a});
        // Made after SetUp, since each case has a new app and the canvas belongs to that app's
        // scene.
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        // A child that is there first, so that the overlay's place as the last child, and so on
        // top, means something.
        engine::GameObject::Create("Screen", canvas);
        sdk.canvasGo = canvas;
        int made = 0;
        sdk.SetAdBreakItemCallback([&] {
            // Counts how often the overlay is asked for: once for a named item, and not at all
            // when the item is not in "ad_break".
            ++made;
            return engine::Prefabs::Instantiate("ZeltoAdBreak", canvas);
        });
        ASSERT_TRUE(sdk.ShowInterstitial());
        Frames(2);
        engine::GameObject* overlay = canvas->Find("ZeltoAdBreak");
        if (c.overlay) {
            ASSERT_NE(overlay, nullptr);
            EXPECT_TRUE(overlay->activeSelf());
            EXPECT_EQ(canvas->childCount(), 2u);
            EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), overlay);  // drawn over the screen
            auto* title = overlay->Find("Panel/Title")->GetComponent<engine::Text>();
            ASSERT_NE(title, nullptr);
            EXPECT_FALSE(title->text.empty());
            EXPECT_NE(title->text, "ADS_TEXT_AD_BREAK");
            // With the two frames before it this is about 0.83 s, still inside the second of
            // waiting. The 0.4 s below bring it to about 1.23 s, when the show has been asked for.
            Seconds(0.8f);
            EXPECT_EQ(a->intiShows, 0);
            EXPECT_TRUE(overlay->activeSelf());
        } else {
            EXPECT_EQ(overlay, nullptr);
        }
        Seconds(0.4f);
        EXPECT_EQ(a->intiShows, 1);
        if (c.overlay) {
            // The overlay is switched off, not destroyed, so the pointer found earlier can still
            // be read here.
            EXPECT_FALSE(overlay->activeSelf());
            EXPECT_EQ(made, 1);
        } else {
            EXPECT_EQ(made, 0);
        }
        engine::GameObject::Destroy(canvas);
    }
}

}  // namespace
