// The daily challenge screen in the whole scene: paging through the months, the month's
// progress, the month trophy given once with its crown, the trophy display, and the day's card
// starting that day's challenge after an interstitial.
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "levels/GameChallenge.h"
#include "levels/LevelManager.h"
#include "levels/UIDailyChallenge.h"
#include "levels/UIDayItem.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "services/ServiceHub.h"
#include "ui/CurrentTopDialog.h"
#include "ui/TransformHelper.h"
#include "ui/UITipDailyInformation.h"

namespace {

UIDailyChallenge* Daily() { return Control() ? Control()->uiDailyChallenge.Get() : nullptr; }

void Press(engine::GameObject* root, const char* name) {
    engine::Button* b = root ? TransformHelper::FindChild<engine::Button>(root, name) : nullptr;
    ASSERT_NE(b, nullptr) << name;
    b->onClick.Invoke();
}

void WinDay(DateTime d, std::initializer_list<int> modes) {
    for (int m : modes) PlayerManager::Instance().CompleteDailyLevel(d.Year(), d.Month(), d.Day(), m, 1);
}
// Every day of the month with its three marks, the last day without its clear mark when `short`.
void WinMonth(int year, int month, bool oneShort = false) {
    const int days = DateTime::DaysInMonth(year, month);
    for (int d = 1; d <= days; ++d) {
        WinDay(DateTime(year, month, d), {DataConfig::Id_ScoreMode, DataConfig::Id_CollectMode});
        if (!oneShort || d < days) WinDay(DateTime(year, month, d), {DataConfig::Id_ClearMode});
    }
}

// Counts the interstitials asked for, in order with what else the test notes.
struct AdsLog : AdCoordinator {
    std::vector<std::string>* log = nullptr;
    void ShowInterstitial() override { log->push_back("interstitial"); }
};

}  // namespace

class DailyScreenTest : public ShellFixture {
protected:
    void Open() {
        ASSERT_NE(Home(), nullptr);
        Press(Home()->gameObject(), "BtnDaily");
        Seconds(1);
        ASSERT_NE(Daily(), nullptr);
        ASSERT_TRUE(Daily()->IsShow());
    }
    std::string Month() const { return Daily()->textMonth->text; }
    void Page(const char* button) {
        Press(Daily()->gameObject(), button);
        Seconds(0.5f);
    }
};

// Today is 10 March 2026: page 0 is March 2026, page 12 March 2025, and no further either way.
TEST_F(DailyScreenTest, PagesGoTwelveMonthsBackAndNeverPastTheCurrentMonth) {
    Boot();
    WinDay(DateTime(2026, 3, 2), {DataConfig::Id_ScoreMode, DataConfig::Id_CollectMode, DataConfig::Id_ClearMode});
    WinDay(DateTime(2026, 3, 3), {DataConfig::Id_ClearMode});
    Open();
    UIDailyChallenge* d = Daily();
    ASSERT_GE(d->statesUnClickBtn.size(), 2u);
    auto earlierOff = [d] { return d->statesUnClickBtn[0]->activeSelf(); };
    auto laterOff = [d] { return d->statesUnClickBtn[1]->activeSelf(); };

    EXPECT_EQ(d->currentPageIndex, 0);
    EXPECT_EQ(Month(), "March 2026");
    EXPECT_EQ(d->textProgress->text, "1/31") << "one complete day of 31";
    EXPECT_TRUE(laterOff());
    EXPECT_FALSE(earlierOff());
    Page(d->rightButton->gameObject()->name.c_str());
    EXPECT_EQ(d->currentPageIndex, 0) << "no page after the current month";

    struct Step {
        int page;
        const char* month;
        const char* progress;
    };
    const Step steps[] = {{1, "February 2026", "0/28"}, {3, "December 2025", "0/31"}, {12, "March 2025", "0/31"}};
    int page = 0;
    for (const Step& s : steps) {
        while (page < s.page) {
            Page(d->leftButton->gameObject()->name.c_str());
            ++page;
        }
        EXPECT_EQ(d->currentPageIndex, s.page);
        EXPECT_EQ(Month(), s.month);
        EXPECT_EQ(d->textProgress->text, s.progress);
        EXPECT_FALSE(laterOff());
    }
    EXPECT_TRUE(earlierOff());
    Page(d->leftButton->gameObject()->name.c_str());
    EXPECT_EQ(d->currentPageIndex, 12) << "no page before twelve months back";
    EXPECT_EQ(Month(), "March 2025");

    // Closing goes home; opening again starts on the current month.
    Press(d->gameObject(), d->closeButton->gameObject()->name.c_str());
    Seconds(1);
    EXPECT_TRUE(Home()->IsShow());
    Open();
    EXPECT_EQ(Daily()->currentPageIndex, 0);
    EXPECT_EQ(Month(), "March 2026");
}

// A month whose every day has its three marks gives its trophy the first time its page shows,
// and the crown plays a second later; a month one mark short gives nothing.
TEST_F(DailyScreenTest, ACompleteMonthGivesItsTrophyOnceWithTheCrown) {
    Boot();
    WinMonth(2026, 2);
    WinMonth(2026, 1, true);
    Open();
    UIDailyChallenge* d = Daily();
    ASSERT_NE(d->animator.Get(), nullptr);
    const std::string left = d->leftButton->gameObject()->name;
    EXPECT_TRUE(PlayerManager::Instance().GetTrophyList(2026).empty());

    Page(left.c_str());  // February
    EXPECT_EQ(d->textProgress->text, "28/28");
    EXPECT_EQ(PlayerManager::Instance().GetTrophyList(2026), std::vector<int>{2});
    EXPECT_FALSE(d->animator->IsInState(UIDailyChallenge::kCrownState, 1)) << "the crown waits a second";
    Seconds(0.7f);
    EXPECT_TRUE(d->animator->IsInState(UIDailyChallenge::kCrownState, 1));

    Page(left.c_str());  // January, one mark short
    EXPECT_EQ(d->textProgress->text, "30/31");
    EXPECT_EQ(PlayerManager::Instance().GetTrophyList(2026), std::vector<int>{2});

    // February again, and after a new start: no second trophy, no second crown (the crown's
    // time goes on growing instead of starting over).
    const float crownTime = d->animator->NormalizedTime(1);
    Page(d->rightButton->gameObject()->name.c_str());
    Seconds(1.5f);
    EXPECT_EQ(PlayerManager::Instance().GetTrophyList(2026), std::vector<int>{2});
    EXPECT_GT(d->animator->NormalizedTime(1), crownTime + 1.0f);
    Boot();
    Open();
    Page(Daily()->leftButton->gameObject()->name.c_str());
    Seconds(1.5f);
    EXPECT_EQ(PlayerManager::Instance().GetTrophyList(2026), std::vector<int>{2});
    EXPECT_FALSE(Daily()->animator->IsInState(UIDailyChallenge::kCrownState, 1));

    // The trophy button hands over to the trophy display.
    Press(Daily()->gameObject(), Daily()->btnTrophyShown->gameObject()->name.c_str());
    Seconds(1);
    ASSERT_NE(Control()->GetUITrophyDisplay(), nullptr);
    EXPECT_TRUE(Control()->GetUITrophyDisplay()->IsShow());
    EXPECT_FALSE(Daily()->IsShow());
}

// The card of the selected day shows each mode won or open and the coins; Play on an open mode
// asks for an interstitial first, then that mode's round starts for that day and its level; a
// won mode's button starts nothing.
TEST_F(DailyScreenTest, TheDaysCardStartsThatDaysChallengeAfterAnInterstitial) {
    Boot();
    std::vector<std::string> log;
    AdsLog ads;
    ads.log = &log;
    AdCoordinator* oldAds = Services().ads.Install(&ads);
    struct Case {
        DateTime day;  // the day tapped on the calendar (today's page)
        std::vector<int> won;
        int play;     // index on the card: 0 score, 1 collect, 2 clear
        bool starts;
    };
    const Case cases[] = {
        {DateTime(2026, 3, 10), {DataConfig::Id_ScoreMode}, 1, true},
        {DateTime(2026, 3, 4), {DataConfig::Id_CollectMode}, 2, true},
        {DateTime(2026, 3, 4), {DataConfig::Id_CollectMode}, 1, false},
        {DateTime(2026, 3, 1), {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day.ToDateString() + " play " + std::to_string(c.play));
        for (int m : c.won) WinDay(c.day, {m});
        PlayerManager::Instance().AddPlayerCoins(17);
        Open();
        UIDailyChallenge* d = Daily();
        const std::string cell = std::to_string(c.day.Year()) + "_" + std::to_string(c.day.Month()) + "_" + std::to_string(c.day.Day());
        UIDayItem* item = TransformHelper::FindChild<UIDayItem>(d->gameObject(), cell.c_str());
        ASSERT_NE(item, nullptr) << cell;
        item->mToggle->SetIsOn(true);
        Seconds(0.5f);
        ASSERT_EQ(d->GetSelectedDate().ToDateString(), c.day.ToDateString());
        const int level = d->GetPageSelectedLevelIndex();
        EXPECT_EQ(level, LevelManager::Instance().GetLevelIndex(c.day));

        Press(d->gameObject(), d->startButton->gameObject()->name.c_str());
        Seconds(0.5f);
        UITipDailyInformation* card = Control()->uiTipDailyInformation.Get();
        ASSERT_NE(card, nullptr);
        ASSERT_TRUE(card->IsShow());
        ASSERT_EQ(card->btnsDone.size(), 3u);
        ASSERT_EQ(card->btnsUndone.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            const bool won = std::count(c.won.begin(), c.won.end(), DataConfig::Id_ScoreMode + i) > 0;
            EXPECT_EQ(card->btnsDone[size_t(i)]->activeSelf(), won) << i;
            EXPECT_EQ(card->btnsUndone[size_t(i)]->activeSelf(), !won) << i;
        }
        EXPECT_EQ(card->textCoin->text, std::to_string(PlayerManager::Instance().GetPlayerCoins()));

        log.clear();
        ASSERT_LT(size_t(c.play), card->btnsPlay.size());
        card->btnsPlay[size_t(c.play)]->onClick.Invoke();
        log.push_back("clicked");
        Seconds(1.5f);
        if (!c.starts) {
            EXPECT_EQ(log, std::vector<std::string>{"clicked"});
            EXPECT_TRUE(card->IsShow()) << "the card stays";
            card->Close(false);
            Frames(2);
            Press(d->gameObject(), d->closeButton->gameObject()->name.c_str());
            Seconds(1);
            continue;
        }
        EXPECT_EQ(log, (std::vector<std::string>{"interstitial", "clicked"}));
        auto* round = dynamic_cast<GameChallenge*>(Round());
        ASSERT_NE(round, nullptr);
        EXPECT_EQ(round->modeId, DataConfig::Id_ScoreMode + c.play);
        EXPECT_EQ(round->date.ToDateString(), c.day.ToDateString());
        EXPECT_EQ(round->levelIndex(), level);
        EXPECT_FALSE(d->IsShow());
        EXPECT_TRUE(Game()->IsShow());
        Game()->Close(false);
        Frames(2);
        Home()->Show(false);
        Frames(2);
    }
    Services().ads.Install(oldAds);
}
