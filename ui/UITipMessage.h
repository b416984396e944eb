#pragma once
// A short message that closes itself `closeDelay` seconds after it starts. A newer message
// replaces an open one: the old tip is closed at once, without its animation, so only the
// newest is ever seen and the one under them becomes the top again.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFloatDialog.h"

class UITipMessage : public engine::ComponentT<UITipMessage, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipMessage";
    static constexpr const char* kResource = "UITipMessage";

    engine::Ref<engine::Text> uiMesgText;
    std::string message;
    float closeDelay = 1;

    UITipMessage() = default;
    UITipMessage(const UITipMessage& o)
        : ComponentT(o), uiMesgText(o.uiMesgText), message(o.message), closeDelay(o.closeDelay) {}

    // Called before the dialog starts.
    void SetMessageShow(const std::string& text) { message = text; }

    // The message tip opener: closes `previous` (when it is still open) without animation,
    // then makes, fills and shows the new tip under `parent`. Null when the template fails.
    static UITipMessage* ShowReplacing(engine::GameObject* parent, const std::string& text, UITipMessage* previous);

    void Load(const nlohmann::json& fields, engine::PrefabContext& ctx) override;
    void RemapReferences(const engine::CloneMap& map) override {
        UIDialog::RemapReferences(map);
        map.Remap(uiMesgText);
    }

protected:
    void Start() override;

private:
    engine::Routine CloseLater();
};
