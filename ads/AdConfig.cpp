/*
 * Chooses one configuration provider, waits until it answers, copies its option strings into plain
 * fields and then tells listeners. Init starts the OnInit routine, which settles remoteConfig,
 * calls ParseAll, sets ready and broadcasts, in that order. GetOpts asks whether the provider
 * itself is ready, so it already works inside ParseAll, while DoubleValue, BoolValue and
 * StringValue answer 0, false or empty text until the ready flag is set. Option strings have the
 * form name=value;name=value, and the parsers differ in how they treat repeated names and extra
 * equals signs.
 */
#include "ads/AdConfig.h"

#include "ads/AdSdk.h"
#include "ads/DefaultConfig.h"
#include "services/Messenger.h"
#include "services/Utils.h"
#include "services/ZeltoLog.h"

// These values hold until ParseAll runs, which assigns each of these fields again from the
// provider's options or from its own defaults.
void AdConfig::SetDefaultValue() {
    showBanner = showInterstitial = showRewardedVideo = showRectangle = false;
    show_delay = 0;
    video_menu = 10;
    show_interval = 3;
}

void AdConfig::Init(Providers remotes) {
    // A second call is ignored together with its list, so the routine starts once and options
    // already parsed are not reset to defaults.
    if (isInit) return;
    SetDefaultValue();
    availableRemotes = std::move(remotes);
    isInit = true;
    StartRoutine(OnInit());
}

engine::Routine AdConfig::OnInit() {
    ZeltoLog::IntegrationLog("Init...AdConfig...");
    remoteConfig.reset();
    if (!availableRemotes.empty()) {
        ZeltoLog::IntegrationLog(std::string("Init...AdConfig, Mode: ") + RemoteModeName(AdSdk::REMOTECONFIG_MODE));
        // The first provider with the wanted mode wins, so list order matters when two share a
        // mode. Null entries are skipped, and no match leaves remoteConfig null for the local
        // table below.
        for (auto& p : availableRemotes)
            if (p && p->GetMode() == AdSdk::REMOTECONFIG_MODE) {
                remoteConfig = p;
                break;
            }
    }
    if (!remoteConfig) {
        ZeltoLog::IntegrationLog("Init...AdConfig, remoteConfig is empty, set local config.");
        remoteConfig = std::make_shared<DefaultConfig>();
    }
    remoteConfig->Init();
    int polls = 0;
    std::shared_ptr<DefaultConfig> fallback;
    // The condition looks at whichever provider remoteConfig holds at the time, so replacing it
    // inside the loop is what ends the wait.
    while (!remoteConfig->Ready()) {
        ZeltoLog::IntegrationLog("Init...AdConfig, remoteConfig not ready.");
        co_await engine::WaitSeconds(1);
        ++polls;
        // Testing for exactly 10 creates the fallback once. The first provider stays in place
        // meanwhile, so if it becomes ready while the fallback is still loading, it is kept.
        if (polls == 10) {
            fallback = std::make_shared<DefaultConfig>();
            fallback->Init();
        }
        if (fallback && fallback->Ready()) {
            ZeltoLog::IntegrationLog("Init...AdConfig, local config ready.");
            remoteConfig = fallback;
            fallback.reset();
        }
    }
    ParseAll();
    ZeltoLog::IntegrationLog(std::string("Init...AdConfig, remoteConfig config ready. moed:") +
                             RemoteModeName(remoteConfig->GetMode()));
    // The flag comes before the broadcast: AdHelper, for one, calls StringValue while handling the
    // message and would get an empty string if the flag were still false.
    ready = true;
    Messenger::Broadcast(MessengerMessages::MESSAGE_ADCONFIG_READY);
}

// For example "admob=1;own=0;admob=2" gives the entries admob=2 and own=0, and so the single name
// admob. When the provider is missing or not ready the result is empty.
std::vector<std::string> AdConfig::EnabledNames(const std::string& key, const char* countLine, const char* itemLine) {
    // In the order of the option string; a repeated name keeps its first place, its later value.
    std::vector<std::pair<std::string, std::string>> entries;
    if (remoteConfig && remoteConfig->Ready()) {
        const std::string text = remoteConfig->GetValue(key);
        size_t start = 0;
        while (!text.empty() && start <= text.size()) {
            size_t end = text.find(';', start);
            // The last entry need not end with a semicolon: its end is then the end of the text,
            // which is also the test that leaves the loop below.
            if (end == std::string::npos) end = text.size();
            const std::string entry = text.substr(start, end - start);
            start = end + 1;
            const size_t eq = entry.find('=');
            if (eq != std::string::npos && eq > 0) {
                std::string name = entry.substr(0, eq), value = entry.substr(eq + 1);
                bool replaced = false;
                for (auto& e : entries)
                    if (e.first == name) {
                        e.second = value;
                        replaced = true;
                    }
                if (!replaced) entries.emplace_back(std::move(name), std::move(value));
            }
            if (end == text.size()) break;
        }
    }
    ZeltoLog::Debug(std::string(countLine) + std::to_string(entries.size()));
    std::vector<std::string> names;
    for (auto& [name, value] : entries) {
        const int state = Utils::ParserInt(value, 0);
        ZeltoLog::Debug(std::string(itemLine) + name + ", state: " + std::to_string(state));
        if (state != 0) names.push_back(name);
    }
    return names;
}

void AdConfig::ParseAll() {
    providers = EnabledNames("ad_provider", "ad_provider opts count: ", "OnInit ad provider = ");
    mediation_providers =
        EnabledNames("adm_provider", "adm_provider mediation_opts count: ", "OnInit mediation provider = ");
    adBreaks = EnabledNames("ad_break", "ad_break count: ", "OnInit ad break = ");

    // Switches compared with 1 are on for exactly that value; a 2 or a missing key leaves them
    // off. Fields kept as int, such as adResume, take the number as it is.
    Opts app = GetOpts("app_opts");
    ZeltoLog::Debug("app_opts count: " + std::to_string(app.size()));
    force_redirect = GetOptAsInt(app, "force_redirect", 0);
    redirect_url = GetOptAsString(app, "redirect_url", "");
    adSwitchMenu = GetOptAsInt(app, "switch_menu", 0) == 1;
    adAfterRate = GetOptAsInt(app, "ad_after_rate", 0) == 1;
    adResume = GetOptAsInt(app, "resume_ad", 0);

    Opts ad = GetOpts("ad_opts");
    ZeltoLog::Debug("ad_opts count: " + std::to_string(ad.size()));
    showBanner = GetOptAsInt(ad, "banner_on", 0) == 1;
    showInterstitial = GetOptAsInt(ad, "full_on", 0) == 1;
    showRewardedVideo = GetOptAsInt(ad, "rewardedvideo_on", 0) == 1;
    showRVInti = GetOptAsInt(ad, "rvfull_on", 0) == 1;
    showRectangle = GetOptAsInt(ad, "rect_on", 0) == 1;
    skip_version = GetOptAsString(ad, "skip_version", "");
    // The current value serves as its own default here, so a missing key keeps what the field
    // already held.
    retry_times = GetOptAsInt(ad, "retry_times", retry_times);
    retry_interval = GetOptAsInt(ad, "retry_interval", retry_interval);
    mediation = GetOptAsInt(ad, "mediation", 0);
    mediation2 = GetOptAsInt(ad, "mediation2", 0);
    bannerType = GetOptAsInt(ad, "banner_type", 0);

    Opts full = GetOpts("full_opts_extra");
    ZeltoLog::Debug("full_opts_extra count: " + std::to_string(full.size()));
    video_menu = GetOptAsInt(full, "video_menu", 10);
    show_delay = GetOptAsInt(full, "delay", 0);
    show_interval = GetOptAsInt(full, "times", 0);
    show_cd = GetOptAsInt(full, "cd", 0);
    full_mode = GetOptAsInt(full, "full_mode", 0);

    Opts age = GetOpts("age_opts");
    ZeltoLog::Debug("age_opts count: " + std::to_string(age.size()));
    forChildAge = GetOptAsInt(age, "forchild", 18);
}

AdConfig::Opts AdConfig::GetOpts(const std::string& key) {
    // An empty map, rather than an error, lets GetOptAsInt and GetOptAsString hand back their
    // defaults while no provider is ready.
    if (!remoteConfig || !remoteConfig->Ready()) return {};
    return ParserParams2Dict(remoteConfig->GetValue(key));
}

int AdConfig::GetOptAsInt(const Opts& opts, const std::string& key, int defaultVal) {
    auto it = opts.find(key);
    return it == opts.end() ? defaultVal : Utils::ParserInt(it->second, defaultVal);
}

std::string AdConfig::GetOptAsString(const Opts& opts, const std::string& key, const std::string& defaultVal) {
    auto it = opts.find(key);
    return it == opts.end() ? defaultVal : it->second;
}

// The first equals sign splits an entry, so a value may contain more of them: "redirect_url=a?b=c"
// gives the value "a?b=c". A repeated name keeps its last value, and a value cannot contain a
// semicolon.
AdConfig::Opts AdConfig::ParserParams2Dict(const std::string& paramStr) {
    Opts out;
    size_t start = 0;
    while (start <= paramStr.size() && !paramStr.empty()) {
        size_t end = paramStr.find(';', start);
        if (end == std::string::npos) end = paramStr.size();
        const std::string entry = paramStr.substr(start, end - start);
        start = end + 1;
        const size_t eq = entry.find('=');
        if (eq == std::string::npos || eq == 0) continue;
        out[entry.substr(0, eq)] = entry.substr(eq + 1);
        if (end == paramStr.size()) break;
    }
    return out;
}

// Unlike ParserParams2Dict this keeps order and repeated names, accepts an empty name, and drops
// an entry with a second equals sign: "a=1;b=2=3;a=4" gives a=1 and a=4.
std::vector<std::pair<std::string, std::string>> AdConfig::ParserParams(const std::string& paramStr) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (!paramStr.empty() && start <= paramStr.size()) {
        size_t end = paramStr.find(';', start);
        if (end == std::string::npos) end = paramStr.size();
        const std::string entry = paramStr.substr(start, end - start);
        start = end + 1;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos && entry.find('=', eq + 1) == std::string::npos)
            out.emplace_back(entry.substr(0, eq), entry.substr(eq + 1));
        if (end == paramStr.size()) break;
    }
    return out;
}

double AdConfig::DoubleValue(const std::string& key) { return ready && remoteConfig ? remoteConfig->DoubleValue(key) : 0; }
bool AdConfig::BoolValue(const std::string& key) { return ready && remoteConfig && remoteConfig->BoolValue(key); }
std::string AdConfig::StringValue(const std::string& key) {
    return ready && remoteConfig ? remoteConfig->StringValue(key) : std::string();
}
