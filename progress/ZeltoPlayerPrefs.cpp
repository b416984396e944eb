/*
 * Passes typed reads and saves on to the engine's preference store. Each save sets the value first
 * and then calls FlushSoon, so the new value is in the store when the write is asked for.
 */
#include "progress/ZeltoPlayerPrefs.h"

#include "platform/engine/PrefsStore.h"

int ZeltoPlayerPrefs::GetInt(std::string_view key, int defaultValue) { return engine::Prefs().GetInt(key, defaultValue); }

bool ZeltoPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
    // The default takes the same 1 or 0 form as a stored value, so one comparison serves both.
    return engine::Prefs().GetInt(key, defaultValue ? 1 : 0) == 1;
}

std::string ZeltoPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return engine::Prefs().GetString(key, defaultValue);
}

void ZeltoPlayerPrefs::SaveInt(std::string_view key, int value) {
    auto& prefs = engine::Prefs();
    prefs.SetInt(key, value);
    prefs.FlushSoon();
}

std::int64_t ZeltoPlayerPrefs::GetInt64(std::string_view key, std::int64_t defaultValue) {
    return engine::Prefs().GetInt64(key, defaultValue);
}

void ZeltoPlayerPrefs::SaveInt64(std::string_view key, std::int64_t value) {
    auto& prefs = engine::Prefs();
    prefs.SetInt64(key, value);
    prefs.FlushSoon();
}

// The flush is asked for inside SaveInt.
void ZeltoPlayerPrefs::SaveBool(std::string_view key, bool value) { SaveInt(key, value ? 1 : 0); }

void ZeltoPlayerPrefs::SaveString(std::string_view key, std::string_view value) {
    auto& prefs = engine::Prefs();
    prefs.SetString(key, value);
    prefs.FlushSoon();
}
