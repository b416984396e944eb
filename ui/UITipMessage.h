#pragma once
// A short message that closes itself `closeDelay` seconds after it starts. A newer message
// replaces an open one: the old tip is closed at once, without its animation, so only the
// newest is ever seen and the one under them becomes the top again.
#include <string>

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/Text.h"
#include "ui/UIFloatDialog.h"

class UITipMessage : public engine::FieldsT<UITipMessage, UIFloatDialog> {
public:
    static constexpr const char* kTypeName = "UITipMessage";
    static constexpr const char* kResource = "UITipMessage";

    engine::Ref<engine::Text> uiMesgText;
    std::string message;
    float closeDelay = 1;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("uiMesgText", s.uiMesgText...);
        v("closeDelay", s.closeDelay...);
    }

    UITipMessage() = default;
    NF_LISTED_FIELDS(UITipMessage);

    // Called before the dialog starts.
    void SetMessageShow(const std::string& text) { message = text; }

    // The message tip opener: closes `previous` (when it is still open) without animation,
    // then makes, fills and shows the new tip under `parent`. Null when the template fails.
    static UITipMessage* ShowReplacing(engine::GameObject* parent, const std::string& text, UITipMessage* previous);

protected:
    void Start() override;

private:
    engine::Routine CloseLater();
};
