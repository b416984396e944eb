/*
 * Turns the live scene into ordered JSON and writes it to disk. Tree starts at the root's
 * children, Object recurses through their subtrees, and ScreenRect supplies the pixel box that
 * Object flips from y up to y down. Nothing is cached, so a dump shows the scene as it stands at
 * the call. ScriptRunner also uses ScreenRect, to aim at named objects.
 */
#include "platform/headless/SceneDump.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/Text.h"

namespace engine {
namespace {
// Working in double lets 12.34f come out as 12.34 instead of with the float's stray digits.
double Round2(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }
}  // namespace

Rect SceneDump::ScreenRect(const GameObject& obj) {
    const RectTransform& rt = obj.transform();
    Rect local = rt.rect();
    Vec2 corners[4] = {local.Min(), {local.x, local.y + local.height}, local.Max(), {local.x + local.width, local.y}};
    // Starts inverted so the first corner sets all four bounds. All corners are needed because a
    // rotated rectangle can have its extremes at any of them.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec2 c : corners) {
        Vec2 s = RectTransformUtility::LocalToScreen(rt, c);
        x0 = std::min(x0, s.x);
        y0 = std::min(y0, s.y);
        x1 = std::max(x1, s.x);
        y1 = std::max(y1, s.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

nlohmann::ordered_json SceneDump::Object(const GameObject& obj) {
    nlohmann::ordered_json j;
    j["name"] = obj.name;
    j["active"] = obj.activeInHierarchy();
    // ScreenRect has y up: on a screen 960 high, a box with y 100 and height 50 gets the top 960 -
    // 150 = 810.
    Rect r = ScreenRect(obj);
    // Top-left origin, like a screenshot and the script's coordinates.
    j["rect"] = {Round2(r.x), Round2(Screen::height() - (r.y + r.height)), Round2(r.width), Round2(r.height)};
    if (const Text* label = obj.GetComponent<Text>()) j["text"] = label->text;
    auto children = nlohmann::ordered_json::array();
    for (const auto& c : obj.children()) children.push_back(Object(*c));
    // A leaf has no "children" key at all, rather than an empty array.
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

nlohmann::ordered_json SceneDump::Tree(Scene& scene) {
    nlohmann::ordered_json j;
    j["screen"] = {Screen::width(), Screen::height()};
    auto objects = nlohmann::ordered_json::array();
    for (const auto& c : scene.root().children()) objects.push_back(Object(*c));
    j["objects"] = std::move(objects);
    return j;
}

bool SceneDump::Write(Scene& scene, const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    // A failure here is not reported through ec; the open below then fails and is logged.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << Tree(scene).dump(1) << '\n';
    if (!out) {
        Log::Error("Cannot write scene dump \"" + path + "\"");
        return false;
    }
    return true;
}

}  // namespace engine
