/*
 * Copies key and value pairs from a remote configuration service into adConfigParams and answers
 * reads once a fetch has succeeded. Init hands over the defaults, makes a first copy and starts
 * the fetch; FetchComplete activates the result, opens the provider through isReady and copies
 * again. GetValue reads the copied map, while the typed accessors and StringValue ask the service
 * directly.
 */
#include "ads/FirebaseRemoteConfig.h"

#include "ads/AdLogicManager.h"
#include "ads/DefaultConfig.h"
#include "platform/engine/Resources.h"
#include "services/ZeltoLog.h"

std::map<std::string, std::string> FirebaseRemoteConfig::LoadDefaults() {
    std::map<std::string, std::string> defaults;
    auto text = engine::Resources::LoadText("Text/default");
    if (!text) return defaults;
    for (auto& [key, value] : DefaultConfig::ParseTable(*text, true, "LoadDefaults ")) {
        ZeltoLog::Debug("LoadDefaults init key: " + key + ", val: " + value);
        defaults[key] = value;
    }
    return defaults;
}

void FirebaseRemoteConfig::Init() {
    AdLogicManager* logic = AdLogicManager::Existing();
    // A call that comes too early returns without setting inited_, so Init can be called again
    // once the manager exists and FirebaseReady is true.
    if (inited_ || !service_ || !logic || !logic->FirebaseReady) return;
    inited_ = true;
    service_->SetDefaults(LoadDefaults());
    ZeltoLog::Debug("FirebaseRemoteConfig Init.");
    // This first copy stays hidden from GetValue, which answers "" until isReady is set by a
    // successful fetch.
    SetAdConfigParams();
    OnFetchData();
}

void FirebaseRemoteConfig::FetchDataAsync(std::int64_t fetchDataCache) {
    ZeltoLog::Debug("Fetching emoteConfig data... fetchDataCache = " + std::to_string(fetchDataCache));
    service_->Fetch(fetchDataCache, [this](bool ok) { FetchComplete(ok); });
}

void FirebaseRemoteConfig::FetchComplete(bool taskOk) {
    ZeltoLog::Debug(taskOk ? " Fetch completed successfully!" : " Fetch encountered an error.");
    // The service's own status decides what happens; taskOk only picks the log line. Pending and
    // failure leave isReady and the copied values as they were.
    switch (service_->LastFetchStatus()) {
        case platform::FetchStatus::Pending:
            ZeltoLog::Debug(" Latest Fetch call still pending.");
            return;
        case platform::FetchStatus::Failure:
            if (service_->LastFailureReason() == platform::FetchFailureReason::Throttled)
                ZeltoLog::Debug(" Fetch throttled until " + std::to_string(service_->ThrottledEndTime()));
            else
                ZeltoLog::Debug(" Fetch failed for unknown reason");
            return;
        case platform::FetchStatus::Success: {
            // The result is only logged: a false still leads to isReady and the copy below.
            const bool activated = service_->Activate();
            ZeltoLog::Debug(" Remote data loaded and ready (last fetch time " + std::to_string(service_->FetchTime()) +
                            "). , ActivateFetched = " + (activated ? "True" : "False"));
            isReady = true;
            SetAdConfigParams();
            ZeltoLog::Debug("FirebaseRemoteConfig Fetch Complete");
            return;
        }
    }
}

void FirebaseRemoteConfig::SetAdConfigParams() {
    const auto keys = service_->Keys();
    if (keys.empty()) {
        ZeltoLog::Debug("keys is null");
        return;
    }
    for (const std::string& key : keys) {
        const std::string value = service_->StringValue(key);
        // An empty value never erases a copied one: with "a" held as "1", a later "" for "a"
        // leaves "1" in place.
        if (value.empty()) continue;
        auto it = adConfigParams.find(key);
        if (it != adConfigParams.end()) {
            it->second = value;
            ZeltoLog::Debug("FirebaseRemoteConfig Update key: " + key + ", value: " + value);
        } else {
            adConfigParams[key] = value;
            ZeltoLog::Debug("FirebaseRemoteConfig Add New key: " + key + ", value: " + value);
        }
    }
}

std::string FirebaseRemoteConfig::GetValue(const std::string& key) {
    if (!isReady) return "";
    auto it = adConfigParams.find(key);
    return it == adConfigParams.end() ? "" : it->second;
}

double FirebaseRemoteConfig::DoubleValue(const std::string& key) { return isReady ? service_->DoubleValue(key) : 0; }
bool FirebaseRemoteConfig::BoolValue(const std::string& key) { return isReady && service_->BoolValue(key); }
std::string FirebaseRemoteConfig::StringValue(const std::string& key) {
    return isReady ? service_->StringValue(key) : std::string();
}
