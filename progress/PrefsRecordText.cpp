/*
 * Moves record texts in and out of the preference store and copies aside a value that cannot be
 * used. Both keep-aside methods get their copy from Backup and differ in what they log. Write
 * replaces the value without looking at it, so a text that fails to parse must be kept aside
 * before the next Write under its key.
 */
#include "progress/PrefsRecordText.h"

#include <climits>
#include <cstdio>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "services/TimerUtils.h"

std::optional<std::string> PrefsRecordText::Read(std::string_view key) {
    auto& prefs = engine::Prefs();
    if (!prefs.HasKey(key)) return std::nullopt;
    // Passed as the default: getting it back means the key exists but GetString found no text
    // under it.
    static constexpr std::string_view kNotText = "\x01not-a-text\x01";
    std::string text = prefs.GetString(key, kNotText);
    if (text == kNotText) {
        // An integer or a float where a record's text belongs (a hand-edited store).
        const int a = prefs.GetInt(key, INT_MIN), b = prefs.GetInt(key, INT_MAX);
        // A stored integer comes back from both calls whatever the default, so 7 gives a == b and
        // the text "7". Differing answers are the two defaults, which leaves a float.
        std::string value = a == b ? std::to_string(a) : std::to_string(prefs.GetFloat(key));
        KeepAside(key, value, "it holds a number, not a record");
        return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    return text;
}

void PrefsRecordText::Write(std::string_view key, std::string_view text) {
    auto& prefs = engine::Prefs();
    prefs.SetString(key, text);
    prefs.FlushSoon();
}

namespace {

// Stores `text` under a new backup key of `key` (or finds it already there) and answers that key.
std::string Backup(std::string_view key, const std::string& text) {
    auto& prefs = engine::Prefs();
    const std::string prefix = PrefsRecordText::BackupPrefix(key);
    std::string backup;
    // The same text read again (another start before the record was rewritten) is kept once.
    for (const auto& existing : prefs.Keys()) {
        if (existing.rfind(prefix, 0) == 0 && prefs.GetString(existing) == text) {
            backup = existing;
            break;
        }
    }
    if (backup.empty()) {
        DateTime now = TimerUtils::Now();
        char stamp[32];
        std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.Year(), now.Month(), now.Day(), now.Hour(),
                      now.Minute(), now.Second());
        backup = prefix + stamp;
        // Two different texts kept within one second share a stamp; the second gets "-2", the next
        // "-3", so no earlier backup is overwritten.
        for (int n = 2; prefs.HasKey(backup); ++n) backup = prefix + stamp + "-" + std::to_string(n);
        prefs.SetString(backup, text);
        // Flush rather than the FlushSoon of Write, so the copy does not wait for the background
        // writer while the record may be overwritten.
        prefs.Flush();
    }
    return backup;
}

}  // namespace

std::string PrefsRecordText::KeepAside(std::string_view key, const std::string& text, std::string_view why) {
    const std::string backup = Backup(key, text);
    engine::Log::Error("Saved record \"" + std::string(key) + "\" is unreadable (" + std::string(why) +
                       "); its text is kept under \"" + backup + "\" and the record starts from its defaults");
    return backup;
}

std::string PrefsRecordText::KeepAsideFields(std::string_view key, const std::string& text,
                                             const std::vector<std::string>& problems) {
    const std::string backup = Backup(key, text);
    std::string why;
    for (const auto& p : problems) why += (why.empty() ? "" : "; ") + p;
    engine::Log::Error("Saved record \"" + std::string(key) + "\" has bad members (" + why + "); its text is kept under \"" +
                       backup + "\", those members take their defaults and the others keep their values");
    return backup;
}
