#pragma once
// The game's language. The player's choice in the language list is stored (key "Language") and
// used at every start; until there is one, each start follows the device's language when the
// term table has it, else English (the table's first language).
#include <string>

class LanguageSetting {
public:
    static constexpr const char* kPrefsKey = "Language";

    // At start-up, once the term table is loaded.
    static void Apply();
    // The player picked `name` in the language list: it becomes the current language and is
    // stored. Picking the language already in use (the list does so as it opens) stores nothing.
    static void Choose(const std::string& name);
};
