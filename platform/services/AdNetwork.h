#pragma once
// The mobile advertising library with mediation, as the ad items use it: start-up with the
// state of each mediation adapter, test devices, mute, banner views, and the load, show and
// events of the full-screen formats (interstitial, rewarded video, rewarded interstitial,
// app-open). A real library calls back on threads of its own, so every callback here may
// come from any thread: callers move to their main thread before touching their state.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct AdapterStatus {
    std::string adapterClass;  // e.g. "com.google.ads.mediation.sim.SimMediationAdapter"
    bool ready = false;
    std::string description;
};

// A paid-impression report: the amount in millionths of the currency unit.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
    int precision = 0;  // 0 unknown, 1 estimated, 2 publisher provided, 3 precise
};

struct AdError {
    int code = 0;
    std::string message;
};

enum class AdFormat { Banner, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
const char* AdFormatName(AdFormat format);

enum class BannerAnchor { Top, Bottom };
struct BannerSize {
    bool adaptive = true;    // anchored adaptive of the full width, else the standard 320x50
    bool landscape = false;  // which adaptive variant
};

// What the library says about the ad that served: the mediation adapter's class name.
struct ResponseInfo {
    std::string adapterClassName;  // "" when unknown
};

class BannerView {
public:
    virtual ~BannerView() = default;
    std::function<void()> onLoaded;
    std::function<void(const AdError&)> onFailedToLoad;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onOpening;

    virtual void Load() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void SetPosition(BannerAnchor anchor) = 0;
    virtual void SetPosition(int x, int y) = 0;
    // The strip it takes on the ad canvas (canvas units) while it shows; 0 while hidden.
    virtual float Height() const { return 0; }
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
};

// One loaded full-screen ad. It can be shown once.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    std::function<void()> onPresented;
    std::function<void(const AdError&)> onFailedToPresent;
    std::function<void()> onImpression;
    std::function<void(const AdValue&)> onPaid;
    std::function<void()> onDismissed;

    virtual AdFormat Format() const = 0;
    // True until it has been shown (or failed to show).
    virtual bool CanShow() const = 0;
    // onReward runs when a rewarded format earned its reward (ignored by the others).
    virtual void Show(std::function<void()> onReward) = 0;
    virtual void Destroy() = 0;
    virtual ResponseInfo GetResponseInfo() const = 0;
};

// How the library is to treat the requests that follow, as its global request configuration
// and the request's extras say: the child-directed tag, no profile-based ads ("npa"), and the
// highest content rating allowed ("" = the library's default).
enum class ChildDirected { Unspecified, Yes, No };
struct RequestConfiguration {
    ChildDirected childDirected = ChildDirected::Unspecified;
    bool nonPersonalized = false;
    std::string maxAdContentRating;
    bool operator==(const RequestConfiguration&) const = default;
};
const char* ChildDirectedName(ChildDirected tag);

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void SetTestDeviceIds(const std::vector<std::string>& ids) = 0;
    // Applies to every banner and load from then on.
    virtual void SetRequestConfiguration(const RequestConfiguration& configuration) {}
    // Starts the library; the completion lists every mediation adapter with its state.
    virtual void Initialize(std::function<void(const std::vector<AdapterStatus>&)> onComplete) = 0;
    virtual void SetAppMuted(bool muted) = 0;
    virtual std::shared_ptr<BannerView> CreateBanner(const std::string& unitId, BannerSize size,
                                                     BannerAnchor anchor) = 0;
    // Loads one full-screen ad; the completion gets the ad, or null and the load error.
    using LoadCompletion = std::function<void(std::shared_ptr<FullScreenAd>, const AdError&)>;
    virtual void Load(AdFormat format, const std::string& unitId, LoadCompletion completion) = 0;
    // Called once a frame on the main thread: the library's own clock.
    virtual void Tick(float dt) {}
    // True while one of its full-screen ads covers the game.
    virtual bool IsShowingFullScreen() const { return false; }
};

// The network in use, null when ads are off (the default for headless runs and tests).
AdNetwork* Ads();
void SetAdNetwork(std::unique_ptr<AdNetwork> network);

}  // namespace platform
