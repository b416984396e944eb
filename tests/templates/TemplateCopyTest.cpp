// Every shipped template, copied as the game copies it: every field a component lists is
// the same in the copy, and every reference it holds points to the copy's own counterpart
// (or, for a target outside the template, to the same target). And every component of the
// game's own in a template has a field list that holds every field the template gives it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Screen.h"
#include "shell/ShellComponents.h"

namespace {

struct ListedField {
    std::string name;
    std::vector<const engine::Trackable*> targets;
    std::string value;
};

struct Collect : engine::FieldDescriber {
    std::vector<ListedField> fields;
    void Field(const char* name, const std::vector<const engine::Trackable*>& targets,
               const std::string& value) override {
        fields.push_back({name, targets, value});
    }
};

// Template object or component -> its counterpart in the copy.
void Pair(const engine::GameObject& from, const engine::GameObject& to,
          std::map<const engine::Trackable*, const engine::Trackable*>& out,
          std::vector<std::pair<const engine::Component*, const engine::Component*>>& components, std::string& why) {
    out[&from] = &to;
    if (from.components().size() != to.components().size() || from.children().size() != to.children().size()) {
        why = "the copy of \"" + from.name + "\" has another shape";
        return;
    }
    for (size_t i = 0; i < from.components().size(); ++i) {
        out[from.components()[i].get()] = to.components()[i].get();
        components.emplace_back(from.components()[i].get(), to.components()[i].get());
    }
    for (size_t i = 0; i < from.children().size(); ++i) Pair(*from.children()[i], *to.children()[i], out, components, why);
}

std::vector<std::string> TemplateNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(NF_SOURCE_DIR) / "assets/Prefabs"))
        if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct ListedNames : engine::FieldDescriber {
    std::set<std::string> names;
    bool unlistedBase = false;
    void Field(const char* name, const std::vector<const engine::Trackable*>&, const std::string&) override {
        names.insert(name);
    }
    void UnlistedBase() override { unlistedBase = true; }
    void LoadOnlyKey(const char* name) override { names.insert(name); }
};

// Every component object of a template file, those added to a nested template included.
void ForEachComponentObject(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& f) {
    if (!node.is_object()) return;
    if (auto it = node.find("components"); it != node.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object()) f(c);
    if (auto it = node.find("children"); it != node.end() && it->is_array())
        for (const auto& child : *it) ForEachComponentObject(child, f);
}

// The animator reads its template as one controller definition (clips, layers, parameters),
// not field by field, and copies its controller and its running state by hand.
bool ReadsItsTemplateWhole(const std::string& type) { return type == "Animator"; }

// Compares every listed field of every component of `tmpl` with `copy`'s; counts the listed
// components and the bound references.
void ExpectSameListedFields(const engine::GameObject& tmpl, const engine::GameObject& copy, int& listed,
                            int& references) {
    std::map<const engine::Trackable*, const engine::Trackable*> counterpart;
    std::vector<std::pair<const engine::Component*, const engine::Component*>> components;
    std::string why;
    Pair(tmpl, copy, counterpart, components, why);
    ASSERT_TRUE(why.empty()) << why;
    for (auto [from, to] : components) {
        if (!from->ListsFields()) continue;
        ++listed;
        Collect a, b;
        from->DescribeFields(a);
        to->DescribeFields(b);
        ASSERT_EQ(a.fields.size(), b.fields.size()) << from->TypeName();
        for (size_t i = 0; i < a.fields.size(); ++i) {
            const ListedField& f = a.fields[i];
            const ListedField& g = b.fields[i];
            const std::string where = std::string(from->TypeName()) + "." + f.name + " on " + from->name();
            EXPECT_EQ(f.value, g.value) << where;
            ASSERT_EQ(f.targets.size(), g.targets.size()) << where;
            for (size_t k = 0; k < f.targets.size(); ++k) {
                if (!f.targets[k]) {
                    EXPECT_EQ(g.targets[k], nullptr) << where;
                    continue;
                }
                ++references;
                auto it = counterpart.find(f.targets[k]);
                const engine::Trackable* expected = it == counterpart.end() ? f.targets[k] : it->second;
                EXPECT_EQ(g.targets[k], expected) << where << " [" << k << "]";
            }
        }
    }
}

// The value a listed field of `c` describes itself with.
std::string Described(const engine::Component& c, const std::string& name) {
    Collect all;
    c.DescribeFields(all);
    for (const ListedField& f : all.fields)
        if (f.name == name) return f.value;
    return "(not listed)";
}

TEST(TemplateCopyTest, EveryListedFieldOfEveryComponentIsTheSameInTheCopy) {
    engine::App app;
    engine::Screen::Set(1080, 1920);
    RegisterShellComponents();
    // Copies go under an inactive holder: nothing wakes up and changes them before they are compared.
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    const std::vector<std::string> names = TemplateNames();
    ASSERT_GT(names.size(), 20u);
    int listed = 0, references = 0;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const engine::GameObject* tmpl = engine::Prefabs::Get(name);
        ASSERT_NE(tmpl, nullptr) << "the shipped template does not load";
        engine::GameObject* copy = engine::Prefabs::Instantiate(name, holder);
        ASSERT_NE(copy, nullptr);
        ExpectSameListedFields(*tmpl, *copy, listed, references);
        engine::GameObject::Destroy(copy);
        app.Tick(1.0f / 60.0f);
    }
    // The scene and the game screen are among them, with their bound references.
    EXPECT_GT(listed, 10);
    EXPECT_GT(references, 30);
}

// Components that no shipped template holds (the code makes them) read and copy their lists
// the same way; here with a value in every field kind they use, and with the forms a field
// converts from that no shipped template happens to use.
TEST(TemplateCopyTest, ComponentsTheCodeMakesCopyTheirListsToo) {
    engine::App app;
    RegisterShellComponents();
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    holder->SetActive(false);
    struct Case {
        const char* type;
        const char* fields;  // the component's JSON object without "type"
        const char* field;   // one field whose loaded value is checked
        const char* value;   // ... as it describes itself
    };
    const Case cases[] = {
        {"AudioSource", R"("clip": "mPlaceBlock", "loop": true, "music": true, "volume": 0.5)", "clip",
         "Sound/mPlaceBlock"},
        {"AudioManager", R"("mSound": "Child", "mCombo": "mCombo", "mCombos": ["mCombo", "mPlaceBlock", 7])",
         "mCombos", "Sound/mCombo;Sound/mPlaceBlock;"},
        {"AudioSourcePool", R"("defaultPath": "Sound/Ui/")", "defaultPath", R"("Sound/Ui/")"},
        {"ScrollRect", R"("content": "Child", "movementType": "Clamped", "elasticity": 0.2)", "movementType",
         "Clamped"},
        {"Slider", R"("minValue": 1, "maxValue": 5, "value": 9, "direction": "TopToBottom")", "value", "5.0"},
        {"Button", R"("transition": "None", "normalColor": "#FF000080", "targetGraphic": "Child")", "transition",
         "None"},
        {"BoxCollider2D", R"("size": [3, 4], "offset": 2, "isTrigger": true)", "offset", "[2.0,2.0]"},
        {"Image", R"("color": "#FF0000", "alpha": 0.5)", "color", "[1.0,0.0,0.0,0.5]"},
        {"Image", R"("fillAmount": 3, "imageType": "Filled", "fillMethod": "Vertical")", "fillAmount", "1.0"},
        {"Text", R"("text": 42, "align": "LowerRight")", "text", R"("42")"},
        {"GridLayoutGroup", R"("rows": 3, "startAxis": "Vertical")", "constraint", "FixedRowCount"},
        {"VerticalLayoutGroup", R"("padding": 4, "reverseArrangement": true)", "padding", "[4.0,4.0,4.0,4.0]"},
        {"Canvas", R"("renderMode": "Overlay", "sortingLayer": "Top")", "renderMode", "ScreenSpaceOverlay"},
        {"CanvasScaler", R"("mode": "ConstantPixelSize", "match": 2)", "match", "1.0"},
        {"ContentSizeFitter", R"("horizontal": true, "vertical": "PreferredSize")", "horizontal", "PreferredSize"},
        {"ParticleEffect", R"("speed": [300, 100], "loop": true, "seed": 7)", "speed", "[100.0,300.0]"},
        {"TweenAnimation", R"("kind": "scale", "to": [2, 3], "from": 1, "loopType": "Yoyo")", "to", "[2.0,3.0,1.0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string text = std::string(R"({"name": "T", "components": [{"type": ")") + c.type + "\", " +
                                 c.fields + R"(}], "children": [{"name": "Child", "components": [{"type": "Image"}, {"type": "AudioSource"}]}]})";
        std::unique_ptr<engine::GameObject> tmpl = engine::Prefabs::Parse(text, c.type);
        ASSERT_NE(tmpl, nullptr);
        ASSERT_FALSE(tmpl->components().empty());
        EXPECT_EQ(Described(*tmpl->components().front(), c.field), c.value);
        engine::GameObject* copy = engine::GameObject::Instantiate(*tmpl, holder);
        ASSERT_NE(copy, nullptr);
        int listed = 0, references = 0;
        ExpectSameListedFields(*tmpl, *copy, listed, references);
        EXPECT_GE(listed, 1);
        engine::GameObject::Destroy(copy);
        app.Tick(1.0f / 60.0f);
    }
}

// A value of the wrong kind is logged with its key and leaves the field as it was.
TEST(TemplateCopyTest, AFieldOfTheWrongKindIsLoggedAndKeepsItsDefault) {
    engine::App app;
    RegisterShellComponents();
    struct Case {
        const char* type;
        const char* fields;  // the component's JSON object without "type"
        const char* error;   // part of the logged error
        const char* field;   // the field left as it was
        const char* value;   // ... as it describes itself
    };
    const Case cases[] = {
        {"Image", R"("imageType": "Tiled")", R"(unknown imageType "Tiled")", "imageType", "Simple"},
        {"Image", R"("sprite": 7)", R"("sprite" is not a sprite name)", "sprite", "none"},
        {"Image", R"("color": "red")", R"("color" "red" is not a colour)", "color", "[1.0,1.0,1.0,1.0]"},
        {"Text", R"("align": "Middle")", R"(unknown align "Middle")", "align", "MiddleCenter"},
        {"Text", R"("text": [1])", R"("text" is not a text)", "text", R"("")"},
        {"HorizontalLayoutGroup", R"("padding": [1, 2])", R"("padding" is not [left, right, top, bottom])", "padding",
         "[0.0,0.0,0.0,0.0]"},
        {"GridLayoutGroup", R"("cellSize": "big")", R"("cellSize" is not [x, y])", "cellSize", "[100.0,100.0]"},
        {"ContentSizeFitter", R"("vertical": "Wide")", R"("vertical" is not "PreferredSize")", "vertical",
         "Unconstrained"},
        {"ParticleEffect", R"("speed": [1, 2, 3])", R"("speed" is not a number or [min, max])", "speed",
         "[100.0,200.0]"},
        {"Canvas", R"("renderMode": "World")", R"(unknown renderMode "World")", "renderMode", "ScreenSpaceCamera"},
        {"LayoutElement", R"("preferredWidth": "wide")", R"("preferredWidth" is not a number)", "preferredWidth",
         "-1.0"},
        {"CanvasGroup", R"("interactable": "no")", R"("interactable" is not true or false)", "interactable", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type + std::string(" ") + c.fields);
        engine::LogCapture log;
        const std::string text =
            std::string(R"({"name": "T", "components": [{"type": ")") + c.type + "\", " + c.fields + "}]}";
        std::unique_ptr<engine::GameObject> tmpl = engine::Prefabs::Parse(text, c.type);
        ASSERT_NE(tmpl, nullptr);
        ASSERT_FALSE(tmpl->components().empty());
        EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, c.error));
        EXPECT_EQ(Described(*tmpl->components().front(), c.field), c.value);
    }
}

// A field the template gives but the list leaves out would be neither read nor copied; a
// component of the game without a list would read and copy by hand.
TEST(TemplateCopyTest, EveryFieldATemplateGivesIsInTheComponentsList) {
    engine::App app;
    RegisterShellComponents();
    int checked = 0;
    for (const std::string& name : TemplateNames()) {
        SCOPED_TRACE(name);
        std::ifstream in(std::filesystem::path(NF_SOURCE_DIR) / "assets/Prefabs" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false, /*ignore_comments=*/true);
        ASSERT_FALSE(doc.is_discarded());
        ForEachComponentObject(doc, [&](const nlohmann::json& object) {
            const std::string type = object.value("type", "");
            std::unique_ptr<engine::Component> made = engine::ComponentRegistry::Instance().Make(type);
            ASSERT_NE(made, nullptr) << "no component \"" << type << "\"";
            if (!made->ListsFields()) {
                EXPECT_TRUE(ReadsItsTemplateWhole(type)) << type << " lists no fields";
                return;
            }
            ListedNames listed;
            made->DescribeFields(listed);
            for (const auto& [key, value] : object.items()) {
                if (key == "type" || key == "enabled") continue;
                // An engine base reads its own fields.
                if (listed.unlistedBase && !listed.names.count(key)) continue;
                EXPECT_TRUE(listed.names.count(key)) << type << " is given \"" << key << "\", which it does not list";
            }
            ++checked;
        });
    }
    // Every screen and dialog, the board and its pieces, the controls.
    EXPECT_GT(checked, 100);
}

}  // namespace
