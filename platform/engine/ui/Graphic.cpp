/*
 * Hit-tests a graphic by its transform's rectangle and defines the listed-field functions for
 * Graphic.
 */
#include "platform/engine/ui/Graphic.h"

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"

namespace engine {

bool Graphic::ContainsLocal(Vec2 local) const { return transform().rect().Contains(local); }

NF_LISTED_FIELDS_DEFINE(Graphic)

}  // namespace engine
