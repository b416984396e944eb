#pragma once
// Runs the game with no display: fixed steps of 1/60 s, input from the script, and the
// frame drawn offscreen only when it is needed (a screenshot, or every frame on request),
// so a plain run costs only the game's own work.
#include "platform/headless/RunOptions.h"

namespace engine {

class App;

class HeadlessRunner {
public:
    // Exit code: 0, or 1 when a script line failed.
    static int Run(App& app, const RunOptions& options);
};

}  // namespace engine
