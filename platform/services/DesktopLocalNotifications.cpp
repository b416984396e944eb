/*
 * Holds a schedule of reminders in a JSON file and shows the due ones through libnotify. Until
 * Start succeeds, changes, Poll and Pump do nothing; Start checks that a notification service
 * answers and then loads the file. From then on each change is written out at once, and Poll takes
 * the due entries, shows them or hands them to onReceived, and moves them on or removes them.
 * Clicks travel the other way: Pump runs the GLib callbacks, OnAction passes the click to the
 * presenter's onClicked, and the schedule forwards it to its own.
 */
#include "platform/services/DesktopLocalNotifications.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <libnotify/notify.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Temporary file, fsync, rename over the old one, fsync of the folder: a crash leaves the old
// schedule or the new one, never a mix.
bool WriteWhole(const fs::path& file, const std::string& data, std::string& why) {
    std::error_code ec;
    // A bare file name has no parent, but the sync at the end needs a folder to open, so the
    // current one stands for it.
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    fs::create_directories(folder, ec);
    const fs::path temp = fs::path(file.string() + ".tmp");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    size_t done = 0;
    bool ok = true;
    while (ok && done < data.size()) {
        // write may take fewer bytes than asked, so the loop goes on from `done`; a call
        // interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ok = false;
        else done += static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    // The rename waits until write, fsync and close have all succeeded, because renaming unsynced
    // data could leave an empty or partial file after a crash.
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) ok = false;
    if (!ok) {
        why = std::strerror(errno);
        ::unlink(temp.c_str());
        return false;
    }
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place here, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

std::unique_ptr<LocalNotifications>& Slot() {
    static std::unique_ptr<LocalNotifications> s;
    return s;
}

}  // namespace

// ------------------------------------------------------------------ libnotify

struct LibnotifyPresenter::Shown {
    LibnotifyPresenter* owner;
    // A copy, because Poll may erase the scheduled entry or change its time as soon as Show
    // returns, long before a click.
    LocalNotification notification;
};

LibnotifyPresenter::LibnotifyPresenter(std::string appName) : appName_(std::move(appName)) {}

LibnotifyPresenter::~LibnotifyPresenter() {
    // Dropping the last reference frees each action's data: no click can reach a gone presenter.
    for (NotifyNotification* note : shown_) {
        // Disconnected before the reference is dropped, so a late "closed" signal cannot call
        // OnClosed with a destroyed presenter.
        g_signal_handlers_disconnect_by_data(note, this);
        g_object_unref(G_OBJECT(note));
    }
    shown_.clear();
    if (inited_) notify_uninit();
}

// Called by libnotify while the GLib main context is iterated, which Pump does; `data` is the
// Shown that was attached in Show and belongs to the notification.
void LibnotifyPresenter::OnAction(NotifyNotification* note, char* action, void* data) {
    auto* shown = static_cast<Shown*>(data);
    engine::Log::Info(std::string("Notification clicked (") + (action ? action : "") + "): " + shown->notification.title);
    // Copied: the handler may close the notification, which frees `shown`.
    const LocalNotification clicked = shown->notification;
    LibnotifyPresenter* owner = shown->owner;
    if (owner->onClicked) owner->onClicked(clicked);
    (void)note;
}

void LibnotifyPresenter::OnClosed(NotifyNotification* note, void* data) { static_cast<LibnotifyPresenter*>(data)->Forget(note); }

// Drops the presenter's reference to one notification, either because it was closed or because
// Show has too many. A note that is not in the list is ignored, so the reference is given up once
// only.
void LibnotifyPresenter::Forget(NotifyNotification* note) {
    auto it = std::find(shown_.begin(), shown_.end(), note);
    if (it == shown_.end()) return;
    shown_.erase(it);
    g_signal_handlers_disconnect_by_data(note, this);
    g_object_unref(G_OBJECT(note));
}

// OnAction and OnClosed run inside this call, on the calling thread, so click handlers need no
// hand-over to it.
void LibnotifyPresenter::Pump() {
    if (!inited_) return;
    // Only what is ready now; a bounded number of sources so a busy bus cannot hold the frame.
    for (int i = 0; i < 16 && g_main_context_iteration(nullptr, FALSE); ++i) {
    }
}

// May be called again after a failure: notify_init is retried until it succeeds and is then not
// repeated, while the service is asked anew on each call.
bool LibnotifyPresenter::Available() {
    if (!inited_) inited_ = notify_init(appName_.c_str());
    if (!inited_) return false;
    // Asking the daemon who it is is the one call that needs it to be there.
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
    const bool answered = notify_get_server_info(&name, &vendor, &version, &spec);
    // The caller owns the returned strings. They start as null and g_free accepts null, so this
    // also holds when nothing answered.
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(spec);
    return answered;
}

bool LibnotifyPresenter::Show(const LocalNotification& n) {
    if (!inited_) return false;
    NotifyNotification* note = notify_notification_new(n.title.c_str(), n.text.c_str(), nullptr);
    if (!note) return false;
    auto image = n.userData.find("image_url");
    if (image != n.userData.end() && image->second.rfind("file://", 0) == 0)
        notify_notification_set_hint_string(note, "image-path", image->second.c_str());
    // The "default" action is the click on the notification itself.
    notify_notification_add_action(note, "default", "Open", &LibnotifyPresenter::OnAction, new Shown{this, n},
                                   [](gpointer data) { delete static_cast<Shown*>(data); });
    GError* error = nullptr;
    const bool ok = notify_notification_show(note, &error);
    if (error) {
        engine::Log::Warning(std::string("Notification not shown: ") + error->message);
        g_error_free(error);
    }
    if (!ok) {
        // Dropping the only reference also frees the attached Shown through the action's free
        // function, so it must not be deleted here as well.
        g_object_unref(G_OBJECT(note));
        return false;
    }
    // Kept until the service reports it closed: its click arrives through this object.
    g_signal_connect(note, "closed", G_CALLBACK(&LibnotifyPresenter::OnClosed), this);
    shown_.push_back(note);
    // New notes go to the back, so the front is the one shown longest ago. Each call adds one, so
    // forgetting one keeps the list within kKeptShown; a forgotten note no longer reports its
    // click.
    if (shown_.size() > kKeptShown) Forget(shown_.front());
    return true;
}

// ------------------------------------------------------------------ schedule

DesktopLocalNotifications::DesktopLocalNotifications(fs::path file, std::unique_ptr<NotificationPresenter> presenter)
    : file_(std::move(file)), presenter_(std::move(presenter)) {
    if (presenter_)
        presenter_->onClicked = [this](const LocalNotification& n) {
            // Looked up at click time, so a handler set after construction is the one used.
            // Capturing this works because the schedule owns the presenter.
            if (onClicked) onClicked(n);
        };
}

void DesktopLocalNotifications::Pump() {
    if (started_ && presenter_) presenter_->Pump();
}

std::string DesktopLocalNotifications::ToText(const std::map<std::int64_t, LocalNotification>& entries, bool enabled,
                                              int badge) {
    nlohmann::json j{{"enabled", enabled}, {"badge", badge}, {"notifications", nlohmann::json::object()}};
    for (const auto& [id, n] : entries) {
        // JSON object keys are strings, so the identifier is written in decimal and FromText turns
        // it back into a number.
        j["notifications"][std::to_string(id)] = {{"title", n.title},       {"text", n.text},
                                                  {"fireAt", n.fireAt},     {"repeatSeconds", n.repeatSeconds},
                                                  {"userData", n.userData}, {"badge", n.badge}};
    }
    // The replace handler turns invalid UTF-8 in a title or text into a replacement character; the
    // default handler would throw and nothing would be saved.
    return j.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool DesktopLocalNotifications::FromText(const std::string& text, std::map<std::int64_t, LocalNotification>& entries,
                                         bool& enabled, int& badge, std::string& why) {
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Missing keys, wrong types and bad numbers all throw types derived from std::exception, so
    // one handler turns them into `why`. Fields read with at() are required; those read with
    // value() have a default when absent.
    try {
        std::map<std::int64_t, LocalNotification> read;
        for (const auto& [key, v] : j.at("notifications").items()) {
            LocalNotification n;
            size_t used = 0;
            n.identifier = std::stoll(key, &used);
            // std::stoll stops at the first character that is not a digit: "12x" gives 12 with
            // used = 2, but the key has 3 characters, so it is rejected.
            if (used != key.size()) throw std::invalid_argument("identifier " + key);
            n.title = v.at("title").get<std::string>();
            n.text = v.at("text").get<std::string>();
            n.fireAt = v.at("fireAt").get<std::int64_t>();
            n.repeatSeconds = v.value("repeatSeconds", std::int64_t{0});
            n.userData = v.value("userData", std::map<std::string, std::string>{});
            n.badge = v.value("badge", 0);
            // Zero means the reminder fires once; Poll has no meaning for an interval below that.
            if (n.repeatSeconds < 0) throw std::invalid_argument("negative interval");
            read[n.identifier] = n;
        }
        enabled = j.value("enabled", true);
        badge = j.value("badge", 0);
        // Replaced last, so a bad entry anywhere leaves the caller's entries as they were.
        entries = std::move(read);
    } catch (const std::exception& e) {
        why = e.what();
        return false;
    }
    return true;
}

void DesktopLocalNotifications::Load() {
    std::error_code ec;
    // No file yet is not an error: the schedule stays empty.
    if (!fs::exists(file_, ec)) return;
    std::string text;
    {
        FILE* f = std::fopen(file_.c_str(), "rb");
        if (!f) {
            engine::Log::Error("Reminders: cannot read " + file_.string() + "; starting with none");
            return;
        }
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    std::string why;
    if (!FromText(text, entries_, enabled_, badge_, why)) {
        // Kept for a look, never deleted; the schedule starts empty.
        const fs::path aside = file_.string() + ".unreadable." + std::to_string(std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()));
        // Moving the file aside keeps the next Save from replacing it.
        fs::rename(file_, aside, ec);
        engine::Log::Error("Reminders: " + file_.string() + " is not a schedule (" + why + "); kept as " +
                           aside.string() + ", starting with none");
        entries_.clear();
    }
}

// Writes the complete state each time. A failure is only logged: the schedule in memory stays in
// force, and the next change tries to write all of it again.
void DesktopLocalNotifications::Save() {
    std::string why;
    if (!WriteWhole(file_, ToText(entries_, enabled_, badge_), why))
        engine::Log::Error("Reminders: cannot write " + file_.string() + ": " + why);
}

bool DesktopLocalNotifications::Start() {
    if (started_) return true;
    // A failed start leaves started_ false, so it can be tried again later, and the changing
    // methods stay off, so a file that has not been loaded is not overwritten.
    if (!presenter_ || !presenter_->Available()) return false;
    started_ = true;
    Load();
    return true;
}

void DesktopLocalNotifications::SetBadge(int count) {
    if (!started_) return;
    badge_ = count;
    Save();
}

void DesktopLocalNotifications::Schedule(const LocalNotification& notification) {
    if (!started_) return;
    // An entry with the same identifier is replaced, not added. A time already past is allowed and
    // comes due at the next Poll.
    entries_[notification.identifier] = notification;
    Save();
}

void DesktopLocalNotifications::CancelAll() {
    if (!started_) return;
    entries_.clear();
    Save();
}

void DesktopLocalNotifications::SetEnabled(bool enabled) {
    if (!started_) return;
    enabled_ = enabled;
    Save();
}

std::vector<LocalNotification> DesktopLocalNotifications::Scheduled() const {
    std::vector<LocalNotification> out;
    // The order is by identifier, the map's key, not by time.
    for (const auto& [id, n] : entries_) out.push_back(n);
    return out;
}

// Handles what is due at `now`, in the same time unit as fireAt. With the game in front, entries
// go to onReceived instead of the screen; so do those the presenter fails to show.
void DesktopLocalNotifications::Poll(std::int64_t now, bool inFront) {
    if (!started_) return;
    std::vector<LocalNotification> received;
    bool changed = false;
    for (auto it = entries_.begin(); it != entries_.end();) {
        LocalNotification& n = it->second;
        if (n.fireAt > now) {
            ++it;
            continue;
        }
        changed = true;
        if (!enabled_) {
            // Switched off: nothing shows, the schedule still moves on.
        } else if (inFront) {
            // Copied before the time is moved on below, so the game sees the time the reminder was
            // due.
            received.push_back(n);
        } else if (presenter_ && !presenter_->Show(n)) {
            received.push_back(n);  // not shown: the game hears of it instead
        }
        if (n.repeatSeconds > 0) {
            // Firings missed meanwhile collapse into one. With fireAt 100, an interval of 60 and
            // now 250, 150 / 60 is 2, plus 1 is 3, so the next time is 280. The plus 1 always
            // moves it past `now`, also when fireAt equals now.
            const std::int64_t missed = (now - n.fireAt) / n.repeatSeconds + 1;
            n.fireAt += missed * n.repeatSeconds;
            ++it;
        } else {
            // erase returns the next entry, which is why the loop header does not advance the
            // iterator.
            it = entries_.erase(it);
        }
    }
    if (changed) Save();
    // Called after the loop and the save, so a handler may call Schedule or CancelAll without
    // disturbing the iteration, and it finds the schedule already moved on.
    if (!received.empty() && onReceived) onReceived(received);
}

// ------------------------------------------------------------------ the service in use

LocalNotifications& LocalNotificationService() {
    // Built on first use but not started; the caller has to call Start.
    auto& s = Slot();
    if (!s)
        s = std::make_unique<DesktopLocalNotifications>(engine::DefaultDataDir() / "notifications.json",
                                                        std::make_unique<LibnotifyPresenter>("Ninefold"));
    return *s;
}

// The previous service is destroyed, so references to it end here. Null makes the next
// LocalNotificationService call build the default one again.
void SetLocalNotificationService(std::unique_ptr<LocalNotifications> service) { Slot() = std::move(service); }

}  // namespace platform
