// The shop (props for 100 coins, coins or props for a rewarded video, the pause it stands for
// over the game screen) and the language list (the current language selected without being
// changed, a tap switching the labels, a language the table lacks only moving the selection).
#include "tests/screens/ScreensFixture.h"

#include "progress/RewardType.h"
#include "rules/PropType.h"

using namespace screenstest;

namespace {

// A prop's reward code to the kind its stock is kept under.
int PropOf(int rewardCode) {
    // Any other code, Coin included, comes out as refresh, so a caller has to sort out coins
    // before asking, as the stock lambda of the video test does.
    return static_cast<int>(rewardCode == RewardType::Prop_Rotate ? PropType::rotate : PropType::refresh);
}

// Drives the shop through the control and the tap helpers. The home screen is built here but not
// shown: a test that wants it beneath the shop shows it first, and the pause test leaves it hidden
// so that the shop opens over the game screen instead.
class ShopTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        home = MakeHome();
    }
    // Opens the shop through the control and runs half a second of frames before anything is
    // tapped. The cast gives null when the last dialog is of another class, which is why callers
    // assert the result before using it.
    UITipShop* OpenShop() {
        control.ShowUITipShop();
        Frames(30);
        return dynamic_cast<UITipShop*>(control.last.Get());
    }
    // Spends the whole balance and then adds, so the player ends with exactly this many coins
    // whatever an earlier case left behind.
    void SetCoins(int coins) {
        PlayerManager& pm = PlayerManager::Instance();
        pm.UsePlayerCoins(pm.GetPlayerCoins());
        pm.AddPlayerCoins(coins);
    }
    std::string Tr(const char* term) { return engine::Localization::Translate(term); }
    UIHome* home = nullptr;
};

TEST_F(ShopTest, BuyingAPropTakesOneHundredCoins) {
    struct Case {
        const char* offer;
        int item;
        int coins;
        bool bought;
    };
    // The cases lie around the price: 100 is just enough and leaves 0, 250 leaves 150, while 99 is
    // one coin short and has to stay 99.
    const Case cases[] = {
        {"BuyRefresh", RewardType::Prop_Refresh, 100, true},
        {"BuyRotate", RewardType::Prop_Rotate, 100, true},
        {"BuyRotate", RewardType::Prop_Rotate, 250, true},
        {"BuyRefresh", RewardType::Prop_Refresh, 99, false},
        {"BuyRotate", RewardType::Prop_Rotate, 0, false},
    };
    home->Show(false);
    UITipShop* shop = OpenShop();
    ASSERT_TRUE(shop);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.offer) + " with " + std::to_string(c.coins));
        SetCoins(c.coins);
        PlayerManager& pm = PlayerManager::Instance();
        // The prop stock is not reset between cases, unlike the coins, so the check has to be
        // relative to what was there before the tap.
        const int props = pm.GetProp(PropOf(c.item));
        control.messages.clear();
        Tap(shop->gameObject(), c.offer);  // the card itself is no button
        EXPECT_TRUE(control.messages.empty());
        // The card is looked up first and the button inside it second, because the cards tapped
        // here share the child name "Btn".
        Tap(TransformHelper::FindChild(TransformHelper::FindChild(shop->gameObject(), c.offer), "Btn"));
        EXPECT_EQ(pm.GetPlayerCoins(), c.bought ? c.coins - 100 : c.coins);
        EXPECT_EQ(pm.GetProp(PropOf(c.item)), c.bought ? props + 1 : props);
        // Comparing the whole list also proves that one tap gives one message, not merely that the
        // right one is among them.
        EXPECT_EQ(control.messages, std::vector<std::string>{Tr(c.bought ? "PUBLIC_TEXT_GOTTIP" : "PUBLIC_TEXT_NULLCOINTIP")});
        if (c.bought) EXPECT_EQ(shop->textPlayerCoins->text, std::to_string(pm.GetPlayerCoins()));
        // Saved at once.
        PlayerManager reread;
        // A second manager knows just what Init loads, so agreement with the running one shows
        // that the purchase has reached the store and not the memory alone.
        reread.Init();
        EXPECT_EQ(reread.GetPlayerCoins(), pm.GetPlayerCoins());
        EXPECT_EQ(reread.GetProp(PropOf(c.item)), pm.GetProp(PropOf(c.item)));
    }
}

TEST_F(ShopTest, FreeOffersPayOnlyAfterAWatchedVideo) {
    struct Case {
        const char* offer;
        int item;
        const char* tag;
        int count;
    };
    const Case cases[] = {
        {"FreeCoins", RewardType::Coin, "RVCoins", 150},
        {"FreeRefresh", RewardType::Prop_Refresh, "RVRefreshProp", 1},
        {"FreeRotate", RewardType::Prop_Rotate, "RVRotateProp", 1},
    };
    home->Show(false);
    UITipShop* shop = OpenShop();
    ASSERT_TRUE(shop);
    PlayerManager& pm = PlayerManager::Instance();
    // Reads coins and props through one call. Coins are taken out before PropOf, which would
    // otherwise count them as refresh props.
    auto stock = [&](int item) { return item == RewardType::Coin ? pm.GetPlayerCoins() : pm.GetProp(PropOf(item)); };
    for (const Case& c : cases) {
        // The pass without a video comes first and must leave the stock as it was; the pass with
        // one then pays on the same offer, for example 150 coins on top of the balance.
        for (bool ready : {false, true}) {
            SCOPED_TRACE(std::string(c.offer) + (ready ? " with a video" : " without a video"));
            control.videoReady = ready;
            control.videoTags.clear();
            control.messages.clear();
            const int before = stock(c.item);
            Tap(TransformHelper::FindChild(TransformHelper::FindChild(shop->gameObject(), c.offer), "Btn"));
            // The tag is recorded in both passes: the video is asked for even when none is ready,
            // and just the outcome differs.
            EXPECT_EQ(control.videoTags, std::vector<std::string>{c.tag});
            EXPECT_EQ(stock(c.item), ready ? before + c.count : before);
            EXPECT_EQ(control.messages,
                      std::vector<std::string>{Tr(ready ? "PUBLIC_TEXT_GOTTIP" : "PUBLIC_TEXT_VIDEOTIP")});
            // The shop stays open after a payment as well as after a failed request, and the
            // following passes rely on that, since they go on using the same pointer.
            EXPECT_TRUE(shop->IsShow());
        }
    }
    // An item code without an offer has an empty tag.
    EXPECT_EQ(UITipShop::VideoTag(12345), "");
}

TEST_F(ShopTest, OverTheGameEveryWayOfClosingUnpauses) {
    // Each pass starts its own round, because the one before has closed its shop and let the game
    // run on.
    for (bool byButton : {true, false}) {
        SCOPED_TRACE(byButton ? "close button" : "back key");
        StartClassicRound();
        UITipShop* shop = OpenShop();
        game.SetPause(true);  // as the game screen's shop button does it
        // Over the game the shop holds the pause. Over the home screen it does not, as the next
        // test checks.
        ASSERT_TRUE(shop && shop->HoldsPause());
        if (byButton) Tap(shop->gameObject(), "BtnClose");
        else PressBack();
        Frames(30);
        EXPECT_FALSE(game.Paused());
        EXPECT_TRUE(game.view->IsShow());
        EXPECT_EQ(Top(), game.view.Get());
    }
}

TEST_F(ShopTest, HomeBehindShowsTheNewBalanceAfterTheShopCloses) {
    home->Show(false);
    Frames(2);
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        // Both passes start from 300, so the purchase leads to 200 each time instead of running
        // the balance down.
        SetCoins(300);
        // Puts the label on the 300 explicitly, which gives the check after the purchase a known
        // starting text.
        home->UpdateText();
        UITipShop* shop = OpenShop();
        ASSERT_TRUE(shop);
        // The Ref turns false once the dialog is gone. After the closing it is the one to ask, as
        // the raw pointer may no longer be used.
        Ref<UITipShop> alive = shop;
        EXPECT_FALSE(shop->HoldsPause());
        Tap(TransformHelper::FindChild(TransformHelper::FindChild(shop->gameObject(), "BuyRotate"), "Btn"));
        EXPECT_EQ(home->textPlayerCoins->text, "300");  // not yet
        // Counted after the purchase, so that the difference holds nothing but the closing: one
        // sound for the button, none for the back key.
        const int closes = Effects("mButtonClose");
        if (byKey) PressBack();
        else Tap(shop->gameObject(), "BtnClose");
        Frames(30);
        EXPECT_FALSE(alive);
        EXPECT_EQ(Effects("mButtonClose"), closes + (byKey ? 0 : 1));
        EXPECT_EQ(home->textPlayerCoins->text, "200");
        EXPECT_TRUE(home->IsShow());
    }
}

class LanguageTest : public ScreensFixture {
protected:
    void SetUp() override {
        ScreensFixture::SetUp();
        ShowHome();
    }
    // Opens the list the way the shop test opens the shop, but takes the pointer before the frames
    // run. Callers get a list whose start is over and whose rows can be tapped.
    UITipLanguage* OpenList() {
        control.ShowUITipLanguage();
        auto* list = dynamic_cast<UITipLanguage*>(control.last.Get());
        Frames(30);  // past the 0.1 s start
        return list;
    }
    // Collects the ids of the rows that are switched on, passing over empty references. Comparing
    // the result with a list of one id shows both that this row is on and that no other is.
    static std::vector<int> OnItems(UITipLanguage* list) {
        std::vector<int> on;
        for (auto& [id, ref] : list->languageItems)
            if (ref && ref->mToggle->isOn()) on.push_back(id);
        return on;
    }
};

TEST_F(LanguageTest, OpeningSelectsTheCurrentLanguageWithoutChangingIt) {
    for (const char* current : {"English", "Español", "Italiano"}) {
        SCOPED_TRACE(current);
        engine::Localization::SetLanguage(current);
        int changes = 0;
        // Counts the change notices while the list opens. Selecting the current row must not set
        // the language again, so the count has to stay 0.
        const int id = engine::Localization::AddListener([&] { ++changes; });
        const int clicks = Effects("mButtonClick");
        UITipLanguage* list = OpenList();
        ASSERT_TRUE(list);
        const auto languages = engine::Localization::Languages();
        ASSERT_EQ(list->languageItems.size(), languages.size());
        // Row ids start at 1 and the languages at 0, so row 1 has to carry languages[0], both as
        // its value and as its visible label.
        for (size_t i = 0; i < languages.size(); ++i) {
            EXPECT_EQ(list->Item(static_cast<int>(i) + 1)->GetLanguage(), languages[i]);
            EXPECT_EQ(list->Item(static_cast<int>(i) + 1)->languageNameText->text, languages[i]);
        }
        // The same shift by one turns the position found into a row id. For a language missing
        // from the list the result would be one past the last row, and the comparison would fail.
        const int expectedId = static_cast<int>(std::find(languages.begin(), languages.end(), current) - languages.begin()) + 1;
        EXPECT_EQ(OnItems(list), std::vector<int>{expectedId});
        EXPECT_EQ(list->selectedId, expectedId);
        EXPECT_EQ(engine::Localization::CurrentLanguage(), current);
        EXPECT_EQ(changes, 0);
        // Switched on through the tap path: one click.
        EXPECT_EQ(Effects("mButtonClick"), clicks + 1);
        // The listener writes to a local of this pass, so it has to go before the pass ends.
        engine::Localization::RemoveListener(id);
        // Closes this list so that the next language is tried on a newly opened one.
        list->Close(false);
        Frames(2);
    }
}

TEST_F(LanguageTest, TappingALanguageSwitchesTheLabels) {
    UITipLanguage* list = OpenList();
    GameObject* title = TransformHelper::FindChild(list->gameObject(), "Title");
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, "Language");
    Tap(list->Item(2)->gameObject());
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "Deutsch");
    EXPECT_EQ(list->selectedId, 2);
    EXPECT_EQ(OnItems(list), std::vector<int>{2});
    EXPECT_EQ(title->GetComponent<engine::Text>()->text, engine::Localization::Translate("PUBLIC_TEXT_LANGUAGE"));
    // Guards the line above, which would also hold if the label and the translation had both
    // stayed English.
    EXPECT_NE(title->GetComponent<engine::Text>()->text, "Language");
    // The selected row again: it stays on and nothing is chosen again.
    int changes = 0;
    // Added after the switch to German, so it counts the second tap alone.
    const int id = engine::Localization::AddListener([&] { ++changes; });
    Tap(list->Item(2)->gameObject());
    EXPECT_EQ(OnItems(list), std::vector<int>{2});
    EXPECT_EQ(changes, 0);
    engine::Localization::RemoveListener(id);
}

TEST_F(LanguageTest, ALanguageTheTableLacksOnlyMovesTheSelection) {
    UITipLanguage* list = OpenList();
    // Gives row 3 a name the table does not know and selects it directly. The selection moves to 3
    // while the language in use stays English.
    list->Item(3)->SetLanguage("Klingon");
    list->OnItemSelected(3);
    EXPECT_EQ(list->selectedId, 3);
    EXPECT_EQ(OnItems(list), std::vector<int>{3});
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "English");
}

TEST_F(LanguageTest, BackKeyClosesWithoutTheCloseSound) {
    UITipLanguage* list = OpenList();
    // Watches the list through a Ref, because the raw pointer is stale once the closing has run.
    Ref<UITipLanguage> alive = list;
    const int closes = Effects("mButtonClose");
    PressBack();
    Frames(30);
    EXPECT_FALSE(alive);
    EXPECT_EQ(Effects("mButtonClose"), closes);
}

// The expected offsets follow itemY - 105, kept between 0 and contentHeight - 1050. For 400 in
// 3000 that is 295; for 2900 it would be 2795 but stops at 1950; for a content of 640 the upper
// bound is negative, so the offset stays 0.
TEST(LanguageScroll, TheCurrentRowIsBroughtIntoViewWithinTheList) {
    struct Case {
        float itemY, contentHeight, offset;
    };
    const Case cases[] = {
        {50, 3000, 0},      // near the top: no scrolling
        {105, 3000, 0},     // exactly one row down
        {400, 3000, 295},   // lifted to one row below the top
        {2900, 3000, 1950}, // never past the end of the list
        {400, 640, 0},      // a list shorter than its view never moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.itemY) + " in " + std::to_string(c.contentHeight));
        EXPECT_FLOAT_EQ(UITipLanguage::ScrollOffsetFor(c.itemY, c.contentHeight), c.offset);
    }
}

}  // namespace
