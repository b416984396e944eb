#include "platform/services/DesktopDeviceServices.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace platform {
namespace {

std::function<void()>& MoveToBackHandler() {
    static std::function<void()> handler;
    return handler;
}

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
    std::string territory = locale.substr(underscore + 1, end == std::string::npos ? std::string::npos : end - underscore - 1);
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
        if (!value.empty()) return LanguageOfLocale(value);
    }
    return {};
}

std::string DesktopDeviceServices::GetCountry() {
    std::string forced = Env("NINEFOLD_COUNTRY");
    if (!forced.empty()) {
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
        if (std::filesystem::is_directory(root / "StreamingAssets", ec)) return root / "StreamingAssets";
    }
    return roots.empty() ? std::filesystem::path("StreamingAssets") : roots.front() / "StreamingAssets";
}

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
