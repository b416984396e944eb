/*
 * Sets the language at start-up and records later choices. Apply tries the stored name first, then
 * the device's language code; Choose switches first and stores the name only if the switch
 * succeeded.
 */
#include "ui/LanguageSetting.h"

#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/services/DeviceServices.h"
#include "progress/ZeltoPlayerPrefs.h"

void LanguageSetting::Apply() {
    const std::string stored = ZeltoPlayerPrefs::GetString(kPrefsKey, "");
    if (!stored.empty()) {
        if (engine::Localization::SetLanguage(stored)) return;
        engine::Log::Warning("Language: the stored choice \"" + stored +
                             "\" is not in the term table; following the device's language");
    }
    // A refused stored choice is not erased, so the next start tries it again.
    const std::string device = platform::Device().GetLanguageCode();
    engine::Localization::SetLanguageFromLocale(device);
    engine::Log::Info("Language: " + engine::Localization::CurrentLanguage() + " (device language \"" + device + "\")");
}

void LanguageSetting::Choose(const std::string& name) {
    if (name == engine::Localization::CurrentLanguage()) return;
    if (!engine::Localization::SetLanguage(name)) return;
    ZeltoPlayerPrefs::SaveString(kPrefsKey, name);
}
