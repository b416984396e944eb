#pragma once
// The browser's frame loop: the page's canvas as the screen, mouse and touch as the pointer,
// Escape as the back key, a hidden page as a pause; drawn with WebGL each animation frame.
// The player's data folder lives in IndexedDB and is loaded before the game starts.
#include <functional>
#include <string>

#include "platform/engine/Math.h"

namespace engine {

class App;
struct RunOptions;

class WebWindow {
public:
    // Mounts the persistent data folder and loads it from IndexedDB, then calls `ready`
    // (the game is built there) and runs the frame loop. Returns at once; the browser drives.
    static void Start(const std::string& dataDir, std::function<void()> ready);
    // The frame loop for `app` (call from `ready`).
    static void Run(App& app, const RunOptions& options);
    // Writes the data folder to IndexedDB now (the store has changed, or the page is leaving).
    static void SyncData();
    // Runs `then` once the first frame has been drawn (what can wait for it starts there).
    static void AfterFirstFrame(std::function<void()> then);
    // Screen pixels (y up) to CSS pixels from the canvas's top-left corner, and back.
    static Vec2 ToPage(Vec2 screen);
    static Vec2 FromPage(Vec2 page);
};

}  // namespace engine
