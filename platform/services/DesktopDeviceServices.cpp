/*
 * Answers device questions from environment variables and the file system, and opens web links. A
 * link takes one path: OpenUrl decodes the text, IsOpenableUrl checks the decoded form, and
 * LaunchUrl hands that same string to the platform. Locale questions pick one variable and cut the
 * language or country out of its value. The current device and the move-to-back handler are
 * process-wide and guarded by one mutex; Device builds the desktop version on first use unless
 * SetDevice has put another there.
 */
#include "platform/services/DesktopDeviceServices.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif
#include <cctype>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

// POSIX leaves declaring environ to the program; LaunchUrl passes it on so that xdg-open inherits
// the display variables.
extern char** environ;

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace platform {
namespace {

std::function<void()>& MoveToBackHandler() {
    static std::function<void()> handler;
    return handler;
}

// Unset and empty both come back as "", so callers treat an empty variable as not set.
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::mutex& DeviceMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<DeviceServices>& CurrentDevice() {
    static std::unique_ptr<DeviceServices> device;
    return device;
}

}  // namespace

bool DesktopDeviceServices::IsPackageInstalled(const std::string&) { return false; }

bool DesktopDeviceServices::IsTabletDevice() { return Env("NINEFOLD_TABLET") == "1"; }

bool DesktopDeviceServices::OpenGooglePlayAppDetail(const std::string& packageName) {
    engine::Log::Info("Store page (not opened on the desktop): https://play.google.com/store/apps/details?id=" +
                      packageName);
    return false;
}

std::string DesktopDeviceServices::CountryOfLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    auto underscore = locale.find('_');
    if (underscore == std::string::npos) return {};
    auto end = locale.find_first_of(".@", underscore + 1);
    // In "en_GB.UTF-8@euro" the underscore is at 2 and the dot at 5, so two characters from index
    // 3 give "GB". Without a codeset or modifier the rest of the string is taken.
    std::string territory = locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
    // Only two-letter codes pass: "es_419" has a three-digit region and gives "".
    if (territory.size() != 2) return {};
    for (char& c : territory) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return territory;
}

std::string DesktopDeviceServices::LanguageOfLocale(const std::string& locale) {
    std::string language = locale.substr(0, locale.find_first_of("_.@"));
    if (language.empty() || language == "C" || language == "POSIX") return {};
    for (char& c : language) {
        if (!std::isalpha(static_cast<unsigned char>(c))) return {};
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}

std::string DesktopDeviceServices::GetLanguageCode() {
    // The first locale variable that is set decides, as for the C library's message catalogue.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = Env(name);
        // The result is final even when it is "": LC_ALL=C with LANG=de_DE.UTF-8 gives "", not
        // "de".
        if (!value.empty()) return LanguageOfLocale(value);
    }
    return {};
}

std::string DesktopDeviceServices::GetCountry() {
    std::string forced = Env("NINEFOLD_COUNTRY");
    if (!forced.empty()) {
        // A forced country is upper-cased but not checked for length or letters, unlike one cut
        // from a locale.
        for (char& c : forced) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return forced;
    }
    // The first locale variable that is set decides, as for the C library's message catalogue.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        std::string value = Env(name);
        if (!value.empty()) return CountryOfLocale(value);
    }
    return {};
}

void DesktopDeviceServices::MoveTaskToBack() {
    std::function<void()> handler;
    {
        std::lock_guard lock(DeviceMutex());
        // Copied under the lock and called after its release: the mutex is not recursive, so a
        // handler that calls SetMoveToBackHandler or Device would otherwise deadlock.
        handler = MoveToBackHandler();
    }
    if (handler)
        handler();
    else
        engine::Log::Info("Move to back: no window handler, nothing to do");
}

void DesktopDeviceServices::SetMoveToBackHandler(std::function<void()> handler) {
    std::lock_guard lock(DeviceMutex());
    MoveToBackHandler() = std::move(handler);
}

std::filesystem::path DesktopDeviceServices::StreamingAssetsPath() {
    const auto& roots = engine::Resources::Roots();
    for (const auto& root : roots) {
        std::error_code ec;
        // The first root that has the folder wins; the error_code overload makes an unreadable
        // root count as a miss instead of throwing.
        if (std::filesystem::is_directory(root / "StreamingAssets", ec)) return root / "StreamingAssets";
    }
    return roots.empty() ? std::filesystem::path("StreamingAssets") : roots.front() / "StreamingAssets";
}

// The lock covers only the lookup, so the reference is valid until SetDevice replaces the device.
// After SetDevice with null the next call builds a desktop device again.
DeviceServices& Device() {
    std::lock_guard lock(DeviceMutex());
    auto& device = CurrentDevice();
    if (!device) device = std::make_unique<DesktopDeviceServices>();
    return *device;
}

void SetDevice(std::unique_ptr<DeviceServices> device) {
    std::lock_guard lock(DeviceMutex());
    CurrentDevice() = std::move(device);
}

}  // namespace platform

namespace platform {

std::string DeviceServices::DecodePercent(const std::string& text) {
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // Both hex digits must be present, so "100%" and "%zz" are copied unchanged. "%2F" gives 2
        // * 16 + 15 = 47, a slash. Output is not scanned again: "%2541" becomes "%41".
        if (text[i] == '%' && i + 2 < text.size() && hex(text[i + 1]) >= 0 && hex(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hex(text[i + 1]) * 16 + hex(text[i + 2])));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

bool DeviceServices::IsOpenableUrl(const std::string& url) {
    std::string lower;
    for (char c : url) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    size_t rest = 0;
    if (lower.rfind("https://", 0) == 0) rest = 8;
    else if (lower.rfind("http://", 0) == 0) rest = 7;
    else return false;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    const size_t hostEnd = url.find_first_of("/?#", rest);
    const std::string host = url.substr(rest, hostEnd == std::string::npos ? std::string::npos : hostEnd - rest);
    return !host.empty() && host.find('@') == std::string::npos;
}

bool DeviceServices::OpenUrl(const std::string& url) {
    const std::string decoded = DecodePercent(url);
    if (!IsOpenableUrl(decoded)) {
        engine::Log::Warning("OpenUrl: refused \"" + url + "\": only http and https links with a host are opened");
        return false;
    }
    engine::Log::Info("OpenUrl: " + decoded);
    return LaunchUrl(decoded);
}

#ifdef __EMSCRIPTEN__
// In the browser build the page opens the link in a new tab, with no access back to the game.
EM_JS(int, OpenInNewTab, (const char* url), {
    var w = window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return w === null ? 0 : 1;
});

bool DesktopDeviceServices::LaunchUrl(const std::string& url) { return OpenInNewTab(url.c_str()) != 0; }
#else
bool DesktopDeviceServices::LaunchUrl(const std::string& url) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((!display || !*display) && (!wayland || !*wayland)) {
        engine::Log::Info("OpenUrl: no display, the link is not opened");
        return false;
    }
    // No shell: the link is one argument of xdg-open, whatever it holds.
    char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        engine::Log::Warning("OpenUrl: xdg-open could not be started");
        return false;
    }
    // Reaped in the background so no zombie stays behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // True means only that xdg-open started; the waiting thread discards its exit status.
    return true;
}
#endif

}  // namespace platform
