#include "platform/sdl/SdlWindow.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string_view>
#include <thread>

#include <SDL_image.h>
#if defined(__linux__)
#include <unistd.h>
#endif

#include "platform/engine/App.h"
#include "platform/engine/FrameDiff.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/StopSignal.h"
#include "platform/engine/TextureWarmer.h"
#include "platform/engine/Time.h"
#include "platform/headless/FrameStats.h"
#include "platform/headless/ScriptRunner.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;
// How often updates run while the picture is still.
constexpr double kIdleTick = 0.1;
// The SDL event that App::RequestWake pushes (registered when the loop starts).
std::atomic<Uint32> g_wakeEvent{0};
void PushWake() {
    const Uint32 type = g_wakeEvent.load();
    if (type == 0 || type == Uint32(-1)) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);  // thread-safe; a full queue only means the loop is awake anyway
}
constexpr double kMaxStep = 0.125;
// Above this share of the screen a change is drawn whole.
constexpr double kPartialShare = 0.6;

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

bool SdlWindow::HasGpuDevice() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const char* dir : {"/dev/dri", "/dev"}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
            std::string name = entry.path().filename().string();
            bool gpu = std::string_view(dir) == "/dev" ? name.rfind("nvidia", 0) == 0
                                                     : name.rfind("renderD", 0) == 0 || name.rfind("card", 0) == 0;
            if (gpu && access(entry.path().c_str(), R_OK | W_OK) == 0) return true;
        }
    }
    return false;
#else
    return true;
#endif
}

bool SdlWindow::IsCpuRasteriser(std::string_view glRenderer) {
    for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "SWR", "Software Rasterizer"})
        if (glRenderer.find(cpu) != std::string_view::npos) return true;
    return false;
}

namespace {

// Window state and the translation of SDL events into the engine's input queues.
class WindowLoop {
public:
    WindowLoop(App& app, const RunOptions& options) : app_(app), options_(options) {}
    ~WindowLoop();
    int Run();

private:
    bool Open();
    bool InitVideo();
    bool CreateWindowAndRenderer();
    bool RendererIsCpuGl() const;
    void UpdateScreen();
    void Handle(const SDL_Event& e);
    void SetHidden(bool hidden);
    void QueuePointer(PointerPhase phase, int id, float drawableX, float drawableY);
    int FingerSlot(SDL_FingerID finger, bool create);
    void Draw();
    // The changed part of the screen when only it needs drawing (viewport pixels).
    bool PartOfScreen(SDL_Rect& out) const;
    // Whether the loop may sleep until the next event, and for how long at most.
    double IdleSeconds() const;

    App& app_;
    const RunOptions& options_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdlRenderer_ = nullptr;
    std::unique_ptr<SdlFonts> fonts_;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<ScriptRunner> script_;
    SDL_Surface* capture_ = nullptr;
    DrawList list_;
    FrameDiff diff_;
    int stillFrames_ = 0;  // frames in a row that drew nothing new
    TextureWarmer warmer_;
    long presented_ = 0;
    long partial_ = 0;         // of those, drawn only where they changed
    bool keepsPixels_ = false;  // the renderer's target keeps the last frame
    SDL_Rect viewport_{0, 0, 0, 0};
    int drawableW_ = 0, drawableH_ = 0;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    bool hidden_ = false;
    bool appEventQueued_ = false;
    bool quit_ = false;
    bool quitAfterPause_ = false;
};

WindowLoop::~WindowLoop() {
    if (capture_) SDL_FreeSurface(capture_);
    renderer_.reset();
    if (FontMetrics::Current() == fonts_.get()) FontMetrics::SetCurrent(nullptr);
    fonts_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool WindowLoop::InitVideo() {
#if defined(__unix__)
    // The game takes no typed text, so X11's input method need not parse the locale's
    // compose table (thousands of lines: a third of the window's start-up). A compose file
    // the player chose is kept, and the variable is put back for anything started later.
    const bool ownCompose = !SDL_getenv("XCOMPOSEFILE") && setenv("XCOMPOSEFILE", "/dev/null", 0) == 0;
    const bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (ownCompose) unsetenv("XCOMPOSEFILE");
    return ok;
#else
    return SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
#endif
}

bool WindowLoop::Open() {
    // Touch is handled as touch (first finger = pointer 0), so SDL must not also fake mice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    if (!InitVideo()) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && !SdlWindow::HasGpuDevice()) {
        // No GPU device: any OpenGL here would be a CPU rasteriser (an X server without a
        // GPU, a forwarded display), and loading one keeps its JIT resident even if unused.
        Log::Info("Window: no GPU device; drawing with the software renderer");
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    if (!CreateWindowAndRenderer()) return false;
    if (RendererIsCpuGl()) {
        // A GL that rasterises on the CPU (Mesa's llvmpipe on a GPU-less X server or VM) is
        // slower than SDL's own software renderer and keeps the whole LLVM JIT resident, so
        // start again with the software renderer and no GL at all.
        Log::Info("Window: OpenGL is a CPU rasteriser here; drawing with the software renderer");
        SDL_DestroyRenderer(sdlRenderer_);
        sdlRenderer_ = nullptr;
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        SDL_GL_UnloadLibrary();
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        // Otherwise SDL probes GL once more to decide how to present the software frame.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (!CreateWindowAndRenderer()) return false;
    }
    // Finding a renderer may recreate the window, which leaves hide/show events behind; they
    // are not the player's doing and must not reach the game as a pause.
    SDL_PumpEvents();
    SDL_FlushEvent(SDL_WINDOWEVENT);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdlRenderer_, &info);
    Log::Info(std::string("Window renderer: ") + info.name +
              ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync"));
    keepsPixels_ = std::string_view(info.name) == "software" && !SDL_getenv("NINEFOLD_FULL_REDRAW");
    fonts_ = std::make_unique<SdlFonts>();
    if (fonts_->ok()) FontMetrics::SetCurrent(fonts_.get());
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, fonts_.get());
    UpdateScreen();
    return true;
}

bool WindowLoop::CreateWindowAndRenderer() {
    window_ = SDL_CreateWindow("Ninefold", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                               options_.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return false;
    }
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!sdlRenderer_) sdlRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!sdlRenderer_) {
        Log::Error(std::string("Cannot draw into the window: ") + SDL_GetError());
        return false;
    }
    return true;
}

bool WindowLoop::RendererIsCpuGl() const {
    // Someone who asked for a renderer by name gets it.
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdlRenderer_, &info) != 0 || std::string_view(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString || !SDL_GL_GetCurrentContext()) return false;
    constexpr unsigned int kGlRenderer = 0x1F01;
    const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
    return name && SdlWindow::IsCpuRasteriser(name);
}

void WindowLoop::UpdateScreen() {
    SDL_GetRendererOutputSize(sdlRenderer_, &drawableW_, &drawableH_);
    viewport_ = SdlWindow::Letterbox(drawableW_, drawableH_);
    float ddpi = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0) ddpi = 160;
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    if (ww > 0) ddpi *= static_cast<float>(drawableW_) / ww;  // high-DPI drawables have more pixels per inch
    Screen::Set(viewport_.w, viewport_.h, ddpi);
}

void WindowLoop::QueuePointer(PointerPhase phase, int id, float x, float y) {
    Vec2 p{x - viewport_.x, static_cast<float>(viewport_.h) - (y - viewport_.y)};
    Input::QueuePointer({phase, id, p});
}

int WindowLoop::FingerSlot(SDL_FingerID finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The first finger down is pointer 0, like the mouse; later ones take the lowest free id.
    for (int id = 0;; ++id) {
        bool taken = id == 0 && mouseDown_;
        for (auto& [f, slot] : fingers_) taken = taken || slot == id;
        if (!taken) {
            fingers_[finger] = id;
            return id;
        }
    }
}

void WindowLoop::SetHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (hidden) {
        Input::QueueApp({AppEvent::Pause, true});
    } else {
        Input::QueueApp({AppEvent::Pause, false});
    }
    appEventQueued_ = true;
}

void WindowLoop::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            // Closing the window is leaving the app: the game hears the pause first, so what it
            // saves on pause is saved, then the loop ends after that frame.
            if (hidden_ && !appEventQueued_) quit_ = true;  // the game already heard its pause
            else {
                SetHidden(true);
                quitAfterPause_ = true;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            if ((e.type == SDL_MOUSEBUTTONDOWN) == mouseDown_) break;
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                float sx = static_cast<float>(drawableW_) / std::max(1, ww), sy = static_cast<float>(drawableH_) / std::max(1, wh);
                QueuePointer(mouseDown_ ? PointerPhase::Down : PointerPhase::Up, 0, (e.button.x + 0.5f) * sx,
                             (e.button.y + 0.5f) * sy);
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            {
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window_, &ww, &wh);
                float sx = static_cast<float>(drawableW_) / std::max(1, ww), sy = static_cast<float>(drawableH_) / std::max(1, wh);
                QueuePointer(PointerPhase::Move, 0, (e.motion.x + 0.5f) * sx, (e.motion.y + 0.5f) * sy);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int id = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            QueuePointer(phase, id, e.tfinger.x * drawableW_, e.tfinger.y * drawableH_);
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK))
                Input::QueueKey(KeyCode::Back);
            break;
        case SDL_APP_WILLENTERBACKGROUND: SetHidden(true); break;
        case SDL_APP_DIDENTERFOREGROUND: SetHidden(false); break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: SetHidden(true); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    SetHidden(false);
                    diff_.Forget();
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Input::QueueApp({AppEvent::Focus, true});
                    appEventQueued_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Input::QueueApp({AppEvent::Focus, false});
                    appEventQueued_ = true;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED:
                    UpdateScreen();
                    diff_.Forget();
                    break;
                case SDL_WINDOWEVENT_EXPOSED: diff_.Forget(); break;
                default: break;
            }
            break;
        default: break;
    }
}

void WindowLoop::Draw() {
    list_.Clear();
    if (options_.buildFrame) options_.buildFrame(app_.scene(), list_);
    const bool capture = script_ && script_->wantsFrame();
    if (!diff_.Changed(list_) && !capture) {
        // The same picture as on screen: no rasterising, no present.
        ++stillFrames_;
        return;
    }
    stillFrames_ = 0;
    ++presented_;
    const DrawList& frame = diff_.kept();
    if (warmer_.running()) warmer_.Finish();
    SDL_Rect part{};
    const bool partial = PartOfScreen(part);
    if (partial) {
        ++partial_;
        SDL_RenderSetViewport(sdlRenderer_, &viewport_);
    } else {
        SDL_RenderSetViewport(sdlRenderer_, nullptr);
        SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, 255);
        SDL_RenderClear(sdlRenderer_);  // the bars
        SDL_RenderSetViewport(sdlRenderer_, &viewport_);
    }
    renderer_->Execute(frame, viewport_.w, viewport_.h, partial ? &part : nullptr);
    if (capture) {
        if (capture_) SDL_FreeSurface(capture_);
        capture_ = SDL_CreateRGBSurfaceWithFormat(0, viewport_.w, viewport_.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (capture_ && SDL_RenderReadPixels(sdlRenderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, capture_->pixels,
                                             capture_->pitch) != 0) {
            Log::Error(std::string("Cannot read the window back: ") + SDL_GetError());
            SDL_FreeSurface(capture_);
            capture_ = nullptr;
        }
    }
    SDL_RenderPresent(sdlRenderer_);
    if (options_.presented) options_.presented();
}

bool WindowLoop::PartOfScreen(SDL_Rect& out) const {
    // Only the software renderer keeps the last frame's pixels in its target; the GPU ones
    // may hand back any buffer after a present.
    if (!keepsPixels_ || diff_.full()) return false;
    const Rect& a = diff_.area();
    const int w = viewport_.w, h = viewport_.h;
    // A margin for filtering and rounding at the edges of what changed.
    constexpr int kMargin = 2;
    const int x0 = std::max(0, static_cast<int>(std::floor(a.x)) - kMargin);
    const int x1 = std::min(w, static_cast<int>(std::ceil(a.x + a.width)) + kMargin);
    const int y0 = std::max(0, static_cast<int>(std::floor(h - (a.y + a.height))) - kMargin);
    const int y1 = std::min(h, static_cast<int>(std::ceil(h - a.y)) + kMargin);
    if (x1 <= x0 || y1 <= y0) return false;
    // Most of the screen: one whole redraw costs no more.
    if (static_cast<double>(x1 - x0) * (y1 - y0) > kPartialShare * w * h) return false;
    out = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

double WindowLoop::IdleSeconds() const {
    // Two still frames in a row: the last change has settled (a tween's last step, a
    // label set from a callback).
    if (stillFrames_ < 2 || mouseDown_ || !fingers_.empty()) return 0;
    double wake = app_.SecondsToNextWake();
    if (script_) wake = std::min(wake, script_->SecondsToNextStep());
    // Updates still run a few times a second: game logic keeps its time, and whatever it
    // changes on screen (a label, a state that starts an animation) shows within a tick.
    return std::min(wake, kIdleTick);
}

int WindowLoop::Run() {
    // The first frame's pictures decode on a second thread while SDL starts the video.
    warmer_.Start(TextureWarmer::Shown(app_.scene()));
    if (!Open()) return 2;
    ScriptRunner::Hooks hooks;
    hooks.screenshot = [this](const std::string& path) {
        if (!capture_) return false;
        bool ok = IMG_SavePNG(capture_, path.c_str()) == 0;
        if (!ok) Log::Error("Cannot write screenshot \"" + path + "\": " + IMG_GetError());
        SDL_FreeSurface(capture_);
        capture_ = nullptr;
        return ok;
    };
    hooks.probe = options_.probe;
    if (options_.script) script_ = std::make_unique<ScriptRunner>(*options_.script, app_.scene(), hooks);
    app_.SetDrawHook([this] { Draw(); });
    if (g_wakeEvent.load() == 0) g_wakeEvent.store(SDL_RegisterEvents(1));
    App::SetWakeHandler(&PushWake);

    Time::SetRealTimeLoop(true);
    const double period = 1.0 / std::max(1, Time::targetFrameRate());
    FrameStats intervals, work;
    long rssStart = 0;
    double firstFrameMs = 0;
    int done = 0;
    Clock::time_point last = Clock::now(), deadline = last;
    Clock::time_point prevStart{};
    while (!quit_ && (options_.frames < 0 || done < options_.frames)) {
        SDL_Event e;
        if (hidden_ && !appEventQueued_) {
            // Nothing is drawn while minimised: sleep in the event queue instead of spinning.
            if (SDL_WaitEventTimeout(&e, 250)) Handle(e);
        }
        while (SDL_PollEvent(&e)) Handle(e);
        if (quit_) break;
        if (StopSignalReceived()) {
            // Stopped from outside: the game hears it is sent away and saves, then the run ends.
            Input::QueueApp({AppEvent::Focus, false});
            Input::QueueApp({AppEvent::Pause, true});
            app_.Tick(1.0f / 60.0f);
            break;
        }
        if (hidden_ && !appEventQueued_) {
            last = deadline = Clock::now();
            prevStart = {};
            continue;
        }
        appEventQueued_ = false;  // the pause reaches the game in this frame, drawn or not

        Clock::time_point start = Clock::now();
        if (prevStart != Clock::time_point{}) intervals.Add(Seconds(start - prevStart));
        prevStart = start;
        // A stall (a dragged window, a debugger) must not jump the game far ahead; an idle
        // tick's sleep is within the bound, so logic keeps real time while the screen is still.
        float dt = static_cast<float>(std::clamp(Seconds(start - last), 0.0, kMaxStep));
        last = start;
        if (script_) {
            script_->BeginFrame(dt);
            if (script_->finished()) break;
        }
        app_.Tick(dt);
        if (script_) {
            script_->EndFrame();
            if (script_->failed()) break;
        }
        if (quitAfterPause_) break;
        work.Add(Seconds(Clock::now() - start));
        if (++done == 1) {
            rssStart = FrameStats::ResidentKiB();
            firstFrameMs = Seconds(Clock::now() - options_.processStart) * 1000;
            if (options_.firstFrame) options_.firstFrame();
        }

        if (const double idle = IdleSeconds(); idle > period) {
            // A still picture: sleep in the event queue until input, a scheduled wake-up or
            // the next idle tick. Slept frame periods count towards --frames.
            Clock::time_point wakeAt = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(idle));
            const int ms = static_cast<int>(std::max(0.0, Seconds(wakeAt - Clock::now())) * 1000.0);
            if (ms > 0 && SDL_WaitEventTimeout(&e, ms)) Handle(e);
            done += std::max(0, static_cast<int>(Seconds(Clock::now() - start) / period) - 1);
            deadline = Clock::now();
            prevStart = {};  // a sleep is not a frame interval
            continue;
        }
        // Frame cap on top of vsync: vsync may be missing (Xvfb reports it but does not wait
        // for a display) or faster than 60 Hz. A fixed schedule keeps the average at the
        // target; with a real 60 Hz vsync the present already waits and no sleep happens.
        deadline += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(period));
        Clock::time_point now = Clock::now();
        if (now > deadline + std::chrono::milliseconds(50)) deadline = now;  // far behind: do not race
        else if (now < deadline) std::this_thread::sleep_until(deadline);
    }
    app_.SetDrawHook(nullptr);
    App::SetWakeHandler(nullptr);
    Time::SetRealTimeLoop(false);
    if (options_.stats) {
        std::printf("window: %d frames (%ld drawn and shown, %ld of them in part), screen %dx%d in a %dx%d drawable\n", done, presented_,
                    partial_, viewport_.w, viewport_.h, drawableW_, drawableH_);
        std::printf("start-up: first frame drawn and shown %.1f ms after the process started\n", firstFrameMs);
        std::printf("frame interval: %s\n", intervals.Summary().c_str());
        std::printf("frames over 20 ms: %zu\n", intervals.CountAbove(0.020));
        std::printf("frame work: %s\n", work.Summary().c_str());
        std::printf("memory: RSS after first frame %ld KiB, at end %ld KiB (%+ld KiB)\n", rssStart,
                    FrameStats::ResidentKiB(), FrameStats::ResidentKiB() - rssStart);
        std::fflush(stdout);
    }
    return script_ && script_->failed() ? 1 : 0;
}

}  // namespace

SDL_Rect SdlWindow::Letterbox(int w, int h) {
    if (w <= 0 || h <= 0) return {0, 0, std::max(w, 1), std::max(h, 1)};
    float aspect = static_cast<float>(w) / h;
    if (aspect > kMaxAspect) {
        int vw = std::max(1, static_cast<int>(std::lround(h * kMaxAspect)));
        return {(w - vw) / 2, 0, vw, h};
    }
    if (aspect < kMinAspect) {
        int vh = std::max(1, static_cast<int>(std::lround(w / kMinAspect)));
        return {0, (h - vh) / 2, w, vh};
    }
    return {0, 0, w, h};
}

int SdlWindow::Run(App& app, const RunOptions& options) {
    WindowLoop loop(app, options);
    return loop.Run();
}

}  // namespace engine
