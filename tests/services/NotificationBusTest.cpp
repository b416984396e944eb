// Reminders through the real libnotify path on a private session bus: a small notification
// service of our own (org.freedesktop.Notifications over GDBus, on a thread of its own) shows
// what the game sends and clicks it as a desktop would; the click must reach onClicked on the
// game's main thread through the per-frame Pump(). The test runs itself again under
// dbus-run-session; without it, it is skipped.
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/services/DesktopLocalNotifications.h"

namespace {

using namespace std::chrono_literals;

// Environment variable that tells the two runs of the test apart: unset in the outer process, set
// to 1 in the copy started on the private bus.
constexpr const char* kMarker = "NF_NOTIFICATION_TEST_BUS";

// GDBus serves calls by this description, so its argument types must agree with the format strings
// in OnCall and with the signals sent from Click.
const char kIntrospection[] =
    "<node><interface name='org.freedesktop.Notifications'>"
    "<method name='GetCapabilities'><arg type='as' direction='out'/></method>"
    "<method name='Notify'><arg type='s' direction='in'/><arg type='u' direction='in'/><arg type='s' direction='in'/>"
    "<arg type='s' direction='in'/><arg type='s' direction='in'/><arg type='as' direction='in'/>"
    "<arg type='a{sv}' direction='in'/><arg type='i' direction='in'/><arg type='u' direction='out'/></method>"
    "<method name='CloseNotification'><arg type='u' direction='in'/></method>"
    "<method name='GetServerInformation'><arg type='s' direction='out'/><arg type='s' direction='out'/>"
    "<arg type='s' direction='out'/><arg type='s' direction='out'/></method>"
    "<signal name='NotificationClosed'><arg type='u'/><arg type='u'/></signal>"
    "<signal name='ActionInvoked'><arg type='u'/><arg type='s'/></signal>"
    "</interface></node>";

// The desktop's notification service, as far as the game uses it.
class TestNotificationService {
public:
    // One Notify call as received. The actions list is flat, a key followed by its label.
    struct Note {
        std::uint32_t id;
        std::string summary, body;
        std::vector<std::string> actions;
    };

    // The thread starts in the body, when the members declared after thread_ are already built.
    // The wait ends as soon as Run() reports success or failure, or after five seconds, so callers
    // must check Running() before using the service.
    TestNotificationService() {
        thread_ = std::thread([this] { Run(); });
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, 5s, [this] { return state_ != State::Starting; });
    }
    ~TestNotificationService() {
        // The quit is queued on the service's context instead of called from here. Run() publishes
        // context_ just before it enters the loop, and a direct quit in that gap would be lost,
        // leaving join() waiting. After a failed start context_ is null and the thread ends by
        // itself.
        if (context_)
            g_main_context_invoke(context_, [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            }, loop_);
        if (thread_.joinable()) thread_.join();
    }
    bool Running() {
        std::lock_guard lock(mutex_);
        return state_ == State::Running;
    }
    std::string Error() {
        std::lock_guard lock(mutex_);
        return error_;
    }
    // Returns a copy, since the service thread may append to the list while the caller reads.
    std::vector<Note> Notes() {
        std::lock_guard lock(mutex_);
        return notes_;
    }
    // What a desktop does when the player clicks the notification: the "default" action, then
    // the notification closes (reason 2, dismissed by the user).
    void Click(std::uint32_t id) {
        // Carries the arguments to the service thread; the destroy callback deletes it once the
        // signals are sent.
        struct Job {
            TestNotificationService* self;
            std::uint32_t id;
        };
        // Only queues the work: Click() returns before the signals have gone out, and it needs a
        // running service because context_ is set on success alone. On the service thread
        // connection_ can be used without the lock.
        g_main_context_invoke_full(context_, G_PRIORITY_DEFAULT, [](gpointer data) -> gboolean {
            auto* job = static_cast<Job*>(data);
            g_dbus_connection_emit_signal(job->self->connection_, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "ActionInvoked",
                                          g_variant_new("(us)", job->id, "default"), nullptr);
            g_dbus_connection_emit_signal(job->self->connection_, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "NotificationClosed",
                                          g_variant_new("(uu)", job->id, 2u), nullptr);
            // Writes out both signals before the job ends instead of leaving them in the
            // connection's send queue.
            g_dbus_connection_flush_sync(job->self->connection_, nullptr, nullptr);
            return G_SOURCE_REMOVE;
        }, new Job{this, id}, [](gpointer data) { delete static_cast<Job*>(data); });
    }

private:
    enum class State { Starting, Running, Failed };

    // Takes ownership of the error, copies its text before freeing it, and wakes the constructor.
    void Fail(GError* e) {
        std::lock_guard lock(mutex_);
        error_ = e ? e->message : "unknown";
        if (e) g_error_free(e);
        state_ = State::Failed;
        changed_.notify_all();
    }

    // Body of the service thread. Each step runs only if the one before it succeeded, so a failure
    // falls through as null or 0 to the reply check, with at most one GError set on the way.
    // Cleanup at the end is shared by both outcomes and releases only what was made.
    void Run() {
        GMainContext* context = g_main_context_new();
        // GDBus delivers calls for a registered object to the context that was the thread's
        // default at registration, so this must come before the object is registered.
        g_main_context_push_thread_default(context);
        GError* e = nullptr;
        gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &e);
        // A connection of its own, so its calls are served on this thread's context.
        if (address)
            connection_ = g_dbus_connection_new_for_address_sync(
                address,
                GDBusConnectionFlags(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT | G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, nullptr, &e);
        g_free(address);
        GDBusNodeInfo* info = connection_ ? g_dbus_node_info_new_for_xml(kIntrospection, &e) : nullptr;
        static const GDBusInterfaceVTable vtable = {&TestNotificationService::OnCall, nullptr, nullptr, {}};
        guint registration = info ? g_dbus_connection_register_object(connection_, "/org/freedesktop/Notifications",
                                                                       info->interfaces[0], &vtable, this, nullptr, &e)
                                  : 0;
        // The object is registered before the name is requested, so a client that finds the name
        // also finds the object. The synchronous call needs no running main loop.
        GVariant* owned = registration ? g_dbus_connection_call_sync(
                                             connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                             "RequestName", g_variant_new("(su)", "org.freedesktop.Notifications", 4u),
                                             G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr, &e)
                                       : nullptr;
        guint32 reply = 0;
        if (owned) {
            g_variant_get(owned, "(u)", &reply);
            g_variant_unref(owned);
        }
        // The reply stays 0 when an earlier step failed, and e then holds the cause. When the bus
        // answered but did not grant the name there is no GError yet, so one is made for Fail() to
        // report.
        if (reply != 1) {
            if (!e) e = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_EXISTS, "the notification service name is taken");
            Fail(e);
        } else {
            // The loop must exist before the state turns to Running, because the destructor passes
            // loop_ on as soon as it sees context_.
            loop_ = g_main_loop_new(context, FALSE);
            {
                std::lock_guard lock(mutex_);
                context_ = context;
                state_ = State::Running;
                changed_.notify_all();
            }
            // Blocks here and serves calls until the destructor's queued quit runs.
            g_main_loop_run(loop_);
            g_main_loop_unref(loop_);
        }
        if (registration) g_dbus_connection_unregister_object(connection_, registration);
        if (info) g_dbus_node_info_unref(info);
        if (connection_) g_object_unref(connection_);
        g_main_context_pop_thread_default(context);
        g_main_context_unref(context);
    }

    // Answers the game's calls on the service thread. Each branch must reply exactly once, as the
    // caller waits for the answer.
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method, GVariant* params,
                       GDBusMethodInvocation* call, gpointer data) {
        auto* self = static_cast<TestNotificationService*>(data);
        const std::string m = method;
        if (m == "GetServerInformation") {
            g_dbus_method_invocation_return_value(call, g_variant_new("(ssss)", "nf-test", "Ninefold tests", "1.0", "1.2"));
        } else if (m == "GetCapabilities") {
            // The array has no closing null, so its length is passed along.
            const gchar* caps[] = {"actions", "body"};
            g_dbus_method_invocation_return_value(call, g_variant_new("(@as)", g_variant_new_strv(caps, 2)));
        } else if (m == "Notify") {
            const gchar *app = nullptr, *icon = nullptr, *summary = nullptr, *body = nullptr;
            guint32 replaces = 0;
            gint32 timeout = 0;
            GVariantIter* actions = nullptr;
            GVariant* hints = nullptr;
            // The strings are borrowed from params and copied into the note below; the iterator
            // and the hints are owned here and must be released.
            g_variant_get(params, "(&su&s&s&sas@a{sv}i)", &app, &replaces, &icon, &summary, &body, &actions, &hints, &timeout);
            Note note{0, summary, body, {}};
            const gchar* a = nullptr;
            while (g_variant_iter_next(actions, "&s", &a)) note.actions.push_back(a);
            g_variant_iter_free(actions);
            g_variant_unref(hints);
            {
                std::lock_guard lock(self->mutex_);
                // A nonzero replaces id is kept, otherwise the next number is taken, so the first
                // new note gets 1. A replacement is appended too, which makes notes_ a log of
                // Notify calls and not a list of what is on screen.
                note.id = replaces ? replaces : ++self->lastId_;
                self->notes_.push_back(note);
            }
            g_dbus_method_invocation_return_value(call, g_variant_new("(u)", note.id));
        } else if (m == "CloseNotification") {
            guint32 id = 0;
            g_variant_get(params, "(u)", &id);
            // Closing on request also emits the closed signal, so the game learns of it the same
            // way as after a click.
            g_dbus_connection_emit_signal(self->connection_, nullptr, "/org/freedesktop/Notifications",
                                          "org.freedesktop.Notifications", "NotificationClosed", g_variant_new("(uu)", id, 3u),
                                          nullptr);
            g_dbus_method_invocation_return_value(call, nullptr);
        } else {
            g_dbus_method_invocation_return_dbus_error(call, "org.freedesktop.DBus.Error.UnknownMethod", method);
        }
    }

    std::thread thread_;
    // Guards state_, error_, notes_ and lastId_, which are shared between the test's thread and
    // the service thread.
    std::mutex mutex_;
    std::condition_variable changed_;
    State state_ = State::Starting;
    std::string error_;
    GMainContext* context_ = nullptr;
    GMainLoop* loop_ = nullptr;
    GDBusConnection* connection_ = nullptr;
    std::vector<Note> notes_;
    std::uint32_t lastId_ = 0;
};

// True if an executable of that name is in a PATH directory. Empty entries are skipped, and an
// unset PATH finds nothing.
bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string d; std::getline(dirs, d, ':');)
        if (!d.empty() && ::access((std::filesystem::path(d) / program).c_str(), X_OK) == 0) return true;
    return false;
}

}  // namespace

TEST(NotificationBusTest, AClickOnAShownReminderReachesTheGameOnItsMainThread) {
    if (!std::getenv(kMarker)) {
        // This process: run the test again in a session bus of its own.
        if (!OnPath("dbus-run-session")) GTEST_SKIP() << "dbus-run-session not found (Debian package dbus-daemon): skipped";
        // The process id keeps runs that share the temporary directory from writing to the same
        // log.
        const auto log = std::filesystem::path(::testing::TempDir()) / ("nf-bus-" + std::to_string(::getpid()) + ".log");
        // The numeric process id matters: /proc/self/exe would be resolved by dbus-run-session and
        // name that program instead of this test. The path stays valid because this process waits
        // in std::system().
        const std::string cmd = std::string(kMarker) + "=1 dbus-run-session -- /proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=NotificationBusTest.* > '" + log.string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        std::ifstream in(log);
        std::stringstream out;
        out << in.rdbuf();
        std::filesystem::remove(log);
        // A machine where the bus itself cannot start (no session configuration) says so.
        if (out.str().find("[ RUN      ] NotificationBusTest") == std::string::npos)
            GTEST_SKIP() << "dbus-run-session could not start a session bus: skipped\n" << out.str();
        EXPECT_EQ(status, 0) << out.str();
        // The exit status alone is not enough, since a run whose test was skipped also ends with
        // 0.
        EXPECT_NE(out.str().find("[  PASSED  ] 1 test"), std::string::npos) << out.str();
        return;
    }

    // Declared before the game's service, so it is destroyed after it and can answer until the
    // presenter is gone.
    TestNotificationService desktop;
    ASSERT_TRUE(desktop.Running()) << desktop.Error();
    const auto dir = std::filesystem::path(::testing::TempDir()) / ("nf-bus-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    auto owned = std::make_unique<platform::LibnotifyPresenter>("Ninefold");
    // The service takes ownership below; this pointer stays usable for ShownKept() as long as the
    // service lives.
    platform::LibnotifyPresenter* presenter = owned.get();
    platform::DesktopLocalNotifications service(dir / "notifications.json", std::move(owned));
    ASSERT_TRUE(service.Start()) << "the service answers on this bus";

    std::vector<platform::LocalNotification> clicked;
    std::thread::id clickThread;
    service.onClicked = [&](const platform::LocalNotification& n) {
        clicked.push_back(n);
        clickThread = std::this_thread::get_id();
    };
    platform::LocalNotification reminder;
    reminder.identifier = 7;
    reminder.title = "Ninefold";
    reminder.text = "Your daily challenge is waiting";
    // Times are plain numbers handed to Poll(), so no real clock is involved: 1000 is due at 1001.
    reminder.fireAt = 1000;
    service.Schedule(reminder);
    // Due while the game is behind other windows: shown by the desktop, not reported received.
    bool received = false;
    service.onReceived = [&](const std::vector<platform::LocalNotification>&) { received = true; };
    service.Poll(1001, false);
    EXPECT_FALSE(received);
    std::vector<TestNotificationService::Note> notes = desktop.Notes();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0].summary, reminder.title);
    EXPECT_EQ(notes[0].body, reminder.text);
    ASSERT_GE(notes[0].actions.size(), 2u);
    EXPECT_EQ(notes[0].actions[0], "default") << "a click on the notification itself is asked for";
    EXPECT_EQ(presenter->ShownKept(), 1u);

    desktop.Click(notes[0].id);
    // Nothing arrives between frames: only the frame's Pump() hands the click over.
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(clicked.empty());
    const auto end = std::chrono::steady_clock::now() + 3s;
    // The click and the closing are separate signals and may arrive in different Pump() calls, so
    // the loop waits for both. The deadline turns a lost signal into a failed check instead of a
    // hang.
    while ((clicked.empty() || presenter->ShownKept() > 0) && std::chrono::steady_clock::now() < end) {
        service.Pump();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0].identifier, 7);
    EXPECT_EQ(clicked[0].text, reminder.text);
    EXPECT_EQ(clickThread, std::this_thread::get_id()) << "on the thread that pumps, the game's main thread";
    EXPECT_EQ(presenter->ShownKept(), 0u) << "closed by the desktop: let go";

    // A desktop that never reports them closed cannot make the kept list grow without end.
    for (int i = 0; i < 40; ++i) {
        // New identifiers 100 to 139, with fireAt still 1000, so each reminder is due at the very
        // next Poll().
        reminder.identifier = 100 + i;
        service.Schedule(reminder);
        service.Poll(1002 + i, false);
    }
    // The clicked reminder plus these 40.
    EXPECT_EQ(desktop.Notes().size(), 41u);
    EXPECT_EQ(presenter->ShownKept(), platform::LibnotifyPresenter::kKeptShown);
    std::filesystem::remove_all(dir);
}
