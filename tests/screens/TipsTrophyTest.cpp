// The message tip (self-closing, a newer one replacing an open one at once), the rating
// prompt (stars lit one per frame, the choice or 0 handed on after the closing, shown once)
// and the trophy display (twelve months, later ones grey, the year's won months lit).
#include "tests/screens/ScreensFixture.h"

#include "platform/engine/Log.h"

using namespace screenstest;

namespace {

// Shows the home screen first, so that there is a view for a tip to float on and for the top to
// fall back to once the tip is gone.
class TipsTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        home = ShowHome();
    }
    // Counts the tips that are alive and switched on among the direct children of the float
    // canvas. A tip that is already given up but still hangs there is left out.
    int OpenTips() const {
        int n = 0;
        for (size_t i = 0; i < floatCanvas->childCount(); ++i) {
            GameObject* go = floatCanvas->GetChild(i);
            if (auto* t = go->GetComponent<UITipMessage>(); t && ZeltoView::IsAlive(t) && go->activeSelf()) ++n;
        }
        return n;
    }
    UIHome* home = nullptr;
};

TEST_F(TipsTest, AMessageShowsItsTextAndClosesItselfAfterASecond) {
    control.ShowUITipMessage("Not enough coins!");
    Ref<UITipMessage> tip = control.message;
    Frames(1);
    ASSERT_TRUE(tip);
    EXPECT_EQ(tip->uiMesgText->text, "Not enough coins!");
    // With the frame above that makes 51 frames at 60 a second, still short of the full second.
    // The 40 after it reach about 1.5 s, which leaves room for the closing as well.
    Frames(50);  // 0.85 s
    EXPECT_TRUE(tip && tip->IsShow());
    Frames(40);
    EXPECT_FALSE(tip);
    EXPECT_EQ(Top(), home);
}

TEST_F(TipsTest, AnEmptyMessageIsLoggedAndLeavesTheLabel) {
    engine::LogCapture log;
    UITipMessage* tip = UITipMessage::ShowReplacing(floatCanvas, "", nullptr);
    ASSERT_TRUE(tip);
    // Read before the first frame and compared after it, so that a label emptied during that frame
    // would be noticed.
    const std::string before = tip->uiMesgText->text;
    Frames(1);
    EXPECT_TRUE(log.Contains("Message Text not input."));
    EXPECT_EQ(tip->uiMesgText->text, before);
}

TEST_F(TipsTest, ANewMessageReplacesTheOpenOneAtOnce) {
    control.ShowUITipMessage("first");
    Ref<UITipMessage> first = control.message;
    // Uses up half of the first tip's second, so that its timer would run out well within the life
    // of the second tip.
    Frames(30);
    control.ShowUITipMessage("second");
    Ref<UITipMessage> second = control.message;
    // The old one is gone without its closing; the new one floats on the screen, not on it.
    EXPECT_FALSE(first && first->IsShow());
    // Were the parent the first tip, the new one would hang on a dialog that is about to go.
    EXPECT_EQ(second->FloatParent(), home);
    EXPECT_EQ(Top(), second.Get());
    Frames(1);
    // The object itself may last until the next frame, which is why the check before it also
    // accepted a tip that was merely hidden.
    EXPECT_FALSE(first);
    EXPECT_EQ(OpenTips(), 1);
    EXPECT_EQ(second->uiMesgText->text, "second");
    // The first one's timer is void: the second stays its own full second.
    Frames(40);
    // By now 71 frames have passed since the first tip opened, so its timer would have fired at
    // about frame 60. The second tip is just 41 frames old and must still be up.
    EXPECT_TRUE(second && second->IsShow());
    Frames(60);
    EXPECT_FALSE(second);
    EXPECT_EQ(Top(), home);
    // No closed tip may stay behind in the list of what floats on the home screen.
    EXPECT_TRUE(home->FloatSons().empty());
}

TEST_F(TipsTest, ThreeMessagesInARowLeaveOneTipAndALiveTop) {
    // No frame runs between the three calls, so each tip is replaced before it has had a single
    // update.
    for (const char* text : {"a", "b", "c"}) control.ShowUITipMessage(text);
    Frames(2);
    EXPECT_EQ(OpenTips(), 1);
    EXPECT_EQ(control.message->uiMesgText->text, "c");
    EXPECT_EQ(Top(), control.message.Get());
    Frames(120);
    EXPECT_EQ(OpenTips(), 0);
    EXPECT_EQ(Top(), home);
}

// Adds the rating prompt to the tips' set-up, so the prompt too opens over a shown home screen.
class RateTest : public TipsTest {
protected:
    UITipRate* OpenRate() {
        // -1 stands for a callback that has not run, apart from the 0 of a closing without a
        // choice. The callback writes to a member because it runs many frames after this method
        // has returned.
        result = -1;
        UITipRate* r = control.ShowUITipRate([this](int stars) { result = stars; });
        Frames(30);
        return r;
    }
    // Adds the active flags up as 0 or 1, so it tells how many stars are lit but not which.
    static int Lit(UITipRate* r) {
        int n = 0;
        for (auto& s : r->stars) n += s->activeSelf();
        return n;
    }
    int result = -1;
};

TEST_F(RateTest, ChoosingStarsLightsThemOnePerFrameThenHandsThemOn) {
    for (int stars = 1; stars <= 5; ++stars) {
        SCOPED_TRACE(std::to_string(stars) + " stars");
        UITipRate* rate = OpenRate();
        ASSERT_TRUE(rate);
        Ref<UITipRate> alive = rate;
        EXPECT_EQ(Lit(rate), 0);
        Tap(rate->buttons[stars - 1]->gameObject());  // the tap's release lights the first star
        // For three stars the loop sees 1 right after the tap and 2 a frame later, and ends after
        // the second frame with 3 lit. For one star it does not run at all, as the tap has already
        // lit it.
        for (int lit = 1; lit < stars; ++lit) {
            EXPECT_EQ(Lit(rate), lit);
            Frames(1);
        }
        EXPECT_EQ(Lit(rate), stars);
        EXPECT_EQ(result, -1);  // not before the closing
        // Four frames are about 0.07 s, less than the 0.1 s the prompt waits.
        Frames(4);
        EXPECT_TRUE(alive);  // 0.1 s after the last star
        Frames(30);
        EXPECT_FALSE(alive);
        EXPECT_EQ(result, stars);
    }
}

TEST_F(RateTest, ClosingWithoutAChoiceHandsOnZero) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "later button");
        UITipRate* rate = OpenRate();
        Ref<UITipRate> alive = rate;
        if (byKey) PressBack();
        else Tap(rate->gameObject(), "BtnLater");
        Frames(30);
        EXPECT_FALSE(alive);
        // OpenRate sets the result back to -1, so the 0 must come from this pass's callback.
        EXPECT_EQ(result, 0);
    }
}

TEST_F(RateTest, ShownOnceAndOneChoicePerPrompt) {
    // Drops whatever the set-up has called, so that the list shows the calls of this prompt alone.
    services.calls.clear();
    UITipRate* rate = OpenRate();
    // The mark is set by the opening itself, before any choice, so a prompt that is dismissed
    // counts as shown too.
    EXPECT_EQ(services.calls, std::vector<std::string>{"SetRated(true)"});
    engine::Button stranger;
    // Neither a foreign button nor null may start the lighting, so the number stays 0 and the
    // prompt is still open to a choice.
    rate->OnBtnStarClick(&stranger);  // not one of its stars
    rate->OnBtnStarClick(nullptr);
    EXPECT_EQ(rate->num, 0);
    rate->SetStar(2);
    // The first choice holds: the result is 2, not 5.
    rate->SetStar(5);  // a second tap while the stars light up
    Frames(40);
    EXPECT_EQ(result, 2);
}

// Sets up the trophy display hidden, along with a view for the daily challenges that its closing
// can lead back to.
class TrophyTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        control.daily = MakeView("UIDailyChallenge");
        display = Own(UIDialog::Create<UITrophyDisplay>(canvas, "UITrophyDisplay"));
        ASSERT_TRUE(display);
        display->gameObject()->SetActive(false);
        control.trophies = display;
    }
    // A bare dialog without a template is enough here, since the tests do no more with it than
    // hide it and ask whether it is shown.
    UIDialog* MakeView(const char* name) {
        GameObject* go = GameObject::Create(name, canvas);
        go->SetActive(false);
        return go->AddComponent<UIDialog>();
    }
    UITrophyDisplay* display = nullptr;
};

TEST_F(TrophyTest, OpenedInMarchGreysLaterMonthsAndLightsThisYearsWins) {
    PlayerManager& pm = PlayerManager::Instance();
    pm.AddTrophy(2026, 1);
    pm.AddTrophy(2026, 3);
    // The expectations below take the present to be March 2026. This trophy belongs to February of
    // the year before and must not light February.
    pm.AddTrophy(2025, 2);  // another year
    display->Show(true);
    Frames(30);
    ASSERT_EQ(display->allTrophyDic.size(), 12u);
    const char* names[] = {"January", "February", "March",     "April",   "May",      "June",
                           "July",    "August",   "September", "October", "November", "December"};
    // January is not later than March, so its label gives the normal colour. Comparing with it
    // avoids writing the colour down here.
    const engine::Color labelNow = display->allTrophyDic[1]->textMonth->color();
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(names[month - 1]);
        UITrophyItem* item = display->allTrophyDic[month].Get();
        ASSERT_TRUE(item);
        EXPECT_EQ(item->trophyId, month);
        EXPECT_EQ(item->textMonth->text, names[month - 1]);
        EXPECT_EQ(item->trophyIcon->sprite->name, "img_trophy_medium_" + std::to_string(month));
        const bool later = month > 3;
        // Works both ways: January to March must match the normal colour, April to December must
        // differ from it.
        EXPECT_EQ(item->textMonth->color() == labelNow, !later);
        const bool won = month == 1 || month == 3;
        EXPECT_EQ(item->trophyIcon->color() == engine::Color::White(), won);
        EXPECT_EQ(item->trophyBottomIcon->color() == engine::Color::White(), won);
    }
    // Built once: a second showing refreshes the same twelve.
    display->Close(false);
    // Won while the display is closed, so February can light up only if the next showing reads the
    // trophies again.
    pm.AddTrophy(2026, 2);
    display->Show(false);
    Frames(2);
    // A second build would have left 24 children here.
    EXPECT_EQ(display->trophyManagerTF->childCount(), 12u);
    EXPECT_EQ(display->allTrophyDic[2]->trophyIcon->color(), engine::Color::White());
}

TEST_F(TrophyTest, TheNamesFollowTheLanguage) {
    display->Show(false);
    Frames(2);
    // The display is not shown again after the switch, so the labels have to follow the language
    // while they are open.
    engine::Localization::SetLanguage("Deutsch");
    EXPECT_EQ(display->allTrophyDic[3]->textMonth->text, engine::Localization::Translate("PUBLIC_TEXT_MARCH"));
    EXPECT_NE(display->allTrophyDic[3]->textMonth->text, "March");
}

TEST_F(TrophyTest, ClosingGoesBackToTheDailyChallenges) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        // The pass before has left this view shown; without hiding it the last check would hold by
        // itself.
        control.daily->gameObject()->SetActive(false);
        display->Show(false);
        Frames(30);
        if (byKey) PressBack();
        else Tap(display->gameObject(), "BtnBack");
        Frames(30);
        EXPECT_FALSE(display->IsShow());
        EXPECT_TRUE(control.daily->IsShow());
    }
}

// Checks both ends of the range and the first value outside each: 1 and 12 have a term, 0 and 13
// give an empty one.
TEST(TrophyMonthTerm, NamesEveryMonthAndNothingElse) {
    EXPECT_EQ(UITrophyItem::MonthTerm(1), "PUBLIC_TEXT_JANUARY");
    EXPECT_EQ(UITrophyItem::MonthTerm(12), "PUBLIC_TEXT_DECEMBER");
    EXPECT_EQ(UITrophyItem::MonthTerm(0), "");
    EXPECT_EQ(UITrophyItem::MonthTerm(13), "");
}

}  // namespace
