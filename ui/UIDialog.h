#pragma once
// The game's views: a show and close sequence driven by a small state machine, with the
// opening and closing played by the view's animator (states "Open" and "Close") when it
// has one. Full-screen views are UIDialogs that live in the scene and are shown and hidden;
// floating dialogs (UIFloatDialog) are made from templates and destroyed after closing.
//
//   UIHome* home = UIDialog::Create<UIHome>(canvas, "UIHome");
#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "ui/ZeltoView.h"

enum class ReadyState {
    IDLE = 0,
    READY = 1,
    OPEN_ANIM_START = 2,
    OPEN_ANIM_PLAYING = 3,
    OPEN_ANIM_COMPLETE = 4,
    WILL_CLOSE = 5,
    CLOSE_ANIM_START = 6,
    CLOSE_ANIM_PLAYING = 7,
    CLOSE_ANIM_COMPLETE = 8,
    HIDDEN = 9,
};

class UIDialog : public engine::FieldsT<UIDialog, ZeltoView> {
public:
    static constexpr const char* kTypeName = "UIDialog";
    static constexpr const char* OPEN_ANIM_NAME = "Open";
    static constexpr const char* CLOSE_ANIM_NAME = "Close";

    engine::Ref<engine::Animator> anim;  // may be empty
    ReadyState state = ReadyState::IDLE;
    bool isPlayAnim = true;
    Callback beforeCloseCallback;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("anim", s.anim...);
    }

    UIDialog() = default;
    NF_LISTED_FIELDS(UIDialog);

    // The template "Prefabs/" + name (the class's type name when empty) made under parent,
    // filling the parent's anchors; its component T, or null (logged) when there is none.
    template <class T>
    static T* Create(engine::GameObject* parent, std::string_view name = {}) {
        return CreateFromTemplate<T>(parent, name);
    }

    void Show(bool playAnim) override;
    void Close(bool playAnim) override;
    void DoAfterClose() override;
    void BackKey() override;
    virtual void BeforeClose() {}
    virtual void DoSignOut() {}

    // Between the start of a Close and the end of its sequence.
    bool IsClosing() const;
    // Performs the step of the current state, and the next ones while steps lead on.
    void RunStateMachine();


    // Shared by UIDialog::Create and ZeltoFloatDialog::Create.
    template <class T>
    static T* CreateFromTemplate(engine::GameObject* parent, std::string_view name) {
        std::string res = name.empty() ? std::string(T::kTypeName) : std::string(name);
        engine::GameObject* go = engine::Prefabs::Instantiate(res, parent);
        if (!go) return nullptr;
        PlaceFilling(go);
        T* view = go->GetComponent<T>();
        if (!view) {
            engine::Log::Error("Prefabs/" + res + " has no " + T::kTypeName + " component");
            engine::GameObject::Destroy(go);
        }
        return view;
    }
    static void PlaceFilling(engine::GameObject* go);

protected:
    void LateUpdate() override;

private:
    // One step; false when the machine waits (or is idle) after it.
    bool Step();
    bool CanAnimate(const char* stateName) const;
    bool finishingClose_ = false;  // the closing step's callbacks are running
};
