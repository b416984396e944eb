#pragma once
// The text of a saved record in the preference store, with the guard that no stored value the
// game cannot read is ever lost: it is kept aside under a backup key (logged with both keys)
// before anything may overwrite the record.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PrefsRecordText {
public:
    // The record's text; nullopt when the key is missing or empty. A number stored where a
    // record belongs is kept aside and counts as missing.
    static std::optional<std::string> Read(std::string_view key);
    // Stores the text and hands the store to the background writer.
    static void Write(std::string_view key, std::string_view text);
    // Keeps `text` under a new key "<key>.unreadable.<yyyyMMdd-HHmmss>[-n]" (or finds it already
    // kept there), logs the error with `why`, and answers the backup key.
    static std::string KeepAside(std::string_view key, const std::string& text, std::string_view why);
    // The same for a record read member by member: only the members named in `problems` take
    // their defaults, and the log says so.
    static std::string KeepAsideFields(std::string_view key, const std::string& text,
                                       const std::vector<std::string>& problems);
    // The prefix of every backup key of `key`.
    static std::string BackupPrefix(std::string_view key) { return std::string(key) + ".unreadable."; }
};
