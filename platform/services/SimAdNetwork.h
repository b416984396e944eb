#pragma once
// A simulated advertising library for desktops without an ad network. It behaves like the real
// one: start-up takes time and lists its mediation adapters, loads take time and may not fill,
// shows may fail, rewarded formats pay after their seconds have run, each impression reports a
// paid value, and callbacks come on the main thread or on a worker thread of its own, per ad
// unit, as its profile says. Its ads are real views on the scene's "AdCanvas": a banner strip
// and a full-screen test ad that blocks taps (and, through IsShowingFullScreen, the back key)
// until it is closed.
//
// Its random source is its own, seeded by the profile, never the game's, so a seeded game
// replays the same with or without it. Time is the sum of the dt given to Tick.
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/AdNetwork.h"

namespace engine {
class GameObject;
}

namespace platform {

struct SimUnitProfile {
    double fillRate = 1.0;        // chance that a load fills
    float loadDelay = 1.0f;       // seconds until a load answers
    int noFillCode = 3;
    std::string noFillMessage = "No fill.";
    double showFailRate = 0.0;    // chance that a show fails to present
    float rewardSeconds = 5.0f;   // rewarded formats: seconds on screen until the reward
    std::int64_t paidMicros = 1500;  // paid value per impression
    std::string currency = "USD";
    bool workerThread = false;    // callbacks on the worker thread instead of the main thread
    std::string adapterClass = "com.google.ads.mediation.sim.SimMediationAdapter";
};

struct SimProfile {
    std::uint64_t seed = 1;
    float startDelay = 0.5f;
    bool startOnWorker = true;
    std::vector<AdapterStatus> adapters;
    SimUnitProfile defaults;
    std::map<std::string, SimUnitProfile> units;  // by ad unit identifier
    // Scripted runs: a full-screen ad closes itself this many seconds after its reward time
    // (after it showed for the other formats); negative: only the close button closes it.
    float autoClose = -1;

    const SimUnitProfile& Unit(const std::string& unitId) const;
    // Reads a profile; every field is optional. False with the reason for text that is not
    // a profile (the caller then keeps the defaults).
    static bool FromJson(const std::string& text, SimProfile& out, std::string& error);
};

class SimAdNetwork : public AdNetwork {
public:
    explicit SimAdNetwork(SimProfile profile);
    ~SimAdNetwork() override;

    void SetTestDeviceIds(const std::vector<std::string>& ids) override;
    void Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) override;
    void SetAppMuted(bool muted) override { muted_ = muted; }
    void SetRequestConfiguration(const RequestConfiguration& configuration) override;
    const RequestConfiguration& requestConfiguration() const { return requestConfiguration_; }
    std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size, BannerAnchor anchor) override;
    void Load(AdFormat format, const std::string& unitId, LoadCompletion completion) override;
    void Tick(float dt) override;
    bool IsShowingFullScreen() const override { return showing_ != nullptr; }

    const SimProfile& profile() const { return profile_; }
    bool muted() const { return muted_; }
    double now() const { return now_; }
    // The full-screen ad on screen closes as its close button does (tests, scripts).
    bool CloseShowing();
    // How many callbacks ran on the worker thread (the main-thread queue is exercised).
    int workerCallbacks() const { return workerCallbacks_; }

    // Internals shared with the ad objects.
    struct Impl;
    void Post(bool worker, double delay, std::function<void()> fn);
    void PostAt(bool worker, double due, std::function<void()> fn);
    double Draw();  // uniform in [0, 1)
    // When a load asked for now begins: one asked for while the start-up runs is held until
    // the start-up completes, as the real library holds it.
    double LoadStart() const { return std::max(now_, startDue_); }
    // Where its views go: a layer of its own, last on the scene's "AdCanvas".
    engine::GameObject* Canvas() const;

    class SimBanner;
    class SimFullScreen;
    void BeginShow(std::shared_ptr<SimFullScreen> ad);
    void EndShow(SimFullScreen* ad);

private:
    void RunOnWorker(std::vector<std::function<void()>> batch);
    void KeepViewsOnTop();

    SimProfile profile_;
    std::mt19937_64 rng_;
    double now_ = 0;
    bool muted_ = false;
    RequestConfiguration requestConfiguration_;
    struct Pending {
        double due;
        std::uint64_t order;
        bool worker;
        std::function<void()> fn;
    };
    std::vector<Pending> pending_;
    std::uint64_t order_ = 0;
    double startDue_ = -1;  // when the start-up completes; negative until it is asked for
    std::mutex postLock_;
    std::shared_ptr<SimFullScreen> showing_;
    int workerCallbacks_ = 0;

    // One worker thread; Tick hands it the due worker callbacks and waits until they ran, so
    // they run off the main thread yet in a repeatable order.
    std::thread worker_;
    std::mutex workerLock_;
    std::condition_variable workerWake_, workerDone_;
    std::vector<std::function<void()>> workerBatch_;
    bool workerBusy_ = false, workerStop_ = false;
};

// The network chosen by "--ads": "off" (none), "sim" (the shipped profile "Ads/SimProfile")
// or "sim:FILE.json". Null with an error line when the profile cannot be read.
std::unique_ptr<AdNetwork> MakeAdNetwork(const std::string& choice, float autoClose, std::string& error);

}  // namespace platform
