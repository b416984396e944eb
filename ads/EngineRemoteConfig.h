#pragma once
// The engine's remote-settings service. This engine has none on the desktop, so it holds no
// settings and is never ready; AdConfig then falls back to the local table.
#include <map>
#include <string>

#include "ads/RemoteConfigProvider.h"

class EngineRemoteConfig : public RemoteConfigProvider {
public:
    bool inited = false;
    bool ready = false;
    // What the engine's service holds (empty here; tests may fill it).
    std::map<std::string, std::string> settings;

    void Init() override;
    bool Ready() override;
    std::string GetValue(const std::string& key) override { return StringValue(key); }
    RemoteMode GetMode() override { return RemoteMode::Engine; }
    double DoubleValue(const std::string& key) override;
    bool BoolValue(const std::string& key) override;
    std::string StringValue(const std::string& key) override;
};
