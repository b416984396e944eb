// Which language the game starts in: the stored choice, else the device's language when the
// term table has it, else English; and a choice made in the list is kept for the next start.
#include <stdlib.h>

#include <optional>

#include "platform/engine/Localization.h"
#include "platform/engine/PrefsStore.h"
#include "platform/services/DesktopDeviceServices.h"
#include "support/FreshStore.h"
#include "tests/ui/UIFixture.h"
#include "ui/LanguageSetting.h"

using namespace uitest;
using engine::Localization;

namespace {

class LanguageSettingTest : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        dir = nf_test::UseFreshDataDir("language");
        ASSERT_TRUE(Localization::Load());
        for (const char* name : kLocaleVars) {
            const char* v = getenv(name);
            saved.emplace_back(v ? std::optional<std::string>(v) : std::nullopt);
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < saved.size(); ++i) SetEnv(kLocaleVars[i], saved[i]);
        Localization::SetLanguage("English");
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::filesystem::remove_all(dir);
        UIFixture::TearDown();
    }
    static void SetEnv(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    // A new start of the game: the store read again from its file.
    void Restart() { engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.json")); }

    static constexpr const char* kLocaleVars[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    std::vector<std::optional<std::string>> saved;
    std::filesystem::path dir;
};

TEST_F(LanguageSettingTest, FirstStartFollowsTheDeviceWhenItIsOneOfOurs) {
    const struct {
        std::optional<std::string> lcAll, lcMessages, lang;
        const char* expected;
    } cases[] = {
        {std::nullopt, std::nullopt, "de_DE.UTF-8", "Deutsch"},
        {std::nullopt, std::nullopt, "fr_CA", "Français"},
        {std::nullopt, std::nullopt, "pt_BR.UTF-8", "Português"},
        {std::nullopt, std::nullopt, "it", "Italiano"},
        {std::nullopt, "es_ES.UTF-8", "de_DE.UTF-8", "Español"},   // messages before the general one
        {"it_IT.UTF-8", "es_ES.UTF-8", "de_DE.UTF-8", "Italiano"},  // LC_ALL before both
        {std::string(), std::nullopt, "de_DE.UTF-8", "Deutsch"},    // set but empty counts as unset
        {std::nullopt, std::nullopt, "ja_JP.UTF-8", "English"},    // not one of ours
        {std::nullopt, std::nullopt, "C.UTF-8", "English"},
        {std::nullopt, std::nullopt, "POSIX", "English"},
        {std::nullopt, std::nullopt, std::nullopt, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lang.value_or("(no LANG)") + " / " + c.lcMessages.value_or("-") + " / " + c.lcAll.value_or("-"));
        SetEnv("LC_ALL", c.lcAll);
        SetEnv("LC_MESSAGES", c.lcMessages);
        SetEnv("LANG", c.lang);
        Localization::SetLanguage("Italiano");  // whatever a previous start left in memory
        engine::Prefs().DeleteAll();
        LanguageSetting::Apply();
        EXPECT_EQ(Localization::CurrentLanguage(), c.expected);
        EXPECT_FALSE(engine::Prefs().HasKey(LanguageSetting::kPrefsKey)) << "following the device is no choice";
    }
}

TEST_F(LanguageSettingTest, AChoiceIsKeptAcrossStartsWhateverTheDeviceSays) {
    SetEnv("LC_ALL", std::nullopt);
    SetEnv("LC_MESSAGES", std::nullopt);
    SetEnv("LANG", "de_DE.UTF-8");
    LanguageSetting::Apply();
    ASSERT_EQ(Localization::CurrentLanguage(), "Deutsch");
    LanguageSetting::Choose("Español");
    EXPECT_EQ(Localization::CurrentLanguage(), "Español");

    Restart();
    Localization::SetLanguage("English");
    SetEnv("LANG", "fr_FR.UTF-8");
    LanguageSetting::Apply();
    EXPECT_EQ(Localization::CurrentLanguage(), "Español");

    // Opening the list picks the language in use: that stores nothing new.
    LanguageSetting::Choose("Español");
    // A choice of a language the table lacks changes nothing.
    LanguageSetting::Choose("Klingon");
    Restart();
    LanguageSetting::Apply();
    EXPECT_EQ(Localization::CurrentLanguage(), "Español");
    EXPECT_EQ(engine::Prefs().GetString(LanguageSetting::kPrefsKey), "Español");
}

TEST_F(LanguageSettingTest, AStoredLanguageTheTableLacksFallsBackToTheDevice) {
    SetEnv("LC_ALL", std::nullopt);
    SetEnv("LC_MESSAGES", std::nullopt);
    SetEnv("LANG", "it_IT.UTF-8");
    for (const char* stored : {"Klingon", "english", ""}) {
        SCOPED_TRACE(stored);
        engine::Prefs().SetString(LanguageSetting::kPrefsKey, stored);
        Localization::SetLanguage("English");
        LanguageSetting::Apply();
        EXPECT_EQ(Localization::CurrentLanguage(), "Italiano");
    }
}

TEST(DesktopLocale, LanguageOfAPosixLocaleName) {
    const struct {
        const char* locale;
        const char* language;
    } cases[] = {
        {"de_DE.UTF-8", "de"}, {"en_GB.UTF-8@euro", "en"}, {"fr", "fr"}, {"PT_br", "pt"}, {"sr@latin", "sr"},
        {"C", ""},  {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""}, {"1234", ""}, {"deu_DE", "deu"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::DesktopDeviceServices::LanguageOfLocale(c.locale), c.language) << c.locale;
}

}  // namespace
