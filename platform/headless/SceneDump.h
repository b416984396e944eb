#pragma once
// The scene as a script or a reviewer sees it: every object's name, active flag, screen
// rectangle (screenshot pixels, top-left origin, the same frame as script coordinates)
// and label text, as a JSON tree.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace engine {

class GameObject;
class Scene;

class SceneDump {
public:
    // Bounding box in screen pixels, y up, of the object's rectangle.
    static Rect ScreenRect(const GameObject& obj);
    static nlohmann::ordered_json Tree(Scene& scene);
    static nlohmann::ordered_json Object(const GameObject& obj);
    // Writes Tree(scene) to `path`; false (and an error line) on failure.
    static bool Write(Scene& scene, const std::string& path);
};

}  // namespace engine
