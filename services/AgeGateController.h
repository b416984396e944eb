#pragma once
// The player's age, asked once by the age gate ("Prefs_AgeGate_Age", 0 = not given). An age
// below the configured child age makes the ads the child-directed kind.
#include <functional>

class AgeGateController {
public:
    static constexpr const char* Prefs_AgeGate_Age = "Prefs_AgeGate_Age";
    static constexpr int kDefaultForChildAge = 18;

    static int GetUserAge();
    static void SetUserAge(int age);
    // No age given yet.
    static bool AgeGateOn() { return GetUserAge() == 0; }
    static bool IsADForChild();

    // The configured child age (the ad configuration's forChildAge); 18 until it is set.
    static inline std::function<int()> forChildAge;
};
