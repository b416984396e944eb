#pragma once
// The preference store: a persistent map from a text key to an integer, a float or a text,
// kept in one human-readable JSON file. Values are typed by their JSON kind (integer number,
// number with a fraction or exponent, string), so the file stays a flat, hand-editable object.
//
// Flush() is crash-safe: the whole map goes to a temporary file beside the store, which is
// synced and renamed over the old file, then the folder is synced. A crash at any point
// leaves either the old or the new file, never a mix; a leftover temporary file is ignored.
// FlushSoon() does the same on a background thread, so a save costs a frame no disk wait.
// Before a new text is renamed over the store, the old file becomes "prefs.json.bak". A store
// file that cannot be read is kept aside (never deleted) and the backup is loaded instead; with
// no usable backup the store starts empty.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine {

class PrefsStore {
public:
    // Loads the file when it exists; a missing file is an empty store.
    explicit PrefsStore(std::filesystem::path file);

    // A getter answers its default when the key is missing or holds another kind of value
    // (an integer read as text gives the default, as on mobile engines).
    // GetInt answers its default for an integer outside 32 bits; GetInt64 reads every integer.
    int GetInt(std::string_view key, int def = 0) const;
    std::int64_t GetInt64(std::string_view key, std::int64_t def = 0) const;
    std::string GetString(std::string_view key, std::string_view def = "") const;
    float GetFloat(std::string_view key, float def = 0.0f) const;

    // Setters change memory only; Flush() makes the change permanent.
    void SetInt(std::string_view key, int value);
    void SetInt64(std::string_view key, std::int64_t value);
    void SetString(std::string_view key, std::string_view value);
    void SetFloat(std::string_view key, float value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Every key, sorted.
    std::vector<std::string> Keys() const;

    // Writes the whole store to its file. False (and an error line) when anything fails; the
    // values in memory are kept either way, so a later flush can still succeed.
    bool Flush();
    // Hands the whole store, as it is now, to the background writer and returns at once. A
    // text still waiting for the same file is replaced; failures are logged. A store opened,
    // Flush() and WaitForWrites() wait for what is on the way, so no older text lands last.
    void FlushSoon();
    // Returns once every text handed to the background writer is written (or has failed).
    static void WaitForWrites();
    // The background writer's acknowledgement, for callers that must not block a frame:
    // WriteTicket() names everything handed over so far, and IsWritten(ticket) turns true once
    // all of it is written (or has failed, which is logged).
    static std::uint64_t WriteTicket();
    static bool IsWritten(std::uint64_t ticket);

    const std::filesystem::path& File() const { return file_; }
    // The temporary file that Flush() writes before renaming it over File().
    std::filesystem::path TempFile() const;
    // The last good store: the file as it was before the latest successful write. Loaded (and
    // logged) when File() is missing or cannot be read.
    std::filesystem::path BackupFile() const;

private:
    using Value = std::variant<std::int64_t, float, std::string>;

    void Load();
    std::string Serialise() const;

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
};

// The folder that holds the player's data: the folder given to SetDataDir, else
// $NINEFOLD_DATA_DIR, else $XDG_DATA_HOME/ninefold, else ~/.local/share/ninefold.
std::filesystem::path DefaultDataDir();
// Overrides the data folder (the --data-dir option); an empty path drops the override. When the
// process-wide store was opened from another default folder, it is reopened from the new one.
void SetDataDir(std::filesystem::path dir);

// The process-wide store, opened on first use from DefaultDataDir() / "prefs.json".
PrefsStore& Prefs();
// Replaces the process-wide store (tests point it at a temporary folder).
void SetPrefs(std::unique_ptr<PrefsStore> store);

}  // namespace engine
