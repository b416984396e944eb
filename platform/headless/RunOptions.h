#pragma once
// What a run of the game was asked to do, shared by the headless runner and the window.
#include <chrono>
#include <functional>
#include <optional>

#include "platform/engine/DrawList.h"
#include "platform/headless/InputScript.h"

namespace engine {

class GameProbe;
class Scene;

struct RunOptions {
    int frames = -1;          // -1: until the script ends (headless: 60 without a script or
                              // beforeFrame) or the window closes
    int width = 540;          // headless screen / initial window size in pixels
    int height = 960;
    bool stats = false;       // print frame times and memory at the end
    bool renderAlways = false;
    // When the process started, for the start-up figure printed with the stats.
    std::chrono::steady_clock::time_point processStart = std::chrono::steady_clock::now();  // headless: draw every frame, not only those with a screenshot
    std::optional<InputScript> script;
    // What the script's `place` and `state` ask of the game; without one they are refused.
    GameProbe* probe = nullptr;
    // Headless: called before each frame's update with the frame's number (0 first); it may
    // queue input. Returning false ends the run before that frame. A player that is not a
    // script (the memory check's bot) drives the game through it.
    std::function<bool(int frame)> beforeFrame;
    // Window: called after each frame that was drawn and presented (a still frame is not).
    std::function<void()> presented;
    // Window: called once, right after the first frame (the first picture is up by then).
    std::function<void()> firstFrame;
    // Turns the scene into what a frame draws (the UI renderer).
    std::function<void(Scene&, DrawList&)> buildFrame;
};

}  // namespace engine
