#pragma once
// A fresh preference store and resource folder in a temporary directory, a pinned clock and
// random seed, loaded player records and a reward manager paying into them. The phase table the
// manager reads is the one the test writes (or none): the shipped assets are out of reach.
#include "support/FreshStore.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/PrefsStore.h"
#include "platform/engine/Resources.h"
#include "progress/DataConfig.h"
#include "progress/DataPlayerRewardInfo.h"
#include "progress/DataSaveHelper.h"
#include "progress/PhaseRewardConfig.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "services/DateTime.h"
#include "services/TimerUtils.h"
#include "services/Utils.h"

class RewardFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = nf_test::UseFreshDataDir("rewards");
        ASSERT_FALSE(dir.empty());
        oldRoots = engine::Resources::Roots();
        engine::Resources::SetRoots({dir / "assets"});
        SetToday(DateTime(2026, 3, 10, 9, 30));
        Utils::SetRandomSeed(11);
        records.Init();
    }
    void TearDown() override {
        TimerUtils::SetClock({});
        engine::Resources::SetRoots(oldRoots);
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::filesystem::remove_all(dir);
    }

    static void SetToday(const DateTime& local) {
        const std::int64_t seconds = local.LocalToUnix();
        TimerUtils::SetClock([seconds] { return seconds; });
    }

    // The phase table resource as the game will find it.
    void WriteConfig(const std::string& text) {
        const auto file = dir / "assets" / (std::string(DataConfig::Res_PhaseRewardConfigPath) + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // Phases (score, target) paying 20 coins or 1 prop.
    static std::string Table(const std::vector<std::pair<int, int>>& phases) {
        std::string s = "[";
        for (size_t i = 0; i < phases.size(); ++i) {
            if (i) s += ",";
            s += "{\"score\":" + std::to_string(phases[i].first) + ",\"target\":" + std::to_string(phases[i].second) +
                 ",\"rewards\":{\"coin\":20,\"prop\":1}}";
        }
        return s + "]";
    }

    void SetRewardRecord(int phase, int total, int target) {
        records.playerRewardInfo = DataPlayerRewardInfo{phase, total, target};
        records.SavePlayerRewardInfo();
    }
    // The reward record as stored, read back from the store.
    static DataPlayerRewardInfo StoredRewardRecord() {
        auto r = DataSaveHelper::Load<DataPlayerRewardInfo>(DataConfig::Prefs_PlayerRewardInfo);
        EXPECT_TRUE(r.has_value());
        return r.value_or(DataPlayerRewardInfo{});
    }
    static DataPlayerInfo StoredPlayerInfo() {
        auto r = DataSaveHelper::Load<DataPlayerInfo>(DataConfig::Prefs_PlayerInfo);
        EXPECT_TRUE(r.has_value());
        return r.value_or(DataPlayerInfo{});
    }
    static DataPlayerProps StoredProps() {
        auto r = DataSaveHelper::Load<DataPlayerProps>(DataConfig::Prefs_PropInfo);
        EXPECT_TRUE(r.has_value());
        return r.value_or(DataPlayerProps{});
    }

    std::filesystem::path dir;
    std::vector<std::filesystem::path> oldRoots;
    PlayerManager records;
    RewardManager rewards{records};
};
