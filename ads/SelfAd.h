#pragma once
// The house-ad campaigns: the campaign list fetched once per run from the asset server,
// icons and portrait pictures downloaded and cached, the game's own entry skipped, campaigns of
// installed apps kept but never shown. No server configured: no traffic and no campaigns.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ads/SelfAdCampaign.h"

// Whether an app is installed (the game's own counts as installed); positives are remembered.
class PackageInstalledUtils {
public:
    static bool IsInstalled(const std::string& packageName);
    static void Reset() { Known().clear(); }

private:
    static std::set<std::string>& Known();
};

class SelfAd {
public:
    // The asset host setting ("https://assets.example/"); empty: house ads are off.
    static inline std::string assetHost;
    static inline std::string ownPackage = "com.ninefold.blockpuzzle";
    static std::string conf_url() { return assetHost.empty() ? "" : assetHost + "remote_config/conf/normal.conf"; }
    static std::string icon_url() { return assetHost.empty() ? "" : assetHost + "remote_config/icon/"; }
    static std::string pic_url() { return assetHost.empty() ? "" : assetHost + "remote_config/pic/"; }

    std::vector<std::shared_ptr<SelfAdCampaign>> selfAdUnitList;
    bool isInit = false;
    bool isPortraitReady = false, isLandscapeReady = false;
    std::string mConfUrl, mIconUrl, mPicUrl;

    static SelfAd& Instance();
    void Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl);
    // Parses a campaign list; false (logged) for text that is not one.
    bool OnFetchConfig(const std::string& content);
    bool TryGetAdCampaign(const std::string& id, bool isPortrait, std::shared_ptr<SelfAdCampaign>& campaign);
    std::shared_ptr<SelfAdCampaign> GetInterstitial(bool isPortrait);
    bool InterstitialReady(bool isPortrait);
    std::vector<std::shared_ptr<SelfAdCampaign>> GetAllAds() const { return selfAdUnitList; }
    void Reset();
};
