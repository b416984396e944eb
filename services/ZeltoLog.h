#pragma once
// The support library's logger: every line is "yyyy-MM-dd HH:mm:ss " + tag + " " + text, and a
// bit mask decides which levels are written at all. The game's own code logs through
// engine::Log directly; only support-library code goes through here.
#include <atomic>
#include <string>
#include <string_view>

class ZeltoLog {
public:
    static constexpr const char* TAG = "[Zelto]";
    static constexpr const char* TAG_INTEGRATION = "[Zelto.Integration]";

    static constexpr int Enable_None = 0;
    static constexpr int Enable_Debug = 1;
    static constexpr int Enable_Info = 2;
    static constexpr int Enable_Warning = 4;
    static constexpr int Enable_Error = 8;

    // The enabled bits; everything at start.
    static inline std::atomic<int> flag{Enable_Debug | Enable_Info | Enable_Warning | Enable_Error};

    // Local time, tag and text: "2026-03-05 14:03:07 [Zelto] text".
    static std::string Format(std::string_view tag, std::string_view text);

    static void Debug(std::string_view text) { Debug(TAG, text); }
    static void Debug(std::string_view module, std::string_view text);
    static void Info(std::string_view text) { Info(TAG, text); }
    static void Info(std::string_view module, std::string_view text);
    static void Warning(std::string_view text) { Warning(TAG, text); }
    static void Warning(std::string_view module, std::string_view text);
    static void Error(std::string_view text) { Error(TAG, text); }
    static void Error(std::string_view module, std::string_view text);

    // Start-up milestones ("Init...").
    static void IntegrationLog(std::string_view text) { Info(TAG_INTEGRATION, text); }

    // True when every bit of `permission` is enabled.
    static bool IsAllow(int permission);
    // The only way to change the mask. Enable_None also silences the engine's own log.
    static void SetLogType(int logType);

    // The mask built from the four switches of a settings object ("isDebugLogEnable",
    // "isInfoLogEnable", "isWarringLogEnable", "isExceptionLogEnable"; a missing switch counts
    // as on, as in a freshly made settings asset).
    static int MaskFromSettingsText(std::string_view settingsJson, bool& ok);
    // Reads the settings asset "ZeltoSdk/Settings" and applies its mask. A missing or broken
    // asset is logged and leaves the mask as it was (false).
    static bool LoadMaskFromSettings();
};
