#pragma once
// The desktop stand-in for the Android device. Answers come from the environment:
//   NINEFOLD_COUNTRY   the country code, else the country part of LC_ALL, LC_MESSAGES or LANG
//                      ("de_DE.UTF-8" gives "DE"; "C" and "POSIX" give "")
//   NINEFOLD_TABLET=1  report a tablet
// No package is installed and no store page opens; moving to the back calls the handler that
// the window backend installs (it may minimise the window), else it is only logged.
#include <functional>

#include "platform/services/DeviceServices.h"

namespace platform {

class DesktopDeviceServices : public DeviceServices {
public:
    bool IsAndroid() const override { return false; }
    bool IsPackageInstalled(const std::string& packageName) override;
    bool IsTabletDevice() override;
    bool OpenGooglePlayAppDetail(const std::string& packageName) override;
    std::string GetCountry() override;
    std::string GetLanguageCode() override;
    void MoveTaskToBack() override;
    std::filesystem::path StreamingAssetsPath() override;

    // The country code in a POSIX locale name ("en_GB.UTF-8@euro" gives "GB"), "" when none.
    static std::string CountryOfLocale(const std::string& locale);
    // The language in a POSIX locale name ("pt_BR.UTF-8" gives "pt"), "" for "C", "POSIX" or none.
    static std::string LanguageOfLocale(const std::string& locale);
    static void SetMoveToBackHandler(std::function<void()> handler);

protected:
    // xdg-open with the link as its only argument, when a display is present.
    bool LaunchUrl(const std::string& url) override;
};

}  // namespace platform
