#pragma once
// A label: text laid out by the backend inside the rect, at fontSize canvas units
// (scaled to pixels with the canvas), aligned by `alignment`, wrapped at the rect's
// width unless `wrap` is off. Sizes come from the backend's FontMetrics.
#include <string>

#include "platform/engine/DrawList.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/UIFields.h"

namespace engine {

class Text : public FieldsT<Text, Graphic>, public ILayoutElement {
public:
    static constexpr const char* kTypeName = "Text";
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 36;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;

    // A number given as the text is shown as written.
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("text", s.text...);
        v("size", s.fontSize...);
        v("align", s.alignment...);
        v("bold", s.bold...);
        v("wrap", s.wrap...);
    }
    NF_LISTED_FIELDS(Text);

    // One line's measured width and height in canvas units.
    float preferredWidth() const;
    float preferredHeight() const;
    Vec2 PreferredSize() const override { return {preferredWidth(), preferredHeight()}; }

    void Draw(DrawList& out, const UIDrawContext& ctx) const override;
};

}  // namespace engine
