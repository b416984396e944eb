#pragma once
// The device screen and the main camera. Screen coordinates are pixels with the origin
// at the bottom-left corner and y up (window backends convert from their top-left pixels).
#include "platform/engine/Math.h"

namespace engine {

class Screen {
public:
    static int width() { return width_; }
    static int height() { return height_; }
    static float dpi() { return dpi_; }
    static Rect safeArea() { return safeArea_.width > 0 ? safeArea_ : Rect{0, 0, float(width_), float(height_)}; }
    static void Set(int width, int height, float dpi = 160, Rect safeArea = {}) {
        width_ = width;
        height_ = height;
        dpi_ = dpi;
        safeArea_ = safeArea;
    }

private:
    static inline int width_ = 1080;
    static inline int height_ = 1920;
    static inline float dpi_ = 160;
    static inline Rect safeArea_{};
};

// One orthographic camera looking at the origin. Its view is `orthographicSize` * 2
// world units high, whatever the screen's pixel size.
class Camera {
public:
    static Camera& main() {
        static Camera cam;
        return cam;
    }
    float orthographicSize = 5;
    Vec2 position{0, 0};

    float WorldUnitsPerPixel() const { return orthographicSize * 2 / static_cast<float>(Screen::height()); }
    Vec3 ScreenToWorldPoint(Vec3 screen) const {
        float k = WorldUnitsPerPixel();
        return {position.x + (screen.x - Screen::width() * 0.5f) * k,
                position.y + (screen.y - Screen::height() * 0.5f) * k, screen.z};
    }
    Vec2 WorldToScreenPoint(Vec3 world) const {
        float k = WorldUnitsPerPixel();
        return {(world.x - position.x) / k + Screen::width() * 0.5f,
                (world.y - position.y) / k + Screen::height() * 0.5f};
    }
};

}  // namespace engine
