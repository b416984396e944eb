#pragma once
// The remote-configuration provider: in-app defaults from "Text/default" (first pair of a key
// wins), a fetch of values at most an hour old, and the values copied once the fetch succeeded.
// Activation happens before the values are copied, so a run that gets remote values uses them
// from the moment the configuration is ready, never a mix of two configurations.
#include <map>
#include <memory>
#include <string>

#include "ads/RemoteConfigProvider.h"
#include "platform/services/RemoteConfigService.h"

class FirebaseRemoteConfig : public RemoteConfigProvider {
public:
    explicit FirebaseRemoteConfig(std::shared_ptr<platform::RemoteConfigService> service)
        : service_(std::move(service)) {}

    bool isReady = false;
    std::map<std::string, std::string> adConfigParams;

    void Init() override;
    bool Ready() override { return isReady; }
    std::string GetValue(const std::string& key) override;
    RemoteMode GetMode() override { return RemoteMode::Firebase; }
    double DoubleValue(const std::string& key) override;
    bool BoolValue(const std::string& key) override;
    std::string StringValue(const std::string& key) override;

    std::map<std::string, std::string> LoadDefaults();
    void OnFetchData() { FetchDataAsync(3600); }
    void FetchDataAsync(std::int64_t fetchDataCache);
    void SetAdConfigParams();

private:
    void FetchComplete(bool taskOk);
    std::shared_ptr<platform::RemoteConfigService> service_;
    bool inited_ = false;
};
