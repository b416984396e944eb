#pragma once
// The configuration: chooses the provider named by the settings asset, waits for it (falling
// back to the local table after ten one-second polls), parses the advertising options into
// typed fields, sets `ready` and broadcasts "MESSAGE_ADCONFIG_READY" once. Every other part
// reads its own keys through GetOpts and the typed accessors, which ask the current provider.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/RemoteConfigProvider.h"
#include "platform/engine/Routine.h"
#include "ui/Singleton.h"

class AdConfig : public engine::ComponentT<AdConfig, Singleton<AdConfig>> {
public:
    static constexpr const char* kTypeName = "AdConfig";
    using Opts = std::map<std::string, std::string>;
    using Providers = std::vector<std::shared_ptr<RemoteConfigProvider>>;

    static constexpr int MEDIATION_CLOSE = 0;
    static constexpr int MEDIATION_ADMOB = 1;
    static constexpr int FULL_MODE_TIMES = 0;
    static constexpr int FULL_MODE_CD = 1;
    static constexpr int BANNER_TYPE_ADAPTIVE = 0;
    static constexpr int BANNER_TYPE_STANDARD = 1;

    std::vector<std::string> providers;
    std::vector<std::string> mediation_providers;
    int rate_pop = 0;
    std::string redirect_url;
    int force_redirect = 0;
    bool adSwitchMenu = false;
    bool adAfterRate = false;
    int adResume = 0;
    bool showBanner = false;
    bool showInterstitial = false;
    bool showRVInti = false;
    bool showRewardedVideo = false;
    bool showRectangle = false;
    int retry_times = 0;
    int retry_interval = 0;
    std::string skip_version;
    int mediation = 0;
    int mediation2 = 0;
    int bannerType = 0;
    int video_menu = 10;
    int show_interval = 3;
    int show_delay = 0;
    int show_cd = 0;
    int full_mode = 0;
    std::vector<std::string> adBreaks;
    int forChildAge = 18;
    bool isInit = false;
    bool ready = false;
    std::shared_ptr<RemoteConfigProvider> remoteConfig;
    Providers availableRemotes;

    void Init(Providers remotes);
    void SetAvailableRemotes(Providers remotes) { availableRemotes = std::move(remotes); }
    void SetDefaultValue();

    Opts GetOpts(const std::string& key);
    static int GetOptAsInt(const Opts& opts, const std::string& key, int defaultVal);
    static std::string GetOptAsString(const Opts& opts, const std::string& key, const std::string& defaultVal);
    static Opts ParserParams2Dict(const std::string& paramStr);
    static std::vector<std::pair<std::string, std::string>> ParserParams(const std::string& paramStr);

    double DoubleValue(const std::string& key);
    bool BoolValue(const std::string& key);
    std::string StringValue(const std::string& key);
    bool IsMediationOpen() const { return mediation == 1 || mediation2 == 1; }

private:
    engine::Routine OnInit();
    void ParseAll();
    // The names of a name=state list whose state is a non-zero integer, in order.
    std::vector<std::string> EnabledNames(const std::string& key, const char* countLine, const char* itemLine);
};
