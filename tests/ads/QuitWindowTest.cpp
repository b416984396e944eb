// The quit dialogs the back key toggles: the house-ad one when a campaign's picture is ready and
// house ads may show, the plain window otherwise; they open only over a bare screen, a second
// call closes them, and their buttons send the app to the background, open the campaign or
// just close.
#include <gtest/gtest.h>

#include "ads/AdLogicManager.h"
#include "ads/SelfAd.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/SelfAdWrapper.h"
#include "ads/ZeltoQuitWindow.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/DesktopDeviceServices.h"
#include "shell/ShellComponents.h"
#include "tests/ads/HouseAdDialogsFixture.h"
#include "ui/ZeltoCommonMsgDialog.h"

namespace {

// Records the two device calls instead of carrying them out. The counters live in the fixture and
// are reached by pointer, because ownership of the device passes to the stage while the tests
// still need to read them. Both pointers must be set before a button is pressed, since neither
// override checks for null.
struct CountingDevice : platform::DesktopDeviceServices {
    int* backs = nullptr;
    std::vector<std::string>* opened = nullptr;
    void MoveTaskToBack() override { ++*backs; }

protected:
    bool LaunchUrl(const std::string& url) override {
        opened->push_back(url);
        return true;
    }
};

// A real picture from the built assets, because the dialog has to load it from disk. The case
// table below keeps pointers into this string.
const std::string kPicture = std::string(NF_BINARY_DIR) + "/assets/Texture/jigsaw_img_c6.png";

class QuitWindowTest : public HouseAdDialogsFixture {
protected:
    int backs = 0;
    std::vector<std::string> opened;

    void SetUp() override {
        auto device = std::make_unique<CountingDevice>();
        device->backs = &backs;
        device->opened = &opened;
        // The move leaves `device` empty, so the pointers have to be filled in before this call.
        SetUpStage(std::move(device));
        AdSdk::Instance()->showSelfAd = true;
        // An ordinary child of the canvas does not count as a floating dialog, so the quit dialogs
        // can still open over it.
        engine::GameObject::Create("Screen", canvas);
    }
    void TearDown() override {
        // The position is static and the house-ad test sets it to Top; left alone, it would carry
        // over into later tests.
        AdSdk::BANNER_POSITION = AdBannerPosition::Bottom;
        HouseAdDialogsFixture::TearDown();
    }
    // IsQuitDialogActive is true for either dialog, so a test that cares which one is up asks
    // AdDialog as well.
    ZeltoQuitWindow* Window() const { return logic->IsQuitDialogActive() ? logic->uiQuit.Get() : nullptr; }
    SelfAdQuitDialog* AdDialog() const {
        SelfAdQuitDialog* d = logic->uiQuitDialog.Get();
        // The order matters: the pointer can be null or refer to a destroyed view, so both are
        // ruled out before its game object is touched.
        return d && ZeltoView::IsAlive(d) && d->gameObject()->activeInHierarchy() ? d : nullptr;
    }
    // A campaign of the house-ad list whose portrait picture counts as downloaded to `picture`.
    static std::shared_ptr<SelfAdCampaign> AddCampaign(const std::string& id, const std::string& picture,
                                                       bool installed = false) {
        auto c = std::make_shared<SelfAdCampaign>();
        c->id = id;
        c->url = "https://store.example/" + id;
        c->packageInstalled = installed;
        auto asset = std::make_shared<SelfAdAsset>();
        asset->id = id;
        asset->assetUrl = picture;
        // Marking the asset as loaded skips the download, and nothing here looks at the file. That
        // is how a row can offer a campaign whose picture is gone.
        asset->isLoaded = true;
        c->assetsPortrait.push_back(asset);
        // The list belongs to a singleton and grows with each call, so looping tests call Reset
        // before adding a campaign.
        SelfAd::Instance().selfAdUnitList.push_back(c);
        return c;
    }
    static void ExpectTranslated(engine::GameObject* root, const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            SCOPED_TRACE(path);
            engine::GameObject* go = root->Find(path);
            // A failed ASSERT leaves only this helper: the remaining paths are skipped, but the
            // calling test goes on.
            ASSERT_NE(go, nullptr);
            const std::string text = go->GetComponent<engine::Text>()->text;
            EXPECT_FALSE(text.empty());
            // Searching backwards from position 0 can match only at the very start, so this is a
            // prefix test.
            EXPECT_EQ(text.rfind("ADS_TEXT_", 0), std::string::npos) << text;  // a translation, not the key
        }
    }
};

TEST_F(QuitWindowTest, TheWindowOpensOverABareScreenShowsItsTextsAndASecondCallClosesIt) {
    logic->ShowQuit();
    Frames(1);
    ZeltoQuitWindow* w = Window();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->gameObject()->parent(), canvas);
    ExpectTranslated(w->gameObject(), {"Panel/Header/Title", "Panel/Content", "Panel/Buttons/Exit/Text", "Panel/Buttons/Cancel/Text"});
    logic->ShowQuit();
    Frames(1);
    EXPECT_FALSE(logic->IsQuitDialogActive());
    // Closing removes the window from the canvas within a frame rather than just hiding it.
    EXPECT_EQ(canvas->Find("ZeltoQuitWindow"), nullptr);
    // And it can be opened again after that.
    logic->ShowQuit();
    Frames(1);
    EXPECT_TRUE(logic->IsQuitDialogActive());
    EXPECT_EQ(backs, 0);
}

TEST_F(QuitWindowTest, AnotherFloatingDialogOnTheCanvasKeepsTheWindowShut) {
    ZeltoCommonMsgDialog* other = ZeltoCommonMsgDialog::Show("t", "c", [] {}, canvas);
    ASSERT_NE(other, nullptr);
    Frames(1);
    EXPECT_FALSE(logic->CanShowQuit());
    logic->ShowQuit();
    Frames(1);
    EXPECT_FALSE(logic->IsQuitDialogActive());
    // The canvas counts as bare again only after this dialog is closed and a frame has run.
    other->Close(false);
    Frames(1);
    EXPECT_TRUE(logic->CanShowQuit());
    logic->ShowQuit();
    Frames(1);
    EXPECT_TRUE(logic->IsQuitDialogActive());
}

TEST_F(QuitWindowTest, ExitSendsTheAppToTheBackgroundAndCancelOnlyCloses) {
    struct Case {
        const char* button;
        int backs;
    };
    for (const Case& c : {Case{"Exit", 1}, Case{"Cancel", 0}}) {
        SCOPED_TRACE(c.button);
        // The counter is shared by the rows, so it restarts here. Each row must also end with the
        // window closed, or the next ShowQuit would close it instead of opening it.
        backs = 0;
        logic->ShowQuit();
        Frames(1);
        ZeltoQuitWindow* w = Window();
        ASSERT_NE(w, nullptr);
        engine::GameObject* btn = w->gameObject()->Find(std::string("Panel/Buttons/") + c.button);
        ASSERT_NE(btn, nullptr);
        btn->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(1);
        EXPECT_FALSE(logic->IsQuitDialogActive());
        EXPECT_EQ(backs, c.backs);
    }
}

TEST_F(QuitWindowTest, TheHouseAdDialogTakesOverOnlyWithAShowableCampaignWhosePictureIsReady) {
    struct Case {
        const char* name;
        const char* picture;  // null: no campaign at all
        bool installed, showSelfAd;
        AdBannerPosition banner;
        bool houseAd, pictureShown;
    };
    const std::string missing = kPicture + ".gone";
    // The choice of dialog rests on the campaign, not on the file: in the last row the asset is
    // marked as loaded, so the house-ad dialog still opens, but without a sprite and with its
    // picture area hidden.
    const Case cases[] = {
        {"campaign ready", kPicture.c_str(), false, true, AdBannerPosition::Bottom, true, true},
        {"banner at the top", kPicture.c_str(), false, true, AdBannerPosition::Top, true, true},
        {"no campaign", nullptr, false, true, AdBannerPosition::Bottom, false, false},
        {"house ads switched off", kPicture.c_str(), false, false, AdBannerPosition::Bottom, false, false},
        {"app already installed", kPicture.c_str(), true, true, AdBannerPosition::Bottom, false, false},
        {"picture file gone", missing.c_str(), false, true, AdBannerPosition::Bottom, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelfAd::Instance().Reset();
        if (c.picture) AddCampaign("app.other", c.picture, c.installed);
        AdSdk::Instance()->showSelfAd = c.showSelfAd;
        AdSdk::BANNER_POSITION = c.banner;
        logic->ShowQuit();
        Frames(2);
        ASSERT_TRUE(logic->IsQuitDialogActive());
        SelfAdQuitDialog* d = AdDialog();
        EXPECT_EQ(d != nullptr, c.houseAd);
        EXPECT_EQ(Window() != nullptr && !d, !c.houseAd) << "exactly one of the two shows";
        if (d) {
            EXPECT_EQ(d->gameObject()->parent(), canvas);
            EXPECT_EQ(d->adUnit->id, "app.other");
            ExpectTranslated(d->gameObject(), {"Box/Panel/Header/Title", "Box/Panel/Hint", "Box/Panel/Buttons/More/Text",
                                               "Box/Panel/Buttons/Exit/Text"});
            engine::GameObject* area = d->uiChild.Get();
            ASSERT_NE(area, nullptr);
            EXPECT_EQ(area->activeSelf(), c.pictureShown);
            EXPECT_EQ(d->uiAdImage->sprite != nullptr, c.pictureShown);
            // The box leaves the banner's strip free at the banner's edge.
            const engine::RectTransform& box = d->boxRectTrans->transform();
            const float room = static_cast<float>(SelfAdWrapper::BANNER_HEIGHT);
            EXPECT_FLOAT_EQ(box.sizeDelta.y, -room);
            // Shrinking by the full strip and shifting by half of it moves one edge only. With a
            // strip of 100, a centred box loses 50 at each end; moving it up 50 puts the bottom
            // edge 100 higher and the top edge back where it was.
            EXPECT_FLOAT_EQ(box.anchoredPosition.y, c.banner == AdBannerPosition::Top ? -room / 2 : room / 2);
        }
        // The same call closes whichever is open.
        logic->ShowQuit();
        Frames(1);
        EXPECT_FALSE(logic->IsQuitDialogActive());
        EXPECT_EQ(backs, 0);
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(QuitWindowTest, TheHouseAdDialogsButtonsExitOpenTheCampaignOrOnlyClose) {
    struct Case {
        const char* button;
        int backs;
        bool opensCampaign;
    };
    // Only the picture opens the campaign; More closes the dialog just as Close does, and Exit is
    // the one button that sends the app to the background.
    const Case cases[] = {{"Box/Panel/Buttons/Exit", 1, false},
                          {"Box/Panel/Buttons/More", 0, false},
                          {"Box/Panel/Close", 0, false},
                          {"Box/Panel/Child/Picture", 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        SelfAd::Instance().Reset();
        AddCampaign("app.other", kPicture);
        backs = 0;
        // These records outlive a row, so they are emptied before the click whose effects are
        // compared.
        opened.clear();
        analytics.clicks.clear();
        logic->ShowQuit();
        Frames(2);
        SelfAdQuitDialog* d = AdDialog();
        ASSERT_NE(d, nullptr);
        engine::GameObject* btn = d->gameObject()->Find(c.button);
        ASSERT_NE(btn, nullptr);
        btn->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(1);
        EXPECT_FALSE(logic->IsQuitDialogActive());
        EXPECT_EQ(backs, c.backs);
        // Comparing whole lists also catches a campaign opened twice, or opened by a button that
        // should only close.
        EXPECT_EQ(opened, c.opensCampaign ? std::vector<std::string>{"https://store.example/app.other"}
                                          : std::vector<std::string>{});
        // A click is logged as the placement followed by the campaign's id, and just for the
        // picture.
        EXPECT_EQ(analytics.clicks, c.opensCampaign ? std::vector<std::string>{"AD_RECOMMEND_QUIT app.other"}
                                                    : std::vector<std::string>{});
    }
}

}  // namespace
