#pragma once
// The bridge to the Android helper class "zelto.sdk.tools.Utils", reached through the device
// services so that the desktop answers in its place. A failing call is logged and answers
// false; nothing is thrown to the caller.
#include <functional>
#include <string>

class ZeltoAndroidUtils {
public:
    static bool IsPackageInstalled(const std::string& packageName);
    static bool IsTabletDevice();
    // Opens the store page; sends the analytics event "OpenGooglePlayAppDetail" with 1 when the
    // page opened, else 0. An empty name is an error and nothing is asked.
    static bool OpenGooglePlayAppDetail(const std::string& packageName);

    // Where the store-page event goes (the analytics dispatcher installs itself here).
    using EventSink = std::function<void(const std::string& eventName, int value)>;
    static void SetEventSink(EventSink sink);
};
