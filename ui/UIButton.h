#pragma once
// A button that plays its own sound file (through the sound-source pool) before its click.
#include <string>

#include "platform/engine/ui/Button.h"

class UIButton : public engine::ComponentT<UIButton, engine::Button> {
public:
    static constexpr const char* kTypeName = "UIButton";
    static constexpr const char* kDefaultAudio = "btn_click.mp3";

    std::string mAudioName;  // empty: kDefaultAudio

    UIButton() = default;
    UIButton(const UIButton& o) : ComponentT(o), mAudioName(o.mAudioName) {}

    void OnPointerClick(engine::PointerEventData& eventData) override;
    // Button fields plus "mAudioName".
    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
};
