/*
 * Downloads a JSON campaign list, fetches the pictures it names and hands out campaigns whose
 * pictures are ready. Init starts the download, OnFetchConfig builds campaigns and assets, and
 * FetchPicture marks an asset loaded at once from the cache or later from a download callback. The
 * readiness checks turn those asset flags into flags that stay true, and GetInterstitial and
 * GetIconUnit rotate their lists so that repeated calls take turns. Installed apps get no portrait
 * downloads and are passed over when a campaign is chosen.
 */
#include "ads/SelfAd.h"

#include <random>

#include <nlohmann/json.hpp>

#include "ads/AssetDownloader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "platform/services/DeviceServices.h"
#include "services/Messenger.h"
#include "services/Utils.h"
#include "services/ZeltoLog.h"

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
std::mt19937& Rng() {
    static std::mt19937 rng{std::random_device{}()};
    return rng;
}
// "name,priority[,package]": the parts between commas.
std::vector<std::string> Parts(const std::string& entry) {
    // At least one part comes back, even for "", so callers may read parts[0] unchecked. "a.png,2"
    // gives "a.png" and "2"; a trailing comma adds an empty last part.
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t comma = entry.find(',', start);
        out.push_back(entry.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}
bool Decodes(const std::string& file) { return engine::Texture::LoadPng(file, "house ad") != nullptr; }
}  // namespace

// ------------------------------------------------------------------ assets

std::string SelfAdAsset::ToString() const {
    return "SelfAdAsset id: " + id + ", assetUrl: " + assetUrl + ", isLoaded: " + Flag(isLoaded) +
           ", priority: " + std::to_string(priority);
}

void SelfAdAsset::FetchPicture() {
    AssetDownloader& dl = AssetDownloader::Instance();
    const std::string cached = dl.GetCachedAssetFilePath(assetUrl);
    if (!cached.empty()) {
        if (Decodes(cached)) {
            assetUrl = cached;
            isLoaded = true;
            return;
        }
        // A broken file (an old half write, a full disk) is not a picture: fetch it again.
        ZeltoLog::Warning("SelfAdAsset: cached " + cached + " does not decode; fetched again");
        Utils::DeleteFile(cached);
    }
    // The callback holds no ownership, so an asset dropped meanwhile, for instance by Reset, is
    // left alone. The asset must be owned by a shared_ptr, or this pointer is empty and the
    // download result is ignored.
    std::weak_ptr<SelfAdAsset> weak = weak_from_this();
    dl.DownloadFile(assetUrl, 2.5f, 1, [weak](const std::string& path) {
        auto self = weak.lock();
        if (!self) return;
        if (!Decodes(path)) {
            ZeltoLog::Warning("SelfAdAsset: " + path + " is not a picture; dropped");
            Utils::DeleteFile(path);
            return;
        }
        self->assetUrl = path;
        self->isLoaded = true;
        Messenger::Broadcast(AD_ASSET_DOWNLOAD_COMPLETED, self.get());
    });
}

// ------------------------------------------------------------------ campaigns

namespace {
bool AnyLoaded(const std::vector<std::shared_ptr<SelfAdAsset>>& list) {
    for (auto& a : list)
        if (a->isLoaded) return true;
    return false;
}
}  // namespace

bool SelfAdCampaign::IsIconLoaded() {
    // Once true the answer is kept and the assets are no longer scanned; until then each call
    // looks again, since downloads finish later. An installed app's campaign is not scanned.
    if (!packageInstalled && !iconLoaded) iconLoaded = AnyLoaded(assetsIcon);
    return iconLoaded;
}
bool SelfAdCampaign::IsPortraitLoaded() {
    if (!packageInstalled && !portraitLoaded) portraitLoaded = AnyLoaded(assetsPortrait);
    return portraitLoaded;
}
bool SelfAdCampaign::IsLandscapeLoaded() {
    if (!packageInstalled && !landscapeLoaded) landscapeLoaded = AnyLoaded(assetsLandscape);
    return landscapeLoaded;
}

std::string SelfAdCampaign::GetIconUnit() {
    for (size_t i = 0; i < assetsIcon.size(); ++i)
        if (assetsIcon[i]->isLoaded) {
            // The copy keeps the asset alive through the erase. With A and C loaded and B not, the
            // list A, B, C gives A and becomes B, C, A; the next call gives C and leaves B, A, C.
            auto a = assetsIcon[i];
            assetsIcon.erase(assetsIcon.begin() + static_cast<long>(i));
            assetsIcon.push_back(a);
            ZeltoLog::Debug("GetIconUnit " + a->ToString());
            return a->assetUrl;
        }
    return "";
}

std::string SelfAdCampaign::GetInterstitial(bool isPortrait) {
    std::vector<std::shared_ptr<SelfAdAsset>> loaded;
    for (auto& a : isPortrait ? assetsPortrait : assetsLandscape)
        if (a->isLoaded) loaded.push_back(a);
    if (loaded.empty()) return "";
    // Both bounds are inclusive: three loaded pictures give an index from 0 to 2. With none,
    // size() - 1 would wrap round, hence the return above.
    return loaded[std::uniform_int_distribution<size_t>(0, loaded.size() - 1)(Rng())]->assetUrl;
}

std::string SelfAdCampaign::ToString() const {
    return "id: " + id + ", title: " + title + ", url: " + url + ", installed: " + Flag(packageInstalled) +
           ", icons: " + std::to_string(assetsIcon.size()) + ", portrait: " + std::to_string(assetsPortrait.size());
}

// ------------------------------------------------------------------ installed apps

std::set<std::string>& PackageInstalledUtils::Known() {
    static std::set<std::string> known;
    return known;
}

bool PackageInstalledUtils::IsInstalled(const std::string& packageName) {
    if (packageName == SelfAd::ownPackage) return true;
    if (Known().count(packageName)) {
        ZeltoLog::Debug("Is Installed : " + packageName);
        return true;
    }
    bool installed = false;
    try {
        // A query that throws counts as not installed and, like other negatives, is not
        // remembered, so the next call asks the device again. A positive stays until Reset, even
        // if the app is removed meanwhile.
        installed = platform::Device().IsPackageInstalled(packageName);
    } catch (const std::exception& e) {
        ZeltoLog::Warning(std::string("PackageInstalledUtils: ") + e.what());
    }
    if (installed) {
        Known().insert(packageName);
        ZeltoLog::Debug("Is Installed : " + packageName);
    } else {
        ZeltoLog::Debug("Not Installed : " + packageName);
    }
    return installed;
}

// ------------------------------------------------------------------ the list

SelfAd& SelfAd::Instance() {
    static SelfAd instance;
    return instance;
}

// Assigning a fresh object also clears isInit, so Init can run again. The static assetHost and
// ownPackage keep their values, and so do the remembered installed packages.
void SelfAd::Reset() {
    *this = SelfAd();
    AssetDownloader::Instance().Reset();
}

void SelfAd::Init(const std::string& confUrl, const std::string& iconUrl, const std::string& picUrl) {
    if (isInit) return;
    isInit = true;
    mConfUrl = confUrl.empty() ? conf_url() : confUrl;
    mIconUrl = iconUrl.empty() ? icon_url() : iconUrl;
    mPicUrl = picUrl.empty() ? pic_url() : picUrl;
    if (mConfUrl.empty()) {
        ZeltoLog::Debug("SelfAd: no house-ad server configured, no campaigns");
        return;
    }
    AssetDownloader::Instance().DownloadContent(mConfUrl, 0, 3, [](const std::string& content) {
        ZeltoLog::Debug("AdSdk selfad DownloadContent content: " + content);
        SelfAd::Instance().OnFetchConfig(content);
    });
}

bool SelfAd::OnFetchConfig(const std::string& content) {
    if (content.empty()) return false;
    // The false argument makes malformed text yield a discarded value instead of an exception.
    // Fields of the wrong type can still throw further down, which the try block handles.
    auto j = nlohmann::json::parse(content, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        ZeltoLog::Debug("SelfAd FromJson ex : not a JSON object ,content : " + content);
        return false;
    }
    try {
        // Icons come first because a campaign picks its own up by package id below. Icons whose id
        // matches no campaign are released with this map.
        std::map<std::string, std::vector<std::shared_ptr<SelfAdAsset>>> iconsByPackage;
        if (auto it = j.find("icon"); it != j.end() && it->is_array())
            for (auto& e : *it) {
                if (!e.is_string()) continue;
                auto parts = Parts(e.get<std::string>());
                if (parts[0].empty()) continue;
                auto asset = std::make_shared<SelfAdAsset>();
                asset->priority = parts.size() > 1 ? Utils::ParserInt(parts[1], 1) : 1;
                asset->id = parts.size() > 2 ? parts[2] : "";
                if (asset->id == ownPackage) continue;
                asset->assetUrl = mIconUrl + parts[0];
                ZeltoLog::Debug("SelfAd OnFetchConfig " + asset->ToString());
                asset->FetchPicture();
                iconsByPackage[asset->id].push_back(asset);
            }
        if (auto it = j.find("app"); it != j.end() && it->is_array())
            for (auto& e : *it) {
                if (!e.is_object()) continue;
                auto c = std::make_shared<SelfAdCampaign>();
                c->id = e.value("id", std::string());
                if (c->id.empty() || c->id == ownPackage) continue;
                c->url = e.value("url", std::string());
                c->priority = e.value("priority", 0);
                c->title = e.value("title", std::string());
                c->desc = e.value("desc", std::string());
                c->reward = e.value("reward", 0);
                c->packageInstalled = PackageInstalledUtils::IsInstalled(c->id);
                // Shares the asset objects, so an icon whose download finishes later shows as
                // loaded in the campaign too. A package without icons gets an empty list.
                c->assetsIcon = iconsByPackage[c->id];
                if (!c->packageInstalled)
                    if (auto pics = e.find("portrait_pic"); pics != e.end() && pics->is_array())
                        for (auto& p : *pics) {
                            if (!p.is_string()) continue;
                            auto parts = Parts(p.get<std::string>());
                            if (parts[0].empty()) continue;
                            auto asset = std::make_shared<SelfAdAsset>();
                            asset->id = c->id;
                            asset->priority = parts.size() > 1 ? Utils::ParserInt(parts[1], 1) : 1;
                            asset->assetUrl = mPicUrl + parts[0];
                            asset->FetchPicture();
                            c->assetsPortrait.push_back(asset);
                        }
                // Appended one at a time without clearing the list: if the third app has a field
                // of the wrong kind, the first two stay and the result is false.
                selfAdUnitList.push_back(c);
            }
    } catch (const nlohmann::json::exception& e) {
        // A field of the wrong kind ("priority": "high"): the list keeps what was read so far.
        ZeltoLog::Debug(std::string("SelfAd FromJson ex : ") + e.what() + " ,content : " + content);
        return false;
    }
    return true;
}

bool SelfAd::TryGetAdCampaign(const std::string& id, bool isPortrait, std::shared_ptr<SelfAdCampaign>& campaign) {
    for (auto& c : selfAdUnitList) {
        if (c->id != id) continue;
        const bool icon = c->IsIconLoaded(), pic = c->IsInterstitialLoaded(isPortrait);
        ZeltoLog::Debug("TryGetAdCampaign id: " + id + ", IsIconLoaded: " + Flag(icon) + ", IsInterstitialLoaded: " +
                        Flag(pic) + ", isPortrait: " + Flag(isPortrait));
        // A match that is not ready does not end the search, as a later entry may have the same
        // id. On false, campaign keeps its old value.
        if (!c->packageInstalled && icon && pic) {
            campaign = c;
            return true;
        }
    }
    ZeltoLog::Debug("TryGetAdCampaign id: " + id + " not found!");
    return false;
}

std::shared_ptr<SelfAdCampaign> SelfAd::GetInterstitial(bool isPortrait) {
    for (size_t i = 0; i < selfAdUnitList.size(); ++i) {
        auto c = selfAdUnitList[i];
        ZeltoLog::Debug("Campaign debug: " + c->ToString());
        if (c->packageInstalled || !c->IsInterstitialLoaded(isPortrait)) continue;
        // The campaign moves to the back so others get a turn. With A not ready and B and C ready,
        // the calls give B, then C, then B; list order decides, not priority.
        selfAdUnitList.erase(selfAdUnitList.begin() + static_cast<long>(i));
        selfAdUnitList.push_back(c);
        return c;
    }
    return nullptr;
}

bool SelfAd::InterstitialReady(bool isPortrait) {
    // A reference, so the loop writes the member itself. Once true it stays true until Reset, and
    // later calls skip the scan.
    bool& ready = isPortrait ? isPortraitReady : isLandscapeReady;
    if (!ready)
        for (auto& c : selfAdUnitList)
            if (!c->packageInstalled && c->IsInterstitialLoaded(isPortrait)) ready = true;
    return ready;
}
