/*
 * Plays the button's sound, then passes the click to the engine's button.
 */
#include "ui/UIButton.h"

#include <nlohmann/json.hpp>

#include "platform/engine/Prefab.h"
#include "ui/AudioSourcePool.h"

void UIButton::OnPointerClick(engine::PointerEventData& e) {
    // Checked before the sound, so a button that cannot be clicked stays silent.
    if (e.button != engine::InputButton::Left || !isActiveAndEnabled() || !IsInteractable()) return;
    if (AudioSourcePool* pool = AudioSourcePool::Instance())
        pool->PlaySound(mAudioName.empty() ? kDefaultAudio : mAudioName);
    engine::Button::OnPointerClick(e);
}

NF_LISTED_FIELDS_DEFINE(UIButton)
