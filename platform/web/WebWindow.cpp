/*
 * Runs the game from browser callbacks that share one Loop object. Start mounts the data folder
 * and calls ready once loading has ended; Run, called from there, opens WebGL, registers the input
 * callbacks and hands Frame to the browser. Mouse, touch and key callbacks queue events, and Frame
 * ticks the app, which has Draw installed as its draw hook. Frame also watches the saved file and
 * has the folder copied to IndexedDB when it changes.
 */
#include "platform/web/WebWindow.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/engine/App.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/headless/RunOptions.h"
#include "platform/web/WebFonts.h"
#include "platform/web/WebRenderer.h"

namespace engine {
namespace {

constexpr const char* kCanvas = "#canvas";

// The renderer is given a raw pointer to the fonts, so it is declared after them and destroyed
// before them.
struct Loop {
    App* app = nullptr;
    const RunOptions* options = nullptr;
    std::unique_ptr<WebFonts> fonts;
    std::unique_ptr<WebRenderer> renderer;
    DrawList list;
    int width = 0, height = 0;
    double last = 0;
    bool mouseDown = false;
    bool hidden = false;
    std::string dataDir;
    std::function<void()> ready;
    std::vector<std::function<void()>> afterFirstFrame;
    // Store writes reach IndexedDB at most this often; leaving the page syncs at once.
    double lastSync = 0;
    // StoreStamp's value when a change was last noticed; a different value starts a sync.
    long long seenStamp = 0;
    // Work per frame (update and drawing, not the browser's compositing), since the last read.
    long frames = 0;
    double workSum = 0, workMax = 0;
};

Loop& L() {
    static Loop loop;
    return loop;
}

// The canvas's backing size follows its CSS size and the device's pixel ratio.
void UpdateScreen() {
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double ratio = emscripten_get_device_pixel_ratio();
    // The lower bound keeps a collapsed canvas from giving a zero size. A canvas of 400 by 300 CSS
    // pixels at ratio 1.5 gets 600 by 450.
    int w = std::max(16, static_cast<int>(std::lround(cssW * ratio)));
    int h = std::max(16, static_cast<int>(std::lround(cssH * ratio)));
    // This runs every frame, and setting a canvas's size clears it even when the size is the same,
    // so an unchanged size must stop here.
    if (w == L().width && h == L().height) return;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    L().width = w;
    L().height = h;
    Screen::Set(w, h);
}

EM_JS(double, CanvasLeft, (), { return Module.canvas.getBoundingClientRect().left; });
EM_JS(double, CanvasTop, (), { return Module.canvas.getBoundingClientRect().top; });

// Client coordinates (CSS pixels of the page's viewport) to screen pixels with y up.
Vec2 ToScreen(double clientX, double clientY) {
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    double x = clientX - CanvasLeft(), y = clientY - CanvasTop();
    // Backing pixels per CSS pixel. With 600 by 450 pixels on 400 by 300 CSS, a point 100 right
    // and 50 down from the corner becomes (150, 375).
    float sx = static_cast<float>(L().width / std::max(1.0, cssW)), sy = static_cast<float>(L().height / std::max(1.0, cssH));
    return {static_cast<float>(x) * sx, L().height - static_cast<float>(y) * sy};
}

}  // namespace

// Undoes the scaling and the y flip of ToScreen but leaves out the canvas's offset in the
// viewport: on the same canvas (150, 375) gives (100, 50).
Vec2 WebWindow::ToPage(Vec2 screen) {
    double cssW = 1, cssH = 1;
    emscripten_get_element_css_size(kCanvas, &cssW, &cssH);
    return {static_cast<float>(screen.x * cssW / std::max(1, L().width)),
            static_cast<float>((L().height - screen.y) * cssH / std::max(1, L().height))};
}

// ToScreen subtracts the canvas's offset, so it is added here first.
Vec2 WebWindow::FromPage(Vec2 page) { return ToScreen(page.x + CanvasLeft(), page.y + CanvasTop()); }

namespace {

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
    // Presses and releases count for the main button alone; moves pass, and mouseDown decides
    // about them below.
    if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    PointerPhase phase;
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        // A second press with no release between is swallowed, so Down and Up stay paired.
        if (L().mouseDown) return EM_TRUE;
        L().mouseDown = true;
        phase = PointerPhase::Down;
    } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
        if (!L().mouseDown) return EM_FALSE;
        L().mouseDown = false;
        phase = PointerPhase::Up;
    } else {
        if (!L().mouseDown) return EM_FALSE;
        phase = PointerPhase::Move;
    }
    // Positions relative to the canvas, also while a drag leaves it.
    Input::QueuePointer({phase, 0, ToScreen(e->clientX, e->clientY)});
    return EM_TRUE;
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The event also lists fingers that did not change, and queueing those would give them a
        // phase they are not in.
        if (!t.isChanged) continue;
        PointerPhase phase = type == EMSCRIPTEN_EVENT_TOUCHSTART ? PointerPhase::Down
                             : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? PointerPhase::Move
                             : type == EMSCRIPTEN_EVENT_TOUCHCANCEL ? PointerPhase::Cancel
                                                                    : PointerPhase::Up;
        // The browser's touch identifiers grow without bound; the first finger is pointer 0.
        int id = static_cast<int>(t.identifier % 10);
        Input::QueuePointer({phase, id, ToScreen(t.clientX, t.clientY)});
    }
    return EM_TRUE;  // no emulated mouse events after touches
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
    // Holding the key down gives one Back, and other keys are left to the page.
    if (!e->repeat && std::string_view(e->key) == "Escape") {
        Input::QueueKey(KeyCode::Back);
        return EM_TRUE;
    }
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    bool hidden = e->hidden;
    // A repeated report of the same state is dropped, so pause and focus are queued once per
    // change.
    if (hidden == L().hidden) return EM_FALSE;
    L().hidden = hidden;
    Input::QueueApp({AppEvent::Pause, hidden});
    Input::QueueApp({AppEvent::Focus, !hidden});
    if (hidden) {
        // The pause is handled in the next frame, which a hidden page may never get: run it now.
        if (L().app) L().app->Tick(0);
        // Comes after the tick, so files the app writes while handling the pause are part of this
        // sync.
        WebWindow::SyncData();
    }
    return EM_FALSE;
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
    UpdateScreen();
    return EM_FALSE;
}

// A change detector rather than a time: the modification time in nanoseconds plus the file size,
// so a rewrite with an equal time still shows if the size differs. A file that cannot be read by
// stat gives 0.
long long StoreStamp() {
    struct stat st {};
    std::string file = L().dataDir + "/prefs.json";
    if (stat(file.c_str(), &st) != 0) return 0;
    return static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec + st.st_size;
}

void Frame(void*) {
    Loop& l = L();
    double now = emscripten_get_now() / 1000.0;
    // The step is held to 0.1 s at most, so the first frame after a 30 s gap advances the game by
    // 0.1 s, not 30.
    float dt = static_cast<float>(std::clamp(now - l.last, 0.0, 0.1));
    l.last = now;
    UpdateScreen();
    const double workStart = emscripten_get_now();
    l.app->Tick(dt);
    const double work = emscripten_get_now() - workStart;
    ++l.frames;
    l.workSum += work;
    l.workMax = std::max(l.workMax, work);
    if (now - l.lastSync > 0.5) {
        long long stamp = StoreStamp();
        if (stamp != l.seenStamp) {
            l.seenStamp = stamp;
            WebWindow::SyncData();
        }
        // Set after each check, whether or not it led to a sync, so the file is looked at about
        // twice a second at most.
        l.lastSync = now;
    }
}

// Rebuilds the whole list from the scene. Without a renderer nothing is drawn, but the first-frame
// callbacks still run.
void Draw() {
    Loop& l = L();
    l.list.Clear();
    if (l.options && l.options->buildFrame) l.options->buildFrame(l.app->scene(), l.list);
    if (l.renderer) l.renderer->Execute(l.list, l.width, l.height);
    static bool first = true;
    if (first) {
        first = false;
        // For the start-up figure: milliseconds from the page's start to the first drawn frame.
        EM_ASM({ Module.nfFirstFrameMs = performance.now(); });
        // The callbacks are moved out first, so one that calls AfterFirstFrame cannot alter the
        // vector being looped over.
        for (auto& then : std::exchange(l.afterFirstFrame, {})) then();
    }
}

}  // namespace

// {"frames", "meanMs", "maxMs"} of the game's work per frame since the last call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ninefold_frame_stats() {
    // Static because the pointer is read after the return; the next call overwrites the text.
    static char text[128];
    Loop& l = L();
    std::snprintf(text, sizeof text, "{\"frames\":%ld,\"meanMs\":%.3f,\"maxMs\":%.3f}", l.frames,
                  l.frames ? l.workSum / l.frames : 0.0, l.workMax);
    l.frames = 0;
    l.workSum = l.workMax = 0;
    return text;
}

// Called by name from the script in Start, so it must be kept through linking. It also runs after
// a load error, and the game then starts with whatever the folder holds.
extern "C" EMSCRIPTEN_KEEPALIVE void ninefold_data_loaded() {
    auto ready = std::move(L().ready);
    if (ready) ready();
}

void WebWindow::Start(const std::string& dataDir, std::function<void()> ready) {
    L().dataDir = dataDir;
    L().ready = std::move(ready);
    // IndexedDB answers asynchronously: the game starts once the folder is loaded.
    EM_ASM(
        {
            var dir = UTF8ToString($0);
            try { FS.mkdirTree(dir); } catch (e) {}
            FS.mount(IDBFS, {}, dir);
            FS.syncfs(true, function(err) {
                if (err) console.error("ninefold: cannot load saved data: " + err);
                Module.ccall("ninefold_data_loaded", null, [], []);
            });
        },
        dataDir.c_str());
}

void WebWindow::AfterFirstFrame(std::function<void()> then) { L().afterFirstFrame.push_back(std::move(then)); }

// One sync runs at a time. Requests made meanwhile only set a flag, and the end of the running
// sync starts one more: five calls during a sync lead to a single further one, which picks up the
// latest files.
void WebWindow::SyncData() {
    EM_ASM({
        if (Module.nfSyncing) { Module.nfSyncAgain = true; return; }
        Module.nfSyncing = true;
        var done = function(err) {
            if (err) console.error("ninefold: cannot save data: " + err);
            Module.nfSyncing = false;
            if (Module.nfSyncAgain) { Module.nfSyncAgain = false; Module.nfSyncing = true; FS.syncfs(false, done); }
        };
        FS.syncfs(false, done);
    });
}

void WebWindow::Run(App& app, const RunOptions& options) {
    Loop& l = L();
    l.app = &app;
    l.options = &options;
    UpdateScreen();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = EM_FALSE;
    attrs.antialias = EM_FALSE;
    attrs.majorVersion = 2;
    attrs.preserveDrawingBuffer = EM_TRUE;  // screenshots of the page read what was drawn
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE gl = emscripten_webgl_create_context(kCanvas, &attrs);
    // Not fatal: the loop still starts, with no fonts or renderer set.
    if (gl <= 0) {
        Log::Error("Cannot open WebGL 2 on the page's canvas");
    } else {
        // GL calls act on the current context, so this must precede the renderer.
        emscripten_webgl_make_context_current(gl);
        l.fonts = std::make_unique<WebFonts>("/fonts/DejaVuSans.ttf", "/fonts/DejaVuSans-Bold.ttf");
        FontMetrics::SetCurrent(l.fonts.get());
        l.renderer = std::make_unique<WebRenderer>(l.fonts.get());
    }
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, OnMouse);
    // Moves and releases are heard on the whole document, so a drag that leaves the canvas still
    // ends; OnMouse drops those without a press on the canvas.
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_TRUE, OnKey);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnResize);
    app.SetDrawHook(Draw);
    // Taken last, so start-up time does not count in the first step and files just loaded are not
    // seen as a change.
    l.last = emscripten_get_now() / 1000.0;
    l.seenStamp = StoreStamp();
    // A rate of 0 follows the browser's animation frames, and the last 0 lets this call return.
    // The app and options are kept by pointer, so they must outlive the caller's scope.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace engine
