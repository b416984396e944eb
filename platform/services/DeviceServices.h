#pragma once
// What the game asks of the device it runs on: the Android activity and the helper class
// "zelto.sdk.tools.Utils" on a phone, the environment on the desktop. An implementation may
// throw when its bridge fails; ZeltoAndroidUtils catches and logs that.
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class DeviceServices {
public:
    virtual ~DeviceServices() = default;

    // True on the Android build; the support library's Android-only paths check it.
    virtual bool IsAndroid() const = 0;
    virtual bool IsPackageInstalled(const std::string& packageName) = 0;
    virtual bool IsTabletDevice() = 0;
    // Opens the store page of the package; true when the page was opened.
    virtual bool OpenGooglePlayAppDetail(const std::string& packageName) = 0;
    // Upper-case country code of the device's locale ("DE"), "" when unknown.
    virtual std::string GetCountry() = 0;
    // Lower-case language code of the device's locale ("de"), "" when unknown.
    virtual std::string GetLanguageCode() { return {}; }
    // Puts the application in the background; it keeps running.
    virtual void MoveTaskToBack() = 0;
    // The read-only folder shipped beside the resources (level table, test-device list).
    virtual std::filesystem::path StreamingAssetsPath() = 0;

    // Opens a link from configuration or house-ad data: its %-escapes are decoded first, then
    // only an http or https link with a host is handed on (never through a shell). A refused
    // link is logged. True when the link was handed to the browser.
    bool OpenUrl(const std::string& url);
    // Decodes %XX escapes; a "%" not followed by two hexadecimal digits stays as it is.
    static std::string DecodePercent(const std::string& text);
    // Whether a decoded link may be opened: http:// or https://, a host, no blanks or controls.
    static bool IsOpenableUrl(const std::string& url);

protected:
    // Hands a checked link to the platform's browser.
    virtual bool LaunchUrl(const std::string& url) { return false; }
};

// The device in use: the desktop implementation until SetDevice replaces it.
DeviceServices& Device();
// Replaces the device (a backend at start-up, tests with a fake). Null restores the desktop one.
void SetDevice(std::unique_ptr<DeviceServices> device);

}  // namespace platform
