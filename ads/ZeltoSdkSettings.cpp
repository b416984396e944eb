/*
 * Loads the settings asset on the first call to Instance and hands out the same object until
 * Reset. FromJson does the parsing and can be used alone, while LogMask and LogInfo turn the
 * loaded switches into a bit mask and a log line.
 */
#include "ads/ZeltoSdkSettings.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "services/ZeltoLog.h"

namespace {
std::unique_ptr<ZeltoSdkSettings>& Held() {
    static std::unique_ptr<ZeltoSdkSettings> held;
    return held;
}
// Remembers a failed load too, so a missing or broken asset is read and logged once, not on every
// Instance call.
bool tried = false;
const char* Flag(bool b) { return b ? "True" : "False"; }
}  // namespace

bool ZeltoSdkSettings::FromJson(const std::string& text, ZeltoSdkSettings& out, std::string& error) {
    // With exceptions turned off here, bad text gives a discarded value, which the next check
    // catches together with arrays and plain values.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return false;
    }
    try {
        // Filled aside and copied to out at the end, so a failure halfway leaves out untouched. A
        // missing key keeps the default; a value of the wrong type throws and ends in the catch
        // below.
        ZeltoSdkSettings s;
        s.adTestDevice = j.value("adTestDevice", s.adTestDevice);
        s.isInfoLogEnable = j.value("isInfoLogEnable", s.isInfoLogEnable);
        s.isDebugLogEnable = j.value("isDebugLogEnable", s.isDebugLogEnable);
        s.isWarringLogEnable = j.value("isWarringLogEnable", s.isWarringLogEnable);
        s.isExceptionLogEnable = j.value("isExceptionLogEnable", s.isExceptionLogEnable);
        s.isLogEnable = j.value("isLogEnable", s.isLogEnable);
        const int mode = j.value("remoteConfigMode", static_cast<int>(s.remoteConfigMode));
        // Only 0 to 3 are cast; 4 or -1 falls back to Engine.
        s.remoteConfigMode = mode >= 0 && mode <= 3 ? static_cast<RemoteMode>(mode) : RemoteMode::Engine;
        s.isAdmobOpenbidding = j.value("isAdmobOpenbidding", s.isAdmobOpenbidding);
        s.isForceAdLocalConfig = j.value("isForceAdLocalConfig", s.isForceAdLocalConfig);
        s.umengAppKey = j.value("umengAppKey", s.umengAppKey);
        s.umengChannel = j.value("umengChannel", s.umengChannel);
        out = s;
        return true;
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return false;
    }
}

const ZeltoSdkSettings* ZeltoSdkSettings::Instance() {
    if (!Held() && !tried) {
        tried = true;
        auto text = engine::Resources::LoadText("ZeltoSdk/Settings");
        ZeltoSdkSettings s;
        // Stands when there is no text; otherwise FromJson replaces it with its own reason.
        std::string error = "the asset is missing";
        if (text && FromJson(*text, s, error)) Held() = std::make_unique<ZeltoSdkSettings>(s);
        else engine::Log::Error("Error getting Settings: " + error);
    }
    return Held().get();
}

// Pointers returned earlier by Instance dangle after this; the next Instance call reads the asset
// again.
void ZeltoSdkSettings::Reset() {
    Held().reset();
    tried = false;
}

int ZeltoSdkSettings::LogMask() const {
    return (isDebugLogEnable ? ZeltoLog::Enable_Debug : 0) | (isInfoLogEnable ? ZeltoLog::Enable_Info : 0) |
           (isWarringLogEnable ? ZeltoLog::Enable_Warning : 0) | (isExceptionLogEnable ? ZeltoLog::Enable_Error : 0);
}

void ZeltoSdkSettings::LogInfo() const {
    ZeltoLog::IntegrationLog(std::string("Setting, isDebugLogEnable : ") + Flag(isDebugLogEnable) +
                             " , isInfoLogEnable : " + Flag(isInfoLogEnable) + " , isWarringLogEnable : " +
                             Flag(isWarringLogEnable) + " , isExceptionLogEnable : " + Flag(isExceptionLogEnable) +
                             " , remoteConfigMode : " + RemoteModeName(remoteConfigMode) +
                             " , isAdmobOpenbidding : " + Flag(isAdmobOpenbidding));
}
