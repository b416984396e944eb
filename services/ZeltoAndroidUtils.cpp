/*
 * Passes package, tablet and store-page calls to the device services, each inside Guarded, so an
 * exception ends as a log line and false. The event sink is shared state behind a mutex:
 * SetEventSink replaces it, and OpenGooglePlayAppDetail reports its outcome through a copy.
 */
#include "services/ZeltoAndroidUtils.h"

#include <exception>
#include <mutex>

#include "platform/services/DeviceServices.h"
#include "services/ZeltoLog.h"

namespace {

// A function-local static is built on first use, so the sink can be set even while other statics
// are still being initialised.
std::mutex& SinkMutex() {
    static std::mutex m;
    return m;
}

ZeltoAndroidUtils::EventSink& Sink() {
    static ZeltoAndroidUtils::EventSink sink;
    return sink;
}

// Runs one bridge call; an exception from the bridge is logged with the call's name and
// answers false.
template <class F>
bool Guarded(const char* call, F&& f) {
    try {
        return f();
    } catch (const std::exception& e) {
        ZeltoLog::Error(std::string(call) + " failed: " + e.what());
    } catch (...) {
        ZeltoLog::Error(std::string(call) + " failed");
    }
    return false;
}

}  // namespace

bool ZeltoAndroidUtils::IsPackageInstalled(const std::string& packageName) {
    return Guarded("isPackageInstalled", [&] { return platform::Device().IsPackageInstalled(packageName); });
}

bool ZeltoAndroidUtils::IsTabletDevice() {
    return Guarded("isTabletDevice", [] { return platform::Device().IsTabletDevice(); });
}

bool ZeltoAndroidUtils::OpenGooglePlayAppDetail(const std::string& packageName) {
    if (packageName.empty()) {
        ZeltoLog::Error("OpenGooglePlayAppDetail error! packageName IsNullOrEmpty!");
        return false;
    }
    bool opened =
        Guarded("openGooglePlayAppDetail", [&] { return platform::Device().OpenGooglePlayAppDetail(packageName); });
    // The sink is copied under the lock and called after its release: a sink that itself calls
    // SetEventSink would otherwise deadlock on the non-recursive mutex.
    EventSink sink;
    {
        std::lock_guard lock(SinkMutex());
        sink = Sink();
    }
    if (sink) sink("OpenGooglePlayAppDetail", opened ? 1 : 0);
    return opened;
}

void ZeltoAndroidUtils::SetEventSink(EventSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}
