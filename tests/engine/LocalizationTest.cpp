/*
 * Checks how texts are looked up by language, using a small JSON table held in the test.
 * Localization keeps its table, language and listeners as static state, so the fixture loads the
 * table before each test and clears it afterwards. The tests then switch language by name or by
 * locale and look at translations, listener calls and the log.
 */
#include <gtest/gtest.h>

#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"

using namespace engine;

namespace {

// The gaps are on purpose: one term has English only and another has an empty Portuguese text, and
// both must fall back to English.
const char* kTable = R"json({
  "languages": [{"name": "English", "code": "en"}, {"name": "Deutsch", "code": "de"},
                {"name": "Português (Brasil)", "code": "pt_BR"}],
  "terms": {
    "PUBLIC_TEXT_OK": {"en": "OK", "de": "Gut", "pt_BR": "Certo"},
    "PUBLIC_TEXT_ONLY_EN": {"en": "Only English"},
    "NOTICE_1": {"en": "Come back!", "de": "Komm zurück!", "pt_BR": ""}
  }
})json";

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(Localization::LoadFromText(kTable, "test")); }
    void TearDown() override { Localization::Clear(); }
};

// The fallback has two steps: the English text first, and for a term the table does not have, the
// term itself.
TEST_F(LocalizationTest, TranslatesWithEnglishFallback) {
    struct Case {
        const char* language;
        const char* term;
        const char* expected;
    } cases[] = {
        {"English", "PUBLIC_TEXT_OK", "OK"},
        {"Deutsch", "PUBLIC_TEXT_OK", "Gut"},
        {"Deutsch", "PUBLIC_TEXT_ONLY_EN", "Only English"},
        {"Português (Brasil)", "NOTICE_1", "Come back!"},  // an empty text counts as missing
        {"Deutsch", "NO_SUCH_TERM", "NO_SUCH_TERM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.term);
        ASSERT_TRUE(Localization::SetLanguage(c.language));
        EXPECT_EQ(Localization::Translate(c.term), c.expected);
    }
}

TEST_F(LocalizationTest, ListsInTableOrderAndRefusesUnknownLanguage) {
    EXPECT_EQ(Localization::Languages(), (std::vector<std::string>{"English", "Deutsch", "Português (Brasil)"}));
    // This is the order of the table, not of the alphabet, which would put NOTICE_1 first.
    EXPECT_EQ(Localization::Terms(), (std::vector<std::string>{"PUBLIC_TEXT_OK", "PUBLIC_TEXT_ONLY_EN", "NOTICE_1"}));
    ASSERT_TRUE(Localization::SetLanguage("Deutsch"));
    EXPECT_FALSE(Localization::SetLanguage("Klingon"));
    EXPECT_EQ(Localization::CurrentLanguage(), "Deutsch");
}

TEST_F(LocalizationTest, ListenersHearRealChangesOnly) {
    int calls = 0;
    int id = Localization::AddListener([&] { ++calls; });
    Localization::SetLanguage("Deutsch");
    Localization::SetLanguage("Deutsch");  // no change
    EXPECT_EQ(calls, 1);
    Localization::RemoveListener(id);
    // A real change, so the count staying at 1 shows that the listener is gone.
    Localization::SetLanguage("English");
    EXPECT_EQ(calls, 1);
}

TEST_F(LocalizationTest, LocalePicksLanguageByCode) {
    Localization::SetLanguageFromLocale("pt_BR.UTF-8");
    EXPECT_EQ(Localization::CurrentLanguageCode(), "pt_BR");
    // No Japanese in the table, so the language goes back to English and does not stay at the
    // Portuguese set above.
    Localization::SetLanguageFromLocale("ja_JP.UTF-8");
    EXPECT_EQ(Localization::CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, BrokenTableKeepsThePreviousOne) {
    // With German chosen, "Gut" below proves that both the old table and the chosen language
    // survive a failed load.
    Localization::SetLanguage("Deutsch");
    // In turn: cut-off JSON, no languages, a language without a code, and a text that is a number.
    const char* broken[] = {"{", R"({"languages": [], "terms": {}})", R"({"languages": [{"name": "X"}], "terms": {}})",
                            R"({"languages": [{"name": "E", "code": "en"}], "terms": {"A": {"en": 3}}})"};
    for (const char* text : broken) {
        SCOPED_TRACE(text);
        LogCapture log;
        EXPECT_FALSE(Localization::LoadFromText(text, "Localization/Broken"));
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "Localization/Broken"));
        EXPECT_EQ(Localization::Translate("PUBLIC_TEXT_OK"), "Gut");
    }
}

}  // namespace
