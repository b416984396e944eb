#pragma once
// An app with a scene, a fresh store, a fake clock moved together with the frames, and the ad
// managers made in that scene. Fake items stand for ad items whose loads the test decides.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdBase.h"
#include "ads/AdConfig.h"
#include "ads/AdHelper.h"
#include "ads/AdSdk.h"
#include "platform/engine/App.h"
#include "platform/services/AdNetwork.h"
#include "services/Messenger.h"
#include "services/ServiceHub.h"
#include "services/TimerUtils.h"
#include "support/FreshStore.h"

// A provider with a fixed table that becomes ready when told.
class TableProvider : public RemoteConfigProvider {
public:
    std::map<std::string, std::string> values;
    bool ready = true;
    RemoteMode mode = RemoteMode::Firebase;
    bool Ready() override { return ready; }
    std::string GetValue(const std::string& key) override {
        auto it = values.find(key);
        return ready && it != values.end() ? it->second : "";
    }
    RemoteMode GetMode() override { return mode; }
    bool BoolValue(const std::string& key) override { return GetValue(key) == "true"; }
    std::string StringValue(const std::string& key) override { return GetValue(key); }
};

// The analytics service, recording the house-ad clicks it is told of ("event campaign").
struct HouseAdClicks : Analytics {
    std::vector<std::string> clicks;
    void OnAdRecommendEvent(const std::string& eventName, const std::string& campaignId) override {
        clicks.push_back(eventName + " " + campaignId);
    }
};

// An ad item whose formats the test loads and whose shows it records.
class FakeItem : public AdBase {
public:
    explicit FakeItem(std::string n) : name(std::move(n)) {}
    std::string name;
    bool banner = false, inti = false, video = false, rvinti = false;
    int bannerShows = 0, intiShows = 0, videoShows = 0, bannerHides = 0;
    std::string ToString() const override { return name; }
    bool IsBannerLoaded() override { return banner; }
    bool IsInterstitalLoaded() override { return inti; }
    bool IsVideoLoaded() override { return video; }
    bool IsRVInterstitalLoaded() override { return rvinti; }
    void ShowBanner() override { ++bannerShows; }
    void HideBanner() override { ++bannerHides; }
    void ShowInterstitial() override { ++intiShows; }
    void ShowRewardedVideo() override { ++videoShows; }
    void Raise(AdEvent e) { SafeCallback(e); }
};

class AdsFixture : public ::testing::Test {
protected:
    std::unique_ptr<engine::App> app;
    std::int64_t now = 1'800'000'000;  // 2027-01-15
    std::filesystem::path dir;

    void SetUp() override {
        dir = nf_test::UseFreshDataDir("ads");
        TimerUtils::SetClock([this] { return now; });
        AdSdk::ClearQueue();
        AdSdk::REMOTECONFIG_MODE = RemoteMode::Firebase;
        platform::SetAdNetwork(nullptr);
        AdHelper::completeGameCount = nullptr;
        app = std::make_unique<engine::App>();
    }
    void TearDown() override {
        app.reset();
        AdSdk::ClearQueue();
        platform::SetAdNetwork(nullptr);
        AdHelper::completeGameCount = nullptr;
        AdSdk::REMOTECONFIG_MODE = RemoteMode::Engine;
        TimerUtils::SetClock({});
        // Saves go to a background writer: let it finish before the folder goes.
        engine::PrefsStore::WaitForWrites();
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // Frames of 1/60 s; the wall clock moves by whole seconds as the frames pass them.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            app->Tick(1.0f / 60.0f);
            if (++sub_ == 60) {
                sub_ = 0;
                ++now;
            }
        }
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // A configuration made ready at once from the given option table.
    AdConfig& ReadyConfig(const std::map<std::string, std::string>& values) {
        auto provider = std::make_shared<TableProvider>();
        provider->values = values;
        AdConfig& config = *AdConfig::Instance();
        config.Init({provider});
        Frames(1);
        EXPECT_TRUE(config.ready);
        return config;
    }

    // A coordinator holding the given items, as if its start-up had created them.
    AdSdk& SdkWith(const std::vector<std::shared_ptr<AdBase>>& items) {
        AdSdk& sdk = *AdSdk::Instance();
        sdk.isInited = true;
        sdk.isAdInited = true;
        sdk.isRequestAd = true;
        for (auto& item : items) {
            sdk.adList.emplace_back(item->ToString(), item);
            item->eventCallback = [](AdBase* ad, AdBase::AdEvent e) {
                if (AdSdk* s = AdSdk::Existing()) s->OnAdEvent(ad, e);
            };
        }
        return sdk;
    }

private:
    int sub_ = 0;
};
