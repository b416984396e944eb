/*
 * Checks that JSON templates become object trees and that copies of them stand on their own. Each
 * test writes its templates into a temporary folder, which the fixture makes the only resource
 * root, and then reads them through Prefabs::Get or Prefabs::Instantiate. Get hands out the
 * shared, cached template, while Instantiate makes a new object in the scene. The Holder component
 * carries a number and a reference, so the tests can see values loaded, references bound and
 * references moved over to a copy.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A component with a number and a reference to another object of its template.
class Holder : public ComponentT<Holder> {
public:
    // The name that templates give as "type"; it must match for the registry to find this class.
    static constexpr const char* kTypeName = "TestHolder";
    int value = 0;
    Ref<GameObject> target;
    // A missing value gives 0, while one of the wrong kind makes the JSON library throw; the
    // "wrongkind" case below relies on that. The target is a path such as "Body/Face" and is left
    // to the context to resolve.
    void Load(const nlohmann::json& j, PrefabContext& ctx) override {
        value = j.value("value", 0);
        if (j.contains("target")) ctx.Bind(target, j["target"]);
    }
    // Without this a copy would go on pointing at the object inside the template.
    void RemapReferences(const CloneMap& map) override { map.Remap(target); }
};

class PrefabTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before a template is read, since an unregistered type is logged as an error
        // and not created.
        ComponentRegistry::Instance().Register<Holder>();
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("nf_prefab_" + std::to_string(::getpid()));
        fs::create_directories(dir / "Prefabs");
        oldRoots = Resources::Roots();
        Resources::SetRoots({dir});
        // Cached templates are found by name, so one left from another root would hide the file
        // written here.
        Prefabs::ClearCache();
    }
    void TearDown() override {
        Prefabs::ClearCache();
        Resources::SetRoots(oldRoots);
        fs::remove_all(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before a template is read.
        std::ofstream(dir / "Prefabs" / (name + ".json")) << text;
    }
    fs::path dir;
    std::vector<fs::path> oldRoots;
    App app;
};

TEST_F(PrefabTest, ParsesTreeRectAndComponents) {
    Write("Panel", R"({
      "name": "Panel", "tag": "SaveBox", "layer": 9,
      "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0, 1], "pos": [3, -4],
               "size": [10, 20], "z": 2, "scale": [0.97, 0.97], "rot": 90},
      "components": [{"type": "TestHolder", "value": 7, "target": "Body/Face"}],
      "children": [{"name": "Body", "children": [{"name": "Face", "active": false}]}]
    })");
    const GameObject* tpl = Prefabs::Get("Panel");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->tag, "SaveBox");
    EXPECT_EQ(tpl->layer, 9);
    const RectTransform& t = tpl->transform();
    EXPECT_EQ(t.anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(t.pivot, (Vec2{0, 1}));
    EXPECT_EQ(t.anchoredPosition, (Vec2{3, -4}));
    EXPECT_EQ(t.sizeDelta, (Vec2{10, 20}));
    EXPECT_FLOAT_EQ(t.localZ, 2);
    EXPECT_FLOAT_EQ(t.localScale.x, 0.97f);
    // The template gives two numbers for the scale, which leaves z at 1.
    EXPECT_FLOAT_EQ(t.localScale.z, 1);
    EXPECT_FLOAT_EQ(t.rotationZ, 90);
    const GameObject* face = tpl->Find("Body/Face");
    ASSERT_NE(face, nullptr);
    EXPECT_FALSE(face->activeSelf());
    auto* h = tpl->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->value, 7);
    EXPECT_EQ(h->target.Get(), face);
    // Parsed once: the same template object comes back.
    EXPECT_EQ(Prefabs::Get("Panel"), tpl);
}

// Two instances are made because one alone could not show a reference that leads into the other
// copy.
TEST_F(PrefabTest, InstanceReferencesPointIntoTheCopy) {
    Write("Pair", R"({"name": "Pair", "components": [{"type": "TestHolder", "target": "B"}],
                     "children": [{"name": "B"}]})");
    GameObject* a = Prefabs::Instantiate("Pair");
    GameObject* b = Prefabs::Instantiate("Pair");
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetComponent<Holder>()->target.Get(), a->Find("B"));
    EXPECT_EQ(b->GetComponent<Holder>()->target.Get(), b->Find("B"));
    EXPECT_TRUE(a->activeInHierarchy());
}

// The outer entry changes only what it names: Cell1 gets its own position and active flag, but
// keeps the inner size and the Face child.
TEST_F(PrefabTest, NestedTemplateIsCopiedAndOverridden) {
    Write("Cell", R"({"name": "Cell", "rect": {"size": [5, 5]}, "children": [{"name": "Face"}]})");
    Write("Row", R"({"name": "Row", "children": [
        {"prefab": "Cell", "name": "Cell0", "rect": {"pos": [0, 0]}},
        {"prefab": "Cell", "name": "Cell1", "rect": {"pos": [5, 0]}, "active": false}]})");
    const GameObject* row = Prefabs::Get("Row");
    ASSERT_NE(row, nullptr);
    const GameObject* c1 = row->Find("Cell1");
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->transform().anchoredPosition, (Vec2{5, 0}));
    EXPECT_EQ(c1->transform().sizeDelta, (Vec2{5, 5}));  // kept from the inner template
    EXPECT_NE(c1->Find("Face"), nullptr);
    EXPECT_FALSE(c1->activeSelf());
}

// One faulty template: label doubles as the file name, and logged is a part of the expected error.
// yieldsObject is false when the file is missing or has no readable top-level object; a fault
// further inside is logged and the object still comes back.
struct BadCase {
    const char* label;
    const char* text;  // nullptr: no file at all
    const char* logged;
    bool yieldsObject;
};

TEST_F(PrefabTest, BadTemplatesAreLoggedNeverFatal) {
    const BadCase cases[] = {
        {"missing", nullptr, "Resource not found: \"Prefabs/missing\"", false},
        {"truncated", R"({"name": "X", "children": [)", "not valid JSON", false},
        {"array", "[1, 2]", "top level is not an object", false},
        {"unknowntype", R"({"components": [{"type": "NoSuchThing"}]})", "unknown component type \"NoSuchThing\"", true},
        {"badpath", R"({"components": [{"type": "TestHolder", "target": "Nope"}]})", "no object at \"Nope\"", true},
        {"badrect", R"({"rect": {"pos": "left"}})", "rect.pos is not [x, y]", true},
        {"wrongkind", R"({"components": [{"type": "TestHolder", "value": "seven"}]})", "component \"TestHolder\"", true},
        {"selfnest", R"({"children": [{"prefab": "selfnest"}]})", "contains itself", true},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.text) Write(c.label, c.text);
        // A new capture per case, so an error from an earlier template cannot satisfy this one's
        // check.
        LogCapture log;
        const GameObject* g = Prefabs::Get(c.label);
        EXPECT_EQ(g != nullptr, c.yieldsObject);
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, c.logged));
        // The missing file is left out here because its expected message already holds the full
        // path.
        if (c.text) {
            EXPECT_TRUE(log.Contains(std::string("Prefabs/") + c.label)) << "the error names the template";
        }
        // A failed template is reported once, not on every use.
        log.Clear();
        // The failure is remembered as well, so a second request stays silent.
        Prefabs::Get(c.label);
        EXPECT_TRUE(log.Lines().empty());
    }
    EXPECT_EQ(Prefabs::Instantiate("missing"), nullptr);
}

}  // namespace
