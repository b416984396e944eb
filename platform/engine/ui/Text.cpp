#include "platform/engine/ui/Text.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/UIJson.h"

namespace engine {

float Text::preferredWidth() const {
    return FontMetrics::Current()->Measure(text, static_cast<float>(fontSize), bold).x;
}

float Text::preferredHeight() const {
    return FontMetrics::Current()->Measure(text, static_cast<float>(fontSize), bold).y;
}

void Text::Load(const nlohmann::json& f, PrefabContext& ctx) {
    LoadGraphic(f, ctx);
    if (auto it = f.find("text"); it != f.end()) {
        if (it->is_string()) text = it->get<std::string>();
        else if (it->is_number()) text = it->dump();
        else ctx.Error("Text \"text\" is not a string");
    }
    fontSize = f.value("size", fontSize);
    if (auto it = f.find("align"); it != f.end()) {
        if (!it->is_string() || !uijson::ReadAnchor(it->get<std::string>(), alignment))
            ctx.Error("Text align " + it->dump() + " is not an anchor name");
    }
    bold = f.value("bold", bold);
    wrap = f.value("wrap", wrap);
}

void Text::Draw(DrawList& list, const UIDrawContext& ctx) const {
    if (text.empty()) return;
    Color c = Tinted(color_, tint_);
    c.a *= ctx.alpha;
    if (c.a <= 0) return;
    const Rect& r = ctx.rect;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Text;
    const Vec2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) cmd.corners[i] = ctx.localToScreen.Apply(local[i]);
    cmd.color = c;
    cmd.text = text;
    cmd.fontSize = static_cast<float>(fontSize) * ctx.localToScreen.ScaleY();
    cmd.alignment = alignment;
    cmd.bold = bold;
    cmd.wrap = wrap;
    list.commands.push_back(std::move(cmd));
}

}  // namespace engine
