/*
 * Static helpers that tolerate absent objects: a sound is skipped when AudioManager::Instance()
 * gives null, and a text or click action for an empty reference is dropped without a log entry.
 */
#pragma once
// Small helpers the screens share: their sounds, labels and button wiring.
#include <functional>
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Text.h"
#include "ui/AudioManager.h"

class ScreenKit {
public:
    static void Click() {
        if (AudioManager* a = AudioManager::Instance()) a->PlayInButtonClick();
    }
    static void CloseSound() {
        if (AudioManager* a = AudioManager::Instance()) a->PlayInButtonClose();
    }
    static void SlideIn() {
        if (AudioManager* a = AudioManager::Instance()) a->PlayInUISlideIn();
    }
    static void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
        if (engine::Text* t = label.Get()) t->text = text;
    }
    // Adds to the button's listeners and replaces none, so wire each action once per button.
    static void Wire(const engine::Ref<engine::Button>& btn, std::function<void()> onClick) {
        if (engine::Button* b = btn.Get()) b->onClick.AddListener(std::move(onClick));
    }
};
