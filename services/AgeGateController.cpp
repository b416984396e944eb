/*
 * Stores the player's age and turns it into the tags for ad requests, reading the saved age afresh
 * each time.
 */
#include "services/AgeGateController.h"

#include "progress/ZeltoPlayerPrefs.h"

int AgeGateController::GetUserAge() { return ZeltoPlayerPrefs::GetInt(Prefs_AgeGate_Age, 0); }

void AgeGateController::SetUserAge(int age) { ZeltoPlayerPrefs::SaveInt(Prefs_AgeGate_Age, age); }

platform::RequestConfiguration AgeGateController::AdRequestConfiguration() {
    using platform::ChildDirected;
    // Has to come first: IsADForChild is false for age 0, which would lead to personalised ads.
    if (AgeGateOn()) return {ChildDirected::Unspecified, true, {}};
    if (IsADForChild()) return {ChildDirected::Yes, true, "G"};
    return {ChildDirected::No, false, {}};
}

bool AgeGateController::IsADForChild() {
    const int age = GetUserAge();
    const int child = forChildAge ? forChildAge() : kDefaultForChildAge;
    // With the limit at 18, age 17 is a child and 18 is not.
    return age != 0 && age < child;
}
