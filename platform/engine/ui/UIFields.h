#pragma once
// Field kinds the UI components share: a text anchor by name, a sprite by name.
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentFields.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/ui/Sprites.h"

namespace engine {

template <>
struct EnumNames<TextAnchor> {
    static constexpr std::pair<const char*, TextAnchor> kNames[] = {
        {"UpperLeft", TextAnchor::UpperLeft},     {"UpperCenter", TextAnchor::UpperCenter},
        {"UpperRight", TextAnchor::UpperRight},   {"MiddleLeft", TextAnchor::MiddleLeft},
        {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
        {"LowerLeft", TextAnchor::LowerLeft},     {"LowerCenter", TextAnchor::LowerCenter},
        {"LowerRight", TextAnchor::LowerRight}};
};

// A sprite by its resource name; "" keeps the default (none). A missing picture is logged
// where it is opened and leaves the field empty.
template <>
struct FieldKind<std::shared_ptr<Sprite>> {
    static void Load(const nlohmann::json& j, PrefabContext& ctx, const char* name, std::shared_ptr<Sprite>& member) {
        if (!j.is_string()) ctx.Error(std::string("\"") + name + "\" is not a sprite name");
        else if (!j.get<std::string>().empty()) member = Sprites::Get(j.get<std::string>());
    }
    static std::string Describe(const std::shared_ptr<Sprite>& s) { return s ? "sprite " + s->name : "none"; }
};

}  // namespace engine
