/*
 * Resizes a rect to its content's preferred size on the chosen axes, and reads the fit modes from
 * JSON.
 */
#include "platform/engine/ui/ContentSizeFitter.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/ui/LayoutElement.h"

namespace engine {

// A value that is neither a boolean nor a known name is reported through ctx and leaves member as
// it was.
void FieldKind<ContentSizeFitter::FitMode>::Load(const nlohmann::json& j, PrefabContext& ctx, const char* name,
                                                 ContentSizeFitter::FitMode& member) {
    using Mode = ContentSizeFitter::FitMode;
    if (j.is_boolean()) member = j.get<bool>() ? Mode::PreferredSize : Mode::Unconstrained;
    else if (j == "PreferredSize") member = Mode::PreferredSize;
    else if (j == "Unconstrained") member = Mode::Unconstrained;
    else ctx.Error(std::string("\"") + name + "\" is not \"PreferredSize\", \"Unconstrained\" or true/false");
}

NF_LISTED_FIELDS_DEFINE(ContentSizeFitter)

void ContentSizeFitter::SetLayout() {
    if (horizontalFit == FitMode::Unconstrained && verticalFit == FitMode::Unconstrained) return;
    // Measured once before either axis is written, so the height applied below does not reflect a
    // width changed in this call.
    Vec2 pref = LayoutElement::PreferredOf(*gameObject());
    RectTransform& t = transform();
    if (horizontalFit == FitMode::PreferredSize) t.SetSizeWithCurrentAnchors(true, pref.x);
    if (verticalFit == FitMode::PreferredSize) t.SetSizeWithCurrentAnchors(false, pref.y);
}

}  // namespace engine
