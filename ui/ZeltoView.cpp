/*
 * Runs the life of a view: showing, closing, jumping to another view and answering the back key.
 * Show activates the object, records its relations and starts two routines, which run the stored
 * callbacks and, a frame later, the matching hooks. A plain close hides the view and brings back
 * its son or parent, while floating views pass their float sons on to their float parent. The back
 * key goes through state shared by all views, so one press is handed out once and judged by the
 * relations at the time it went down.
 */
#include "ui/ZeltoView.h"

#include <algorithm>
#include <unordered_map>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Button.h"
#include "ui/CurrentTopDialog.h"
#include "ui/UIControlStandIn.h"

namespace {

// The back key of one frame is handed out once, to the views active when it went down.
struct BackKeyDispatch {
    // Compared together with frame, so a new scene in the same frame still gets a dispatch of its
    // own.
    engine::Ref<engine::GameObject> sceneRoot;  // the scene of the last dispatch
    uint64_t frame = 0;
    // Stops a dispatch from starting inside another, and makes HasFloatSon answer from the
    // snapshot.
    bool running = false;
    // The bare pointers serve as lookup keys and are not followed; the map is emptied after a
    // dispatch, so a reused address cannot match an old view.
    std::unordered_map<const ZeltoView*, bool> hadFloatSon;
};

BackKeyDispatch& Dispatch() {
    static BackKeyDispatch d;
    return d;
}

}  // namespace


UIControlStandIn& ZeltoView::Control() const {
    // A few steps up at most: a chain of opened dialogs is short, and a loop must not hang.
    const ZeltoView* view = this;
    // Looks at 16 views at most, this one included, and takes the nearest control.
    for (int up = 0; view && up < 16; ++up, view = view->parentDialog.Get())
        if (view->control) return *view->control;
    return UIControlStandIn::None();
}

ZeltoView* ZeltoView::Alive(const engine::Ref<ZeltoView>& view) {
    ZeltoView* v = view.Get();
    return IsAlive(v) ? v : nullptr;
}

bool ZeltoView::IsAlive(const ZeltoView* view) {
    return view && view->gameObject() && !view->gameObject()->IsDestroying();
}

void ZeltoView::RunOnce(Callback& cb) {
    if (!cb) return;
    // Moved out and cleared before the call, so the callback can set a new one without losing it,
    // and the running function survives even if the view does not.
    Callback run = std::move(cb);
    cb = nullptr;
    run();
}

void ZeltoView::SignInFloatSonDialog(ZeltoView* floatson) {
    if (!floatson || floatson == this) return;
    // The parent link is set before the search for a duplicate, so signing in again renews the
    // link without adding a second entry.
    floatson->SignInFloatParentDialog(this);
    for (auto& s : floatSonDialog)
        if (s.Get() == floatson) return;
    floatSonDialog.emplace_back(floatson);
}

void ZeltoView::SignOutFloatSonDialog(ZeltoView* floatson) {
    std::erase_if(floatSonDialog, [&](const engine::Ref<ZeltoView>& s) { return !s || s.Get() == floatson; });
}

std::vector<ZeltoView*> ZeltoView::FloatSons() const {
    std::vector<ZeltoView*> out;
    for (auto& s : floatSonDialog)
        if (ZeltoView* v = Alive(s)) out.push_back(v);
    return out;
}

bool ZeltoView::HasFloatSon() const {
    BackKeyDispatch& d = Dispatch();
    // A view that appeared after the key went down is not in the snapshot and gets the live
    // answer.
    if (d.running)
        if (auto it = d.hadFloatSon.find(this); it != d.hadFloatSon.end()) return it->second;
    return !FloatSons().empty();
}

void ZeltoView::MakeRelationship() {
    if (CurrentTopDialog* top = CurrentTopDialog::Instance()) top->SetCurrentTopDialog(this);
}

void ZeltoView::MakeFloatRelationship(engine::Ref<ZeltoView>& floatParent) {
    CurrentTopDialog* top = CurrentTopDialog::Instance();
    if (!top) return;
    ZeltoView* current = top->GetCurrentTopDialog();
    // A view that is already the top keeps its float parent, since it must not become its own son.
    if (current && current != this) {
        engine::Log::Info("CurrentTopDialog.Instance.mCurrentTopDialog = " + current->name());
        current->SignInFloatSonDialog(this);
    } else if (!current) {
        floatParent.Reset();
    }
    top->SetCurrentTopDialog(this);
}

void ZeltoView::SignOutOfFloatParent(engine::Ref<ZeltoView>& floatParent) {
    ZeltoView* parent = Alive(floatParent);
    // The top moves only if this view holds it; a dialog opened above stays the top.
    if (CurrentTopDialog* top = CurrentTopDialog::Existing(); top && top->GetCurrentTopDialog() == this)
        top->SetCurrentTopDialog(parent);
    // Copied before the list is cleared. If C floats on B and B on A, closing B makes C a float
    // son of A.
    std::vector<ZeltoView*> sons = FloatSons();
    ClearFloatSonDialog();
    if (parent) {
        parent->SignOutFloatSonDialog(this);
        for (ZeltoView* s : sons) parent->SignInFloatSonDialog(s);
    } else {
        for (ZeltoView* s : sons) s->SignInFloatParentDialog(nullptr);
    }
    floatParent.Reset();
}

void ZeltoView::AdaptiveScreen() {
    if (isAdaptive) return;
    isAdaptive = true;
    float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    if (w <= 0 || h <= 0) return;
    engine::Rect safe = engine::Screen::safeArea();
    engine::RectTransform& rt = transform();
    // Anchors are fractions of the screen: on a height of 2000, a safe area from y = 100 with
    // height 1800 gives 0.05 to 0.95.
    rt.anchorMin = {safe.x / w, safe.y / h};
    rt.anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
}

void ZeltoView::Show(bool playAnim) {
    gameObject()->SetActive(true);
    AdaptiveScreen();
    sonDialog.Reset();
    ClearFloatSonDialog();
    MakeRelationship();
    // Under an inactive parent no routine starts, and the callbacks stay stored for a later Show.
    if (gameObject()->activeInHierarchy()) {
        StartRoutine(ShowCallbacks(true));
        StartRoutine(ShowCallbacks(false));
    }
}

engine::Routine ZeltoView::ShowCallbacks(bool before) {
    RunOnce(before ? beforeShowCallback : afterShowCallback);
    co_await engine::NextFrame();
    if (before) BeforeShow();
    else AfterShow();
}

void ZeltoView::Close(bool playAnim) { DoAfterClose(); }

void ZeltoView::DoAfterClose() {
    // Hidden first: a callback that shows this view again must not be undone afterwards.
    gameObject()->SetActive(false);
    // A living son comes before the parent; only one of them is shown.
    if (ZeltoView* son = Alive(sonDialog)) son->Show(true);
    else if (ZeltoView* parent = Alive(parentDialog)) parent->Show(true);
    RunOnce(afterCloseCallback);
    AfterClose();
}

void ZeltoView::BackKey() {
    if (!HasFloatSon()) Close(true);
}

void ZeltoView::JumpTo(ZeltoView* targetdialog) {
    // Held as a reference, so a target destroyed before the jump is skipped.
    engine::Ref<ZeltoView> target = targetdialog;
    JumpToCallback = [target] {
        if (ZeltoView* t = Alive(target)) t->Show(true);
    };
    CloseToJump(true);
}

void ZeltoView::CloseToJump(bool playAnim) { DoCloseToJump(); }

// Unlike DoAfterClose, this shows neither son nor parent and leaves afterCloseCallback unrun.
void ZeltoView::DoCloseToJump() {
    gameObject()->SetActive(false);
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    AfterClose();
}

void ZeltoView::InitWidgets() { gameObject()->SetActive(false); }

void ZeltoView::SetSonDialog(ZeltoView* son) {
    sonDialog = son;
    if (son) son->parentDialog = this;
}

bool ZeltoView::IsShow() const { return IsAlive(this) && gameObject()->activeSelf(); }

void ZeltoView::SetBtnOnClick(engine::Button* btn, std::function<void()> onclik) {
    if (btn && onclik) btn->onClick.AddListener(std::move(onclik));
}

void ZeltoView::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::Back)) return;
    BackKeyDispatch& d = Dispatch();
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || d.running) return;
    // Several views can see the same key press in their Update; the first one dispatches for all,
    // and the others stop here.
    if (d.sceneRoot.Get() == &scene->root() && d.frame == engine::Time::frameCount()) return;
    DispatchBackKey();
}

namespace {
std::function<bool()>& BackKeyBlocker() {
    static std::function<bool()> blocker;
    return blocker;
}
}  // namespace

void ZeltoView::SetBackKeyBlocker(std::function<bool()> blocker) { BackKeyBlocker() = std::move(blocker); }

void ZeltoView::DispatchBackKey() {
    // Returns before the frame is recorded, so another view's Update in this frame asks the
    // blocker again.
    if (auto& blocked = BackKeyBlocker(); blocked && blocked()) return;
    BackKeyDispatch& d = Dispatch();
    engine::Scene* scene = engine::Scene::Current();
    if (!scene || d.running) return;
    d.sceneRoot = &scene->root();
    d.frame = engine::Time::frameCount();
    // References, because one view's BackKey may destroy another still waiting in the list; each
    // is checked again before its call.
    std::vector<engine::Ref<ZeltoView>> views;
    for (ZeltoView* v : scene->FindObjectsOfType<ZeltoView>())
        if (IsAlive(v) && v->isActiveAndEnabled()) views.emplace_back(v);
    d.hadFloatSon.clear();
    // With B floating on A, one press closes B, but A is still recorded as having a float son and
    // stays. The next press can close A.
    for (auto& r : views) d.hadFloatSon[r.Get()] = !r->FloatSons().empty();
    d.running = true;
    for (auto& r : views)
        if (ZeltoView* v = Alive(r); v && v->isActiveAndEnabled()) v->BackKey();
    d.running = false;
    d.hadFloatSon.clear();
}

NF_LISTED_FIELDS_DEFINE(ZeltoView)
