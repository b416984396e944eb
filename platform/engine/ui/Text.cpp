/*
 * Measures a label, loads its fields and turns it into one draw command. Draw takes the local
 * rect, alpha and transform from the walk's context and sends out screen corners, a scaled font
 * size and the string itself.
 */
#include "platform/engine/ui/Text.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

namespace engine {

float Text::preferredWidth() const {
    return FontMetrics::Current()->Measure(text, static_cast<float>(fontSize), bold).x;
}

float Text::preferredHeight() const {
    return FontMetrics::Current()->Measure(text, static_cast<float>(fontSize), bold).y;
}

NF_LISTED_FIELDS_DEFINE_BUT_LOAD(Text)

void Text::Load(const nlohmann::json& f, PrefabContext& ctx) {
    if (auto it = f.find("text"); it != f.end() && it->is_number()) {
        // The input is const, so the number is replaced in a copy: 5 becomes "5" and then loads as
        // a string field.
        nlohmann::json written = f;
        written["text"] = it->dump();
        LoadListedFields(written, ctx);
    } else {
        LoadListedFields(f, ctx);
    }
}

void Text::Draw(DrawList& list, const UIDrawContext& ctx) const {
    if (text.empty()) return;
    Color c = Tinted(color_, tint_);
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    const Rect& r = ctx.rect;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Text;
    // All four corners are transformed, since a rotated rect cannot be described by two.
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) cmd.corners[i] = ctx.localToScreen.Apply(local[i]);
    cmd.color = c;
    cmd.text = text;
    // The corners are already in screen space, so the font must follow: size 36 at a vertical
    // scale of 0.5 goes out as 18.
    cmd.fontSize = static_cast<float>(fontSize) * ctx.localToScreen.ScaleY();
    cmd.alignment = alignment;
    cmd.bold = bold;
    cmd.wrap = wrap;
    list.commands.push_back(std::move(cmd));
}

}  // namespace engine
