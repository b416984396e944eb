// The game with the simulated ad network and a configuration and house-ad server in this
// process: the remote configuration is fetched and steers the ads, a banner shows on the game
// screen, a house-ad interstitial is downloaded and shown, and a rewarded video pays once; the
// banner, the house ad and the test video are drawn as screenshots and checked at a few pixels.
#include <gtest/gtest.h>
#include <httplib.h>

#include <thread>

#include "ads/AdConfig.h"
#include "ads/SelfAd.h"
#include "ads/AssetDownloader.h"
#include "ads/SelfAdInterstitial.h"
#include "ads/SelfAdQuitDialog.h"
#include "ui/ZeltoCommonMsgDialog.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/headless/SceneDump.h"
#include "platform/services/DesktopDeviceServices.h"
#include "shell/ShellFixture.h"
#include "platform/engine/ui/Button.h"
#include "services/ServiceHub.h"

namespace {

using namespace std::chrono_literals;

std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct CountingDevice : platform::DesktopDeviceServices {
    int backs = 0;
    void MoveTaskToBack() override { ++backs; }
};

class GameWithAdsTest : public ShellFixture {
protected:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string appOpts;  // "app_opts" of the served configuration, when not empty
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port) + path; }

    void SetUp() override {
        ShellFixture::SetUp();
        SelfAd::Instance().Reset();
        AssetDownloader::Instance().SetCacheFolder({});
        const std::string png = ReadAll(std::filesystem::path(NF_BINARY_DIR) / "assets/Texture/jigsaw_img_c6.png");
        server.set_keep_alive_max_count(1);
        server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            nlohmann::json j = {
                {"ad_provider", "admob=1;own=1"},
                {"ad_opts", "banner_on=1;full_on=1;rewardedvideo_on=1;retry_times=2;retry_interval=1"},
                {"full_opts_extra", "times=1;delay=0"},
                {"admob_ids", "admob_b=sim/b;admob_f=sim/f;admob_v=sim/v"},
                {"banner_opts", "admob_b=1"},
                {"full_opts", "admob_f=0;own_f=5"},
                {"video_opts", "admob_v=1"},
                {"own_opts", "conf=" + Url("/conf/normal.conf") + ";icon_url=" + Url("/icon/") + ";pic_url=" + Url("/pic/")},
                {"interstitial_show_game", "0"},
            };
            if (!appOpts.empty()) j["app_opts"] = appOpts;
            res.set_content(j.dump(), "application/json");
        });
        server.Get("/conf/normal.conf", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"icon": ["i.png,1,app.other"],
                "app": [{"id": "app.other", "url": "https://store.example/app.other", "portrait_pic": ["p.png"]}]})",
                            "application/json");
        });
        server.Get(R"(/(icon|pic)/.*)", [png](const httplib::Request&, httplib::Response& res) {
            res.set_content(png, "image/png");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(1ms);
    }
    void TearDown() override {
        app.reset();
        server.stop();
        thread.join();
        SelfAd::Instance().Reset();
        platform::SetDevice(nullptr);
        ShellFixture::TearDown();
    }
    // Frames with a short real pause each, so the server's answers arrive.
    bool RealFramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return done();
    }
    void PressBack() {
        engine::Input::QueueKey(engine::KeyCode::Back);
        Frames(2);
    }
    CountingDevice* UseCountingDevice() {
        auto device = std::make_unique<CountingDevice>();
        CountingDevice* raw = device.get();
        platform::SetDevice(std::move(device));
        return raw;
    }
    // The frame drawn as a screenshot is (written under the build folder, "ads-shots/NAME.png").
    std::unique_ptr<engine::OffscreenTarget> Shot(const std::string& name) {
        auto target = std::make_unique<engine::OffscreenTarget>(engine::Screen::width(), engine::Screen::height());
        if (!target->ok()) return nullptr;
        engine::DrawList list;
        engine::UIRenderer::Build(app->scene(), list);
        target->Draw(list);
        const std::filesystem::path dir = std::filesystem::path(NF_BINARY_DIR) / "ads-shots";
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(target->SavePng((dir / (name + ".png")).string()));
        return target;
    }
    // The drawn colour a little inside the object's rectangle, at (fx, fy) of its width and
    // height from its top-left corner.
    static engine::Color DrawnAt(const engine::OffscreenTarget& shot, const engine::GameObject& obj, float fx, float fy) {
        const engine::Rect r = engine::SceneDump::ScreenRect(obj);
        const int x = static_cast<int>(r.x + r.width * fx);
        const int y = static_cast<int>(engine::Screen::height() - (r.y + r.height) + r.height * fy);
        return shot.PixelAt(x, y);
    }
    static bool Near(engine::Color a, engine::Color b) {
        return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
    }
    static engine::GameObject* AdView(const char* name) {
        engine::GameObject* canvas = engine::Scene::Current()->Find("AdCanvas");
        engine::GameObject* v = canvas ? canvas->FindDeep(name) : nullptr;
        return v && v->activeInHierarchy() ? v : nullptr;
    }
};

TEST_F(GameWithAdsTest, RemoteConfigurationBannerHouseAdInterstitialAndARewardedVideo) {
    platform::SimAdNetwork* sim = UseSimAds(R"({"seed": 9, "startDelay": 0.2,
        "default": {"fillRate": 1, "loadDelay": 0.4, "rewardSeconds": 2, "thread": "worker"}})");
    AdLogicManager::remoteConfigUrl = Url("/config");
    Boot();
    AdConfig* config = AdConfig::Existing();
    ASSERT_TRUE(RealFramesUntil([&] { return AdConfig::Existing() && AdConfig::Existing()->ready; }, 5));
    config = AdConfig::Existing();
    EXPECT_EQ(config->remoteConfig->GetMode(), RemoteMode::Firebase) << "the server's configuration is in use";
    EXPECT_EQ(config->providers, (std::vector<std::string>{"admob", "own"}));
    EXPECT_EQ(config->show_interval, 1);

    // A classic game: the banner shows on the game screen.
    Home()->StartGame();
    ASSERT_TRUE(RealFramesUntil([] { return AdView("SimBanner") != nullptr; }, 5));
    Frames(30);  // the game screen's opening
    auto bannerShot = Shot("banner");
    ASSERT_NE(bannerShot, nullptr);
    // Drawn over the game: the strip's paper at its right end, its orange tag at its left.
    EXPECT_TRUE(Near(DrawnAt(*bannerShot, *AdView("SimBanner"), 0.95f, 0.5f), {0.97f, 0.96f, 0.92f, 1}));
    EXPECT_TRUE(Near(DrawnAt(*bannerShot, *AdView("Tag"), 0.5f, 0.15f), {0.95f, 0.68f, 0.15f, 1}));
    // The board area keeps out of the banner's strip: the tray's cards and the hold box sit
    // above it, the board's top stays on the screen.
    {
        const engine::Rect banner = engine::SceneDump::ScreenRect(*AdView("SimBanner"));
        ASSERT_NE(Game(), nullptr);
        engine::GameObject* area = nullptr;
        for (size_t i = 0; i < Game()->gameObject()->childCount() && !area; ++i)
            if (engine::GameObject* c = Game()->gameObject()->GetChild(i); c->activeSelf() && c->FindDeep("Tray")) area = c;
        ASSERT_NE(area, nullptr);
        for (const char* name : {"SlotBg0", "SlotBg1", "SlotBg2", "SaveBox"}) {
            engine::GameObject* part = area->FindDeep(name);
            ASSERT_NE(part, nullptr) << name;
            const engine::Rect r = engine::SceneDump::ScreenRect(*part);
            EXPECT_GE(r.y, banner.y + banner.height - 0.5f) << name << " reaches into the banner";
        }
        engine::GameObject* board = area->FindDeep("ItemBoard");
        ASSERT_NE(board, nullptr);
        const engine::Rect b = engine::SceneDump::ScreenRect(*board);
        EXPECT_LE(b.y + b.height, engine::Screen::height() + 0.5f) << "the board's top is off the screen";
    }

    // The house ad's picture arrives; the paced interstitial shows it.
    ASSERT_TRUE(RealFramesUntil([] { return SelfAd::Instance().InterstitialReady(true); }, 5));
    Services().ads->ShowInterstitial();
    ASSERT_TRUE(RealFramesUntil([] { return AdView("ZeltoAdsWindow") != nullptr; }, 3));
    Frames(40);  // its opening and the picture
    auto houseShot = Shot("house_interstitial");
    ASSERT_NE(houseShot, nullptr);
    auto* window = AdView("ZeltoAdsWindow")->GetComponent<SelfAdInterstitial>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->uiAdImage.Get(), nullptr);
    engine::GameObject* picture = window->uiAdImage->gameObject();
    ASSERT_TRUE(picture->activeInHierarchy()) << "the downloaded picture is shown";
    // The picture is drawn: the mushroom's blue cap over its cream stem in the middle.
    const engine::Color cap = DrawnAt(*houseShot, *picture, 0.5f, 0.5f);
    const engine::Color stem = DrawnAt(*houseShot, *picture, 0.5f, 0.7f);
    EXPECT_TRUE(cap.b > 0.6f && cap.b > cap.r + 0.2f) << cap.r << " " << cap.g << " " << cap.b;
    EXPECT_TRUE(stem.r > 0.8f && stem.g > 0.75f) << stem.r << " " << stem.g << " " << stem.b;
    // The banner stays in the room the dialog leaves it, not dimmed by the dialog's shade.
    EXPECT_TRUE(Near(DrawnAt(*houseShot, *AdView("SimBanner"), 0.95f, 0.5f), {0.97f, 0.96f, 0.92f, 1}));
    AdSdk* sdk = AdSdk::Existing();
    EXPECT_TRUE(sdk->interstitialOpen);
    engine::GameObject* close = AdView("ZeltoAdsWindow")->FindDeep("CloseButton");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->onClick.Invoke();
    Frames(3);
    EXPECT_EQ(AdView("ZeltoAdsWindow"), nullptr);
    EXPECT_FALSE(sdk->interstitialOpen) << "its close ends the wait";

    // The revive's video: paid once, after its time and the close.
    ASSERT_TRUE(RealFramesUntil([] { return Services().ads->IsVideoReady(); }, 5));
    int revived = 0;
    Control()->ShowRewardedVideo("RVRive", [&] { ++revived; });
    ASSERT_TRUE(FramesUntil([&] { return sim->IsShowingFullScreen(); }, 1));
    ASSERT_NE(AdView("SimFullScreenAd"), nullptr);
    Frames(2);
    auto videoShot = Shot("rewarded_video");
    ASSERT_NE(videoShot, nullptr);
    // The test ad covers the whole screen, the banner too: its backdrop at both corners (the
    // lower one on the banner), its card in the middle.
    for (float f : {0.02f, 0.98f})
        EXPECT_TRUE(Near(DrawnAt(*videoShot, *AdView("SimFullScreenAd"), f, f), {0.07f, 0.09f, 0.15f, 1})) << f;
    EXPECT_TRUE(Near(DrawnAt(*videoShot, *AdView("Card"), 0.05f, 0.5f), {0.16f, 0.2f, 0.32f, 1}));
    Seconds(2.5f);
    sim->CloseShowing();
    Seconds(1);
    EXPECT_EQ(revived, 1);
}

// The home screen's back key sends the app away at once, ads or not; the quit dialog is opened
// through the coordinator, and while it shows it owns the back key.
TEST_F(GameWithAdsTest, TheQuitDialogShowsTheHouseAdAndOwnsTheBackKeyWhileItShows) {
    CountingDevice* device = UseCountingDevice();
    UseSimAds(R"({"seed": 4, "startDelay": 0.1, "default": {"fillRate": 1, "loadDelay": 0.2}})");
    AdLogicManager::remoteConfigUrl = Url("/config");
    Boot();
    ASSERT_TRUE(RealFramesUntil([] { return SelfAd::Instance().InterstitialReady(true); }, 8));
    ASSERT_TRUE(Home()->IsShow());

    ASSERT_TRUE(Services().ads->ShowQuit());
    Frames(1);
    engine::GameObject* view = AdView("ZeltoAdQuit");
    ASSERT_NE(view, nullptr) << "a ready campaign gives the house-ad quit dialog";
    SelfAdQuitDialog* dialog = view->GetComponent<SelfAdQuitDialog>();
    EXPECT_EQ(dialog->adUnit->id, "app.other");
    EXPECT_TRUE(dialog->uiChild->activeSelf()) << "with the campaign's picture";

    PressBack();  // the dialog takes the key, the home screen under it stays
    EXPECT_EQ(AdView("ZeltoAdQuit"), nullptr);
    EXPECT_TRUE(Home()->IsShow());
    EXPECT_EQ(device->backs, 0);

    ASSERT_TRUE(Services().ads->ShowQuit());
    Frames(1);
    view = AdView("ZeltoAdQuit");
    ASSERT_NE(view, nullptr);
    view->GetComponent<SelfAdQuitDialog>()->uiExitBtn->onClick.Invoke();
    Frames(2);
    EXPECT_EQ(AdView("ZeltoAdQuit"), nullptr);
    EXPECT_EQ(device->backs, 1);
    EXPECT_TRUE(Home()->IsShow()) << "the game is sent away, not quit";
}

class HomeBackKeyTest : public GameWithAdsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(HomeBackKeyTest, SendsTheAppAwayAtOnce) {
    const bool adsOn = GetParam();
    CountingDevice* device = UseCountingDevice();
    if (adsOn) {
        UseSimAds(R"({"seed": 4, "startDelay": 0.1, "default": {"fillRate": 1, "loadDelay": 0.2}})");
        AdLogicManager::remoteConfigUrl = Url("/config");
    }
    Boot();
    // With ads on, wait until a quit campaign is ready: even then the key does not ask.
    if (adsOn) ASSERT_TRUE(RealFramesUntil([] { return SelfAd::Instance().InterstitialReady(true); }, 8));
    ASSERT_TRUE(Home()->IsShow());
    PressBack();
    EXPECT_EQ(device->backs, 1);
    EXPECT_EQ(AdView("ZeltoQuitWindow"), nullptr);
    EXPECT_EQ(AdView("ZeltoAdQuit"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(AdsOnOrOff, HomeBackKeyTest, ::testing::Bool());

TEST_F(GameWithAdsTest, AServerAskingForAnUpgradeGetsTheQuestionOnceAtStartUp) {
    appOpts = "force_redirect=2;redirect_url=https%3A%2F%2Fstore.example%2Fnew";
    UseSimAds(R"({"seed": 4, "startDelay": 0.1, "default": {"fillRate": 1, "loadDelay": 0.2}})");
    AdLogicManager::remoteConfigUrl = Url("/config");
    Boot();
    auto questions = [] {
        std::vector<ZeltoCommonMsgDialog*> out;
        engine::GameObject* canvas = engine::Scene::Current()->Find("AdCanvas");
        for (size_t i = 0; canvas && i < canvas->childCount(); ++i)
            if (auto* d = canvas->GetChild(i)->GetComponent<ZeltoCommonMsgDialog>(); d && canvas->GetChild(i)->activeSelf())
                out.push_back(d);
        return out;
    };
    ASSERT_TRUE(RealFramesUntil([&] { return !questions().empty(); }, 8)) << "asked once the configuration is ready";
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_EQ(questions()[0]->uiTitle->text, "Upgrade");
    EXPECT_EQ(questions()[0]->buttons.size(), 2u) << "force_redirect 2: it may be declined";
    questions()[0]->buttons[0]->onClick.Invoke();  // Cancel
    Frames(120);
    EXPECT_TRUE(questions().empty()) << "and not asked again";
}

}  // namespace
