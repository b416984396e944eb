/*
 * Decides when to ask the player for a rating and opens the store page for a good one. One saved
 * record holds the number of asks and whether the player has rated; it is read on first use, then
 * kept in memory and written back after each change.
 */
#include "services/RateController.h"

#include <memory>

#include "platform/services/DeviceServices.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "services/ZeltoAndroidUtils.h"
#include "services/ZeltoLog.h"

namespace {
std::unique_ptr<RateController>& Slot() {
    static std::unique_ptr<RateController> s;
    return s;
}
RemoteConfig& NoConfig() {
    static RemoteConfig none;
    return none;
}
}  // namespace

RateController& RateController::Instance() {
    auto& s = Slot();
    if (!s) s = std::make_unique<RateController>();
    return *s;
}

void RateController::Reset() { Slot().reset(); }

RateController::RateCtrlSaveDate& RateController::Load() {
    // Reads storage once per instance; when no record can be loaded, a default one is used.
    if (!loaded_) {
        data_ = ZeltoPlayerPrefs::LoadFromJson<RateCtrlSaveDate>(kSaveKey).value_or(RateCtrlSaveDate{});
        loaded_ = true;
    }
    return data_;
}

// Going through Load() means a save made before any read can't overwrite the stored record with
// defaults.
void RateController::Save() { ZeltoPlayerPrefs::SaveJsonData(kSaveKey, Load()); }

bool RateController::IsShowRate() {
    RateCtrlSaveDate& d = Load();
    if (d.isRated) {
        ZeltoLog::Debug("RateController not allow to rate or already rated!");
        return false;
    }
    // Counted and saved before the configuration is looked at, so calls made while it isn't ready
    // count too.
    ++d.askedRateTime;
    Save();
    RemoteConfig& cfg = config ? config() : NoConfig();
    if (!cfg.IsReady()) return false;
    const int n = RemoteConfig::GetOptAsInt(cfg.GetOpts("app_opts"), "rate_pop", 0);
    // The n > 0 test also guards the modulo against zero. With rate_pop 3 the answer is true when
    // the count reaches 3, 6, 9 and so on.
    return n > 0 && d.askedRateTime % n == 0;
}

void RateController::Rate(int star, const std::string& iOSAppId) {
    ZeltoLog::Debug("RateController Rate star = " + std::to_string(star) + " , appId : " + iOSAppId);
    // Any star count marks the player as rated, so a low rating ends the asking too, without
    // opening the store.
    SetRated(true);
    if (IsRatePass(star)) ShowRate(iOSAppId);
}

void RateController::SetRated(bool rated) {
    Load().isRated = rated;
    Save();
}

std::string RateController::StorePageUrl(bool android, const std::string& packageName) {
    return (android ? "market://details?id=" : "https://play.google.com/store/apps/details?id=") + packageName;
}

std::string RateController::WriteReviewUrl(const std::string& appId) {
    if (appId.empty()) return {};
    return "itms-apps://itunes.apple.com/cn/app/id" + appId + "?mt=8&action=write-review";
}

void RateController::ShowRate(const std::string& appId) {
    // This game ships for Android and the desktop; the store page is the package's. On the
    // desktop it is the web page, opened through the checked link door.
    platform::DeviceServices& device = platform::Device();
    const std::string url = StorePageUrl(device.IsAndroid(), kPackageName);
    ZeltoLog::Debug("RateController ShowRate " + url);
    if (device.IsAndroid()) ZeltoAndroidUtils::OpenGooglePlayAppDetail(kPackageName);
    else device.OpenUrl(url);
}
