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
};

// The device in use: the desktop implementation until SetDevice replaces it.
DeviceServices& Device();
// Replaces the device (a backend at start-up, tests with a fake). Null restores the desktop one.
void SetDevice(std::unique_ptr<DeviceServices> device);

}  // namespace platform
