/*
 * Keeps one process-wide table of texts by term and language code, and answers lookups in
 * whichever language is current. Loading parses JSON into a separate table and moves it in only
 * after every entry has passed, so a failed load changes nothing. Listeners and their id counter
 * are carried from table to table, while the record of missing terms starts afresh. Listeners run
 * after a successful load and after a real change of language.
 */
#include "platform/engine/Localization.h"

#include <algorithm>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace engine {

namespace {

struct Language {
    std::string name, code;
};

struct Table {
    std::vector<Language> languages;
    std::vector<std::string> termOrder;
    // term -> language code -> text
    std::map<std::string, std::map<std::string, std::string>, std::less<>> terms;
    // Index into languages, meaningful only while that list is not empty, so readers test for that
    // first. The initial 0 selects the first language.
    size_t current = 0;
    std::set<std::string, std::less<>> reportedMissing;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListener = 1;
};

Table& T() {
    static Table table;
    return table;
}

// Gives the accessors that return a reference something to refer to when no language is loaded.
const std::string kEmpty;

void Notify() {
    // Copy: a listener may remove itself.
    auto listeners = T().listeners;
    for (auto& [id, fn] : listeners) fn();
}

}  // namespace

bool Localization::LoadFromText(const std::string& text, std::string_view resourceName) {
    auto fail = [&](const std::string& why) {
        Log::Error("Localisation table \"" + std::string(resourceName) + "\": " + why);
        return false;
    };
    // The false turns exceptions off, so bad JSON comes back as a discarded value. The ordered
    // variant keeps members in text order, which Terms() passes on.
    auto doc = nlohmann::ordered_json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    // Look members up without operator[]: on a mutable document it would insert them.
    auto member = [&](const char* key) -> const nlohmann::ordered_json* {
        auto it = doc.find(key);
        return it == doc.end() ? nullptr : &*it;
    };
    const nlohmann::ordered_json* langsPtr = member("languages");
    const nlohmann::ordered_json* termsPtr = member("terms");
    if (!langsPtr || !langsPtr->is_array() || langsPtr->empty()) return fail("no \"languages\" list");
    if (!termsPtr || !termsPtr->is_object()) return fail("no \"terms\" object");
    const auto& terms = *termsPtr;

    Table fresh;
    for (const auto& l : *langsPtr) {
        auto name = l.is_object() ? l.find("name") : l.end();
        auto code = l.is_object() ? l.find("code") : l.end();
        // The end checks must precede the type checks, since an end iterator may not be
        // dereferenced.
        if (!l.is_object() || name == l.end() || code == l.end() || !name->is_string() || !code->is_string())
            return fail("a language lacks \"name\" or \"code\"");
        fresh.languages.push_back({name->get<std::string>(), code->get<std::string>()});
    }
    for (const auto& [term, texts] : terms.items()) {
        if (!texts.is_object()) return fail("term \"" + term + "\" is not an object of texts");
        auto& row = fresh.terms[term];
        for (const auto& [code, value] : texts.items()) {
            if (!value.is_string()) return fail("term \"" + term + "\" has a non-text value for \"" + code + "\"");
            row[code] = value.get<std::string>();
        }
        fresh.termOrder.push_back(term);
    }
    Table& t = T();
    // Keep the language the player had, when the new table has it.
    std::string keep = t.languages.empty() ? std::string() : t.languages[t.current].name;
    // Listeners move across before the assignment below, which would otherwise drop them. The
    // counter goes too, so a new id cannot equal one already handed out.
    fresh.listeners = std::move(t.listeners);
    fresh.nextListener = t.nextListener;
    t = std::move(fresh);
    // Matching by name lets the language sit at another position in the new list. Without a match
    // current stays 0, the first language.
    for (size_t i = 0; i < t.languages.size(); ++i)
        if (t.languages[i].name == keep) t.current = i;
    // Runs even when the language is the same, because the texts may differ.
    Notify();
    return true;
}

bool Localization::Load(std::string_view resource) {
    auto text = Resources::LoadText(resource);
    if (!text) return false;
    return LoadFromText(*text, resource);
}

// Empties the table but keeps subscribers and the id counter. Unlike a load, it does not call the
// listeners.
void Localization::Clear() {
    Table& t = T();
    auto listeners = std::move(t.listeners);
    int next = t.nextListener;
    t = Table{};
    t.listeners = std::move(listeners);
    t.nextListener = next;
}

std::string Localization::Translate(std::string_view term) {
    Table& t = T();
    auto it = t.terms.find(term);
    if (it != t.terms.end() && !t.languages.empty()) {
        const auto& row = it->second;
        // An empty text counts as missing here: with en "Play" and de "", German shows "Play". The
        // first language's text is returned even when empty.
        if (auto v = row.find(t.languages[t.current].code); v != row.end() && !v->second.empty()) return v->second;
        if (auto v = row.find(t.languages.front().code); v != row.end()) return v->second;
    }
    // insert() reports true only for a new entry, which limits the warning to one per term until
    // the table is replaced or cleared.
    if (t.reportedMissing.insert(std::string(term)).second)
        Log::Warning("Localisation: no text for term \"" + std::string(term) + "\"");
    return std::string(term);
}

bool Localization::HasTerm(std::string_view term) { return T().terms.count(term) > 0; }

const std::vector<std::string>& Localization::Terms() { return T().termOrder; }

std::vector<std::string> Localization::Languages() {
    std::vector<std::string> names;
    for (const auto& l : T().languages) names.push_back(l.name);
    return names;
}

bool Localization::HasLanguage(std::string_view name) {
    const auto& ls = T().languages;
    return std::any_of(ls.begin(), ls.end(), [&](const Language& l) { return l.name == name; });
}

const std::string& Localization::CurrentLanguage() {
    const Table& t = T();
    return t.languages.empty() ? kEmpty : t.languages[t.current].name;
}

const std::string& Localization::CurrentLanguageCode() {
    const Table& t = T();
    return t.languages.empty() ? kEmpty : t.languages[t.current].code;
}

bool Localization::SetLanguage(std::string_view name) {
    Table& t = T();
    for (size_t i = 0; i < t.languages.size(); ++i) {
        if (t.languages[i].name != name) continue;
        // Choosing the language already in use succeeds without calling the listeners.
        if (i != t.current) {
            t.current = i;
            Notify();
        }
        return true;
    }
    return false;
}

void Localization::SetLanguageFromLocale(std::string_view locale) {
    Table& t = T();
    for (const auto& l : t.languages) {
        // An empty code would be a prefix of every locale, so it is skipped. The first match in
        // table order wins.
        if (!l.code.empty() && locale.substr(0, l.code.size()) == l.code) {
            SetLanguage(l.name);
            return;
        }
    }
    if (!t.languages.empty()) SetLanguage(t.languages.front().name);
}

int Localization::AddListener(std::function<void()> onChange) {
    Table& t = T();
    int id = t.nextListener++;
    t.listeners.emplace_back(id, std::move(onChange));
    return id;
}

void Localization::RemoveListener(int id) {
    auto& ls = T().listeners;
    ls.erase(std::remove_if(ls.begin(), ls.end(), [&](const auto& p) { return p.first == id; }), ls.end());
}

}  // namespace engine
