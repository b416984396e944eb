#pragma once
// The hold slot beside the tray: it keeps one piece back. Its hit area is on only while
// it is empty, so a second piece can never be parked.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/Animator.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/BoxCollider2D.h"

class SaveBox : public engine::FieldsT<SaveBox> {
public:
    static constexpr const char* kTypeName = "SaveBox";
    static constexpr const char* kTag = "SaveBox";

    bool hinting = false;
    bool isEmpty = true;
    engine::Ref<engine::BoxCollider2D> boxCollider2d;
    engine::Ref<engine::GameObject> extraLocation;
    engine::Ref<engine::Animator> animator;
    const std::string animBoolName = "hinting";

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("boxCollider2d", s.boxCollider2d...);
        v("extraLocation", s.extraLocation...);
        v("animator", s.animator...);
    }

    SaveBox() = default;
    NF_LISTED_FIELDS(SaveBox);

    void Init();
    void CheckEmpty();
    void SetAreaState(bool empty) { isEmpty = empty; }
    bool GetEmpty() const { return isEmpty; }
    void SetCollider(bool on);
    bool ColliderOn() const;
    void SetAnimator(engine::Animator* anim) { animator = anim; }
    void ShowHint();
    void StopHint();

private:
    void SetAnimFlag(bool on);
};
