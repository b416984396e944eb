// The entry object's start-up order, the boards it builds, the first screen, the screen fit,
// the banner rule, the rewarded-video flow and the dialog openers.
#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "jigsaw/CSVOperator.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "rules/BlockContainerSpawnManager.h"
#include "shell/GameNotification.h"
#include "ui/TransformHelper.h"
#include "ui/UISpritePool.h"
#include "ui/UIWin.h"
#include "services/Messenger.h"
#include "services/ServiceHub.h"
#include "ads/AdHelper.h"
#include "ads/AdLogicManager.h"
#include "ads/AdOpenManager.h"
#include "ads/AdSdk.h"
#include "ui/CurrentTopDialog.h"
#include "ui/UITipMessage.h"
#include "ui/UITipOption.h"
#include "ui/UITipRate.h"
#include "platform/engine/Prefab.h"

namespace {

// Finds an area by name among the game screen's board areas, skipping empty references, and
// returns the MainMap on its "ItemBoard" child. Returns null when no area has that name. Game() is
// dereferenced without a check, so call this after Boot().
MainMap* BoardOf(const char* area) {
    for (auto& r : Game()->gosBoardContent)
        if (r && r->name == area) return TransformHelper::FindChild<MainMap>(r.Get(), "ItemBoard");
    return nullptr;
}

}  // namespace

using StartupTest = ShellFixture;

// The probe has to be installed before Boot(), because the steps are reported while the scene is
// being built. At each step it looks at state that earlier steps should have left behind, so the
// test covers the dependencies as well as the order of the names. TearDown sets the probe back to
// null.
TEST_F(StartupTest, StepsRunInOrderEachAfterWhatItNeeds) {
    std::vector<std::string> steps;
    std::vector<std::string> problems;
    UIControl::startupProbe = [&](const std::string& step) {
        steps.push_back(step);
        // Notes a failed condition together with the step's name instead of stopping, so start-up
        // runs on and the full order can still be compared.
        auto need = [&](bool ok, const char* what) {
            if (!ok) problems.push_back(step + ": " + what);
        };
        if (step == "PlayerManager.Init") need(!UISpritePool::Instance().allSpritesList.empty(), "sprites loaded");
        if (step == "RewardManager.Init") need(PlayerManager::Instance().IsLoaded(), "player records loaded");
        if (step == "AdLogicManager.Init") {
            standin::StandIns& s = standin::Get();
            need(s.analytics.inited, "analytics vocabulary up");
            need(AdHelper::Existing() && AdHelper::Existing()->inited, "ad pacing up");
            need(AdOpenManager::Existing() && AdOpenManager::Existing()->ready, "app-open ad up");
            need(AdSdk::BANNER_POSITION == AdBannerPosition::Bottom, "banner at the bottom");
            // The ad coordinator may or may not exist at this point. If it does, it must not have
            // the banner callback yet, because handing that over is the next step in the expected
            // list.
            need(!AdSdk::Existing() || !AdSdk::Existing()->checkShowBannerCallback, "banner callback not yet given");
        }
        // Two steps after AdLogicManager.Init the condition is stricter: the coordinator must
        // exist and must already hold the callback.
        if (step == "BuildBoards")
            need(AdSdk::Existing() && bool(AdSdk::Existing()->checkShowBannerCallback), "banner callback");
    };
    Boot();
    // The lists are compared whole, so a step that is added, removed, renamed or moved in start-up
    // needs the same change here.
    const std::vector<std::string> expected = {
        "TargetFrameRate",     "UISpritePool.LoadAllSprite", "PlayerManager.Init",     "RewardManager.Init",
        "BlockContainerSpawnManager.Init", "GameObjectPool.PreCreateAnim", "GameNotification", "BlockAnalytics.Init",
        "canShowBanner",       "AdHelper.Init",        "AdSdk.BANNER_POSITION", "AdOpenManager.Init",
        "AdLogicManager.Init", "AdSdk.checkShowBannerCallback", "BuildBoards", "Messenger.AddListener"};
    EXPECT_EQ(steps, expected);
    // The text after << is evaluated when the check fails, and then the list has a first entry, so
    // front() is not called on an empty vector.
    EXPECT_TRUE(problems.empty()) << problems.front();
    // The support library got the ad canvas and the reminder settings.
    AdLogicManager* logic = AdLogicManager::Existing();
    ASSERT_NE(logic, nullptr);
    ASSERT_TRUE(logic->inited);
    EXPECT_EQ(logic->canvasGo.Get(), Control()->adCanvas->gameObject());
    EXPECT_FALSE(logic->initSkipNtf);
    // A few frames later the coordinator has the same canvas and shows banners by itself ...
    Frames(3);
    ASSERT_NE(AdSdk::Existing(), nullptr);
    EXPECT_TRUE(AdSdk::Existing()->isInited);
    EXPECT_EQ(AdSdk::Existing()->canvasGo.Get(), Control()->adCanvas->gameObject());
    EXPECT_TRUE(AdSdk::Existing()->isAutoShowBanner);
    // ... and the reminder settings went on to the reminders.
    EXPECT_TRUE(standin::Get().notifications.inited);
}

// Each area name leads to its own board, and the size and the squares are read from that board
// itself.
TEST_F(StartupTest, BoardsFollowTheirAreas) {
    Boot();
    struct Case {
        const char* area;
        int size;
        bool squares;
    };
    for (Case c : {Case{"Center", 9, true}, Case{"Center1", 9, true}, Case{"Center2", 10, false}}) {
        MainMap* board = BoardOf(c.area);
        ASSERT_NE(board, nullptr) << c.area;
        EXPECT_EQ(board->maxRowCloumn, c.size) << c.area;
        EXPECT_EQ(board->hasSudoku, c.squares) << c.area;
        // A 9 by 9 board divides into nine squares of 3 by 3, hence 9 entries. The 10 by 10 board
        // of "Center2" has no such squares, so its list must stay empty.
        EXPECT_EQ(board->sudokuList.size(), c.squares ? 9u : 0u) << c.area;
    }
}

// The test calls the callback that start-up gave to the reminders, as the reminder service would,
// and checks the notice it returns.
TEST_F(StartupTest, ReminderSettingCarriesATranslatedNotice) {
    Boot();
    auto& reminders = standin::Get().notifications;
    ASSERT_TRUE(reminders.checkNtfSetting);
    ZeltoNotificationSetting s = reminders.checkNtfSetting();
    EXPECT_TRUE(s.on);
    ASSERT_FALSE(Control()->gameNotification->noticeMesgTerm.empty());
    std::vector<std::string> texts;
    for (const auto& term : Control()->gameNotification->noticeMesgTerm) {
        EXPECT_NE(term.find("NOTICE"), std::string::npos);
        texts.push_back(engine::Localization::Translate(term));
    }
    // The notice may come from any of the terms, so all of them are translated first and the text
    // has to be one of the results. Expecting one fixed text would tie the test to the random
    // choice.
    EXPECT_NE(std::find(texts.begin(), texts.end(), s.nofictionText), texts.end()) << s.nofictionText;
}

// Runs without the fixture or an app. The text table loaded here has a single term without
// "NOTICE" in its name, so the notification object finds no notice and has to cope with an empty
// list.
TEST(GameNotificationTest, NoNoticeTermGivesAnEmptyTextAndAWarning) {
    engine::Localization::LoadFromText(
        R"({"languages":[{"name":"English","code":"en"}],"terms":{"PUBLIC_TEXT_OK":{"en":"OK"}}})", "test");
    // Capturing starts before the object is made, so the warning is seen whether it comes from the
    // constructor or from asking for a text.
    engine::LogCapture log;
    GameNotification none;
    EXPECT_TRUE(none.noticeMesgTerm.empty());
    EXPECT_EQ(none.GetRandomTranslatedMesg(), "");
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Warning, "NOTICE"));
    // The texts are shared by the whole test process. Without loading the regular ones again,
    // later tests would translate against the one-term table.
    engine::Localization::Load();
}

// ------------------------------------------------------------------ first screen

using FirstScreenTest = ShellFixture;

// The flag has to be set before Boot(), which otherwise closes the first start's guide before the
// test can look at it.
TEST_F(FirstScreenTest, FreshStoreOpensTheGuideOverTheHomeScreen) {
    keepFirstStartGuide = true;
    Boot();
    ASSERT_NE(Guide(), nullptr);
    EXPECT_TRUE(Guide()->IsShow());
    // Boot() empties this list before it builds the scene, so an entry here would come from this
    // start.
    EXPECT_TRUE(UIControl::missingDialogs.empty());
    // Floating dialogs are drawn after the screens: the guide is over the home screen.
    EXPECT_EQ(Guide()->gameObject()->parent(), Control()->floatCanvas->gameObject());
    ASSERT_NE(Home(), nullptr);
    EXPECT_TRUE(Home()->IsShow());
    EXPECT_FALSE(Game()->IsShow());
    EXPECT_FALSE(Control()->uiTrophyDisplay->IsShow());
}

// Boot() closes the guide in a way that leaves the player's records alone, so it is the classic
// game that ends the first play. Restart() then reads the records back from the store, which means
// the change must have been written by the time the game has started.
TEST_F(FirstScreenTest, LaterStartShowsOnlyHome) {
    Boot();
    StartClassic();  // one game played: no longer the first play
    Restart();
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_TRUE(Home()->IsShow());
    EXPECT_FALSE(Game()->IsShow());
}

// The threshold grows with the density relative to 160 dpi, is cut to a whole number and does not
// drop below the given value. 10 at 480 dpi gives 10 * 480 / 160 = 30, 7 at 200 dpi gives 8.75 and
// so 8, and 10 at 120 dpi would give 7.5 but stays 10. Zero stays zero.
TEST(ScreenFitTest, DragThresholdFollowsDensity) {
    struct Case {
        int threshold;
        float dpi;
        int expected;
    };
    for (Case c : {Case{10, 480, 30}, Case{10, 120, 10}, Case{10, 160, 10}, Case{7, 200, 8}, Case{0, 480, 0}})
        EXPECT_EQ(UIControl::ScaledDragThreshold(c.threshold, c.dpi), c.expected) << c.threshold << " @ " << c.dpi;
}

// A screen matches width when it is narrower than 9:16, that is when width / height is below
// 0.5625. 1080 by 2340 gives about 0.46 and matches width, while 1536 by 2048 gives 0.75 and does
// not. A height of zero must give false and not a ratio.
TEST(ScreenFitTest, AspectRule) {
    EXPECT_FALSE(UIControl::IsMatchWidth(1080, 1920));  // exactly 9:16 matches height
    EXPECT_TRUE(UIControl::IsMatchWidth(1080, 2340));
    EXPECT_FALSE(UIControl::IsMatchWidth(1536, 2048));
    EXPECT_FALSE(UIControl::IsMatchWidth(100, 0));
}

TEST_F(FirstScreenTest, TallDenseScreenFitsBothCanvasesAndTheThreshold) {
    // Start-up reads the screen while it builds the scene, so the size and density have to be set
    // before Boot(). The fixture puts its own 540 by 960 at 160 dpi back in TearDown.
    engine::Screen::Set(1080, 2340, 480);
    Boot();
    EXPECT_TRUE(Control()->isMatchWidth);
    // Both canvases must get the same value, or the floating dialogs would be scaled differently
    // from the screens below them.
    for (engine::Canvas* c : {Control()->canvas.Get(), Control()->floatCanvas.Get()})
        EXPECT_FLOAT_EQ(c->gameObject()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 0.5f);
    ASSERT_NE(engine::EventSystem::current(), nullptr);
    // At 480 dpi the scale is three, so a threshold of 10 becomes 30.
    EXPECT_EQ(engine::EventSystem::current()->pixelDragThreshold, 30);
}

// The boundary case through the whole start-up: 1080 / 1920 is exactly 0.5625, which still counts
// as matching height. The capture begins before Boot() because the ratio is logged during it.
TEST_F(FirstScreenTest, NineBySixteenMatchesHeight) {
    engine::Screen::Set(1080, 1920, 120);
    engine::LogCapture log;
    Boot();
    EXPECT_FALSE(Control()->isMatchWidth);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Info, "width / height: 0.5625"));
    EXPECT_FALSE(log.Contains("0.562500"));  // the shortest form, as the ratio is read
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Info, "isMatchWidth: False"));
    // 1 stands for matching height alone, where the tall screen above gets 0.5.
    EXPECT_FLOAT_EQ(Control()->canvas->gameObject()->GetComponent<engine::CanvasScaler>()->matchWidthOrHeight, 1.0f);
    // 120 dpi would shrink the threshold to 7.5, but it stays at 10.
    EXPECT_EQ(engine::EventSystem::current()->pixelDragThreshold, 10);
}

// ------------------------------------------------------------------ banner

using BannerTest = ShellFixture;

// Whether a banner may show is worked out from the home screen, not from the assigned flag. The
// test writes the flag against the expected answer both times: true while the home screen is
// shown, and false after it has closed.
TEST_F(BannerTest, FollowsTheHomeScreenNotWrites) {
    keepFirstStartGuide = true;
    Boot();
    ASSERT_NE(AdSdk::Existing(), nullptr);
    auto& ads = *AdSdk::Existing();
    ASSERT_TRUE(ads.checkShowBannerCallback);
    EXPECT_FALSE(ads.checkShowBannerCallback());
    ASSERT_NE(Guide(), nullptr);  // the first start's guide
    // Closing the guide uncovers the home screen, so the answer must not change yet.
    Guide()->CloseGuide();
    Frames(1);
    EXPECT_FALSE(ads.checkShowBannerCallback()) << "the home screen is still shown";
    // A stray write does not let a banner over the home screen.
    Control()->canShowBanner = true;
    EXPECT_FALSE(Control()->GetCanShowBanner());
    Home()->StartGame();  // closes the home screen and starts a game
    // Gives the home screen time to close and the game screen time to open before the answer is
    // read again.
    Seconds(1);
    EXPECT_FALSE(Home()->IsShow());
    EXPECT_TRUE(Game()->IsShow());
    EXPECT_TRUE(ads.checkShowBannerCallback());
    Control()->canShowBanner = false;
    EXPECT_TRUE(Control()->GetCanShowBanner());
}

// ------------------------------------------------------------------ rewarded videos

using RewardedVideoTest = ShellFixture;

// The fixture sets no ad network, so no video can be ready. The request must end in a message to
// the player, with no payment and not even a "Watch" event.
TEST_F(RewardedVideoTest, NotReadyShowsTheMessageAndNeverCallsBack) {
    Boot();
    int called = 0;
    Control()->ShowRewardedVideo("RVCoins", [&] { ++called; });
    Frames(2);
    EXPECT_EQ(UIControl::lastMessage, engine::Localization::Translate("PUBLIC_TEXT_VIDEOTIP"));
    // Needed beside the comparison above, which would also hold if the translation and the message
    // were both empty.
    EXPECT_FALSE(UIControl::lastMessage.empty());
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(standin::Get().analytics.events.empty());
}

// A quick and predictable network: each load is filled, loading takes a fraction of a second, and
// the reward is due after 2 seconds. The waits of 1 and 2.5 seconds in the next test are chosen on
// either side of that limit.
constexpr const char* kQuickAds = R"({"seed": 5, "startDelay": 0.1,
    "default": {"fillRate": 1, "loadDelay": 0.3, "rewardSeconds": 2, "thread": "worker"}})";

// The network has to be installed before Boot() so that the ad code starts with it. The platform
// owns it, and the raw pointer stays good until the fixture resets the network in TearDown.
TEST_F(RewardedVideoTest, ClosedEarlyPaysNothingWatchedToTheEndPaysOnceAfterFinished) {
    platform::SimAdNetwork* sim = UseSimAds(kQuickAds);
    Boot();
    // A reference to the live list, which grows as the flow goes on. The callback below copies it,
    // to keep what had been recorded at the moment of payment.
    auto& events = standin::Get().analytics.events;
    auto ready = [] { return Services().ads->IsVideoReady(); };
    ASSERT_TRUE(FramesUntil(ready, 10));
    std::vector<std::string> seenByCallback;
    int called = 0;
    auto cb = [&] {
        ++called;
        seenByCallback = events;
    };

    Control()->ShowRewardedVideo("RVRive", cb);
    // "Watch" is recorded by the request itself, before a frame has run and before the ad is on
    // screen.
    EXPECT_EQ(events, std::vector<std::string>{"RVRive:Watch"});
    ASSERT_TRUE(FramesUntil([&] { return sim->IsShowingFullScreen(); }, 1));
    Seconds(1);  // half of its time
    ASSERT_TRUE(sim->CloseShowing());
    // Time for a late callback to arrive. Without this wait, a payment that came a few frames
    // after closing would go unnoticed.
    Seconds(1);
    EXPECT_EQ(events, std::vector<std::string>{"RVRive:Watch"});
    EXPECT_EQ(called, 0);

    // The first video has been used up, so the second request has to wait until another one is
    // loaded.
    ASSERT_TRUE(FramesUntil(ready, 5));
    Control()->ShowRewardedVideo("RVRive", cb);
    ASSERT_TRUE(FramesUntil([&] { return sim->IsShowingFullScreen(); }, 1));
    // Past the 2 seconds the reward needs. The reward is earned by now, but the payment still
    // waits for the ad to close.
    Seconds(2.5f);
    EXPECT_EQ(called, 0) << "paid only once the ad is closed";
    ASSERT_TRUE(sim->CloseShowing());
    Seconds(1);
    EXPECT_EQ(called, 1);
    // Two requests and one finished video: the one closed early adds a "Watch" without a
    // "Finished".
    EXPECT_EQ(events, (std::vector<std::string>{"RVRive:Watch", "RVRive:Watch", "RVRive:Finished"}));
    ASSERT_FALSE(seenByCallback.empty());
    // The copy made inside the callback already ends with "Finished", so the event is recorded
    // before the player is paid.
    EXPECT_EQ(seenByCallback.back(), "RVRive:Finished");
    EXPECT_TRUE(UIControl::lastMessage.empty());
    EXPECT_GT(sim->workerCallbacks(), 0) << "the library's callbacks came on its worker thread";
}

// ------------------------------------------------------------------ openers

using OpenerTest = ShellFixture;

TEST_F(OpenerTest, DialogsOfLaterScreensAskForTheirResource) {
    Boot();
    // Emptied after Boot(), so the list holds what the openers below could not find. The pointer
    // checks that follow add that each dialog was really made and stored in the control.
    UIControl::missingDialogs.clear();
    UIControl* c = Control();
    c->ShowUITipTarget(1);
    c->ShowUITipCalendar();
    c->ShowUITipChallengeMode(DateTime(2026, 3, 10));
    c->ShowUITipDailyTask();
    c->ShowUITipDailyInformation(DateTime(2026, 3, 10), 3);
    c->ShowUITipJigsawAccount(2, true);
    c->ShowUIJigSawLockTip();
    EXPECT_TRUE(UIControl::missingDialogs.empty()) << UIControl::missingDialogs.front();
    // The daily tips are in this build.
    EXPECT_NE(c->uiTipTarget.Get(), nullptr);
    EXPECT_NE(c->uiTipDailyInformation.Get(), nullptr);
    EXPECT_NE(c->uiTipCalendar.Get(), nullptr);
    EXPECT_NE(c->uiTipChallengeMode.Get(), nullptr);
    EXPECT_NE(c->uiTipDailyTask.Get(), nullptr);
    // The jigsaw's result and lock tip are in this build.
    EXPECT_NE(c->uiJigsawAccount.Get(), nullptr);
    EXPECT_NE(c->uiJigsawLockTip.Get(), nullptr);
}

// The two requests come with no frame between them, so the second has to notice the screen made by
// the first without help from a tick.
TEST_F(OpenerTest, ResultScreenOpensOnceOverTheGame) {
    Boot();
    // Stops here with a clear message if the template is broken, which would otherwise show up as
    // a puzzling count of zero.
    ASSERT_NE(engine::Prefabs::Get("UIAccounts"), nullptr) << "the shipped template \"UIAccounts\" does not load";
    StartClassic();
    Control()->ShowUIWin(-1, false);
    Control()->ShowUIWin(-1, false);
    Frames(2);
    auto wins = app->scene().FindObjectsOfType<UIWin>(true);
    EXPECT_EQ(wins.size(), 1u);
    // The count above does not stop the test when it fails, so an empty list is handled here and
    // front() is not called on it.
    EXPECT_EQ(Control()->uiWin.Get(), wins.empty() ? nullptr : wins.front());
}

// Here too both requests fall in the same frame, as with a quick double tap on the button.
TEST_F(OpenerTest, TwoOptionRequestsOpenOneDialog) {
    Boot();
    ASSERT_NE(engine::Prefabs::Get("UIOptions"), nullptr) << "the shipped template \"UIOptions\" does not load";
    Control()->ShowUITipOption();
    Control()->ShowUITipOption();
    Frames(2);
    EXPECT_EQ(app->scene().FindObjectsOfType<UITipOption>(true).size(), 1u);
}

// Unlike the result screen, a message does not keep the one already open: the new one takes its
// place, and after two frames a single tip is left.
TEST_F(OpenerTest, SecondMessageReplacesTheFirst) {
    Boot();
    ASSERT_NE(engine::Prefabs::Get("UITipMessage"), nullptr) << "the shipped template \"UITipMessage\" does not load";
    Control()->ShowUITipMessage("first");
    Frames(1);
    Control()->ShowUITipMessage("second");
    Frames(2);
    auto tips = app->scene().FindObjectsOfType<UITipMessage>(true);
    // An ASSERT, because the lines below use the first entry.
    ASSERT_EQ(tips.size(), 1u);
    EXPECT_EQ(tips.front()->message, "second");
    // The top is the live tip, not the one that went.
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), tips.front());
    // When it goes, the home screen under it is the top again.
    tips.front()->Close(false);
    Frames(2);
    EXPECT_EQ(CurrentTopDialog::Instance()->GetCurrentTopDialog(), Home());
}

TEST_F(OpenerTest, ARatingPromptThatCannotBeMadeStillEndsTheGame) {
    Boot();
    // A broken "UITipRate" template in front of the shipped ones.
    const auto roots = engine::Resources::Roots();
    // Resource folders are searched in order. The broken folder goes first so that its template
    // hides the shipped one, and the shipped folders stay behind it so that everything else still
    // loads.
    const std::filesystem::path broken = dir / "broken-assets";
    std::filesystem::create_directories(broken / "Prefabs");
    std::ofstream(broken / "Prefabs" / "UITipRate.json") << "{ not json";
    std::vector<std::filesystem::path> withBroken{broken};
    withBroken.insert(withBroken.end(), roots.begin(), roots.end());
    engine::Resources::SetRoots(withBroken);
    // A template loaded earlier would be served from the cache and the broken file would not be
    // read.
    engine::Prefabs::ClearCache();

    engine::LogCapture log;
    // The stars start at -1, so the 0 expected below can only have come from the callback.
    int stars = -1, calls = 0;
    Control()->ShowUITipRate([&](int n) {
        stars = n;
        ++calls;
    });
    // Roots and cache are shared by the whole process, so both are put back before the checks. No
    // frame has run since the request, so the callback must have come from within the call itself.
    engine::Resources::SetRoots(roots);
    engine::Prefabs::ClearCache();
    EXPECT_EQ(calls, 1);  // the result screen that follows the prompt still comes
    EXPECT_EQ(stars, 0);
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "rating prompt"));
    EXPECT_TRUE(app->scene().FindObjectsOfType<UITipRate>(true).empty());
}

// The requests follow each other directly. One prompt must result, and neither callback may run
// just because a second request came in.
TEST_F(OpenerTest, ASecondRatingRequestWaitsForTheOpenPrompt) {
    Boot();
    ASSERT_NE(engine::Prefabs::Get("UITipRate"), nullptr) << "the shipped template \"UITipRate\" does not load";
    int calls = 0;
    Control()->ShowUITipRate([&](int) { ++calls; });
    Control()->ShowUITipRate([&](int) { ++calls; });
    Frames(2);
    EXPECT_EQ(app->scene().FindObjectsOfType<UITipRate>(true).size(), 1u);
    EXPECT_EQ(calls, 0);  // nothing answered yet: the open prompt answers when a star is chosen
}

TEST_F(StartupTest, ConfigurationReadyReadsThePredictionsOnce) {
    Boot();
    // Capturing starts after Boot(), so the lines found below belong to the broadcast and not to
    // start-up.
    engine::LogCapture log;
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADCONFIG_READY);
    EXPECT_TRUE(log.Contains("OnAdConfigReady"));
    EXPECT_TRUE(log.Contains("willCompleteDailyChallenge:False"));
    EXPECT_TRUE(log.Contains("willPlay30min:False"));
    // Defaults are false until the remote services exist: no prediction events.
    EXPECT_TRUE(standin::Get().analytics.events.empty());
    // Counts exact lines, because Contains() would also be satisfied by two. A listener left
    // behind by a scene of an earlier test would log the line a second time.
    int said = 0;
    for (const auto& line : log.Lines()) said += line.text == "OnAdConfigReady";
    EXPECT_EQ(said, 1);  // one control listens, however many scenes came before
}

// ------------------------------------------------------------------ background

TEST_F(StartupTest, TheAppGoingAwayAndBackReachesTheAdsAnalyticsAndReminders) {
    // Three small recorders take the places of the real services. Each notes the calls it gets in
    // order, so that a missing, doubled or swapped call shows up.
    struct Ads : AdCoordinator {
        std::vector<bool> pauses;
        void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    } ads;
    struct Events : Analytics {
        std::vector<std::string> calls;
        void OnPause() override { calls.push_back("pause"); }
        void OnResume() override { calls.push_back("resume"); }
    } analytics;
    struct Reminders : Notifications {
        std::vector<bool> inFront;
        void SetInFront(bool front) override { inFront.push_back(front); }
    } reminders;
    // Installed before Boot(), because start-up leaves a slot that is already filled as it is. The
    // scopes are declared after the recorders and so end before them.
    ScopedService<AdCoordinator> adsScope(Services().ads, ads);
    ScopedService<Analytics> analyticsScope(Services().analytics, analytics);
    ScopedService<Notifications> remindersScope(Services().notifications, reminders);
    Boot();
    // A queued event is delivered by the next tick. Running a frame after each one keeps going
    // away and coming back apart.
    engine::Input::QueueApp({engine::AppEvent::Pause, true});
    Frames(1);
    engine::Input::QueueApp({engine::AppEvent::Pause, false});
    Frames(1);
    EXPECT_EQ(ads.pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"pause", "resume"}));
    // Reminders due while the game is away are shown, not only reported.
    EXPECT_EQ(reminders.inFront, (std::vector<bool>{false, true}));
    // An installed service is kept: the stand-ins only fill empty slots.
    EXPECT_EQ(&Services().ads.Get(), &ads);
}

// The ad code does not call the analytics itself. It broadcasts messages, and the scene passes
// them on to whichever analytics service is installed, with enum values turned into their names.
TEST_F(StartupTest, TheAdStacksEventsReachTheInstalledAnalytics) {
    struct Events : Analytics {
        std::vector<std::string> calls;
        void OnAdEvent(const std::string& item, const std::string& event) override { calls.push_back(item + " " + event); }
        void OnAdSdkErrorEvent(const std::string& error) override { calls.push_back("error " + error); }
    } analytics;
    ScopedService<Analytics> analyticsScope(Services().analytics, analytics);
    Boot();
    struct Item : AdBase {
        std::string ToString() const override { return "admob"; }
    } item;
    // The cast makes the argument an AdBase pointer instead of a pointer to the local type, so the
    // message carries the general ad type.
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_EVENT, static_cast<AdBase*>(&item),
                         AdBase::AdEvent::banner_request);
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADSDK_ERROR_EVENT, AdSdkError::interstitial_show_nofill);
    EXPECT_EQ(analytics.calls, (std::vector<std::string>{"admob banner_request", "error interstitial_show_nofill"}));
}

// The store is fresh, so the player's level table has to come from the shipped resource. The test
// parses the same file with the same parser and compares the two.
TEST_F(StartupTest, ANewPlayerGetsTheShippedJigsawLevelTable) {
    Boot();
    auto text = engine::Resources::LoadText(CSVOperator::kResourcePath);
    ASSERT_TRUE(text);
    auto shipped = CSVOperator::Parse(*text, CSVOperator::kResourcePath);
    // An empty table would also equal an empty player record, so the file must hold at least one
    // entry for the comparison to mean anything.
    ASSERT_TRUE(shipped && !shipped->empty());
    EXPECT_EQ(PlayerManager::Instance().GetLevelFileIdIndex(), *shipped);
    EXPECT_EQ(PlayerManager::Instance().GetReachLevelId(), 1);
}
