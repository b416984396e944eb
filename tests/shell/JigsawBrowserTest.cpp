// The jigsaw level browser: its pages and page numbers, the card states, what a tap on each
// card does, and tables that are empty or shorter than the player's progress.
#include <algorithm>
#include <filesystem>

#include "ShellFixture.h"
#include "jigsaw/GameJigsaw.h"
#include "jigsaw/UIJigsaw.h"
#include "shell/ScriptGameProbe.h"
#include "ads/AdCoordinator.h"
#include "services/RemoteConfig.h"
#include "services/ServiceHub.h"
#include "platform/engine/ContentPacks.h"
#include "progress/DataConfig.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Input.h"
#include "ui/GameObjectPool.h"

namespace {

class JigsawBrowserTest : public ShellFixture {
protected:
    // Reads the control's reference anew on each call. The tests dereference the result freely, so
    // Open() has to come first.
    UIJigsaw* Browser() { return Control()->uiJigsaw.Get(); }
    // The player has solved levels 1 .. solved and reached the next one.
    void Progress(int solved) {
        // Each level gets the March day of its own number, so level 5 is finished on 2026.03.05.
        // That limits solved to 31; 0 leaves the progress untouched.
        PlayerManager& pm = PlayerManager::Instance();
        for (int level = 1; level <= solved; ++level) pm.FinishJigsawLevel(level, DateTime(2026, 3, level, 10, 0));
    }
    void Open() {
        Control()->ShowUIJigsawAndCheck(true);
        Seconds(0.5f);
    }
    // One entry per footer slot, in the dictionary's order. A hidden or missing footer gives 0,
    // which no shown page can be mistaken for because the shown numbers start at 1.
    std::vector<int> FooterNumbers() {
        std::vector<int> out;
        for (auto& [k, ref] : Browser()->pageFooterDic) {
            ItemPageFooter* f = ref.Get();
            out.push_back(f && f->gameObject()->activeSelf() ? std::stoi(f->textPage->text) : 0);
        }
        return out;
    }
    // Gives -1 for a page outside the table, so an absent page can't pass for an empty one, which
    // gives 0.
    int CardsOn(int page) {
        auto& grids = Browser()->gridsTransform;
        return page >= 0 && page < static_cast<int>(grids.size()) ? static_cast<int>(grids[page]->childCount()) : -1;
    }
};

}  // namespace

TEST_F(JigsawBrowserTest, CardsShowTheirStateAndThePageOfTheReachedLevel) {
    Boot();
    Progress(5);  // level 6 reached
    Open();
    UIJigsaw* b = Browser();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsShow());
    const int levels = static_cast<int>(PlayerManager::Instance().GetLevelFileIdIndex().size());
    // Four cards to a page, rounded up: 9 levels would give (9 + 3) / 4 = 3 pages, the last with
    // one card.
    EXPECT_EQ(b->pageCount, (levels + 3) / 4);
    EXPECT_EQ(b->currentPage, 1);  // levels 5-8
    // Levels 5 to 8 are the shown page and cover the four states. Levels 1 and 12 lie on pages 0
    // and 2, the neighbours, which must hold cards too. Level 16 sits on page 3, two away from
    // page 1, so it has none.
    struct Case {
        int level;
        JigsawLevelState state;
    } cases[] = {{5, JigsawLevelState::sovled}, {6, JigsawLevelState::unSovle}, {7, JigsawLevelState::toUnLock},
                 {8, JigsawLevelState::locked}, {1, JigsawLevelState::sovled}, {12, JigsawLevelState::locked}};
    for (const auto& c : cases) {
        ItemJigsawLevel* card = b->GetLevel(c.level);
        ASSERT_NE(card, nullptr) << "no card for level " << c.level;
        EXPECT_EQ(card->state, c.state) << c.level;
    }
    EXPECT_EQ(b->GetLevel(5)->textFinishDate->text, "2026.03.05");
    EXPECT_EQ(b->GetLevel(16), nullptr) << "only the pages next to the shown one hold cards";
    // Page numbers: up to two before and two after the current page.
    EXPECT_EQ(FooterNumbers(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(JigsawBrowserTest, TapsOnLockedNextAndOpenCards) {
    Boot();
    // Level 2 is now open, 3 is next and 4 is locked, all on page 0, so one opened browser serves
    // the three taps.
    Progress(1);
    Open();
    UIJigsaw* b = Browser();
    // Next to open: nothing happens.
    b->GetLevel(3)->OnBtnTrigger();
    // This tap has to come before the one on level 4: lastMessage keeps its text, and the check
    // for an empty message would fail after a locked tap.
    Frames(2);
    EXPECT_TRUE(b->IsShow());
    EXPECT_TRUE(UIControl::lastMessage.empty());
    // Locked: the message.
    b->GetLevel(4)->OnBtnTrigger();
    Frames(2);
    EXPECT_EQ(UIControl::lastMessage, engine::Localization::Translate("JIGSAW_LOCKED_TIP"));
    // Pins the wording itself. The check above compares with the same lookup and would not notice
    // a changed text.
    EXPECT_EQ(UIControl::lastMessage, "Please unLock the previous level first.");
    // Open: the browser closes and the level starts.
    b->GetLevel(2)->OnBtnTrigger();
    Seconds(0.6f);
    EXPECT_FALSE(b->IsShow());
    GameJigsaw* round = ScriptGameProbe::Jigsaw();
    ASSERT_NE(round, nullptr);
    EXPECT_EQ(round->levelId, 2);
}

TEST_F(JigsawBrowserTest, MovingOnePageEmptiesThePageTwoBehindAJumpRefillsAll) {
    Boot();
    Progress(13);  // level 14: page 3
    Open();
    UIJigsaw* b = Browser();
    ASSERT_EQ(b->currentPage, 3);
    EXPECT_EQ(CardsOn(2), 4);
    EXPECT_EQ(CardsOn(3), 4);
    EXPECT_EQ(CardsOn(4), 4);
    EXPECT_EQ(CardsOn(1), 0);
    // Going from page 3 to 4 moves the filled window from 2-4 to 3-5, so only page 2 is emptied
    // and only page 5 filled. No frame runs before the checks: the refill must happen inside the
    // call.
    b->scrollViewController->MoveToPageIndex(4, false);
    EXPECT_EQ(CardsOn(2), 0) << "the page two behind goes back to the pool";
    EXPECT_EQ(CardsOn(5), 4);
    // The windows around pages 4 and 0 share no page, so emptying just one page behind would not
    // do: both 4 and 5 must give up their cards. Page 0 has no page before it, which leaves 0 and
    // 1 filled.
    b->scrollViewController->MoveToPageIndex(0, true);
    EXPECT_EQ(CardsOn(0), 4);
    EXPECT_EQ(CardsOn(1), 4);
    EXPECT_EQ(CardsOn(4), 0);
    EXPECT_EQ(CardsOn(5), 0);
    // The middle slot is the current page, index 0 shown as 1. The two slots before it have no
    // page and stay hidden.
    EXPECT_EQ(FooterNumbers(), (std::vector<int>{0, 0, 1, 2, 3}));
}

TEST_F(JigsawBrowserTest, AnEmptyTableShowsAnEmptyBrowserAndAShortOneClampsTheReachedLevel) {
    // With no rows the page count is (0 + 3) / 4 = 0 and the shown level 0. With 6 rows it is 9 /
    // 4 = 2, and a reached level of 20 is clamped to 6, which is on page (6 - 1) / 4 = 1.
    struct Case {
        const char* what;
        size_t rows;
        int reached;
        int shownLevel, page;
    } cases[] = {{"no table", 0, 1, 0, 0}, {"a table shorter than the progress", 6, 20, 6, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Boot();
        auto& data = PlayerManager::Instance().jigsawLevelData;
        // The table is cut after Boot() and before Open(), so the browser builds its pages from
        // the shortened list.
        data.LevelFileIdIndexList.resize(c.rows);
        data.currentLevel = c.reached;
        Open();
        UIJigsaw* b = Browser();
        ASSERT_TRUE(b->IsShow());
        EXPECT_EQ(b->pageCount, static_cast<int>((c.rows + 3) / 4));
        EXPECT_EQ(b->reachedLevel, c.shownLevel);
        EXPECT_EQ(b->currentPage, c.page);
        // The clamp belongs to the browser's view only. Written back, it would turn a progress of
        // 20 into 6 for good.
        EXPECT_EQ(PlayerManager::Instance().GetReachLevelId(), c.reached) << "the stored progress is left alone";
        b->OnBtnClose();
        Seconds(0.5f);
        EXPECT_FALSE(b->IsShow());
        EXPECT_TRUE(Home()->IsShow());
    }
}

namespace {

// Counts the calls and shows nothing. It reports no end of an ad either, so a level start that
// waited for one would never come.
class CountingAds : public AdCoordinator {
public:
    int interstitials = 0;
    void ShowInterstitial() override { ++interstitials; }
};
// Reports itself ready from the start, so the game has no reason to wait for a remote value.
class FixedConfig : public RemoteConfig {
public:
    double value = 0;
    bool IsReady() const override { return true; }
    // Any other key reads as 0, the setting that shows no ad. If the game asked under another
    // name, the cases that expect an ad would fail.
    double DoubleValue(const std::string& key) override { return key == "show_inti_jigsaw_lvid" ? value : 0; }
};

}  // namespace

TEST_F(JigsawBrowserTest, AnInterstitialOpensOnlyLevelsAboveTheRemoteSetting) {
    // Setting 0 switches the ads off, even for level 9. Otherwise the level must be greater than
    // the setting: 5 against 5 shows none, 6 against 5 shows one. Level 7 is above 5.9 whether or
    // not the fraction is dropped.
    struct Case {
        double setting;
        int level;
        int shown;
    } cases[] = {{0, 9, 0}, {5, 5, 0}, {5, 6, 1}, {5.9, 7, 1}, {12, 7, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("setting " + std::to_string(c.setting) + ", level " + std::to_string(c.level));
        CountingAds ads;
        FixedConfig config;
        config.value = c.setting;
        ScopedService<AdCoordinator> adsScope(Services().ads, ads);
        ScopedService<RemoteConfig> configScope(Services().remoteConfig, config);
        Boot();
        // Makes the tested level the reached one, since a locked card would start nothing.
        Progress(c.level - 1);
        Open();
        ItemJigsawLevel* card = Browser()->GetLevel(c.level);
        ASSERT_NE(card, nullptr);
        // Only the tap is measured, so whatever was counted during startup and opening is dropped.
        ads.interstitials = 0;
        card->OnBtnTrigger();
        Seconds(0.5f);
        EXPECT_EQ(ads.interstitials, c.shown);
        ASSERT_NE(ScriptGameProbe::Jigsaw(), nullptr);
        // The level starts in every case, with or without an ad.
        EXPECT_EQ(ScriptGameProbe::Jigsaw()->levelId, c.level);
    }
}

TEST_F(JigsawBrowserTest, ALevelWhosePuzzleIsRefusedShowsAMessageAndDoesNotStart) {
    Boot();
    // Level 2 names a puzzle file that does not exist.
    PlayerManager::Instance().jigsawLevelData.LevelFileIdIndexList[1].fileId = 9999;
    // Opens level 2, so the refusal below comes from its puzzle and not from the lock.
    Progress(1);
    Open();
    ItemJigsawLevel* card = Browser()->GetLevel(2);
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(UIJigsaw::LevelAvailable(2));
    card->OnBtnTrigger();
    Seconds(0.5f);
    EXPECT_EQ(UIControl::lastMessage, engine::Localization::Translate("JIGSAW_UNAVAILABLE"));
    EXPECT_TRUE(Browser()->IsShow());
    EXPECT_EQ(ScriptGameProbe::Jigsaw(), nullptr);
}

TEST_F(JigsawBrowserTest, ASwipeFlipsOnePageAndStopsAtTheEnds) {
    Boot();
    Open();
    UIJigsaw* b = Browser();
    ASSERT_EQ(b->currentPage, 0);
    // Sends one pointer event per frame, so the drag has a speed as well as a length: -300 moves
    // 30 units a frame, -20 only 2. The last move already reaches the full dx, so lifting adds no
    // motion. The half second at the end lets the page settle before it is checked.
    auto swipe = [this](float dx) {
        const engine::Vec2 start{270, 500};
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, start});
        Frames(1);
        for (int i = 1; i <= 10; ++i) {
            engine::Input::QueuePointer({engine::PointerPhase::Move, 0, {start.x + dx * i / 10, start.y}});
            Frames(1);
        }
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, {start.x + dx, start.y}});
        Frames(1);
        Seconds(0.5f);
    };
    swipe(-300);  // finger to the left: the next page
    EXPECT_EQ(b->currentPage, 1);
    swipe(300);
    EXPECT_EQ(b->currentPage, 0);
    swipe(300);  // nothing before the first page
    EXPECT_EQ(b->currentPage, 0);
    swipe(-20);  // a short slow drag settles back
    EXPECT_EQ(b->currentPage, 0);
}

TEST_F(JigsawBrowserTest, TheLockTipOffersTheClassicGame) {
    Boot();
    Open();
    Control()->ShowUIJigSawLockTip();
    Seconds(0.4f);
    UIJigsawLockTip* tip = Control()->uiJigsawLockTip.Get();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->textMesg->text, "Need to get 0 points in the classic game to unlock this level");
    // The click handler is invoked directly; the button's place on the screen plays no part here.
    tip->btnPlayClassicGame->onClick.Invoke();
    Seconds(1.0f);
    EXPECT_FALSE(Browser()->IsShow());
    ASSERT_NE(Round(), nullptr);
    EXPECT_EQ(Round()->gameMode, GameMode::Classic);
}

namespace {

namespace fs = std::filesystem;

// The browser's second download: the jigsaw pictures are declared as coming later, and until
// they arrive the resource roots hold every file but them (links to the real ones).
class LatePicturesTest : public JigsawBrowserTest {
protected:
    // Counts calls of the fetch callback. The callback does nothing else, so a fetch ends only
    // when a test calls Arrive() or reports a failure.
    int fetches = 0;
    std::vector<fs::path> savedRoots;
    std::vector<std::pair<fs::path, fs::path>> late;  // link to make on arrival, its file

    // Builds a mirror of each root, numbered to keep the roots in their order. The base SetUp()
    // goes first because the mirrors lie under the fixture's dir, and savedRoots is filled early
    // so that TearDown() can restore it even if the assertion below ends the setup.
    void SetUp() override {
        JigsawBrowserTest::SetUp();
        savedRoots = engine::Resources::Roots();
        std::vector<fs::path> roots;
        for (size_t i = 0; i < savedRoots.size(); ++i) {
            const fs::path mirror = dir / "roots" / std::to_string(i);
            fs::create_directories(mirror);
            std::error_code ec;
            // With the error code, a root that cannot be opened gives an empty range instead of
            // throwing, and its mirror stays empty.
            for (const auto& entry : fs::directory_iterator(savedRoots[i], ec)) {
                if (entry.path().filename() != "Texture") {
                    // The link targets are absolute because a relative one would be resolved from
                    // the mirror's directory.
                    fs::create_symlink(fs::absolute(entry.path()), mirror / entry.path().filename());
                    continue;
                }
                // Texture is made as a real directory and filled file by file; linking it whole
                // would bring the pictures along.
                fs::create_directories(mirror / "Texture");
                for (const auto& file : fs::directory_iterator(entry.path())) {
                    const fs::path link = mirror / "Texture" / file.path().filename();
                    if (file.path().filename().string().starts_with("jigsaw_img_")) late.emplace_back(link, fs::absolute(file.path()));
                    else fs::create_symlink(fs::absolute(file.path()), link);
                }
            }
            roots.push_back(mirror);
        }
        ASSERT_FALSE(late.empty()) << "no jigsaw pictures under the resource roots";
        engine::Resources::SetRoots(roots);
        engine::ContentPacks::Expect(DataConfig::Pack_JigsawPictures, [this](const std::string&) { ++fetches; });
    }
    void TearDown() override {
        // The fetch callback holds this fixture's pointer, so it is dropped before the fixture
        // goes. The roots are restored before the base teardown, while the mirrors' dir is still
        // the fixture's.
        engine::ContentPacks::Reset();
        engine::Resources::SetRoots(savedRoots);
        JigsawBrowserTest::TearDown();
    }
    // What the browser backend does when the download is in: the files, then the word.
    void Arrive() {
        // The files come first, since cards that reload on the word must find them. Works once per
        // test: making a link that exists throws.
        for (const auto& [link, file] : late) fs::create_symlink(file, link);
        engine::ContentPacks::Arrived(DataConfig::Pack_JigsawPictures);
    }
    // A missing object counts as hidden.
    static bool Shown(engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); }
    static engine::Image* Picture(ItemJigsawLevel* card, size_t frame) {
        engine::GameObject* img = card->goStateList[frame]->Find("Img");
        return img ? img->GetComponent<engine::Image>() : nullptr;
    }
};

}  // namespace

TEST_F(LatePicturesTest, OpenCardsWaitForThePicturesAndShowThemWhenTheyArrive) {
    Boot();
    Progress(1);  // level 1 solved, level 2 open, level 3 next
    Open();
    UIJigsaw* b = Browser();
    const std::string loading = engine::Localization::Translate("JIGSAW_PICTURES_LOADING");
    // Solved and open cards need their picture and wait. Level 3 is not open yet, so its own frame
    // shows at once.
    struct Case {
        int level;
        bool waits;
        size_t frame;  // the state's own frame, hidden while it waits
    } cases[] = {{1, true, 3}, {2, true, 2}, {3, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        ItemJigsawLevel* card = b->GetLevel(c.level);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->waitingForPictures, c.waits);
        EXPECT_EQ(Shown(card->goLoading), c.waits);
        EXPECT_EQ(Shown(card->goStateList[c.frame]), !c.waits);
        if (c.waits) EXPECT_EQ(card->textLoading->text, loading);
    }
    // A tap on an open level says the pictures are coming; nothing starts, and no verdict on
    // the puzzle is kept from the time its pictures were missing.
    b->GetLevel(2)->OnBtnTrigger();
    Seconds(0.5f);
    EXPECT_TRUE(b->IsShow());
    EXPECT_EQ(ScriptGameProbe::Jigsaw(), nullptr);
    EXPECT_EQ(UIControl::lastMessage, loading);
    // False here and true after the arrival for the same level, so a refusal caused by missing
    // pictures must not be remembered.
    EXPECT_FALSE(UIJigsaw::LevelAvailable(2));
    EXPECT_EQ(fetches, 0) << "nothing is fetched again while the first fetch runs";

    Arrive();
    Frames(1);
    for (int level : {1, 2}) {
        ItemJigsawLevel* card = b->GetLevel(level);
        EXPECT_FALSE(card->waitingForPictures) << level;
        EXPECT_FALSE(Shown(card->goLoading)) << level;
    }
    ASSERT_TRUE(Shown(b->GetLevel(2)->goStateList[2]));
    ASSERT_NE(Picture(b->GetLevel(2), 2), nullptr);
    EXPECT_NE(Picture(b->GetLevel(2), 2)->sprite, nullptr);
    EXPECT_NE(Picture(b->GetLevel(1), 3)->sprite, nullptr);
    EXPECT_TRUE(UIJigsaw::LevelAvailable(2));
    b->GetLevel(2)->OnBtnTrigger();
    Seconds(0.6f);
    ASSERT_NE(ScriptGameProbe::Jigsaw(), nullptr);
    EXPECT_EQ(ScriptGameProbe::Jigsaw()->levelId, 2);
}

TEST_F(LatePicturesTest, AFailedFetchSaysSoAndATapTriesAgain) {
    Boot();
    Open();
    UIJigsaw* b = Browser();
    {
        // The block ends the log capture right after the one message it is there for.
        engine::LogCapture log;
        engine::ContentPacks::Failed(DataConfig::Pack_JigsawPictures, "HTTP 404");
        EXPECT_TRUE(log.Contains("could not be loaded: HTTP 404"));
    }
    Frames(1);
    ItemJigsawLevel* card = b->GetLevel(1);
    ASSERT_NE(card, nullptr);
    // A failed fetch leaves the card waiting; only its text changes, and the tap now means a
    // retry.
    EXPECT_TRUE(card->waitingForPictures);
    EXPECT_EQ(card->textLoading->text, engine::Localization::Translate("JIGSAW_PICTURES_FAILED"));
    card->OnBtnTrigger();
    Frames(1);
    EXPECT_EQ(fetches, 1);
    // The retry puts the pack back to loading, which is what keeps the next tap from starting
    // another fetch.
    EXPECT_EQ(engine::ContentPacks::State(DataConfig::Pack_JigsawPictures), engine::PackState::Loading);
    EXPECT_EQ(b->GetLevel(1)->textLoading->text, engine::Localization::Translate("JIGSAW_PICTURES_LOADING"));
    EXPECT_EQ(ScriptGameProbe::Jigsaw(), nullptr);
    // A second tap while that fetch runs starts no other.
    b->GetLevel(1)->OnBtnTrigger();
    Frames(1);
    EXPECT_EQ(fetches, 1);
}
