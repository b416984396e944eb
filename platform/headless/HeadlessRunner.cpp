/*
 * Drives the app through a loop of fixed steps and returns the exit code. In each pass the script
 * queues its input, beforeFrame may end the run, the app ticks, and the script then looks at the
 * result. Drawing happens in a hook given to the app, which makes the offscreen target the first
 * time a frame is wanted. The fonts, target, draw list and script are locals of Run, so what the
 * app or the engine holds of them is taken back before returning.
 */
#include "platform/headless/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StopSignal.h"
#include "platform/engine/Texture.h"
#include "platform/headless/FrameStats.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"

namespace engine {

int HeadlessRunner::Run(App& app, const RunOptions& options) {
    constexpr float kDt = 1.0f / 60.0f;
    Screen::Set(options.width, options.height, 160);
    // Labels are measured with the real font from the first frame, drawn or not, so a
    // screenshot never changes the layout.
    SdlFonts fonts;
    if (fonts.ok()) FontMetrics::SetCurrent(&fonts);
    std::unique_ptr<OffscreenTarget> target;
    DrawList list;

    std::unique_ptr<ScriptRunner> script;
    ScriptRunner::Hooks hooks;
    // Fails while no frame has been drawn, since the target does not exist until then.
    hooks.screenshot = [&](const std::string& path) { return target && target->SavePng(path); };
    hooks.probe = options.probe;
    if (options.script) script = std::make_unique<ScriptRunner>(*options.script, app.scene(), hooks);

    app.SetDrawHook([&] {
        if (!options.renderAlways && !(script && script->wantsFrame())) return;
        if (!target) target = std::make_unique<OffscreenTarget>(options.width, options.height, &fonts);
        list.Clear();
        if (options.buildFrame) options.buildFrame(app.scene(), list);
        target->Draw(list);
    });

    int frames = options.frames;
    // A negative count means no limit. With neither a script nor beforeFrame to end the run, it
    // becomes 60 frames, one second of game time.
    if (frames < 0 && !script && !options.beforeFrame) frames = 60;
    FrameStats stats;
    long rssStart = 0;
    int rc = 0;
    int done = 0;
    using Clock = std::chrono::steady_clock;
    for (; frames < 0 || done < frames; ++done) {
        if (StopSignalReceived()) {
            // Stopped from outside: one last frame in which the game hears it is sent away,
            // so it saves as a phone's game does before it is killed.
            Input::QueueApp({AppEvent::Focus, false});
            Input::QueueApp({AppEvent::Pause, true});
            app.Tick(kDt);
            // The break skips the loop's own increment, so the last frame is counted here.
            ++done;
            break;
        }
        if (script) {
            script->BeginFrame(kDt);
            // Leaves before the tick, so a finished script adds no further frame.
            if (script->finished()) break;
        }
        if (options.beforeFrame && !options.beforeFrame(done)) break;
        // Only the tick is timed; the work of the script and of beforeFrame stays out of the
        // figures.
        auto t0 = Clock::now();
        app.Tick(kDt);
        stats.Add(std::chrono::duration<double>(Clock::now() - t0).count());
        if (script) {
            script->EndFrame();
            if (script->failed()) break;
        }
        if (done == 0) rssStart = FrameStats::ResidentKiB();
    }
    if (script && script->failed()) rc = 1;
    // The hook captures this function's locals by reference and must not outlive them.
    app.SetDrawHook(nullptr);

    if (options.stats) {
        std::printf("headless: %d frames at %dx%d%s\n", done, options.width, options.height,
                    options.renderAlways ? ", drawn every frame" : "");
        std::printf("frame work: %s\n", stats.Summary().c_str());
        if (target) {
            const SdlRenderer& r = target->renderer();
            std::printf("cached textures %zu, resampled sprites %zu, label pictures %zu, open fonts %zu\n",
                        r.textureCount(), r.scaledCount(), r.textCount(), fonts.openCount());
            // Pixel counts become KiB at 4 bytes a pixel: 256 x 256 pixels are 256 KiB.
            std::printf("renderer pixels: textures %zu KiB, resampled sprites %zu KiB, labels %zu KiB; "
                        "made %zu uploads, %zu resamples, %zu label pictures\n",
                        r.texturePixels() * 4 / 1024, r.scaledPixels() * 4 / 1024, r.textPixels() * 4 / 1024,
                        r.uploadCount(), r.scaledMade(), r.textsMade());
        }
        std::printf("decoded pictures held by the engine: %zu KiB\n", Texture::ResidentBytes() / 1024);
        std::printf("memory: RSS after first frame %ld KiB, at end %ld KiB (%+ld KiB)\n", rssStart,
                    FrameStats::ResidentKiB(), FrameStats::ResidentKiB() - rssStart);
        std::fflush(stdout);
    }
    // The target borrows the fonts, so it goes first. The global font metrics are then cleared,
    // but only if they still point at these fonts, so that another setting is left alone.
    target.reset();
    if (FontMetrics::Current() == &fonts) FontMetrics::SetCurrent(nullptr);
    return rc;
}

}  // namespace engine
