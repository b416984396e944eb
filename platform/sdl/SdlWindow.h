#pragma once
// The desktop window: a portrait, resizable, high-DPI window whose drawable pixels are the
// game's screen. Aspect ratios outside what phones and tablets have are letterboxed, so the
// canvas scalers see a device-like screen. Mouse and touch become pointer events (the first
// finger is the mouse), Escape / Android back the back key, minimise and focus the
// application's pause and focus events. Frames are paced at 60 per second (vsync plus a
// cap); while minimised or hidden the loop sleeps in the event queue.
#include <string_view>

#include <SDL.h>

#include "platform/headless/RunOptions.h"

namespace engine {

class App;

class SdlWindow {
public:
    // Narrowest and widest screen shapes (width / height) shown without bars: a tall phone
    // (9:20) and a tablet (3:4).
    static constexpr float kMinAspect = 0.45f;
    static constexpr float kMaxAspect = 0.75f;

    // The game's rectangle inside a drawable of w x h pixels (SDL's top-left origin).
    static SDL_Rect Letterbox(int w, int h);

    // True for the name of an OpenGL implementation that draws on the CPU (GL_RENDERER text);
    // the window then uses SDL's software renderer instead.
    static bool IsCpuRasteriser(std::string_view glRenderer);
    // Whether the machine shows a GPU device the process may use (Linux: a DRI or NVIDIA node).
    static bool HasGpuDevice();

    // Opens the window, runs until it is closed, the script ends or `frames` have run.
    // Exit code: 0, 1 on a failed script line, 2 when no window could be opened.
    static int Run(App& app, const RunOptions& options);
};

}  // namespace engine
