/*
 * Converts JSON into a text anchor or a 2D vector and tells by the result whether the input
 * fitted. On false the output is untouched, so a caller's default survives.
 */
#pragma once
// Small readers shared by the UI components' Load.
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/DrawList.h"
#include "platform/engine/Math.h"

namespace engine::uijson {

inline bool ReadAnchor(const std::string& s, TextAnchor& out) {
    // The index found is cast to the enum, so this order must match TextAnchor's values from 0 to
    // 8.
    static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                  "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
    for (int i = 0; i < 9; ++i)
        if (s == names[i]) {
            out = static_cast<TextAnchor>(i);
            return true;
        }
    return false;
}

inline bool ReadVec2(const nlohmann::json& v, Vec2& out) {
    // One number fills both parts: 5 gives (5, 5).
    if (v.is_number()) {
        out = {v.get<float>(), v.get<float>()};
        return true;
    }
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

}  // namespace engine::uijson
