#pragma once
// When to ask for a store rating, and the store page for a satisfied player. The record
// "RateCtrlSaveDate" counts the asks across runs; once rated the player is never asked again.
// The prompt is due every n-th ask, n = option "rate_pop" of "app_opts" (never while the
// configuration is not ready or n <= 0).
#include <functional>
#include <string>

#include "services/Rating.h"
#include "services/RemoteConfig.h"

class RateController : public Rating {
public:
    struct RateCtrlSaveDate {
        int askedRateTime = 0;
        bool isRated = false;

        template <class Self, class V>
        static void Fields(Self& self, V& v) {
            v("askedRateTime", self.askedRateTime);
            v("isRated", self.isRated);
        }
    };

    static constexpr const char* kSaveKey = "RateCtrlSaveDate";
    // The application's package identifier on the store.
    static constexpr const char* kPackageName = "com.zelto.ninefold";

    static RateController& Instance();
    // Forget the loaded record (tests, a new run in the same process).
    static void Reset();

    bool IsShowRate() override;
    void Rate(int star, const std::string& iOSAppId) override;
    static bool IsRatePass(int star) { return star > 4; }
    void ShowRate(const std::string& appId);
    void SetRated(bool rated) override;
    bool IsRated() override { return Load().isRated; }
    bool rated() { return IsRated(); }
    const RateCtrlSaveDate& saveData() { return Load(); }

    // The configuration read for "rate_pop"; none (never ready) until the start-up sets it.
    std::function<RemoteConfig&()> config;

    // The store page: "market://details?id=…" on Android, the web page elsewhere.
    static std::string StorePageUrl(bool android, const std::string& packageName);
    // The iOS write-review page for an app id ("" without one).
    static std::string WriteReviewUrl(const std::string& appId);

private:
    RateCtrlSaveDate& Load();
    void Save();

    bool loaded_ = false;
    RateCtrlSaveDate data_;
};
