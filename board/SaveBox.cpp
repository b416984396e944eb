#include "board/SaveBox.h"

#include <nlohmann/json.hpp>

#include "board/BlockContainer.h"
#include "platform/engine/Prefab.h"

SaveBox::SaveBox(const SaveBox& o)
    : ComponentT(o),
      hinting(o.hinting),
      isEmpty(o.isEmpty),
      boxCollider2d(o.boxCollider2d),
      extraLocation(o.extraLocation),
      animator(o.animator) {}

void SaveBox::Init() {
    hinting = false;
    gameObject()->tag = kTag;
    CheckEmpty();
    SetCollider(isEmpty);
}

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

void SaveBox::Load(const nlohmann::json& f, engine::PrefabContext& ctx) {
    if (auto it = f.find("boxCollider2d"); it != f.end()) ctx.Bind(boxCollider2d, *it);
    if (auto it = f.find("extraLocation"); it != f.end()) ctx.Bind(extraLocation, *it);
    if (auto it = f.find("animator"); it != f.end()) ctx.Bind(animator, *it);
}

void SaveBox::RemapReferences(const engine::CloneMap& map) {
    map.Remap(boxCollider2d);
    map.Remap(extraLocation);
    map.Remap(animator);
}
