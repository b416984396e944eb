#pragma once
// The process-wide broadcaster of named messages between the support library and the game.
// Every listener of one name has the same signature (no argument, or one to three typed
// arguments); a mismatch is a programming error and throws. Listeners are called at once, on
// the broadcaster's thread, in the order they were added, and stay for the life of the process.
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

// The message names in use.
struct MessengerMessages {
    // no arguments; AdConfig when the configuration is parsed
    static constexpr const char* MESSAGE_ADCONFIG_READY = "MESSAGE_ADCONFIG_READY";
    // no arguments; AdSdk when the ad items exist
    static constexpr const char* MESSAGE_ADSDK_ADITEMS_READY = "MESSAGE_ADSDK_ADITEMS_READY";
    // (AdBase*, AdEvent); every ad event and banner show
    static constexpr const char* MESSAGE_ADSDK_EVENT = "MESSAGE_ADSDK_EVENT";
    // (AdSdkError)
    static constexpr const char* MESSAGE_ADSDK_ERROR_EVENT = "MESSAGE_ADSDK_ERROR_EVENT";
    // no arguments; a rewarded video finished with no per-call callback waiting
    static constexpr const char* MESSAGE_REWARDED_VIDEO_COMPLETE = "MESSAGE_REWARDED_VIDEO_COMPLETE";
    // no arguments; the analytics back-ends are set up
    static constexpr const char* MESSAGE_ANALYTICS_INIT = "MESSAGE_ANALYTICS_INIT";
    // (ad value, ad network name, ad format name); each paid impression
    static constexpr const char* Msg_AdAdmob_OnPaidEvent = "Msg_AdAdmob_OnPaidEvent";
    // (SelfAdAsset*); a house-ad asset finished downloading
    static constexpr const char* AD_ASSET_DOWNLOAD_COMPLETED = "AD_ASSET_DOWNLOAD_COMPLETED";
};

class Messenger {
public:
    class ListenerException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    class BroadcastException : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Names whose listeners survive Cleanup(). Nothing adds to it, so Cleanup() empties all.
    static inline std::vector<std::string> permanentMessages;

    // Any callable with a fixed signature: AddListener("x", [](int n) { ... }).
    template <class F>
    static void AddListener(const std::string& eventType, F&& handler) {
        AddTyped(eventType, std::function(std::forward<F>(handler)));
    }

    // The argument types are deduced from the values; name them when a value would deduce
    // another type than the listeners take (Broadcast<std::string>("x", "text")).
    template <class... Args>
    static void Broadcast(const std::string& eventType, Args... args) {
        static_assert(sizeof...(Args) <= 3, "a message carries at most three arguments");
        std::vector<std::function<void(Args...)>> handlers;
        {
            std::lock_guard lock(Mutex());
            auto it = Table().find(eventType);
            if (it == Table().end() || !it->second) return;
            if (it->second->signature != std::type_index(typeid(void(Args...))))
                throw BroadcastException("Broadcasting message \"" + eventType +
                                         "\" but listeners have a different signature than the broadcaster.");
            // A copy, so that a listener may add listeners while it runs.
            handlers = static_cast<Listeners<Args...>&>(*it->second).handlers;
        }
        for (auto& h : handlers) h(args...);
    }

    // Removes every name that is not permanent.
    static void Cleanup();
    // How many listeners the name has (0 when none).
    static size_t ListenerCount(const std::string& eventType);

private:
    template <class... Args>
    static void AddTyped(const std::string& eventType, std::function<void(Args...)> handler) {
        static_assert(sizeof...(Args) <= 3, "a message carries at most three arguments");
        std::lock_guard lock(Mutex());
        auto& table = Table();
        auto it = table.find(eventType);
        if (it != table.end() && it->second && it->second->signature != std::type_index(typeid(void(Args...)))) {
            throw ListenerException("Attempting to add listener with inconsistent signature for event type " +
                                    eventType + ". Current listeners have type " + it->second->name +
                                    " and listener being added has type " + SignatureName<Args...>());
        }
        auto& slot = table[eventType];
        if (!slot) slot = std::make_unique<Listeners<Args...>>();
        static_cast<Listeners<Args...>&>(*slot).handlers.push_back(std::move(handler));
    }

    struct ListenersBase {
        ListenersBase(std::type_index sig, std::string n) : signature(sig), name(std::move(n)) {}
        virtual ~ListenersBase() = default;
        virtual size_t Count() const = 0;
        std::type_index signature;
        std::string name;
    };
    template <class... Args>
    struct Listeners : ListenersBase {
        Listeners() : ListenersBase(typeid(void(Args...)), SignatureName<Args...>()) {}
        size_t Count() const override { return handlers.size(); }
        std::vector<std::function<void(Args...)>> handlers;
    };

    template <class... Args>
    static std::string SignatureName() {
        return Demangle(typeid(void (*)(Args...)).name());
    }
    static std::string Demangle(const char* mangled);
    static std::mutex& Mutex();
    static std::unordered_map<std::string, std::unique_ptr<ListenersBase>>& Table();
};
