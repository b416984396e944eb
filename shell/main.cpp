// Entry point of the game executable.
//
//   ninefold [--headless] [--frames N] [--script FILE] [--seed N] [--data-dir DIR]
//            [--size WxH] [--demo] [--stats] [--render]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <SDL.h>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/RunOptions.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "shell/DemoScene.h"
#include "shell/GameScene.h"

namespace {

const char kUsage[] =
    "usage: ninefold [--headless] [--frames N] [--script FILE] [--seed N] [--data-dir DIR]\n"
    "                [--size WxH] [--demo] [--stats] [--render]\n"
    "  --headless     no window: fixed 1/60 s steps, screenshots drawn offscreen\n"
    "  --frames N     stop after N frames (headless default 60 without a script)\n"
    "  --script FILE  drive the game from an input script (docs/script.md)\n"
    "  --seed N       fix the random seed\n"
    "  --data-dir DIR keep the preference store in DIR\n"
    "  --size WxH     screen size in pixels (default 540x960)\n"
    "  --demo         the demo board instead of the game (which starts on the home screen)\n"
    "  --stats        print frame times and memory at the end\n"
    "  --render       headless: draw every frame, not only screenshots\n";

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return *text && end && *end == '\0';
}

}  // namespace

int main(int argc, char** argv) {
    engine::RunOptions options;
    bool headless = false, demo = false;
    std::string scriptPath;
    auto fail = [](const std::string& what) {
        std::fprintf(stderr, "ninefold: %s\n%s", what.c_str(), kUsage);
        return 2;
    };
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        long long n = 0;
        if (arg == "--headless") {
            headless = true;
        } else if (arg == "--demo") {
            demo = true;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--render") {
            options.renderAlways = true;
        } else if (arg == "--help" || arg == "-h") {
            std::printf("%s", kUsage);
            return 0;
        } else if (arg == "--frames") {
            const char* v = value();
            if (!v || !ParseInt(v, n) || n < 0 || n > 100000000) return fail("--frames needs a whole number >= 0");
            options.frames = static_cast<int>(n);
        } else if (arg == "--seed") {
            const char* v = value();
            if (!v || !ParseInt(v, n)) return fail("--seed needs a whole number");
            engine::Random::SetSeed(static_cast<uint64_t>(n));
        } else if (arg == "--script") {
            const char* v = value();
            if (!v) return fail("--script needs a FILE");
            scriptPath = v;
        } else if (arg == "--data-dir") {
            const char* v = value();
            if (!v || !*v) return fail("--data-dir needs a folder");
            engine::SetDataDir(v);
        } else if (arg == "--size") {
            const char* v = value();
            int w = 0, h = 0;
            char tail = 0;
            if (!v || std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
                return fail("--size needs WxH, for example 540x960");
            options.width = w;
            options.height = h;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }

    // The whole script is checked before anything runs.
    if (!scriptPath.empty()) {
        engine::InputScript script;
        std::string error;
        if (!engine::InputScript::Load(scriptPath, script, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        options.script = std::move(script);
    }

    engine::App app;
    engine::Screen::Set(options.width, options.height);
    // No sound device in a headless run: the dummy driver keeps loading and playing harmless.
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::SdlAudio audio;
    if (demo) BuildDemoScene(app);
    else if (!BuildGameScene(app)) return 1;
    options.buildFrame = [](engine::Scene& scene, engine::DrawList& list) { engine::UIRenderer::Build(scene, list); };

    int rc = headless ? engine::HeadlessRunner::Run(app, options) : engine::SdlWindow::Run(app, options);
    if (rc == 0) engine::Log::Info("Ran " + std::string(headless ? "headless" : "windowed") + ", exit 0");
    return rc;
}
