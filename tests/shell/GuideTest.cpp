// The guide in the whole game scene: the first start, every step played with the pointer,
// the last page, skipping, the guards on closing, and the guide opened from the options.
#include "shell/ShellFixture.h"

#include <utility>
#include <vector>

#include "board/BlockMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "rules/GameTutorial.h"
#include "rules/PropItem.h"
#include "services/ServiceHub.h"
#include "shell/ScriptGameProbe.h"
#include "ui/AnimationController.h"
#include "ui/GameObjectPool.h"
#include "ui/TransformHelper.h"
#include "ui/UITipOption.h"
#include "support/BoardCounts.h"

namespace {

// Every override ends in one of the two OnEvent calls, so guide reports, level starts and plain
// events land in a single list in the order they were made. That order lets a test compare the
// whole sequence or ask for the last event.
struct RecordedAnalytics : Analytics {
    std::vector<std::pair<std::string, float>> events;  // value -1 when the event has none
    void OnEvent(const std::string& name) override { events.emplace_back(name, -1.0f); }
    void OnEvent(const std::string& name, float value) override { events.emplace_back(name, value); }
    void LogGuideStart(int page) override { OnEvent("Guide_" + std::to_string(page) + ":Start"); }
    void LogGuideComplete(int page) override { OnEvent("Guide_" + std::to_string(page) + ":Complete"); }
    void StartClassicLevel() override { OnEvent("Level_Start"); }
    // Matches the prefix at position 0 only and drops the values. "Guide_Skip" passes the filter
    // as well as "Guide_3:Start", while "Level_Start" does not, so comparing this list also shows
    // whether a skip was reported.
    std::vector<std::string> GuideEvents() const {
        std::vector<std::string> out;
        for (const auto& [name, value] : events)
            if (name.rfind("Guide_", 0) == 0) out.push_back(name);
        return out;
    }
};

}  // namespace

// Plays the guide through the real scene with queued pointer events. SetUp installs the recorder
// but does not boot; each test calls Boot itself, so the reports of the first start are already
// recorded.
class GuideTest : public ShellFixture {
protected:
    RecordedAnalytics analytics;
    std::unique_ptr<ScopedService<Analytics>> scope;

    void SetUp() override {
        ShellFixture::SetUp();
        keepFirstStartGuide = true;
        scope = std::make_unique<ScopedService<Analytics>>(Services().analytics, analytics);
    }
    void TearDown() override {
        // The app goes before the scope, so the recorder is still installed while the scene
        // closes.
        app.reset();
        scope.reset();
        ShellFixture::TearDown();
    }

    GameTutorial* Lesson() { return Guide() ? Guide()->levelTutorial.get() : nullptr; }
    MainMap* Board() { return Guide() ? Guide()->mainMap.Get() : nullptr; }
    // Returns -1 without a guide or board, which keeps that case apart from an empty board with 0
    // filled squares.
    int Filled() { return Board() ? int(Board()->GetFilledMapBlocks().size()) : -1; }

    // Down and up are queued in separate frames, so the press is handled before the release. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    void Tap(const engine::GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        const engine::Vec2 p = ScreenCentre(*obj);
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, p});
        Frames(1);
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, p});
        Frames(1);
    }
    static engine::Vec2 ScreenCentre(const engine::GameObject& obj) {
        const engine::RectTransform& rt = obj.transform();
        return engine::RectTransformUtility::LocalToScreen(rt, rt.rect().Center());
    }
    // Needs an open guide, since Guide() is used without a null test.
    engine::GameObject* Child(const char* name) { return TransformHelper::FindChild(Guide()->gameObject(), name); }

    // The script's `place`: the finger takes the tray piece and brings its anchor square over
    // (row, column) in eight moves, then lets go.
    void Place(int row, int column) {
        BlockContainer* piece = ScriptGameProbe::PieceIn(0);
        ASSERT_NE(piece, nullptr) << "no piece in the tray";
        engine::Vec2 at = ScriptGameProbe::PressPointOf(*piece);
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, at});
        Frames(1);
        // The aim can be read only after the frame that handled the press, because it depends on
        // the piece being held. An empty result means that nothing was picked up.
        auto aim = ScriptGameProbe::AimFor(row, column, at);
        ASSERT_TRUE(aim) << "the press picked nothing up";
        const engine::Vec2 from = at;
        for (int i = 1; i <= 8; ++i) {
            // Each position is measured from the press point, not from the last position: move 4
            // lies halfway and move 8 exactly on the aim.
            at = from + (*aim - from) * (float(i) / 8.0f);
            engine::Input::QueuePointer({engine::PointerPhase::Move, 0, at});
            Frames(1);
            // The aim is read again after each move and steers the next one; with no new result
            // the old aim stays. The value read after move 8 goes unused, as the finger is
            // released where that move ended.
            if (auto again = ScriptGameProbe::AimFor(row, column, at)) *aim = *again;
        }
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(1);
    }
    // Steps 0 to 2 as the hints show them.
    void SolveFirstThreeSteps() {
        Place(4, 3);
        Seconds(2);
        Place(4, 4);
        Seconds(2);
        Place(3, 4);
        Seconds(2);
    }
    // Works only at step 3, when the rotate prop is on offer: the prop is tapped first, then the
    // slot, and the piece is placed after it has turned.
    void SolveLastStep() {
        Tap(Child("GuideRotate"));
        Seconds(0.2f);
        Tap(Child("GuideSlot"));  // one tap turns the piece
        Seconds(0.4f);
        Place(3, 3);
        Seconds(2.5f);  // the combo of the last step has shown
    }
};

TEST_F(GuideTest, AFirstStartPlaysEveryStepThenPlayNowStartsAClassicGame) {
    Boot();
    ASSERT_NE(Guide(), nullptr);
    EXPECT_FALSE(Control()->GetCanShowBanner());
    Seconds(0.5f);
    ASSERT_NE(Lesson(), nullptr);
    EXPECT_EQ(Guide()->currentIndex, 0);
    EXPECT_EQ(Filled(), 6);
    SolveFirstThreeSteps();
    EXPECT_EQ(Guide()->currentIndex, 3);
    // Step 3 lights the L and offers the rotate prop.
    int lit = 0;
    // Adds one for each square whose hint is showing, over the whole board.
    for (auto& row : Board()->mapBlockList)
        for (BlockMap* c : row) lit += c->HintShown();
    EXPECT_EQ(lit, 5);
    EXPECT_TRUE(Guide()->propRotation->gameObject()->activeInHierarchy());
    SolveLastStep();
    EXPECT_EQ(Guide()->currentIndex, 4);
    EXPECT_TRUE(Guide()->mTutorials[1]->activeInHierarchy());
    EXPECT_FALSE(Guide()->mTutorials[0]->activeInHierarchy());
    // Each step completes before the next one starts. Page 4, the closing page, has a start but no
    // completion.
    const std::vector<std::string> expected = {
        "Guide_0:Start", "Guide_0:Complete", "Guide_1:Start", "Guide_1:Complete", "Guide_2:Start",
        "Guide_2:Complete", "Guide_3:Start", "Guide_3:Complete", "Guide_4:Start"};
    EXPECT_EQ(analytics.GuideEvents(), expected);

    Tap(Child("BtnPlayNow"));
    Seconds(1);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_FALSE(Home()->IsShow());
    ASSERT_NE(Round(), nullptr);
    EXPECT_EQ(Round()->gameMode, GameMode::Classic);
    EXPECT_EQ(Round()->containerManager->GetExistContainers().size(), 3u);
    EXPECT_EQ(analytics.GuideEvents(), expected) << "a finished guide is not a skip";
    EXPECT_FALSE(PlayerManager::Instance().guidenceInfo.greenHands);

    // The cleared greenHands flag has to survive the restart, or the guide would open again over
    // the home screen.
    Restart();
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_TRUE(Home()->IsShow());
}

TEST_F(GuideTest, ClosingAtAStepReportsTheSkipThereAndTheGuideStaysClosed) {
    struct Case {
        int solved;  // steps solved before the close
    };
    for (const Case c : {Case{0}, Case{1}, Case{2}}) {
        // A first start again: the store of the case before is let go, then removed.
        app.reset();
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        // A write still on its way could put the file back after its removal, so the wait comes
        // before the loop below. Removing a file that does not exist is no error, which the first
        // case relies on.
        engine::PrefsStore::WaitForWrites();
        for (const char* file : {"prefs.json", "prefs.json.bak"}) std::filesystem::remove(dir / file);
        // The recorder outlives the app, so the events of the case before must be dropped by hand.
        analytics.events.clear();
        Boot();
        Seconds(0.5f);
        ASSERT_NE(Guide(), nullptr);
        const int targets[][2] = {{4, 3}, {4, 4}, {3, 4}};
        for (int i = 0; i < c.solved; ++i) {
            Place(targets[i][0], targets[i][1]);
            // The wait must outlast the effect, because the close button is ignored while one
            // plays.
            Seconds(2.5f);  // the next step shows and the clear's effect has ended
        }
        ASSERT_EQ(Guide()->currentIndex, c.solved);
        Tap(Child("BtnClose"));
        Frames(2);
        EXPECT_EQ(Guide(), nullptr) << c.solved;
        ASSERT_FALSE(analytics.events.empty());
        // The skip carries the index of the open step as its value: after two solved steps the
        // last event is "Guide_Skip" with 2.
        EXPECT_EQ(analytics.events.back(), std::make_pair(std::string("Guide_Skip"), float(c.solved)));
        EXPECT_FALSE(PlayerManager::Instance().guidenceInfo.greenHands);
        EXPECT_TRUE(Control()->GetCanShowBanner() == !Home()->BlocksBanner());
        Restart();
        EXPECT_EQ(Guide(), nullptr) << "skipped once, never again by itself";
    }
}

TEST_F(GuideTest, CloseIsIgnoredWhileAnEffectPlays) {
    Boot();
    Seconds(0.5f);
    Place(4, 3);
    Seconds(0.4f);  // the points of the clear show now
    AnimationController* fx = AnimationController::Instance();
    // Proves that an effect is running at the moment of the tap; without it the ignored close
    // would show nothing.
    ASSERT_TRUE(fx && fx->IsAnimsInPlaying());
    Tap(Child("BtnClose"));
    Frames(2);
    EXPECT_NE(Guide(), nullptr);
    while (fx->IsAnimsInPlaying()) Frames(1);
    Tap(Child("BtnClose"));
    Frames(2);
    EXPECT_EQ(Guide(), nullptr);
}

TEST_F(GuideTest, TheBackKeyIsIgnored) {
    Boot();
    Seconds(0.5f);
    engine::Input::QueueKey(engine::KeyCode::Back);
    Frames(2);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_TRUE(Guide()->IsShow());
    EXPECT_TRUE(Home()->IsShow()) << "nor does the key reach the home screen";
}

// Square (0, 0) is not the step's target, so the board keeps its 6 squares, the piece is back in
// the tray, and no half-filled or highlighted square remains from the drag.
TEST_F(GuideTest, ADropThatClearsNotEverythingReturnsToTheTray) {
    Boot();
    Seconds(0.5f);
    Place(0, 0);
    Frames(30);
    EXPECT_EQ(Filled(), 6);
    EXPECT_NE(ScriptGameProbe::PieceIn(0), nullptr);
    EXPECT_EQ(nf_test::CountState(*Board(), BlockState::halfFilled), 0);
    EXPECT_EQ(nf_test::CountHighLights(*Board()), 0);
    EXPECT_EQ(Guide()->currentIndex, 0);
}

TEST_F(GuideTest, LeavingDuringTheWaitForTheNextStepLeavesNothingBehind) {
    Boot();
    Seconds(0.5f);
    Place(4, 3);
    // Five frames are enough for the piece to reach the pool but far short of the wait before the
    // next step, so the guide is destroyed in the middle of that wait.
    Frames(5);
    BlockContainer* pooled = nullptr;
    GameObjectPool* pool = GameObjectPool::Instance();
    for (const auto& child : pool->gameObject()->children())
        if (auto* p = child->GetComponent<BlockContainer>()) pooled = p;
    ASSERT_NE(pooled, nullptr) << "the placed piece went back to the pool";
    // The Ref can be tested after the guide is gone, which the raw pointer could not tell.
    engine::Ref<BlockContainer> piece(pooled);
    engine::LogCapture log;
    // Gone without its close button, as a scene change or a second close path would do it.
    engine::GameObject::Destroy(Guide()->gameObject());
    // Longer than the 2 seconds a step change is given elsewhere, so a step left running would
    // have shown itself by now.
    Seconds(2.5f);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_TRUE(piece) << "pooled pieces outlive the guide";
    EXPECT_FALSE(log.ContainsAt(engine::LogLevel::Error, "GameTutorial"));
    // A step still running would have dealt into the destroyed tray.
    for (const auto& child : pool->gameObject()->children())
        if (auto* p = child->GetComponent<BlockContainer>()) EXPECT_FALSE(p->gameObject()->activeSelf());
}

TEST_F(GuideTest, OpenedFromTheOptionsLaterItReportsNothing) {
    Boot();
    Seconds(0.5f);
    Tap(Child("BtnClose"));
    Frames(2);
    StartClassic();  // no longer the first play
    Game()->Close(false);
    Home()->Show(false);
    Frames(2);
    // Drops the skip reported by the first close, so that the empty list at the end speaks only
    // for the guide opened from the options, including its solved step and its close.
    analytics.events.clear();
    Control()->ShowUITipOption();
    Seconds(0.5f);
    ASSERT_NE(Control()->uiTipOption.Get(), nullptr);
    Tap(TransformHelper::FindChild(Control()->uiTipOption->gameObject(), "BtnHowToPlay"));
    Seconds(0.5f);
    ASSERT_NE(Guide(), nullptr);
    EXPECT_EQ(Filled(), 6);
    Place(4, 3);
    Seconds(2);
    EXPECT_EQ(Guide()->currentIndex, 1);
    Tap(Child("BtnClose"));
    Frames(2);
    EXPECT_EQ(Guide(), nullptr);
    EXPECT_TRUE(analytics.GuideEvents().empty());
}
