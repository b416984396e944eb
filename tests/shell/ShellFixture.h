#pragma once
// The whole game scene over a preference store in a temporary folder, stepped at 60 frames a
// second, with the stand-in services reset. Restart() throws the app away and starts again
// from what the store holds on disk, as a new process would.
#include "support/FreshStore.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "board/BlockContainer.h"
#include "board/MainMap.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "progress/PlayerManager.h"
#include "rules/GameLevelLogic.h"
#include "services/DataGDPRConfirm.h"
#include "services/DateTime.h"
#include "services/TimerUtils.h"
#include "shell/GameScene.h"
#include "shell/UIControl.h"
#include "shell/UIGame.h"
#include "shell/standin/StandInServices.h"
#include "ads/AdLogicManager.h"
#include "ads/AdSdk.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/SimAdNetwork.h"
#include "ui/UIHome.h"
#include "ui/UITipHelp.h"
#include "ui/UITrophyDisplay.h"

inline UIControl* Control() { return UIControl::Existing(); }
inline UIGame* Game() { return Control() ? Control()->uiGame.Get() : nullptr; }
inline UIHome* Home() { return Control() ? Control()->uiHome.Get() : nullptr; }
// The open guide, or null.
inline UITipHelp* Guide() { return Control() ? Control()->GetUITipHelp() : nullptr; }
inline GameLevelLogic* Round() { return Game() ? Game()->levelLogic.get() : nullptr; }

class ShellFixture : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<engine::App> app;

    void SetUp() override {
        dir = nf_test::UseFreshDataDir("shell");
        ASSERT_FALSE(dir.empty());
        const std::int64_t now = DateTime(2026, 3, 10, 9, 30).LocalToUnix();
        TimerUtils::SetClock([now] { return now; });
        engine::Random::SetSeed(2024);
        engine::Screen::Set(540, 960, 160);
        ResetStandIns();
    }

    void TearDown() override {
        app.reset();
        ResetStandIns();
        UIControl::startupProbe = nullptr;
        TimerUtils::SetClock({});
        engine::Screen::Set(540, 960, 160);
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::filesystem::remove_all(dir);
    }

    static void ResetStandIns() {
        standin::Reset();
        platform::SetAdNetwork(nullptr);
        AdSdk::ClearQueue();
        AdSdk::BANNER_POSITION = AdBannerPosition::Bottom;
        AdSdk::REMOTECONFIG_MODE = RemoteMode::Engine;
        AdLogicManager::remoteConfigUrl.clear();
        UIControl::missingDialogs.clear();
        UIControl::lastMessage.clear();
    }

    // The simulated ad network with a profile (JSON text); Boot() afterwards.
    static platform::SimAdNetwork* UseSimAds(const std::string& profileJson) {
        platform::SimProfile profile;
        std::string error;
        EXPECT_TRUE(platform::SimProfile::FromJson(profileJson, profile, error)) << error;
        auto sim = std::make_unique<platform::SimAdNetwork>(profile);
        platform::SimAdNetwork* raw = sim.get();
        platform::SetAdNetwork(std::move(sim));
        return raw;
    }
    // Frames until the condition holds, at most `seconds` of game time; true when it held.
    bool FramesUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    // A new process on the same store: the app, the scene and the player records start afresh.
    void Boot() {
        app.reset();
        UIControl::missingDialogs.clear();
        PlayerManager::Instance() = PlayerManager();
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.json"));
        DataGDPRConfirm::Reset();
        app = std::make_unique<engine::App>();
        ASSERT_NE(BuildGameScene(*app), nullptr);
        Frames(1);
        // A first start opens the guide over the home screen. Tests of other screens put it
        // away as a framework close, which leaves the player's records as they were.
        if (!keepFirstStartGuide)
            if (UITipHelp* guide = Control() ? Control()->GetUITipHelp() : nullptr) {
                guide->Close(false);
                Frames(1);
            }
    }
    // Set by the tests of the guide and of the first screen.
    bool keepFirstStartGuide = false;
    void Restart() { Boot(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->Tick(1.0f / 60.0f);
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // A saved record as the store holds it now, or nullopt.
    static std::optional<nlohmann::json> Stored(const std::string& key) {
        std::string text = engine::Prefs().GetString(key);
        if (text.empty()) return std::nullopt;
        auto j = nlohmann::json::parse(text, nullptr, false);
        if (j.is_discarded()) return std::nullopt;
        return j;
    }

    void StartClassic() {
        ASSERT_NE(Game(), nullptr);
        Game()->StartNewGame(GameMode::Classic);
        Frames(2);
        ASSERT_NE(Round(), nullptr);
    }
};
