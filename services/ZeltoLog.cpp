/*
 * Filters the support library's lines by a bit mask, formats those that pass and hands them to the
 * engine's log. The four level methods meet in Write, which checks the mask before any text is
 * built. LoadMaskFromSettings turns the settings text into a mask and applies it through
 * SetLogType, which keeps the mask and the engine's minimum level in step.
 */
#include "services/ZeltoLog.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "services/DateTime.h"
#include "services/TimerUtils.h"

namespace {

void Write(int permission, engine::LogLevel level, std::string_view module, std::string_view text) {
    if (!ZeltoLog::IsAllow(permission)) return;
    engine::Log::Write(level, ZeltoLog::Format(module, text));
}

}  // namespace

std::string ZeltoLog::Format(std::string_view tag, std::string_view text) {
    std::string out = TimerUtils::Now().ToString();
    out += ' ';
    out += tag;
    out += ' ';
    out += text;
    return out;
}

void ZeltoLog::Debug(std::string_view module, std::string_view text) {
    Write(Enable_Debug, engine::LogLevel::Debug, module, text);
}
void ZeltoLog::Info(std::string_view module, std::string_view text) {
    Write(Enable_Info, engine::LogLevel::Info, module, text);
}
void ZeltoLog::Warning(std::string_view module, std::string_view text) {
    Write(Enable_Warning, engine::LogLevel::Warning, module, text);
}
void ZeltoLog::Error(std::string_view module, std::string_view text) {
    Write(Enable_Error, engine::LogLevel::Error, module, text);
}

// Every requested bit must be set: with flag 4, permission 5 gives 4, not 5, and is refused.
// Enable_None asks for no bit and is therefore allowed under any mask.
bool ZeltoLog::IsAllow(int permission) { return (flag.load() & permission) == permission; }

void ZeltoLog::SetLogType(int logType) {
    // Stored first, because the report lines below read the new mask through IsAllow.
    flag = logType;
    // One past the highest level drops every line; when the mask is on, it is the filter, so
    // the engine passes everything down to debug.
    engine::Log::SetMinimumLevel(logType == Enable_None
                                     ? static_cast<engine::LogLevel>(static_cast<int>(engine::LogLevel::Error) + 1)
                                     : engine::LogLevel::Debug);
    // Writes to the engine's log directly, so switching Info off does not hide this report.
    auto line = [](const char* name, int bit) {
        engine::Log::Info(std::string("IsAllow ") + name + (IsAllow(bit) ? "True" : "False"));
    };
    line("Enable_Debug", Enable_Debug);
    line("Enable_Info", Enable_Info);
    line("Enable_Warning", Enable_Warning);
    line("Enable_Error", Enable_Error);
}

int ZeltoLog::MaskFromSettingsText(std::string_view settingsJson, bool& ok) {
    ok = false;
    // The last argument turns a syntax error into a discarded value instead of an exception.
    auto j = nlohmann::json::parse(settingsJson.begin(), settingsJson.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Enable_None;
    int mask = Enable_None;
    // Only a boolean false switches a level off; a 0 or a text counts as on. With just
    // isInfoLogEnable false the mask is 1 + 4 + 8 = 13.
    auto on = [&j](const char* name) {
        auto it = j.find(name);
        return it == j.end() || !it->is_boolean() || it->get<bool>();
    };
    if (on("isDebugLogEnable")) mask |= Enable_Debug;
    if (on("isInfoLogEnable")) mask |= Enable_Info;
    if (on("isWarringLogEnable")) mask |= Enable_Warning;
    if (on("isExceptionLogEnable")) mask |= Enable_Error;
    ok = true;
    return mask;
}

bool ZeltoLog::LoadMaskFromSettings() {
    auto text = engine::Resources::LoadText("ZeltoSdk/Settings");
    if (!text) return false;
    bool ok = false;
    int mask = MaskFromSettingsText(*text, ok);
    if (!ok) {
        engine::Log::Error("Error getting Settings: \"ZeltoSdk/Settings\" is not a JSON object");
        return false;
    }
    SetLogType(mask);
    return true;
}
