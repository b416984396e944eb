#pragma once
// The support library's settings asset "ZeltoSdk/Settings": log switches and the remote
// configuration mode. Loaded once; a missing or broken asset leaves no instance.
#include <memory>
#include <string>

#include "ads/RemoteConfigProvider.h"

struct ZeltoSdkSettings {
    std::string adTestDevice;
    bool isInfoLogEnable = true;
    bool isDebugLogEnable = true;
    bool isWarringLogEnable = true;
    bool isExceptionLogEnable = true;
    bool isLogEnable = false;
    RemoteMode remoteConfigMode = RemoteMode::Engine;
    bool isAdmobOpenbidding = false;
    bool isForceAdLocalConfig = false;
    std::string umengAppKey, umengChannel;

    // Null when the asset cannot be read ("Error getting Settings: ..." in the log).
    static const ZeltoSdkSettings* Instance();
    // Reads the asset's text; false for text that is not a settings object.
    static bool FromJson(const std::string& text, ZeltoSdkSettings& out, std::string& error);
    // Drops the loaded instance (tests).
    static void Reset();
    void LogInfo() const;
    int LogMask() const;
    void WriteSettingsToFile() const {}
};
