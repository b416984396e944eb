#pragma once
// A button that plays its own sound file (through the sound-source pool) before its click.
#include <string>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/ui/Button.h"

class UIButton : public engine::FieldsT<UIButton, engine::Button> {
public:
    static constexpr const char* kTypeName = "UIButton";
    static constexpr const char* kDefaultAudio = "btn_click.mp3";

    std::string mAudioName;  // empty: kDefaultAudio

    // Beside the button's own fields.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mAudioName", s.mAudioName...);
    }

    UIButton() = default;
    NF_LISTED_FIELDS(UIButton);

    void OnPointerClick(engine::PointerEventData& eventData) override;
};
