#pragma once
// A house-ad campaign (one promoted app) and its downloadable pictures.
#include <memory>
#include <string>
#include <vector>

struct SelfAdAsset : std::enable_shared_from_this<SelfAdAsset> {
    static constexpr const char* AD_ASSET_DOWNLOAD_COMPLETED = "AD_ASSET_DOWNLOAD_COMPLETED";
    std::string id;        // package identifier
    std::string assetUrl;  // remote URL until loaded, then the local file
    int priority = 1;
    bool isLoaded = false;

    std::string ToString() const;
    // Cached and decodable: loaded at once; otherwise downloaded (a broken cached file is
    // deleted first, a download that does not decode counts as failed).
    void FetchPicture();
};

struct SelfAdCampaign {
    std::vector<std::shared_ptr<SelfAdAsset>> assetsPortrait, assetsLandscape, assetsIcon;
    std::string id, title, desc, url;
    int priority = 0;
    int reward = 0;
    bool packageInstalled = false;
    bool portraitLoaded = false, landscapeLoaded = false, iconLoaded = false;

    bool IsIconLoaded();
    bool IsPortraitLoaded();
    bool IsLandscapeLoaded();
    bool IsInterstitialLoaded(bool isPortrait) { return isPortrait ? IsPortraitLoaded() : IsLandscapeLoaded(); }
    // The first loaded icon, moved to the end of the list; "" when none.
    std::string GetIconUnit();
    // A loaded picture of the orientation chosen uniformly; "" when none.
    std::string GetInterstitial(bool isPortrait);
    std::string ToString() const;
};
