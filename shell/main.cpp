// Entry point of the game executable.
//
//   ninefold [--headless] [--frames N] [--script FILE] [--seed N] [--data-dir DIR]
//            [--size WxH] [--demo] [--stats] [--render] [--bot N]
//            [--ads off|sim[:PROFILE.json]] [--ads-autoclose SECONDS] [--remote-config URL]
//            [--analytics-url URL]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <memory>
#include <string>

#include <SDL.h>

#include "platform/engine/App.h"
#include "platform/engine/DataDirLock.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StopSignal.h"
#include "platform/engine/ui/UIRenderer.h"
#include "ads/AdLogicManager.h"
#include "platform/headless/FrameStats.h"
#include "platform/services/SimAdNetwork.h"
#include "platform/headless/GameProbe.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/RunOptions.h"
#include "platform/services/AnalyticsServices.h"
#include "platform/services/DesktopAnalyticsServices.h"
#include "platform/services/HttpClient.h"
#include "platform/services/DesktopAnalyticsServices.h"
#include "platform/services/HttpClient.h"
#include "services/GameServices.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlWindow.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/GameLevelLogic.h"
#include "shell/ClassicBot.h"
#include "shell/DemoScene.h"
#include "shell/GameScene.h"
#include "shell/ScriptGameProbe.h"

namespace {

const char kUsage[] =
    "usage: ninefold [--headless] [--frames N] [--script FILE] [--seed N] [--data-dir DIR]\n"
    "                [--size WxH] [--demo] [--stats] [--render] [--bot N]\n"
    "                [--ads off|sim[:PROFILE.json]] [--ads-autoclose SECONDS] [--remote-config URL]\n"
    "                [--analytics-url URL]\n"
    "  --headless     no window: fixed 1/60 s steps, screenshots drawn offscreen\n"
    "  --frames N     stop after N frames (headless default 60 without a script)\n"
    "  --script FILE  drive the game from an input script (docs/script.md)\n"
    "  --seed N       fix the random seed\n"
    "  --data-dir DIR keep the preference store in DIR\n"
    "  --size WxH     screen size in pixels (default 540x960)\n"
    "  --demo         the demo board instead of the game (which starts on the home screen)\n"
    "  --stats        print frame times and memory at the end\n"
    "  --render       headless: draw every frame, not only screenshots\n"
    "  --ads MODE     off: no ad network; sim: the simulated network (profile Ads/SimProfile),\n"
    "                 sim:FILE.json another profile. Default: sim in a window, off headless\n"
    "  --ads-autoclose S  a simulated full-screen ad closes itself S seconds after its reward time\n"
    "  --remote-config URL  fetch the remote configuration from this server\n"
    "  --analytics-url URL  also post analytics to this collector (overrides NINEFOLD_ANALYTICS_URL)\n"
    "  --bot N        headless: a seeded bot plays N whole classic games, then resident\n"
    "                 memory after start-up and after the games is printed\n";

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return *text && end && *end == '\0';
}

// A seed: any 64-bit pattern, written as a whole number from -2^63 to 2^64 - 1 (a negative
// seed is its two's complement). Anything longer is refused, not cut to the largest value.
bool ParseSeed(const char* text, uint64_t& out) {
    const char* end = text + std::strlen(text);
    if (*text == '-') {
        long long v = 0;
        auto [ptr, ec] = std::from_chars(text, end, v);
        if (ec != std::errc() || ptr != end) return false;
        out = static_cast<uint64_t>(v);
        return true;
    }
    const char* begin = *text == '+' ? text + 1 : text;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return begin != end && ec == std::errc() && ptr == end;
}

// Bytes handed out by malloc and not yet freed: with RSS it shows whether growth is live
// data or the allocator keeping freed memory.
size_t HeapInUseKiB() {
#if defined(__GLIBC__)
    const struct mallinfo2 mi = mallinfo2();
    return (mi.uordblks + mi.hblkhd) / 1024;
#else
    return 0;
#endif
}

// The memory check: the bot plays through the headless runner, and the resident memory is
// noted after start-up, after the first game (pools and caches are full by then) and at
// the end, with the number of live objects (a leak of objects shows there first).
void AttachBot(engine::App& app, engine::RunOptions& options, ClassicBot& bot, int games) {
    struct Figures {
        long startKiB = 0, firstGameKiB = 0, peakKiB = 0;
        size_t startObjects = 0, firstGameObjects = 0;
        int frames = 0;
    };
    auto figures = std::make_shared<Figures>();
    auto note = [&app, figures](int game) {
        const long kib = engine::FrameStats::ResidentKiB();
        const size_t objects = app.scene().ObjectCount();
        figures->peakKiB = std::max(figures->peakKiB, kib);
        if (game == 1) {
            figures->firstGameKiB = kib;
            figures->firstGameObjects = objects;
        }
        GameLevelLogic* round = ScriptGameProbe::Round();
        std::printf("bot: game %d over at frame %d, score %d: RSS %ld KiB, %zu objects, heap in use %zu KiB, "
                    "%zu pooled pieces\n",
                    game, figures->frames, round ? round->GetCurrentScore() : 0, kib, objects, HeapInUseKiB(),
                    BlockContainerSpawnManager::Instance().PooledPieceCount());
        std::fflush(stdout);
    };
    bot.onGameEnd = note;
    options.beforeFrame = [&app, &bot, figures, games](int frame) {
        figures->frames = frame;
        if (frame == 1) {
            figures->startKiB = engine::FrameStats::ResidentKiB();
            figures->startObjects = app.scene().ObjectCount();
            std::printf("bot: after start-up RSS %ld KiB, %zu objects\n", figures->startKiB, figures->startObjects);
        }
        if (bot.Step(1.0f / 60.0f)) return true;
        const long endKiB = engine::FrameStats::ResidentKiB();
        std::printf("bot: %d of %d games, %d pieces placed in %d frames%s\n", bot.gamesFinished(), games,
                    bot.piecesPlaced(), frame, bot.stalled() ? " (stalled)" : "");
        std::printf("bot: RSS after start-up %ld KiB, after game 1 %ld KiB, after game %d %ld KiB (%+ld KiB since game 1), "
                    "peak %ld KiB\n",
                    figures->startKiB, figures->firstGameKiB, bot.gamesFinished(), endKiB, endKiB - figures->firstGameKiB,
                    std::max(figures->peakKiB, endKiB));
        std::printf("bot: objects after start-up %zu, after game 1 %zu, at end %zu\n", figures->startObjects,
                    figures->firstGameObjects, app.scene().ObjectCount());
        std::fflush(stdout);
        return false;
    };
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    // Before SDL starts: it installs its own handlers only where none is set.
    engine::InstallStopSignals();
    engine::RunOptions options;
    options.processStart = processStart;
    bool headless = false, demo = false;
    int botGames = 0;
    uint64_t seed = 1;
    std::string scriptPath;
    std::string adsChoice;
    float adsAutoClose = -1;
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
            if (!v || !ParseSeed(v, seed)) return fail("--seed needs a whole number that fits 64 bits");
            engine::Random::SetSeed(seed);
        } else if (arg == "--bot") {
            const char* v = value();
            if (!v || !ParseInt(v, n) || n < 1 || n > 100000) return fail("--bot needs a number of games >= 1");
            botGames = static_cast<int>(n);
            headless = true;
        } else if (arg == "--ads") {
            const char* v = value();
            if (!v || !*v) return fail("--ads needs off, sim or sim:PROFILE.json");
            adsChoice = v;
        } else if (arg == "--ads-autoclose") {
            const char* v = value();
            char* end = nullptr;
            const double s = v ? std::strtod(v, &end) : -1;
            if (!v || end == v || *end || s < 0 || s > 3600) return fail("--ads-autoclose needs seconds >= 0");
            adsAutoClose = static_cast<float>(s);
        } else if (arg == "--remote-config") {
            const char* v = value();
            std::string url = v ? v : "";
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                return fail("--remote-config needs an http:// or https:// URL");
            AdLogicManager::remoteConfigUrl = url;
        } else if (arg == "--analytics-url") {
            const char* v = value();
            std::string url = v ? v : "";
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                return fail("--analytics-url needs an http:// or https:// URL");
            platform::SetAnalyticsCollector(url);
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

    if (botGames > 0 && (demo || !scriptPath.empty())) return fail("--bot plays the game itself: no --demo or --script");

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

    // Ads: a window plays with the simulated network unless told otherwise; headless runs,
    // scripts and the bot have none, so their replays stay as they were.
    if (adsChoice.empty()) adsChoice = headless ? "off" : "sim";
    {
        std::string error;
        auto network = platform::MakeAdNetwork(adsChoice, adsAutoClose, error);
        if (!error.empty()) return fail(error);
        platform::SetAdNetwork(std::move(network));
    }

    // Nothing has read or written the data folder yet: a second game on it stops here.
    engine::DataDirLock dataLock;
    {
        std::string why;
        switch (dataLock.Acquire(engine::DefaultDataDir(), why)) {
            case engine::DataDirLock::Result::Locked: break;
            case engine::DataDirLock::Result::Busy:
                std::fprintf(stderr, "ninefold: %s; close it first, or give this one its own --data-dir\n", why.c_str());
                return 3;
            case engine::DataDirLock::Result::Failed:
                engine::Log::Warning("Data folder not locked (" + why + "); a second game on it could overwrite saves");
                break;
        }
    }

    engine::App app;
    engine::Screen::Set(options.width, options.height);
    // No sound device in a headless run: the dummy driver keeps loading and playing harmless.
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A window opens the sound device after its first frame, which then does not wait for it.
    engine::SdlAudio audio(headless ? engine::SdlAudio::Start::Now : engine::SdlAudio::Start::Later);
    options.firstFrame = [&audio] { audio.Open(); };
    // The input script's `place` and `state` ask the game through its probe.
    static ScriptGameProbe probe;
    GameServices::Install();
    if (demo) BuildDemoScene(app);
    else if (!BuildGameScene(app)) return 1;
    else options.probe = &probe;
    ClassicBot bot(static_cast<uint32_t>(seed), botGames);
    if (botGames > 0) AttachBot(app, options, bot, botGames);
    options.buildFrame = [](engine::Scene& scene, engine::DrawList& list) { engine::UIRenderer::Build(scene, list); };

    int rc = headless ? engine::HeadlessRunner::Run(app, options) : engine::SdlWindow::Run(app, options);
    platform::SetAdNetwork(nullptr);
    // Whatever the analytics writers still hold goes to disk before the process ends.
    platform::FlushAnalytics();
    // ... and what the collector has not had yet is posted, briefly.
    platform::FinishAnalyticsUploads(platform::Http(), std::chrono::milliseconds(2000));
    // Every save handed to the background writer is on disk before the process ends.
    engine::PrefsStore::WaitForWrites();
    if (int sig = engine::StopSignalReceived()) {
        engine::Log::Info(std::string("Stopped by ") + (sig == SIGTERM ? "SIGTERM" : "SIGINT") + "; saves written");
        return 128 + sig;
    }
    if (rc == 0 && bot.stalled()) rc = 1;
    if (rc == 0) engine::Log::Info("Ran " + std::string(headless ? "headless" : "windowed") + ", exit 0");
    return rc;
}
