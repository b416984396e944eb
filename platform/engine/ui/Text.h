#pragma once
// A label: text laid out by the backend inside the rect, at fontSize canvas units
// (scaled to pixels with the canvas), aligned by `alignment`, wrapped at the rect's
// width unless `wrap` is off. Sizes come from the backend's FontMetrics.
#include <string>

#include "platform/engine/DrawList.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutElement.h"

namespace engine {

class Text : public ComponentT<Text, Graphic>, public ILayoutElement {
public:
    static constexpr const char* kTypeName = "Text";
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;

    // One line's measured width and height in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    Vec2 PreferredSize() const override { return {preferredWidth(), preferredHeight()}; }

    void Load(const nlohmann::json& fields, PrefabContext& ctx) override;
    void Draw(DrawList& out, const UIDrawContext& ctx) const override;
};

}  // namespace engine
