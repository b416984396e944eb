#include "platform/engine/ui/Mask.h"

#include <nlohmann/json.hpp>

namespace engine {

void Mask::Load(const nlohmann::json& f, PrefabContext&) { showMaskGraphic = f.value("showMaskGraphic", showMaskGraphic); }

}  // namespace engine
