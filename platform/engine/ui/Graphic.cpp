#include "platform/engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

namespace engine {

bool Graphic::ContainsLocal(Vec2 local) const { return transform().rect().Contains(local); }

void Graphic::LoadGraphic(const nlohmann::json& f, PrefabContext& ctx) {
    if (auto it = f.find("color"); it != f.end()) {
        if (!it->is_string() || !Color::FromHtml(it->get<std::string>().c_str(), color_))
            ctx.Error("bad colour " + it->dump() + " on " + TypeName());
    }
    if (auto it = f.find("alpha"); it != f.end() && it->is_number()) color_.a = it->get<float>();
    raycastTarget = f.value("raycastTarget", raycastTarget);
}

}  // namespace engine
