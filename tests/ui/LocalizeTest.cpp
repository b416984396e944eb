// The term table the screens read, and the label component that follows language changes.
#include <cctype>
#include <functional>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Text.h"
#include "tests/ui/UIFixture.h"
#include "ui/Localize.h"

using namespace uitest;
using engine::Localization;

namespace {

class LocalizeTest : public UIFixture {
protected:
    // The language is state of Localization itself, not of a test object, so each test starts from
    // a loaded table and English. The table is loaded before the language is chosen.
    void SetUp() override {
        UIFixture::SetUp();
        ASSERT_TRUE(Localization::Load());
        Localization::SetLanguage("English");
    }
    // English is put back because the chosen language outlives the test object. A test that ends
    // in Italiano would otherwise pass that language on to whatever runs next in the same process.
    void TearDown() override {
        Localization::SetLanguage("English");
        UIFixture::TearDown();
    }
};

TEST_F(LocalizeTest, EveryTermHasATextInEveryLanguage) {
    auto text = engine::Resources::LoadText("Localization/Terms");
    ASSERT_TRUE(text);
    auto doc = nlohmann::json::parse(*text);
    std::vector<std::string> codes;
    for (auto& l : doc["languages"]) codes.push_back(l["code"]);
    EXPECT_GE(codes.size(), 5u);
    for (auto& [term, texts] : doc["terms"].items()) {
        for (const std::string& code : codes) {
            SCOPED_TRACE(term + " / " + code);
            // This has to be an ASSERT: indexing a missing key on a non-const json object inserts
            // a null, which would make the string conversion on the next line throw and would also
            // change the size compared after the loop.
            ASSERT_TRUE(texts.contains(code));
            EXPECT_FALSE(texts[code].get<std::string>().empty());
        }
        // The loop proved that every listed code is present, so equal sizes mean there is no extra
        // one. With six codes, a term holding seven texts fails here.
        EXPECT_EQ(texts.size(), codes.size()) << term << " has a text for a language the table lacks";
    }
    EXPECT_EQ(Localization::Languages(),
              (std::vector<std::string>{"English", "Deutsch", "Français", "Español", "Português", "Italiano"}));
}

TEST_F(LocalizeTest, TheTermsTheScreensAskForExist) {
    const char* needed[] = {
        "PUBLIC_TEXT_VIDEOTIP", "PUBLIC_TEXT_NULLCOINTIP", "PUBLIC_TEXT_GOTTIP", "PUBLIC_TEXT_SCORETARGET",
        "PUBLIC_TEXT_COLLECTTARGET", "PUBLIC_TEXT_CLEARTARGET", "PUBLIC_TEXT_JANUARY", "PUBLIC_TEXT_FEBRUARY",
        "PUBLIC_TEXT_MARCH", "PUBLIC_TEXT_APRIL", "PUBLIC_TEXT_MAY", "PUBLIC_TEXT_JUNE", "PUBLIC_TEXT_JULY",
        "PUBLIC_TEXT_AUGUST", "PUBLIC_TEXT_SEPTEMBER", "PUBLIC_TEXT_OCTOBER", "PUBLIC_TEXT_NOVEMBER",
        "PUBLIC_TEXT_DECEMBER", "PUBLIC_TEXT_GOOD", "PUBLIC_TEXT_COMBO", "PUBLIC_TEXT_NOSPACE", "PUBLIC_TEXT_NEWBEST",
    };
    for (const char* t : needed) EXPECT_TRUE(Localization::HasTerm(t)) << t;
    int notices = 0;
    // The comparison yields a bool that is added as 0 or 1, so the sum is the number of terms with
    // NOTICE in their name.
    for (const std::string& t : Localization::Terms()) notices += t.find("NOTICE") != std::string::npos;
    EXPECT_GE(notices, 2);
    Localization::SetLanguage("Deutsch");
    EXPECT_EQ(Localization::Translate("PUBLIC_TEXT_MARCH"), "März");
    EXPECT_EQ(Localization::Translate("PUBLIC_TEXT_NULLCOINTIP"), "Nicht genug Münzen!");
}

// A word on screen comes from the term table: every label of every template either names a
// term the table has, or holds no word of its own (numbers and "+0"/"x2" that code fills in).
TEST_F(LocalizeTest, NoTemplateShowsAWordThatIsNotTranslated) {
    const std::vector<std::string> names = engine::Resources::List("Prefabs");
    ASSERT_FALSE(names.empty());
    // A word is two letters in a row. "+0" has none, and in "x2" the digit resets the run after
    // one letter, so both pass; "Play" is caught at its second letter. Bytes from 0x80 up count as
    // letters, so one accented UTF-8 character, being at least two bytes long, is already a word.
    auto hasWord = [](const std::string& s) {
        int run = 0;
        for (unsigned char c : s) {
            run = std::isalpha(c) || c >= 0x80 ? run + 1 : 0;
            if (run >= 2) return true;
        }
        return false;
    };
    for (const std::string& name : names) {
        auto text = engine::Resources::LoadText("Prefabs/" + name);
        ASSERT_TRUE(text) << name;
        // With exceptions switched off, a broken template comes back as a discarded value, and the
        // assertion below can name the template.
        const auto doc = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << name;
        // The walk calls itself for the children, which a plain auto lambda cannot do by its own
        // name, hence the std::function. The path grows by one name a level and serves the failure
        // messages.
        std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                               const std::string& path) {
            if (!node.is_object()) return;
            const nlohmann::json* label = nullptr;
            const nlohmann::json* localize = nullptr;
            const auto comps = node.find("components");
            if (comps != node.end() && comps->is_array())
                for (const auto& c : *comps) {
                    if (!c.is_object()) continue;
                    if (c.value("type", "") == "Text") label = &c;
                    if (c.value("type", "") == "Localize") localize = &c;
                }
            if (localize) EXPECT_TRUE(Localization::HasTerm(localize->value("term", ""))) << path;
            // Text beside a Localize is exempt, since the term decides what such a label shows.
            if (label && !localize) EXPECT_FALSE(hasWord(label->value("text", ""))) << path << ": " << label->dump();
            if (auto kids = node.find("children"); kids != node.end() && kids->is_array())
                for (const auto& child : *kids)
                    if (child.is_object()) walk(child, path + "/" + child.value("name", "?"));
        };
        walk(doc, name);
    }
}

TEST_F(LocalizeTest, ALabelFollowsTheLanguage) {
    engine::GameObject* go = engine::GameObject::Create("Label");
    auto* text = go->AddComponent<engine::Text>();
    auto* loc = go->AddComponent<Localize>();
    loc->SetTerm("PUBLIC_TEXT_PLAY");
    EXPECT_EQ(text->text, "Play");
    Localization::SetLanguage("Français");
    EXPECT_EQ(text->text, "Jouer");
    // A hidden label catches up when it is shown again.
    go->SetActive(false);
    Localization::SetLanguage("Español");
    // The inactive label still holds the French word here. Activating it must bring the Spanish
    // one at once, as no frame runs in between.
    EXPECT_EQ(text->text, "Jouer");
    go->SetActive(true);
    EXPECT_EQ(text->text, "Jugar");
    // A destroyed label no longer listens.
    engine::GameObject::Destroy(go);
    Frames(1);
    // No expectation follows: the step passes when the language change completes with the label
    // gone.
    Localization::SetLanguage("Italiano");
}

TEST_F(LocalizeTest, ALabelFromATemplateIsTranslatedWhenItAppears) {
    auto tree = engine::Prefabs::Parse(
        R"({ "name": "Tip", "components": [ { "type": "Text" }, { "type": "Localize", "term": "PUBLIC_TEXT_GOTTIP" } ] })",
        "test");
    ASSERT_NE(tree, nullptr);
    // The language changes after parsing but before the label is made, so the text has to be
    // looked up when the object is instantiated. The template's Text carries no text of its own.
    Localization::SetLanguage("Português");
    engine::GameObject* go = engine::GameObject::Instantiate(*tree);
    EXPECT_EQ(go->GetComponent<engine::Text>()->text, "Recebido!");
}

TEST_F(LocalizeTest, ALabelWithoutTextOrWithAnUnknownTermIsReported) {
    engine::LogCapture log;
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    bare->AddComponent<Localize>()->SetTerm("PUBLIC_TEXT_PLAY");
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "has no Text"));
    engine::GameObject* go = engine::GameObject::Create("Odd");
    auto* text = go->AddComponent<engine::Text>();
    go->AddComponent<Localize>()->SetTerm("NO_SUCH_TERM");
    // An unknown term is shown as its own name, which makes a missing entry visible on screen.
    EXPECT_EQ(text->text, "NO_SUCH_TERM");
}

}  // namespace
