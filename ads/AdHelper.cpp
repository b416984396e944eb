/*
 * Counts ad clicks against a limit, blocks for some minutes once the limit is passed, and holds
 * ads back until enough games are finished. Clicks reach the two AdChecker guards through
 * OnAdEvent, while Update runs their periodic check from a counter that moves about once a second.
 * The guards start switched off; OnAdConfigReady fills them from the configuration and then
 * restores the saved block times, in that order because SetUnBlockTime needs the on flag. Banners
 * are hidden and shown through AdSdk, while for interstitials just the guard's state changes.
 */
#include "ads/AdHelper.h"

#include <nlohmann/json.hpp>

#include "ads/AdConfig.h"
#include "ads/AdSdk.h"
#include "platform/engine/Time.h"
#include "progress/PlayerManager.h"
#include "progress/ZeltoPlayerPrefs.h"
#include "services/Messenger.h"
#include "services/ServiceHub.h"
#include "services/TimerUtils.h"
#include "services/Utils.h"
#include "services/ZeltoLog.h"

namespace {
std::string Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

// ------------------------------------------------------------------ guard

bool AdHelper::AdChecker::FromJson(const std::string& text, AdChecker& out) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return false;
    // Remote data: a field of the wrong kind makes the whole text unusable, never an exception.
    auto readInt = [&](const char* key, int& into) {
        auto it = j.find(key);
        if (it == j.end()) {
            into = 0;
            return true;
        }
        if (!it->is_number()) return false;
        // The range is tested on the double because converting an out-of-range one to int is
        // undefined. A fraction is cut off, so 2.7 becomes 2.
        const double d = it->get<double>();
        if (d < -2147483648.0 || d > 2147483647.0) return false;
        into = static_cast<int>(d);
        return true;
    };
    // A fresh guard is filled first, so a failure halfway leaves out untouched. The block time is
    // not read from the text and is carried over.
    AdChecker c;
    c.unBlockTime = out.unBlockTime;
    auto on = j.find("on");
    if (on == j.end()) c.on = false;
    else if (on->is_boolean()) c.on = on->get<bool>();
    else if (on->is_number()) c.on = on->get<double>() != 0;
    else return false;
    // A missing number becomes 0, not the default in the struct: with nothing but "on" set to
    // true, clickMax is 0, so the first click blocks, and checkMin is 0, so no periodic check
    // runs.
    if (!readInt("checkMin", c.checkMin) || !readInt("clickMax", c.clickMax) || !readInt("blockMin", c.blockMin) ||
        !readInt("click", c.click))
        return false;
    c.blockAd = false;
    if (auto b = j.find("blockAd"); b != j.end() && b->is_boolean()) c.blockAd = b->get<bool>();
    out = c;
    return true;
}

// With checkMin 5 the period is 300, so second 300 passes and 299 does not. Second 0 is excluded
// because its remainder is 0 too and the check would run straight after each reset.
bool AdHelper::AdChecker::IsCheckBlockAdTime(int second) const {
    const std::int64_t period = static_cast<std::int64_t>(checkMin) * 60;
    // A period of 0 (or less) never checks: no division by it.
    return second != 0 && on && period > 0 && second % period == 0;
}

bool AdHelper::AdChecker::CheckBlockAd() {
    // As many clicks as the limit are still allowed: with clickMax 1 the second click blocks, and
    // blockMin 5 makes that last 300 seconds. Up to the limit the answer is the flag as it stands,
    // so true can also mean a block set earlier.
    if (!on || click <= clickMax) return blockAd;
    blockAd = true;
    // Minutes from the server: 64-bit arithmetic, so a large value cannot wrap into the past.
    unBlockTime = TimerUtils::GetTimeStamp() + static_cast<std::int64_t>(blockMin) * 60;
    ZeltoLog::Debug("CheckBlockAd:" + std::to_string(unBlockTime) + "," + std::to_string(click) + "," +
                    std::to_string(clickMax));
    return true;
}

bool AdHelper::AdChecker::CheckUnBlockAd() {
    // A block still holds in the very second it ends and can be lifted from the next one on. False
    // means that no block remains.
    if (unBlockTime >= TimerUtils::GetTimeStamp()) return blockAd;
    blockAd = false;
    unBlockTime = 0;
    return false;
}

void AdHelper::AdChecker::SetUnBlockTime(std::int64_t time) {
    unBlockTime = time;
    if (time != 0 && on && time > TimerUtils::GetTimeStamp()) blockAd = true;
}

// ------------------------------------------------------------------ helper

void AdHelper::Send(const std::string& name) {
    Services().analytics->OnEvent(name);
}

int AdHelper::CompleteGames() {
    if (completeGameCount) return completeGameCount();
    return Services().analytics->GetCompleteGame();
}

void AdHelper::Init() {
    bannerChecker = AdChecker();
    intiChecker = AdChecker();
    // The static flag outlives the object, so a repeated Init or a new helper does not register
    // the listeners twice. They look the helper up at each message instead of capturing this,
    // which may be gone by then.
    static bool subscribed = false;
    if (!subscribed) {
        subscribed = true;
        Messenger::AddListener(MessengerMessages::MESSAGE_ADSDK_EVENT, [](AdBase* ad, AdBase::AdEvent e) {
            if (AdHelper* h = AdHelper::Existing()) h->OnAdEvent(ad, e);
        });
        Messenger::AddListener(MessengerMessages::MESSAGE_ADCONFIG_READY, [] {
            if (AdHelper* h = AdHelper::Existing()) h->OnAdConfigReady();
        });
    }
    ZeltoLog::Debug("AdHelper Inti, block banner:" + Flag(bannerChecker.blockAd) + ",block inti:" + Flag(intiChecker.blockAd));
    startChecker = true;
    inited = true;
}

void AdHelper::OnAdConfigReady() {
    ZeltoLog::Debug("AdHelper OnAdConfigReady");
    AdConfig* config = AdConfig::Existing();
    if (config) {
        const std::string inti = config->StringValue("ad_inti_checker");
        if (!inti.empty() && AdChecker::FromJson(inti, intiChecker)) ZeltoLog::Debug("AdHelper OnAdConfigReady intiChecker");
        const std::string banner = config->StringValue("ad_banner_checker");
        if (!banner.empty() && AdChecker::FromJson(banner, bannerChecker))
            ZeltoLog::Debug("AdHelper OnAdConfigReady intiChecker bannerChecker");
    }
    bannerChecker.SetUnBlockTime(ZeltoPlayerPrefs::GetInt64(Prefs_UnblockBannerTime, 0));
    intiChecker.SetUnBlockTime(ZeltoPlayerPrefs::GetInt64(Prefs_UnblockIntiTime, 0));
    startChecker = true;
    ZeltoLog::Debug("AdHelper OnAdConfigReady startChecker!");
}

void AdHelper::OnAdEvent(AdBase* ad, AdBase::AdEvent adEvent) {
    // The text is searched at any position, so an item counts as soon as its ToString contains
    // "admob"; clicks on other items are ignored.
    if (!ad || ad->ToString().find("admob") == std::string::npos) return;
    if (adEvent == AdBase::AdEvent::interstitial_click) {
        // The click is counted before the check, so the one just made can already start the block.
        AddIntiClick();
        Send(Event_ADInterstitial_Admob_Click);
        CheckBlockInti();
    } else if (adEvent == AdBase::AdEvent::banner_click) {
        AddBannerClick();
        Send(Event_ADBanner_Admob_Click);
        CheckBlockBanner();
    }
}

int AdHelper::GetShowIntiAfterComplete() {
    AdConfig* config = AdConfig::Existing();
    return Utils::ParserInt(config ? config->StringValue("interstitial_show_game") : "", 2);
}

int AdHelper::GetShowBannerAfterComplete() {
    AdConfig* config = AdConfig::Existing();
    return Utils::ParserInt(config ? config->StringValue("banner_show_game") : "", 1);
}

bool AdHelper::ShowInterstitial() {
    const int games = CompleteGames();
    const int threshold = GetShowIntiAfterComplete();
    ZeltoLog::Debug("ShowInterstitial completeGame:" + std::to_string(games) + ",showIntiAfterGame:" +
                    std::to_string(threshold));
    // With the fallback threshold of 2, two finished games are enough and one is not. False also
    // comes back when there is no AdSdk.
    if (games < threshold) return false;
    AdSdk* sdk = AdSdk::Existing();
    return sdk && sdk->ShowSmartInterstitial(PlayerManager::Instance().GetTotalLevelPlayTimes());
}

bool AdHelper::IsBlockBanner() {
    if (bannerChecker.blockAd) {
        ZeltoLog::Debug("IsBlockBanner 1:" + Flag(true));
        return true;
    }
    const int games = CompleteGames();
    if (games < GetShowBannerAfterComplete()) {
        ZeltoLog::Debug("IsBlockBanner 2:" + std::to_string(games));
        return true;
    }
    return false;
}

void AdHelper::Update() {
    if (!startChecker) return;
    countTimer -= engine::Time::deltaTime();
    if (countTimer > 0) return;
    // The timer is set, not increased, so leftover time is dropped and a long frame counts once: a
    // frame of 3 seconds moves the counters by 1.
    countTimer = 1;
    ++bannerSecondTimer;
    ++intiSecondTimer;
    AutoCheckBlockBanner();
    AutoCheckBlockInti();
}

// OnAdEvent already checks after each click, so this mainly lifts expired blocks and starts a new
// counting period. Clearing click at the end makes the limit apply to each period of checkMin
// minutes instead of the whole session.
void AdHelper::AutoCheckBlockBanner() {
    if (!bannerChecker.IsCheckBlockAdTime(bannerSecondTimer)) return;
    AdSdk* sdk = AdSdk::Existing();
    if (bannerChecker.blockAd) {
        if (!bannerChecker.CheckUnBlockAd()) {
            if (sdk) sdk->ShowBanner();
            ZeltoLog::Debug("Unblock Banner!");
        }
    } else if (bannerChecker.CheckBlockAd()) {
        if (sdk) sdk->HideBanner();
        ZeltoLog::Debug("blockBanner! show after:" + std::to_string(bannerChecker.unBlockTime));
        Send(Event_ADBanner_Admob_Block);
    }
    bannerChecker.click = 0;
    bannerSecondTimer = 0;
}

void AdHelper::AutoCheckBlockInti() {
    if (!intiChecker.IsCheckBlockAdTime(intiSecondTimer)) return;
    if (intiChecker.blockAd) {
        if (!intiChecker.CheckUnBlockAd()) ZeltoLog::Debug("Unblock inti!");
    } else if (intiChecker.CheckBlockAd()) {
        ZeltoLog::Debug("blockInti! show after:" + std::to_string(intiChecker.unBlockTime));
        Send(Event_ADInterstitial_Admob_Block);
    }
    intiChecker.click = 0;
    intiSecondTimer = 0;
}

void AdHelper::CheckBlockBanner() {
    if (!bannerChecker.CheckBlockAd()) return;
    if (AdSdk* sdk = AdSdk::Existing()) sdk->HideBanner();
    Send(Event_ADBanner_Admob_Block);
    ZeltoLog::Debug("blockBanner! show after:" + std::to_string(bannerChecker.unBlockTime));
    // Clicks that led to this block must not count towards the next one, and the period starts
    // again from here.
    bannerChecker.click = 0;
    bannerSecondTimer = 0;
}

void AdHelper::CheckBlockInti() {
    if (!intiChecker.CheckBlockAd()) return;
    Send(Event_ADInterstitial_Admob_Block);
    ZeltoLog::Debug("block inti! show after:" + std::to_string(intiChecker.unBlockTime));
    intiChecker.click = 0;
    intiSecondTimer = 0;
}

void AdHelper::Save() {
    ZeltoLog::Debug("Save bannerChecker.unBlockTime:" + std::to_string(bannerChecker.unBlockTime));
    ZeltoLog::Debug("Save intiChecker.unBlockTime:" + std::to_string(intiChecker.unBlockTime));
    ZeltoPlayerPrefs::SaveInt64(Prefs_UnblockBannerTime, bannerChecker.unBlockTime);
    ZeltoPlayerPrefs::SaveInt64(Prefs_UnblockIntiTime, intiChecker.unBlockTime);
}

void AdHelper::OnApplicationPause(bool paused) {
    // Block times are saved on the way out because a mobile system may end a background app
    // without further notice. Counting stops until the app returns.
    if (paused) {
        startChecker = false;
        Save();
        return;
    }
    // A block can run out while the app is away; testing here lifts it on return instead of at the
    // end of the next period.
    if (bannerChecker.blockAd && !bannerChecker.CheckUnBlockAd()) {
        if (AdSdk* sdk = AdSdk::Existing()) sdk->ShowBanner();
        ZeltoLog::Debug("Unblock Banner!");
        bannerSecondTimer = 0;
    }
    if (intiChecker.blockAd && !intiChecker.CheckUnBlockAd()) {
        ZeltoLog::Debug("Unblock Inti!");
        intiSecondTimer = 0;
    }
    startChecker = true;
}
