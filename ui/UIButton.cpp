#include "ui/UIButton.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Prefab.h"
#include "ui/AudioSourcePool.h"

void UIButton::OnPointerClick(engine::PointerEventData& e) {
    if (e.button != engine::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    if (AudioSourcePool* pool = AudioSourcePool::Instance())
        pool->PlaySound(mAudioName.empty() ? kDefaultAudio : mAudioName);
    engine::Button::OnPointerClick(e);
}

void UIButton::Load(const nlohmann::json& fields, engine::PrefabContext& ctx) {
    engine::Button::Load(fields, ctx);
    if (auto it = fields.find("mAudioName"); it != fields.end() && it->is_string())
        mAudioName = it->get<std::string>();
}
