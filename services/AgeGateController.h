#pragma once
// The player's age, asked once by the age gate ("Prefs_AgeGate_Age", 0 = not given). An age
// below the configured child age makes the ads the child-directed kind.
#include <functional>

#include "platform/services/AdNetwork.h"

class AgeGateController {
public:
    static constexpr const char* Prefs_AgeGate_Age = "Prefs_AgeGate_Age";
    static constexpr int kDefaultForChildAge = 18;

    static int GetUserAge();
    static void SetUserAge(int age);
    // No age given yet.
    static bool AgeGateOn() { return GetUserAge() == 0; }
    static bool IsADForChild();
    // What every ad request is tagged with: a child gets child-directed, non-personalised ads
    // rated for general audiences; an adult untagged personalised ones. While no age is given
    // the tag stays unspecified, but nothing is personalised: the player may be a child.
    static platform::RequestConfiguration AdRequestConfiguration();
    // Tags the requests that follow with the answer as it stands now (before each request: the
    // age may be given after the ads started).
    static void TagRequests(platform::AdNetwork& network) { network.SetRequestConfiguration(AdRequestConfiguration()); }

    // The configured child age (the ad configuration's forChildAge); 18 until it is set.
    static inline std::function<int()> forChildAge;
};
