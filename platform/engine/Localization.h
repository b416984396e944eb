#pragma once
// The term table: every text the player reads, by term name, in each shipped language.
// It is a JSON resource (default "Localization/Terms"):
//   { "languages": [ {"name": "English", "code": "en"}, {"name": "Deutsch", "code": "de"}, ... ],
//     "terms": { "PUBLIC_TEXT_VIDEOTIP": { "en": "...", "de": "..." }, ... } }
// The first language is the fallback: a term missing in the current language shows its
// English text, and a term missing everywhere shows its own name (and is logged once).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Localization {
public:
    // Loads the table; false (and an error naming the resource) when it is missing or broken,
    // in which case the previous table stays.
    static bool Load(std::string_view resource = "Localization/Terms");
    static bool LoadFromText(const std::string& text, std::string_view resourceName);
    static void Clear();

    static std::string Translate(std::string_view term);
    static bool HasTerm(std::string_view term);
    // In the table's order.
    static const std::vector<std::string>& Terms();
    static std::vector<std::string> Languages();  // language names, in the table's order
    static bool HasLanguage(std::string_view name);

    static const std::string& CurrentLanguage();
    static const std::string& CurrentLanguageCode();
    // False (language unchanged) when the table lacks it.
    static bool SetLanguage(std::string_view name);
    // Picks the language whose code starts the locale text ("de_DE.UTF-8" -> "de"), else the first.
    static void SetLanguageFromLocale(std::string_view locale);

    // Called after every change of language (labels re-translate themselves). Returns an id.
    static int AddListener(std::function<void()> onChange);
    static void RemoveListener(int id);
};

}  // namespace engine
