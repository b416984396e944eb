#include "platform/engine/PrefsStore.h"
#include "platform/engine/NumberText.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <thread>

#include "platform/engine/Log.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

std::string ErrnoText() { return std::strerror(errno); }

std::string Quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// A float written with the fewest digits that read back as the same float: 0.1f is stored
// as 0.1, not as the 0.10000000149011612 of its double widening.
double ShortestDouble(float value) {
    return std::strtod(ShortestText(value).c_str(), nullptr);
}

// Local time as YYYYmmdd-HHMMSS for the name of a kept-aside file.
std::string StampNow() {
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Moves or copies a store file that could not be used to a name that no file has yet.
// Returns the new name, or an empty path when it could not be kept aside.
fs::path KeepAside(const fs::path& file, bool copy) {
    const std::string base = file.string() + ".corrupt-" + StampNow();
    for (int n = 1; n < 1000; ++n) {
        fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        std::error_code ec;
        if (fs::exists(target, ec) || ec) continue;
        if (copy) {
            if (fs::copy_file(file, target, fs::copy_options::none, ec)) return target;
        } else {
            // link() refuses an existing name, so a file appearing meanwhile is never replaced.
            if (::link(file.c_str(), target.c_str()) == 0) {
                ::unlink(file.c_str());
                return target;
            }
            if (errno == EEXIST) continue;
            fs::rename(file, target, ec);
            if (!ec) return target;
        }
        if (ec && ec != std::errc::file_exists) return {};
    }
    return {};
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

PrefsStore::PrefsStore(fs::path file) : file_(std::move(file)) {
    // A store reopened while its last save is still on the way reads that save.
    WaitForWrites();
    Load();
}

fs::path PrefsStore::TempFile() const { return fs::path(file_.string() + ".tmp"); }

namespace {

// The store file's text as a JSON object; discarded with `why` set when it is none.
nlohmann::json ReadStoreText(const fs::path& file, std::string& why) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        why = "not a file";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    if (in) ss << in.rdbuf();
    if (!in || in.bad()) {
        why = "cannot be read";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    const std::string text = ss.str();
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = text.empty() ? "it is empty" : "it is not valid JSON (a damaged byte, or cut short)";
    } else if (!doc.is_object()) {
        why = "it is not a JSON object";
        doc = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    return doc;
}

}  // namespace

fs::path PrefsStore::BackupFile() const { return fs::path(file_.string() + ".bak"); }

void PrefsStore::Load() {
    std::error_code ec;
    const bool mainExists = fs::exists(file_, ec);
    const bool backupExists = fs::exists(BackupFile(), ec);
    if (!mainExists && !backupExists) return;  // a first start; a leftover temporary file is ignored

    nlohmann::json doc;
    fs::path source = file_;
    std::string why;
    if (mainExists) doc = ReadStoreText(file_, why);
    if (!mainExists || doc.is_discarded()) {
        std::string lost;
        if (mainExists) {
            fs::path aside = KeepAside(file_, /*copy=*/false);
            lost = aside.empty() ? "cannot be read (" + why + ") and could not be kept aside"
                                 : "cannot be read (" + why + "); kept it as " + Quoted(aside);
        } else {
            lost = "is missing";
        }
        // The backup is the store as it was before the last write that succeeded.
        std::string backupWhy = "there is none";
        if (backupExists) {
            doc = ReadStoreText(BackupFile(), backupWhy);
            if (!doc.is_discarded()) {
                Log::Error("Preference store " + Quoted(file_) + " " + lost + "; loaded the last good copy " +
                           Quoted(BackupFile()));
                source = BackupFile();
            }
        }
        if (source != BackupFile()) {
            if (mainExists || backupExists)
                Log::Error("Preference store " + Quoted(file_) + " " + lost + ", and its backup cannot be used (" +
                           backupWhy + "); started with an empty store");
            return;
        }
    }

    std::vector<std::string> rejected;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        if (v.is_number_integer()) {
            // number_unsigned is also an integer kind; both must fit an int64.
            bool fits = !v.is_number_unsigned() || v.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT64_MAX);
            if (fits) {
                values_.emplace(it.key(), static_cast<std::int64_t>(v.get<std::int64_t>()));
                continue;
            }
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            if (std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max()) {
                values_.emplace(it.key(), static_cast<float>(d));
                continue;
            }
        } else if (v.is_string()) {
            values_.emplace(it.key(), v.get<std::string>());
            continue;
        }
        rejected.push_back(it.key());
    }
    if (!rejected.empty()) {
        // The readable values are used; the file as it was is copied aside so the rest is not lost.
        std::string keys;
        for (const auto& k : rejected) keys += (keys.empty() ? "\"" : ", \"") + k + "\"";
        fs::path aside = KeepAside(source, /*copy=*/true);
        Log::Error("Preference store " + Quoted(source) + ": ignored values that are not an integer, float or text: " +
                   keys + (aside.empty() ? "; could not copy the file aside" : "; copied the file to " + Quoted(aside)));
    }
}

int PrefsStore::GetInt(std::string_view key, int def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const auto* v = std::get_if<std::int64_t>(&it->second))
        if (*v >= INT32_MIN && *v <= INT32_MAX) return static_cast<int>(*v);
    return def;
}

std::int64_t PrefsStore::GetInt64(std::string_view key, std::int64_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const auto* v = std::get_if<std::int64_t>(&it->second)) return *v;
    return def;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view def) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(def);
}

float PrefsStore::GetFloat(std::string_view key, float def) const {
    auto it = values_.find(key);
    if (it != values_.end())
        if (const auto* v = std::get_if<float>(&it->second)) return *v;
    return def;
}

void PrefsStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), static_cast<std::int64_t>(value));
}

void PrefsStore::SetInt64(std::string_view key, std::int64_t value) { values_.insert_or_assign(std::string(key), value); }

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no infinity or NaN; storing one would make the file unreadable for this key.
        Log::Warning("Preference \"" + std::string(key) + "\": a float that is not finite is not stored");
        return;
    }
    values_.insert_or_assign(std::string(key), value);
}

bool PrefsStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PrefsStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}

void PrefsStore::DeleteAll() { values_.clear(); }

std::vector<std::string> PrefsStore::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_) keys.push_back(k);
    return keys;
}

std::string PrefsStore::Serialise() const {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        if (const auto* i = std::get_if<std::int64_t>(&value))
            doc[key] = *i;
        else if (const auto* f = std::get_if<float>(&value))
            doc[key] = ShortestDouble(*f);
        else
            doc[key] = std::get<std::string>(value);
    }
    // Text that is not valid UTF-8 is written with replacement characters rather than lost whole.
    return doc.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

namespace {

// Writes `data` as the whole store file: a temporary file beside it, synced and renamed over
// it, then the folder synced. One write at a time, whichever thread asks.
bool WriteStoreFile(const fs::path& file, const std::string& data) {
    static std::mutex writing;
    std::lock_guard lock(writing);
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder)) {
        Log::Error("Preference store: cannot create the folder " + Quoted(folder) + ": " +
                   (ec ? ec.message() : std::string("not a folder")));
        return false;
    }
    const fs::path temp = fs::path(file.string() + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Preference store: cannot write " + Quoted(temp) + ": " + ErrnoText());
        return false;
    }
    bool ok = WriteAll(fd, data);
    std::string why = ok ? "" : "write failed: " + ErrnoText();
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        why = "fsync failed: " + ErrnoText();
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        why = "close failed: " + ErrnoText();
    }
    if (ok) {
        // The new text is safely on disk: the file it replaces becomes the backup (a second
        // name for the same, complete file; nothing is copied). A missing file is a first save.
        const fs::path backup = fs::path(file.string() + ".bak"), backupTemp = fs::path(file.string() + ".bak.tmp");
        ::unlink(backupTemp.c_str());
        bool made = ::link(file.c_str(), backupTemp.c_str()) == 0;
        if (!made && errno != ENOENT && fs::exists(file)) {
            // A file system without hard links (the browser build's) gets a copy instead.
            const std::string linkError = ErrnoText();
            std::error_code ec;
            made = fs::copy_file(file, backupTemp, fs::copy_options::overwrite_existing, ec);
            if (!made)
                Log::Warning("Preference store: cannot keep the backup " + Quoted(backup) + ": " + linkError + ", " +
                             ec.message());
        }
        if (made && ::rename(backupTemp.c_str(), backup.c_str()) != 0) {
            Log::Warning("Preference store: cannot keep the backup " + Quoted(backup) + ": " + ErrnoText());
            ::unlink(backupTemp.c_str());
        }
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        why = "cannot rename it over " + Quoted(file) + ": " + ErrnoText();
    }
    if (!ok) {
        ::unlink(temp.c_str());
        Log::Error("Preference store: flush of " + Quoted(temp) + " failed, " + why);
        return false;
    }
    // The rename is only durable once the folder entry itself is on disk.
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0 || ::fsync(dirFd) != 0) {
        Log::Error("Preference store: cannot sync the folder " + Quoted(folder) + ": " + ErrnoText());
        if (dirFd >= 0) ::close(dirFd);
        return false;
    }
    ::close(dirFd);
    return true;
}

// Set once the background writer is gone (the process is ending): later saves write at once.
std::atomic<bool> writerClosed{false};

// The background writer. Each file has at most one text waiting; a newer one replaces it,
// since every text is the whole store. Texts of one file reach it in the order given.
class Writer {
public:
    Writer() {
        // Statics die in the reverse order of their making: the log must outlive the writer,
        // which may still report a failed write while the process ends.
        Log::SetSink(Log::SetSink(nullptr));
    }
    ~Writer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();  // the thread writes what is still waiting first
        writerClosed = true;
    }
    // False when no writer thread could be started: the caller writes itself.
    bool Post(const fs::path& file, std::string data) {
        {
            std::lock_guard lock(mutex_);
            if (noThreads_) return false;
            if (!thread_.joinable()) {
                try {
                    thread_ = std::thread([this] { Run(); });
                } catch (const std::system_error& e) {
                    // Said once: a platform without threads (the browser build) never gets one.
                    Log::Warning(std::string("Preference store: no background writer (") + e.what() +
                                 "); writing at once");
                    noThreads_ = true;
                    return false;
                }
            }
            // A newer text of the same file replaces the waiting one and takes its place in
            // every ticket: once it is written, so is everything it replaced.
            pending_.insert_or_assign(file, Entry{std::move(data), ++posted_});
        }
        wake_.notify_all();
        return true;
    }
    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return pending_.empty() && !busy_; });
    }
    std::uint64_t Ticket() {
        std::lock_guard lock(mutex_);
        return posted_;
    }
    // True when no text numbered `ticket` or lower is waiting or being written.
    bool Written(std::uint64_t ticket) {
        std::lock_guard lock(mutex_);
        if (busy_ && busySeq_ <= ticket) return false;
        for (const auto& [file, entry] : pending_)
            if (entry.seq <= ticket) return false;
        return true;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
            if (pending_.empty()) return;  // stopping with nothing left
            // The oldest text first, so tickets are acknowledged in the order they were taken.
            auto oldest = std::min_element(pending_.begin(), pending_.end(),
                                           [](const auto& a, const auto& b) { return a.second.seq < b.second.seq; });
            auto node = pending_.extract(oldest);
            busy_ = true;
            busySeq_ = node.mapped().seq;
            lock.unlock();
            WriteStoreFile(node.key(), node.mapped().text);
            lock.lock();
            busy_ = false;
            if (pending_.empty()) idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    struct Entry {
        std::string text;
        std::uint64_t seq = 0;
    };
    std::map<fs::path, Entry> pending_;
    std::uint64_t posted_ = 0, busySeq_ = 0;
    bool busy_ = false, stop_ = false, noThreads_ = false;
    std::thread thread_;
};

Writer& TheWriter() {
    static Writer writer;
    return writer;
}

}  // namespace

bool PrefsStore::Flush() {
    // A text still waiting for the writer is older than this one and must not land after it.
    WaitForWrites();
    return WriteStoreFile(file_, Serialise());
}

void PrefsStore::FlushSoon() {
    if (writerClosed) {
        Flush();
        return;
    }
    std::string data = Serialise();
    if (!TheWriter().Post(file_, data)) WriteStoreFile(file_, data);
}

void PrefsStore::WaitForWrites() {
    if (!writerClosed) TheWriter().Wait();
}

std::uint64_t PrefsStore::WriteTicket() { return writerClosed ? 0 : TheWriter().Ticket(); }

bool PrefsStore::IsWritten(std::uint64_t ticket) { return writerClosed || TheWriter().Written(ticket); }

// ---- process-wide store ----

namespace {

struct Globals {
    std::mutex mutex;
    std::unique_ptr<PrefsStore> store;
    bool storeIsDefault = false;  // opened from DefaultDataDir(), not handed in by SetPrefs
    std::optional<fs::path> dataDir;
};

Globals& G() {
    static Globals g;
    return g;
}

fs::path DefaultDataDirLocked(const Globals& g) {
    if (g.dataDir) return *g.dataDir;
    if (const char* dir = std::getenv("NINEFOLD_DATA_DIR"); dir && *dir) return fs::path(dir);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "ninefold";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local" / "share" / "ninefold";
    Log::Warning("No HOME, XDG_DATA_HOME or NINEFOLD_DATA_DIR set; keeping player data in ./ninefold-data");
    return fs::path("ninefold-data");
}

}  // namespace

fs::path DefaultDataDir() {
    std::lock_guard lock(G().mutex);
    return DefaultDataDirLocked(G());
}

void SetDataDir(fs::path dir) {
    auto& g = G();
    std::lock_guard lock(g.mutex);
    if (dir.empty())
        g.dataDir.reset();
    else
        g.dataDir = std::move(dir);
    const fs::path file = DefaultDataDirLocked(g) / "prefs.json";
    if (g.store && g.storeIsDefault && g.store->File() != file) {
        // Every change is flushed as it is made (the new store waits for writes on the way),
        // so reopening loses nothing.
        Log::Info("Preference store moved to " + Quoted(file));
        g.store = std::make_unique<PrefsStore>(file);
    }
}

PrefsStore& Prefs() {
    auto& g = G();
    std::lock_guard lock(g.mutex);
    if (!g.store) {
        g.store = std::make_unique<PrefsStore>(DefaultDataDirLocked(g) / "prefs.json");
        g.storeIsDefault = true;
    }
    return *g.store;
}

void SetPrefs(std::unique_ptr<PrefsStore> store) {
    auto& g = G();
    std::lock_guard lock(g.mutex);
    g.store = std::move(store);
    g.storeIsDefault = false;
}

}  // namespace engine
