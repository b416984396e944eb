// The upgrade question and the consent door of the ad start-up, and the gift icon that shows a
// recommended house-ad campaign.
#include <gtest/gtest.h>

#include "ads/AdLogicManager.h"
#include "ads/SelfAd.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdWrapper.h"
#include "ads/UIGiftIcon.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Text.h"
#include "platform/services/DesktopDeviceServices.h"
#include "services/DataGDPRConfirm.h"
#include "shell/ShellComponents.h"
#include "tests/ads/HouseAdDialogsFixture.h"
#include "ui/ZeltoCommonMsgDialog.h"

namespace {

// Desktop services that record each link asked for instead of opening it. The vector belongs to
// the test and has to be set before the first LaunchUrl, which uses the pointer without a check.
struct LinkDevice : platform::DesktopDeviceServices {
    std::vector<std::string>* opened = nullptr;

protected:
    bool LaunchUrl(const std::string& url) override {
        opened->push_back(url);
        return true;
    }
};

// A real file of the build output. The interstitial test adds ".gone" to this path to get a
// picture that is missing on disk.
const std::string kPicture = std::string(NF_BINARY_DIR) + "/assets/Texture/jigsaw_img_c6.png";
const std::string kIcon = std::string(NF_BINARY_DIR) + "/assets/Texture/gift_box.png";

// Base of the dialog tests: a stage with a recording device, a configuration that can change
// between cases, and ready-made campaigns. The consent answer is reached through statics, so it is
// reset before and after each test and cannot leak into the next one.
class AdDialogsTest : public HouseAdDialogsFixture {
protected:
    // Links in the order they were launched. Tests that run several cases clear it for each one,
    // as nothing else empties it.
    std::vector<std::string> opened;

    void SetUp() override {
        auto device = std::make_unique<LinkDevice>();
        // This has to come before the move below, which hands the device to the stage and leaves
        // the local pointer empty.
        device->opened = &opened;
        SetUpStage(std::move(device));
        DataGDPRConfirm::Reset();
    }
    void TearDown() override {
        DataGDPRConfirm::Reset();
        HouseAdDialogsFixture::TearDown();
    }
    // Collects the live T components on the canvas in child order. It looks at direct children
    // only, so a dialog put under another parent is not found. T may be a base class:
    // Open<UIFloatDialog>() also returns the game's consent dialog.
    template <class T>
    std::vector<T*> Open() const {
        std::vector<T*> out;
        for (size_t i = 0; i < canvas->childCount(); ++i) {
            engine::GameObject* child = canvas->GetChild(i);
            // A missing or inactive child gives a null d, and IsAlive is asked only about a
            // component that was found.
            if (T* d = child && child->activeSelf() ? child->GetComponent<T>() : nullptr; d && ZeltoView::IsAlive(d))
                out.push_back(d);
        }
        return out;
    }
    // The configuration's "app_opts" (made ready on first use, changed in place afterwards).
    void AppOpts(const std::string& text) {
        // Later calls write into the table the configuration already holds, so a test can go
        // through several values without building the configuration again.
        AdConfig* config = AdConfig::Existing();
        if (!config || !config->ready) {
            ReadyConfig({{"app_opts", text}});
            return;
        }
        auto table = std::dynamic_pointer_cast<TableProvider>(config->remoteConfig);
        // A failed ASSERT leaves only this helper and not the calling test. It also requires the
        // helper to return void.
        ASSERT_NE(table, nullptr);
        table->values["app_opts"] = text;
    }
    // A recommendable campaign: not installed, icon and portrait picture on disk.
    static std::shared_ptr<SelfAdCampaign> AddCampaign(const std::string& id) {
        // The campaign goes to the end of the shared SelfAd list and stays there until that list
        // is reset. The returned pointer is the same object, so a test can compare it with what
        // the icon shows.
        auto c = std::make_shared<SelfAdCampaign>();
        c->id = id;
        c->url = "https://store.example/" + id;
        auto asset = [&](const std::string& file) {
            auto a = std::make_shared<SelfAdAsset>();
            a->id = id;
            a->assetUrl = file;
            // Marked as loaded by hand, because the file is already on disk and no download takes
            // place in the test.
            a->isLoaded = true;
            return a;
        };
        c->assetsIcon.push_back(asset(kIcon));
        c->assetsPortrait.push_back(asset(kPicture));
        SelfAd::Instance().selfAdUnitList.push_back(c);
        return c;
    }
};

// Goes through the values of force_redirect. The expected labels also serve as the list of
// presses: for each label a new dialog is opened and that button pressed, so "2" opens two dialogs
// in turn, one for Cancel and one for Ok. Cases without labels skip the inner loop and are checked
// after it.
TEST_F(AdDialogsTest, TheUpgradeQuestionFollowsForceRedirect) {
    struct Case {
        const char* forceRedirect;
        std::vector<std::string> buttons;  // labels, left to right; empty: no dialog
    };
    const Case cases[] = {
        {"0", {}}, {"1", {}}, {"4", {}}, {"x", {}}, {"2", {"Cancel", "Ok"}}, {"3", {"Ok"}},
    };
    for (const Case& c : cases) {
        for (const std::string& pressed : c.buttons) {
            SCOPED_TRACE(std::string("force_redirect ") + c.forceRedirect + ", " + pressed);
            opened.clear();
            AppOpts(std::string("force_redirect=") + c.forceRedirect +
                    ";redirect_url=https%3A%2F%2Fstore.example%2Fnew%3Fid%3Dgame");
            logic->ShowUpgradeDialog();
            Frames(1);
            auto dialogs = Open<ZeltoCommonMsgDialog>();
            ASSERT_EQ(dialogs.size(), 1u);
            ZeltoCommonMsgDialog* d = dialogs[0];
            EXPECT_EQ(d->uiTitle->text, "Upgrade");
            EXPECT_EQ(d->uiContent->text, "There is a New Version Available. \n Get new Version now!");
            std::vector<std::string> labels;
            // Stays null when no label matches, and the ASSERT below then ends the test before the
            // press.
            engine::Button* press = nullptr;
            for (auto& b : d->buttons) {
                labels.push_back(b->gameObject()->GetComponentInChildren<engine::Text>(true)->text);
                if (labels.back() == pressed) press = b.Get();
            }
            EXPECT_EQ(labels, c.buttons);
            ASSERT_NE(press, nullptr);
            press->onClick.Invoke();
            Frames(1);
            // Either button closes the dialog. The loop depends on that, since the next round
            // expects exactly one open dialog again.
            EXPECT_TRUE(Open<ZeltoCommonMsgDialog>().empty());
            // Confirm opens the link with its escapes decoded; cancel does nothing.
            EXPECT_EQ(opened, pressed == "Ok" ? std::vector<std::string>{"https://store.example/new?id=game"}
                                              : std::vector<std::string>{});
        }
        if (c.buttons.empty()) {
            SCOPED_TRACE(std::string("force_redirect ") + c.forceRedirect);
            // The link here is a usable one, so the missing dialog can only come from the value of
            // force_redirect.
            AppOpts(std::string("force_redirect=") + c.forceRedirect + ";redirect_url=https://a.example/");
            logic->ShowUpgradeDialog();
            Frames(1);
            EXPECT_TRUE(Open<ZeltoCommonMsgDialog>().empty());
        }
    }
}

TEST_F(AdDialogsTest, TheUpgradeQuestionNeverOpensALinkThatIsNotHttp) {
    // The escaped colon decodes to "javascript:alert(1)". The scheme therefore has to be judged on
    // the decoded text, and the question itself still appears.
    AppOpts("force_redirect=3;redirect_url=javascript%3Aalert(1)");
    logic->ShowUpgradeDialog();
    Frames(1);
    auto dialogs = Open<ZeltoCommonMsgDialog>();
    ASSERT_EQ(dialogs.size(), 1u);
    // With force_redirect 3 the only button is Ok, so index 0 is the confirming press.
    dialogs[0]->buttons[0]->onClick.Invoke();
    EXPECT_TRUE(opened.empty());
}

TEST_F(AdDialogsTest, TheUpgradeQuestionsButtonsReadInThePlayersLanguage) {
    struct Case {
        const char* language;
        std::vector<std::string> labels;
    };
    const Case cases[] = {{"Deutsch", {"Abbrechen", "OK"}}, {"Español", {"Cancelar", "Aceptar"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        ASSERT_TRUE(engine::Localization::SetLanguage(c.language));
        // This link has no escapes and has to come out of the decoding unchanged.
        AppOpts("force_redirect=2;redirect_url=https://store.example/new");
        logic->ShowUpgradeDialog();
        Frames(1);
        auto dialogs = Open<ZeltoCommonMsgDialog>();
        ASSERT_EQ(dialogs.size(), 1u);
        std::vector<std::string> labels;
        for (auto& b : dialogs[0]->buttons) labels.push_back(b->gameObject()->GetComponentInChildren<engine::Text>(true)->text);
        EXPECT_EQ(labels, c.labels);
        // The label on screen and the text in btnDataList are separate. In Spanish the label reads
        // "Aceptar" while the entry stays "Ok", so code that tells buttons apart should use the
        // entry and not the label.
        EXPECT_EQ(dialogs[0]->btnDataList.back().text, "Ok") << "the button itself is still the confirm one";
        opened.clear();
        dialogs[0]->buttons.back()->onClick.Invoke();
        Frames(1);
        EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/new"});
    }
    // The language is set through a static call and outlasts the test, so English is put back for
    // the tests that expect English labels.
    engine::Localization::SetLanguage("English");
}

TEST_F(AdDialogsTest, TheConsentQuestionComesOnceUntilAnsweredAndNeverTwice) {
    DataGDPRConfirm::Instance().Init();
    // SetUp has cleared any earlier answer, so the question is still due. Without this check the
    // dialog count below could fail for an unrelated reason.
    ASSERT_TRUE(DataGDPRConfirm::Instance().GetGDPRFirstShow());
    logic->ShowGDPRDialog();
    logic->ShowGDPRDialog();  // the open one stays the only one
    Frames(1);
    auto open = Open<UIFloatDialog>();
    ASSERT_EQ(open.size(), 1u);
    EXPECT_STREQ(open[0]->TypeName(), "UIGDPRConfirmDialog") << "the game's own consent dialog";
    // Another canvas given: no second question while one is open anywhere.
    engine::GameObject* other = engine::GameObject::Create("Other");
    logic->ShowGDPRDialog(other);
    Frames(1);
    // The call names another parent, yet nothing is created there: the open question on the first
    // canvas blocks it.
    EXPECT_EQ(other->childCount(), 0u);

    // The answer is recorded before the dialog closes. The sixty frames then let the dialog go
    // away completely, so in the next call only the recorded answer, and not a dialog that is
    // still open, can hold the question back.
    DataGDPRConfirm::Instance().Answer(true);
    open[0]->Close(false);
    Frames(60);
    logic->ShowGDPRDialog(other);
    Frames(1);
    EXPECT_TRUE(Open<UIFloatDialog>().empty());
    EXPECT_EQ(other->childCount(), 0u) << "answered: never asked again";
}

TEST_F(AdDialogsTest, CloseSelfAdDialogClosesEveryFloatingDialogOnTheCanvas) {
    // With nothing open the call reports false; further down it reports true because it found
    // something to close.
    EXPECT_FALSE(logic->CloseSelfAdDialog());
    // Message dialogs may stand side by side, unlike the consent question, so one call has two of
    // them to close.
    ZeltoCommonMsgDialog::Show("a", "b", [] {}, canvas);
    ZeltoCommonMsgDialog::Show("c", "d", [] {}, canvas);
    Frames(1);
    ASSERT_EQ(Open<ZeltoCommonMsgDialog>().size(), 2u);
    EXPECT_TRUE(logic->CloseSelfAdDialog());
    Frames(1);
    EXPECT_TRUE(Open<ZeltoCommonMsgDialog>().empty());
}

// The home screen's gift icon, in a small screen of its own.
class GiftIconTest : public AdDialogsTest {
protected:
    // Taken from the instantiated home screen and not created by the test, so it is usable only
    // while that screen exists.
    UIGiftIcon* icon = nullptr;

    void SetUp() override {
        AdDialogsTest::SetUp();
        AdSdk& sdk = *AdSdk::Instance();
        // The switches are set before the screen is created, so the icon starts up with them.
        // Portrait matches the only interstitial pictures that AddCampaign provides.
        sdk.showSelfAd = true;
        sdk.isLandscape = false;
        engine::GameObject* screen = engine::Prefabs::Instantiate("UIHome", canvas);
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use the icon
        // without a null check.
        ASSERT_NE(screen, nullptr);
        engine::GameObject* holder = screen->Find("GiftIcon");
        ASSERT_NE(holder, nullptr);
        icon = holder->GetComponent<UIGiftIcon>();
        ASSERT_NE(icon, nullptr);
        Frames(1);
    }
    // Replaces the whole list of recommended ids, so an empty list means that no campaign is
    // recommended.
    void Recommend(const std::vector<std::string>& ids) { AdSdk::Instance()->recommendAds = ids; }
};

// Each entry of shown is compared first and the icon pressed afterwards. With a and b recommended
// the icon shows a, a press moves it to b, and the next press wraps round to a.
TEST_F(GiftIconTest, TheIconShowsARecommendedCampaignAndAPressShowsItThenMovesOn) {
    struct Case {
        const char* name;
        std::vector<std::string> campaigns, recommended;
        bool showSelfAd, oneTime;
        std::vector<std::string> shown;  // the icon's campaign before each press; "" hidden
    };
    // With oneTime the first press hides the icon although b has not been shown yet. When only b
    // is recommended, b follows itself.
    const Case cases[] = {
        {"two campaigns rotate", {"a", "b"}, {"a", "b"}, true, false, {"a", "b", "a"}},
        {"one time", {"a", "b"}, {"a", "b"}, true, true, {"a", ""}},
        {"only recommended ones", {"a", "b"}, {"b"}, true, false, {"b", "b"}},
        {"house ads off", {"a"}, {"a"}, false, false, {""}},
        {"none recommended", {"a"}, {}, true, false, {""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the campaigns of the previous case would stay in the list and a would be
        // there twice.
        SelfAd::Instance().Reset();
        for (const auto& id : c.campaigns) AddCampaign(id);
        Recommend(c.recommended);
        AdSdk::Instance()->showSelfAd = c.showSelfAd;
        icon->oneTime = c.oneTime;
        icon->ShowAdIcon();
        Frames(1);
        for (const std::string& expected : c.shown) {
            EXPECT_EQ(icon->IsIconShown(), !expected.empty());
            EXPECT_EQ(icon->currentCampaign ? icon->currentCampaign->id : "", expected);
            // An empty entry stands for a hidden icon, which has nothing to press, so it ends the
            // case.
            if (expected.empty()) break;
            EXPECT_NE(icon->uiGift->sprite, nullptr) << "the campaign's icon picture";
            icon->uiGiftBtn->onClick.Invoke();
            Frames(1);
        }
    }
}

TEST_F(GiftIconTest, AnEmptyIconTakesACampaignThatBecomesReadyLater) {
    Recommend({"late"});
    icon->ShowAdIcon();
    EXPECT_FALSE(icon->IsIconShown());
    auto c = AddCampaign("late");
    // ShowAdIcon is not called again: the icon has to find the new campaign by itself within this
    // time.
    Seconds(1.1f);
    EXPECT_TRUE(icon->IsIconShown());
    EXPECT_EQ(icon->currentCampaign, c);
    // A hidden screen's icon does not look.
    icon->HideIcon();
    icon->gameObject()->SetActive(false);
    // Longer than the 1.1 s that was enough above, and the campaign is still recommended, so only
    // the inactive object can keep the icon empty.
    Seconds(1.5f);
    EXPECT_FALSE(icon->IsIconShown());
}

TEST_F(GiftIconTest, APressShowsTheCampaignAsAHouseAdInterstitial) {
    auto wrapper = std::make_shared<SelfAdWrapper>();
    AdSdk::Instance()->selfAdWrapper = wrapper;
    wrapper->Init(canvas, [](AdBase*, AdBase::AdEvent) {});
    AddCampaign("a");
    Recommend({"a"});
    icon->ShowAdIcon();
    ASSERT_TRUE(icon->IsIconShown());
    icon->uiGiftBtn->onClick.Invoke();
    Frames(1);
    auto shown = Open<SelfAdInterstitial>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->adUnit->id, "a");
    EXPECT_EQ(shown[0]->tracking, "IconInterstitial");
    // The click is counted when the icon is pressed, under the icon's own name, before anything
    // inside the interstitial has been touched.
    EXPECT_EQ(analytics.clicks, std::vector<std::string>{"AD_RECOMMEND_ICON a"});
    // AdSdk is a singleton, so it would otherwise hold on to a wrapper set up with this test's
    // canvas.
    AdSdk::Instance()->selfAdWrapper.reset();
}

// Runs the interstitial through its wrapper without the gift icon. Whichever button is pressed,
// the listener gets one opened and one closed event; only the picture also opens the link and
// counts a click.
TEST_F(AdDialogsTest, TheHouseAdInterstitialReportsOneCloseAndOpensTheCampaignOnAPress) {
    struct Case {
        const char* name;
        std::string picture;
        const char* press;  // path of the button pressed
        AdBannerPosition banner;
        bool pictureShown, opens;
    };
    // In the last case the picture's file does not exist. The dialog still opens, with the image
    // object switched off, and can be closed as usual.
    const Case cases[] = {
        {"close", kPicture, "CloseButton", AdBannerPosition::Bottom, true, false},
        {"picture", kPicture, "Box/Picture", AdBannerPosition::Bottom, true, true},
        {"banner at the top", kPicture, "CloseButton", AdBannerPosition::Top, true, false},
        {"picture file gone", kPicture + ".gone", "CloseButton", AdBannerPosition::Bottom, false, false},
    };
    AdSdk::Instance()->showSelfAd = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        analytics.clicks.clear();
        // A static setting that the dialog's layout depends on. It is put back to Bottom after the
        // loop.
        AdSdk::BANNER_POSITION = c.banner;
        // Declared before the wrapper, because the callback writes to it by reference for as long
        // as the wrapper is in use.
        std::vector<AdBase::AdEvent> events;
        auto wrapper = std::make_shared<SelfAdWrapper>();
        wrapper->Init(canvas, [&](AdBase*, AdBase::AdEvent e) { events.push_back(e); });
        auto campaign = std::make_shared<SelfAdCampaign>();
        campaign->id = "app.other";
        campaign->url = "https://store.example/app.other";
        auto asset = std::make_shared<SelfAdAsset>();
        asset->assetUrl = c.picture;
        asset->isLoaded = true;
        campaign->assetsPortrait.push_back(asset);
        wrapper->ShowInterstitial(campaign, "Interstitial");
        Frames(2);
        auto shown = Open<SelfAdInterstitial>();
        ASSERT_EQ(shown.size(), 1u);
        SelfAdInterstitial* d = shown[0];
        EXPECT_EQ(d->uiAdImage->gameObject()->activeSelf(), c.pictureShown);
        const engine::RectTransform& box = d->boxRectTrans->transform();
        // The box gives up the banner's height and moves half of it away from the banner. With a
        // height of 100, sizeDelta.y is -100 and the offset is -50 for a banner at the top and 50
        // for one at the bottom. Shrinking around the middle frees 50 on both sides, and the shift
        // puts all 100 on the banner's side.
        const float room = static_cast<float>(SelfAdWrapper::BANNER_HEIGHT);
        EXPECT_FLOAT_EQ(box.sizeDelta.y, -room);
        EXPECT_FLOAT_EQ(box.anchoredPosition.y, c.banner == AdBannerPosition::Top ? -room / 2 : room / 2);
        EXPECT_EQ(events, std::vector<AdBase::AdEvent>{AdBase::AdEvent::interstitial_opened});
        d->gameObject()->Find(c.press)->GetComponent<engine::Button>()->onClick.Invoke();
        // Called before the next frame runs, while d can still be used. Both the button press and
        // this call ask for the close, but only one closed event may come out.
        d->Close(true);  // a second close (a late tap) reports nothing more
        Frames(1);
        EXPECT_TRUE(Open<SelfAdInterstitial>().empty());
        EXPECT_EQ(events, (std::vector<AdBase::AdEvent>{AdBase::AdEvent::interstitial_opened,
                                                        AdBase::AdEvent::interstitial_closed}));
        EXPECT_EQ(opened, c.opens ? std::vector<std::string>{"https://store.example/app.other"} : std::vector<std::string>{});
        EXPECT_EQ(analytics.clicks, c.opens ? std::vector<std::string>{"AD_RECOMMEND_INTERSTITIAL app.other"}
                                            : std::vector<std::string>{});
    }
    AdSdk::BANNER_POSITION = AdBannerPosition::Bottom;
}

}  // namespace
