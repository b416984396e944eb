#pragma once
// Base of every screen and dialog: creation from a template, show and close with callbacks
// around them, the record of which dialog floats on which (float sons / float parent, the
// current top view) and the device's back key.
//
// A view that is destroyed, or whose object is being destroyed at the end of the frame,
// counts as absent everywhere: as son, parent, float son, float parent and current top.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

namespace engine {
class Button;
}

class UIControlStandIn;

class ZeltoView : public engine::FieldsT<ZeltoView> {
public:
    static constexpr const char* kTypeName = "ZeltoView";
    using Callback = std::function<void()>;

    engine::Ref<ZeltoView> parentDialog;
    engine::Ref<ZeltoView> sonDialog;
    std::vector<engine::Ref<ZeltoView>> floatSonDialog;
    Callback JumpToCallback;
    // Set by whoever opens or closes the view.
    Callback beforeShowCallback;
    Callback afterShowCallback;
    Callback afterCloseCallback;
    Callback afterJumpToCallback;
    bool isAdaptive = false;
    // The scene's entry object, handed in by whoever opens the view (not copied from a template).
    UIControlStandIn* control = nullptr;

    // A copy takes only these: no relations and no callbacks of its own.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("isAdaptive", s.isAdaptive...);
    }

    ZeltoView() = default;
    NF_LISTED_FIELDS(ZeltoView);

    // The view's control; a view opened over another without one asks its parent's.
    UIControlStandIn& Control() const;

    virtual void SignInFloatParentDialog(ZeltoView* parent) {}
    virtual void SignInFloatSonDialog(ZeltoView* floatson);
    virtual void SignOutFloatSonDialog(ZeltoView* floatson);
    virtual void MakeRelationship();
    virtual void AdaptiveScreen();
    virtual void Show(bool playAnim);
    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    virtual void Close(bool playAnim);
    virtual void DoAfterClose();
    virtual void AfterClose() {}
    virtual void BackKey();
    virtual void JumpTo(ZeltoView* targetdialog);
    virtual void CloseToJump(bool playAnim);
    virtual void DoCloseToJump();
    virtual void DoClose() { BackKey(); }
    virtual void InitWidgets();

    void SetSonDialog(ZeltoView* son);
    bool IsShow() const;
    void ClearFloatSonDialog() { floatSonDialog.clear(); }
    static void SetBtnOnClick(engine::Button* btn, std::function<void()> onclik);

    // The living float sons. While the back key is handed out, the answer is the one the
    // view had when the key went down, so a dialog that closes at once cannot expose the
    // view under it to the same key press.
    bool HasFloatSon() const;
    std::vector<ZeltoView*> FloatSons() const;
    // The view behind the reference, or null when it is gone or being destroyed.
    static ZeltoView* Alive(const engine::Ref<ZeltoView>& view);
    static bool IsAlive(const ZeltoView* view);

    // Calls every active view's BackKey() once for this frame's back key.
    static void DispatchBackKey();
    // While the blocker answers true (a full-screen ad covers the game) no view gets the key.
    static void SetBackKeyBlocker(std::function<bool()> blocker);

protected:
    void Update() override;
    // Runs `cb` once and clears it (it may set itself again while running).
    static void RunOnce(Callback& cb);
    // A floating dialog leaves its float parent: the top passes back to the parent when
    // this dialog is the top, and the dialog's own float sons pass to the parent.
    void SignOutOfFloatParent(engine::Ref<ZeltoView>& floatParent);
    // The floating MakeRelationship: float son of the current top, then the top itself.
    void MakeFloatRelationship(engine::Ref<ZeltoView>& floatParent);

private:
    engine::Routine ShowCallbacks(bool before);
};
