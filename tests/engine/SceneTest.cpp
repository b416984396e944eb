/*
 * Checks the object tree: sibling order, searching, the order of lifecycle hooks, deferred
 * destruction, copying and moving to a new parent. Most lifecycle tests share one pattern:
 * Recorder components write each hook into a journal, the test clears the journal just before the
 * step of interest, and then compares what was added. App::Tick drives Start, the updates and the
 * final removal of destroyed objects, whereas Awake, OnEnable and a change of activity take effect
 * at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"

using namespace engine;

namespace {

// Records every lifecycle hook it receives into a shared journal.
class Recorder : public ComponentT<Recorder> {
public:
    static constexpr const char* kTypeName = "Recorder";
    // The journal is borrowed, so it must outlive the component. It may be null, in which case the
    // hooks record nothing; the copy test uses that.
    explicit Recorder(std::vector<std::string>* j = nullptr) : journal(j) {}
    std::vector<std::string>* journal = nullptr;
    Ref<GameObject> buddy;  // a reference into the same tree, to check instantiate remapping

    // A buddy inside the copied tree is swapped for its copy, and one outside the tree stays as it
    // is.
    void RemapReferences(const CloneMap& map) override { map.Remap(buddy); }

protected:
    // Entries read "object:hook", for example "g:Awake", and the tests compare these strings
    // exactly.
    void Log(const char* what) {
        if (journal) journal->push_back(name() + ":" + what);
    }
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
};

class SceneTest : public ::testing::Test {
protected:
    std::vector<std::string> journal;  // outlives the app, which logs on teardown
    App app;

    // Under an active parent the journal already holds Awake and OnEnable when this returns. Under
    // an inactive one it stays empty until the parent is switched on.
    GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->AddComponent<Recorder>(&journal);
        return g;
    }
    std::vector<std::string> Names(const GameObject& g) {
        std::vector<std::string> out;
        for (auto& c : g.children()) out.push_back(c->name);
        return out;
    }
};

TEST_F(SceneTest, SiblingOrderMovesAndKeepsOthersInPlace) {
    GameObject* p = GameObject::Create("P");
    for (const char* n : {"a", "b", "c", "d"}) GameObject::Create(n, p);
    p->Find("c")->SetAsFirstSibling();
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"c", "a", "b", "d"}));
    p->Find("a")->SetAsLastSibling();
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"c", "b", "d", "a"}));
    // The index counts in the finished list: from c, b, d, a, moving d to 1 gives c, d, b, a,
    // which puts b at 2.
    p->Find("d")->SetSiblingIndex(1);
    EXPECT_EQ(Names(*p), (std::vector<std::string>{"c", "d", "b", "a"}));
    EXPECT_EQ(p->Find("b")->GetSiblingIndex(), 2);
}

TEST_F(SceneTest, FindDeepPrefersDirectChildThenDepthFirstInSiblingOrder) {
    GameObject* root = GameObject::Create("Root");
    GameObject* a = GameObject::Create("A", root);
    // The inner Create runs first, so this builds A/A1/X.
    GameObject* deepX = GameObject::Create("X", GameObject::Create("A1", a));
    GameObject* b = GameObject::Create("B", root);
    GameObject* shallowX = GameObject::Create("X", b);
    EXPECT_EQ(root->FindDeep("X"), deepX) << "depth-first: A's subtree comes before B";
    // Added last, after A and B, and it still wins, so direct children are looked at before the
    // search goes down into a subtree.
    GameObject* directX = GameObject::Create("X", root);
    EXPECT_EQ(root->FindDeep("X"), directX) << "a direct child wins";
    EXPECT_EQ(b->FindDeep("X"), shallowX);
    EXPECT_EQ(root->FindDeep("missing"), nullptr);
    EXPECT_EQ(root->Find("A/A1/X"), deepX);
    EXPECT_EQ(root->Find("A/nope"), nullptr);
}

TEST_F(SceneTest, LifecycleOrderAcrossFramesAndDeactivation) {
    GameObject* g = Make("g");
    EXPECT_EQ(journal, (std::vector<std::string>{"g:Awake", "g:OnEnable"}));
    journal.clear();
    // Start waits for the first tick and runs just before the first Update.
    app.Tick(1 / 60.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"g:Start", "g:Update", "g:LateUpdate"}));
    journal.clear();
    g->SetActive(false);
    // The tick adds no Update or LateUpdate for an inactive object, so OnDisable stays the only
    // entry.
    app.Tick(1 / 60.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"g:OnDisable"}));
    journal.clear();
    g->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"g:OnEnable"})) << "Awake runs once only";
}

TEST_F(SceneTest, InactiveParentKeepsChildAsleepUntilActivated) {
    GameObject* p = GameObject::Create("p");
    p->SetActive(false);
    GameObject* c = Make("c", p);
    // The child's own flag is still on; it is the inactive parent that holds back its Awake and
    // OnEnable.
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(journal.empty());
    p->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject* p = Make("p");
    Make("c", p);
    Ref<GameObject> ref = p;
    // Gets Start and the first updates out of the way, so that what the journal holds later comes
    // from the destruction alone.
    app.Tick(1 / 60.f);
    journal.clear();
    GameObject::Destroy(p);
    // The reference does not keep the object alive; it turns false by itself once the object is
    // gone.
    EXPECT_TRUE(ref) << "still there until the frame ends";
    EXPECT_TRUE(p->IsDestroying());
    app.Tick(1 / 60.f);
    EXPECT_FALSE(ref);
    // Marked objects no longer update; both get their disable and destroy hooks.
    for (const auto& line : journal) EXPECT_EQ(line.find("Update"), std::string::npos) << line;
    EXPECT_NE(std::find(journal.begin(), journal.end(), "c:OnDestroy"), journal.end());
    EXPECT_NE(std::find(journal.begin(), journal.end(), "p:OnDestroy"), journal.end());
}

TEST_F(SceneTest, InstantiateCopiesTreeAndRemapsInnerReferences) {
    // Serves twice: as the parent of the copy, and as a target outside the copied tree.
    GameObject* outside = GameObject::Create("Outside");
    GameObject* tmpl = GameObject::Create("Tmpl");
    tmpl->tag = "SaveBox";
    tmpl->layer = 9;
    tmpl->transform().anchoredPosition = {3, 4};
    GameObject* child = GameObject::Create("Child", tmpl);
    // The inactive flag is part of what must be copied, so it is set on the template's child.
    child->SetActive(false);
    auto* rec = tmpl->AddComponent<Recorder>();
    rec->buddy = child;
    auto* rec2 = child->AddComponent<Recorder>();
    rec2->buddy = outside;

    GameObject* copy = GameObject::Instantiate(*tmpl, outside);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->parent(), outside);
    EXPECT_EQ(copy->tag, "SaveBox");
    EXPECT_EQ(copy->layer, 9);
    EXPECT_EQ(copy->transform().anchoredPosition, (Vec2{3, 4}));
    GameObject* copyChild = copy->Find("Child");
    ASSERT_NE(copyChild, nullptr);
    EXPECT_NE(copyChild, child);
    EXPECT_FALSE(copyChild->activeSelf());
    EXPECT_EQ(copy->GetComponent<Recorder>()->buddy.Get(), copyChild) << "inner reference follows the copy";
    EXPECT_EQ(copyChild->GetComponent<Recorder>()->buddy.Get(), outside) << "outer reference is kept";
}

TEST_F(SceneTest, SetParentRefusesCyclesAndTracksActivity) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", a);
    LogCapture log;
    b->SetParent(b == a ? nullptr : a, false);
    // Would put a under its own child. The move is refused with an error, and a stays under the
    // scene root.
    a->SetParent(b);
    EXPECT_EQ(a->parent(), &app.scene().root());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "descendant"));

    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* c = Make("c");
    // Drops the Awake and OnEnable that Make has just caused.
    journal.clear();
    // The object's own flag is untouched; moving under an inactive parent is enough to disable it.
    c->SetParent(off);
    EXPECT_EQ(journal, (std::vector<std::string>{"c:OnDisable"}));
}

TEST_F(SceneTest, SetParentKeepingWorldPosition) {
    GameObject* p = GameObject::Create("p");
    p->transform().anchoredPosition = {100, 50};
    p->transform().localScale = {2, 2, 1};
    GameObject* c = GameObject::Create("c");
    c->transform().anchoredPosition = {10, 10};
    // With true the object must not appear to move: its world position stays (10, 10), and its
    // scale of 1 is divided by the parent's 2, giving 0.5.
    c->SetParent(p, true);
    Vec3 w = c->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 10, 1e-4);
    EXPECT_NEAR(c->transform().localScale.x, 0.5f, 1e-5);
}

}  // namespace

// A scene that goes away (the app ends, a test ends) gives every awoken component its
// OnDestroy, so nothing it registered elsewhere is left pointing at it.
TEST(SceneUnloadTest, EveryAwokenComponentGetsItsDestroyHook) {
    // Declared outside the inner block, because the hooks write to it while the app is being
    // destroyed at the block's end.
    std::vector<std::string> journal;
    {
        App app;
        GameObject* parent = GameObject::Create("p");
        parent->AddComponent<Recorder>(&journal);
        GameObject* child = GameObject::Create("c", parent);
        child->AddComponent<Recorder>(&journal);
        GameObject* sleeping = GameObject::Create("s");
        // Switched off before the recorder is added; the other way round Awake would already have
        // run.
        sleeping->SetActive(false);  // never awoken: no destroy hook
        sleeping->AddComponent<Recorder>(&journal);
        app.Tick(1.0f / 60.0f);
        // From here on the journal receives only what the unloading of the scene causes.
        journal.clear();
    }
    // Both hooks must be there, but their order between parent and child is left open.
    for (const char* name : {"p", "c"})
        EXPECT_NE(std::find(journal.begin(), journal.end(), std::string(name) + ":OnDestroy"), journal.end()) << name;
    EXPECT_EQ(std::find(journal.begin(), journal.end(), "s:OnDestroy"), journal.end());
}
