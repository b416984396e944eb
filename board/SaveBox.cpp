/*
 * Works out from the scene whether the slot holds a piece, and drives its collider and hint
 * animation; Init must count the children before it sets the collider from the result.
 */
#include "board/SaveBox.h"

#include <nlohmann/json.hpp>

#include "board/BlockContainer.h"
#include "platform/engine/Prefab.h"

void SaveBox::Init() {
    hinting = false;
    gameObject()->tag = kTag;
    CheckEmpty();
    SetCollider(isEmpty);
}

// Only direct children count, and an unset extraLocation reads as empty. The collider keeps its
// state.
void SaveBox::CheckEmpty() {
    isEmpty = true;
    if (engine::GameObject* loc = extraLocation.Get())
        for (auto& ch : loc->children())
            if (ch->GetComponent<BlockContainer>()) isEmpty = false;
}

void SaveBox::SetCollider(bool on) {
    if (engine::BoxCollider2D* c = boxCollider2d.Get()) c->SetEnabled(on);
}

bool SaveBox::ColliderOn() const {
    engine::BoxCollider2D* c = boxCollider2d.Get();
    return c && c->enabled();
}

void SaveBox::ShowHint() {
    hinting = true;
    SetAnimFlag(true);
}

void SaveBox::StopHint() {
    if (!hinting) return;
    hinting = false;
    SetAnimFlag(false);
}

void SaveBox::SetAnimFlag(bool on) {
    if (engine::Animator* a = animator.Get()) a->SetBool(animBoolName, on);
}

NF_LISTED_FIELDS_DEFINE(SaveBox)
