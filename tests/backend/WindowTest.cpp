// Screen shapes (which part of a drawable the game gets), and the window loop on SDL's
// dummy video driver turning SDL events into the engine's input.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Tween.h"
#include "platform/headless/InputScript.h"

#include "platform/sdl/SdlWindow.h"

using namespace engine;

namespace {

// Checks the window code at two levels. The letterbox and renderer name tests are plain function
// calls over tables of cases. The others call SdlWindow::Run with a whole App, and components in
// the scene push SDL events from their own Update, since the window exists only while Run is
// going. What the game hears goes into a list that outlives the app and is compared afterwards.
// The drawing tests count calls of buildFrame and presented, or read a screenshot back.
struct Case {
    int w, h;
    SDL_Rect want;
};

TEST(Letterbox, KeepsPhoneAndTabletShapesAndBarsTheRest) {
    // For 1920x1080 the width is cut to 1080 * 3 / 4 = 810, leaving (1920 - 810) / 2 = 555 on the
    // left. For 400x1600 the height is cut to 400 * 20 / 9, rounded to 889, and the odd leftover
    // of 711 puts the top at 355. A drawable of no size still gives a 1x1 rectangle.
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // 9:16
        {1080, 2340, {0, 0, 1080, 2340}},  // a tall phone, just inside 9:20
        {768, 1024, {0, 0, 768, 1024}},    // 3:4 tablet
        {1920, 1080, {555, 0, 810, 1080}}, // landscape: pillarbox to 3:4
        {1000, 1000, {125, 0, 750, 1000}},
        {400, 1600, {0, 355, 400, 889}},   // thinner than 9:20: letterbox
        {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SDL_Rect r = SdlWindow::Letterbox(c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
    }
}

// Some hardware drivers mention LLVM in their name as well, so that word alone must not count as a
// CPU renderer.
TEST(RendererChoice, CpuOpenGlNamesAreRecognised) {
    const struct {
        const char* glRenderer;
        bool cpu;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SdlWindow::IsCpuRasteriser(c.glRenderer), c.cpu) << c.glRenderer;
}

}  // namespace


namespace {

// Unlike a pointer event, a back key or pause has no position and leaves the point at its default.
struct Noted {
    std::string what;
    engine::Vec2 at;
};

class NoteRouter : public engine::PointerRouter {
public:
    std::vector<Noted>* out = nullptr;
    void Route(const engine::PointerInput& p) override {
        // Indexed by the phase's numeric value, so the order must match PointerPhase. The pointer
        // id is appended below, giving names such as "down0" and "up1".
        static const char* kNames[] = {"down", "move", "up", "cancel"};
        out->push_back({std::string(kNames[static_cast<int>(p.phase)]) + std::to_string(p.pointerId), p.position});
    }
};

// Only pause and resume are noted. Focus changes are not overridden here, so they add nothing to
// the list.
class NoteApp : public engine::ComponentT<NoteApp>, public engine::ApplicationListener {
public:
    static constexpr const char* kTypeName = "NoteApp";
    std::vector<Noted>* out = nullptr;
    void Update() override {
        if (engine::Input::GetKeyDown(engine::KeyCode::Back)) out->push_back({"back", {}});
    }
    void OnApplicationPause(bool paused) override { out->push_back({paused ? "pause" : "resume", {}}); }
};

// SDL copies the event into its queue, so the caller may go on changing its own. A failed ASSERT
// leaves only this function, and the caller carries on with the next event.
void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }

// What a player does, pushed once the window is open (the first frame).
void PushPlayerEvents() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 10;
    e.button.y = 20;
    Push(e);
    // The event is not cleared here, but its type and position are both set anew.
    e.type = SDL_MOUSEMOTION;
    e.motion.x = 30;
    e.motion.y = 40;
    Push(e);
    // SDL_Event is a union, so it is zeroed before another kind is filled in; otherwise old bytes
    // could be read as fields of the new one.
    e = {};
    e.type = SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    Push(e);
    e = {};
    e.type = SDL_FINGERDOWN;  // a finger while the mouse is up takes pointer 0
    e.tfinger.fingerId = 77;
    // Finger positions are fractions of the window: in 200x400 this is (100, 100) from the top
    // left, or (100, 300) with y up.
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Push(e);
    e.tfinger.fingerId = 78;  // a second finger takes pointer 1
    Push(e);
    // The id is still 78, so the second finger lifts first and pointer 0 stays down until the next
    // event but one is handled.
    e.type = SDL_FINGERUP;
    Push(e);
    e.tfinger.fingerId = 77;
    Push(e);
    e = {};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    Push(e);
    e = {};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(e);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(e);
}

class Pusher : public engine::ComponentT<Pusher> {
public:
    static constexpr const char* kTypeName = "Pusher";
    bool done = false;
    void Update() override {
        // Pushes on the first update only; a repeat on later frames would add events to the
        // expected list.
        if (!done) PushPlayerEvents();
        done = true;
    }
};

TEST(WindowLoop, SdlEventsBecomeEngineInput) {
    // Must come before Run, because SDL picks its driver when video is initialised. The 1
    // overwrites a value already in the environment.
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Declared outside the block, because the router and the listener write to it through pointers
    // for as long as the app lives.
    std::vector<Noted> seen;
    {
        engine::App app;
        NoteRouter router;
        router.out = &seen;
        app.SetPointerRouter(&router);
        engine::GameObject::Create("Listener")->AddComponent<NoteApp>()->out = &seen;
        engine::GameObject::Create("Pusher")->AddComponent<Pusher>();
        engine::RunOptions options;
        options.width = 200;
        options.height = 400;
        // One frame to push the events, one to hear them, and one to spare.
        options.frames = 3;
        int rc = engine::SdlWindow::Run(app, options);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(engine::Screen::width(), 200);
        EXPECT_EQ(engine::Screen::height(), 400);
    }

    std::vector<std::string> names;
    for (auto& n : seen) names.push_back(n.what);
    // Pause and resume come first although they were pushed last: they are passed on before the
    // update in which the queued pointer and key input is heard.
    const std::vector<std::string> want = {"pause", "resume", "down0", "move0", "up0", "down0",
                                           "down1", "up1",   "up0",    "back"};
    EXPECT_EQ(names, want);
    // An EXPECT does not stop the test, and the fixed indexes below would be wrong or out of range
    // with another list.
    if (names != want) return;
    // Pixel centres, y flipped into the engine's bottom-left origin.
    EXPECT_EQ(seen[2].at, engine::Vec2(10.5f, 400 - 20.5f));
    EXPECT_EQ(seen[3].at, engine::Vec2(30.5f, 400 - 40.5f));
    EXPECT_EQ(seen[5].at, engine::Vec2(100, 300));
}

}  // namespace

namespace {

// A square whose colour changes on the frames listed, and is still otherwise.
class Blinker : public engine::ComponentT<Blinker> {
public:
    static constexpr const char* kTypeName = "Blinker";
    std::vector<int> changeOn;
    int frame = 0;
    float shade = 0;
    // Counts its own updates rather than frame periods; the two differ once the loop sleeps.
    void Update() override {
        ++frame;
        for (int f : changeOn)
            if (f == frame) shade += 0.1f;
    }
};

// Presents are given as a range. Equal bounds demand an exact count: the first picture plus one
// for each change, so two changes make 3.
struct StillCase {
    const char* what;
    std::vector<int> changeOn;  // update numbers where the picture changes
    bool tween;                 // a tween plays throughout
    int wantPresentsAtLeast, wantPresentsAtMost;
    bool sleeps;  // whole frame periods pass without an update (the loop waits for events)
};

TEST(WindowLoop, OnlyFramesThatChangeThePictureAreDrawnAndShown) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    const StillCase cases[] = {
        {"still", {}, false, 1, 1, true},
        {"two changes", {5, 9}, false, 3, 3, true},
        {"a playing tween", {}, true, 55, 60, false},
    };
    for (const StillCase& k : cases) {
        engine::App app;
        auto* blinker = engine::GameObject::Create("Blinker")->AddComponent<Blinker>();
        blinker->changeOn = k.changeOn;
        float moved = 0;
        // The tween's value moves one corner of the quad, so the picture keeps changing without
        // any help from the blinker.
        if (k.tween) engine::Tween::Value(0, 100, 10, [&](float v) { moved = v; });
        int presents = 0, builds = 0;
        engine::RunOptions options;
        options.width = 100;
        options.height = 100;
        options.frames = 60;  // a second of frame periods, slept ones included
        options.presented = [&] { ++presents; };
        options.buildFrame = [&](engine::Scene&, engine::DrawList& list) {
            ++builds;
            engine::DrawCommand quad;
            quad.corners[0] = {0, 0};
            quad.corners[1] = {0, 10};
            quad.corners[2] = {10 + moved, 10};
            quad.corners[3] = {10, 0};
            quad.color = {blinker->shade, 0, 0, 1};
            list.commands.push_back(quad);
        };
        // The app is new for each case, so no tween or colour carries over into the next one.
        ASSERT_EQ(engine::SdlWindow::Run(app, options), 0) << k.what;
        EXPECT_GE(presents, k.wantPresentsAtLeast) << k.what;
        EXPECT_LE(presents, k.wantPresentsAtMost) << k.what;
        // Every update builds the frame; sleeping, far fewer updates than frame periods run.
        if (k.sleeps) EXPECT_LT(builds, 30) << k.what;
        else EXPECT_EQ(builds, 60) << k.what;
    }
}

}  // namespace

namespace {

// Corners run from bottom left to top left, top right and bottom right, with y up.
engine::DrawCommand Square(float x, float y, float size, engine::Color color) {
    engine::DrawCommand c;
    c.corners[0] = {x, y};
    c.corners[1] = {x, y + size};
    c.corners[2] = {x + size, y + size};
    c.corners[3] = {x + size, y};
    c.color = color;
    return c;
}

// A square that steps right by 10 pixels on every frame over a plain background, drawn only
// where it changed; the screenshot must show it once, at its last place, with the
// background back where it was before.
TEST(WindowLoop, APartlyDrawnFrameLeavesNoTrace) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    const std::string shot = testing::TempDir() + "nf_partial_frame.png";
    // A picture left by an earlier run must not pass for the one this run should write.
    std::remove(shot.c_str());
    engine::App app;
    int builds = 0, presents = 0;
    engine::InputScript script;
    std::string error;
    ASSERT_TRUE(engine::InputScript::Parse("wait 0.2\nscreenshot " + shot + "\n", "partial.txt", script, error))
        << error;
    engine::RunOptions options;
    options.width = 200;
    options.height = 200;
    options.script = script;
    options.presented = [&] { ++presents; };
    int lastX = 0;
    options.buildFrame = [&](engine::Scene&, engine::DrawList& list) {
        ++builds;
        engine::DrawCommand bg = Square(0, 0, 200, {0, 0, 1, 1});
        list.commands.push_back(bg);
        // The cap keeps the square at x 150 or less, so the check at lastX + 25 stays inside the
        // 200 pixel wide picture.
        lastX = 10 * std::min(builds, 15);
        list.commands.push_back(Square(lastX, 100, 10, {1, 0, 0, 1}));
    };
    ASSERT_EQ(engine::SdlWindow::Run(app, options), 0);
    ASSERT_GT(builds, 3);
    SDL_Surface* raw = IMG_Load(shot.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    // Converting to a known 32-bit layout lets the pixels be read as plain numbers, whatever
    // format the file was loaded in.
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    ASSERT_NE(img, nullptr);
    auto pixel = [&](int x, int yUp) {
        const int y = img->h - 1 - yUp;
        // The pitch is in bytes and may include padding, so it is divided by 4 to step in pixels.
        // The mask drops alpha. Rows count from the top, so y 105 is row 94 in a picture 200 high.
        return static_cast<const uint32_t*>(img->pixels)[y * (img->pitch / 4) + x] & 0xFFFFFF;
    };
    const uint32_t red = 0xFF0000, blue = 0x0000FF;
    EXPECT_EQ(pixel(lastX + 5, 105), red) << "the square at its last place";
    // The square's earlier places were 10, 20 and so on, each 10 wide, so 15, 25 and so on are
    // their centres. Each must be background again.
    for (int x = 15; x < lastX; x += 10) EXPECT_EQ(pixel(x, 105), blue) << "a trace at x " << x;
    EXPECT_EQ(pixel(lastX + 25, 105), blue);
    SDL_FreeSurface(img);
    std::remove(shot.c_str());
}

}  // namespace

namespace {

// Pushes a close of the window on the first frame and counts the frames after it.
class Closer : public engine::ComponentT<Closer> {
public:
    static constexpr const char* kTypeName = "Closer";
    bool minimiseFirst = false;
    int updates = 0;
    void Update() override {
        // Only the first update pushes. Later ones are just counted, which shows how long the loop
        // went on after the close.
        if (++updates != 1) return;
        SDL_Event e{};
        // The minimise goes into the queue ahead of the close, so the game is already paused when
        // the close is handled.
        if (minimiseFirst) {
            e.type = SDL_WINDOWEVENT;
            e.window.event = SDL_WINDOWEVENT_MINIMIZED;
            Push(e);
            e = {};
        }
        e.type = SDL_QUIT;
        Push(e);
    }
};

TEST(WindowLoop, ClosingTheWindowPausesTheGameFirst) {
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Hides the struct of the same name at the top of the file within this test.
    struct Case {
        const char* what;
        bool minimiseFirst;
        std::vector<std::string> heard;
        int updates;  // the frame that pushed the close, then the one that hears the pause
    } cases[] = {
        {"open window", false, {"pause"}, 2},
        {"already minimised", true, {"pause"}, 2},
    };
    for (const auto& c : cases) {
        std::vector<Noted> seen;
        int updates = 0;
        {
            engine::App app;
            engine::GameObject::Create("Listener")->AddComponent<NoteApp>()->out = &seen;
            auto* closer = engine::GameObject::Create("Closer")->AddComponent<Closer>();
            closer->minimiseFirst = c.minimiseFirst;
            engine::RunOptions options;
            options.width = 100;
            options.height = 100;
            // A limit for a loop that ignores the close: it would end after 30 frames and fail the
            // count of 2 instead of hanging.
            options.frames = 30;
            ASSERT_EQ(engine::SdlWindow::Run(app, options), 0) << c.what;
            // Copied out while the app is alive, because the closer belongs to its scene and goes
            // with it at the end of the block.
            updates = closer->updates;
        }
        std::vector<std::string> names;
        for (auto& n : seen) names.push_back(n.what);
        EXPECT_EQ(names, c.heard) << c.what;
        EXPECT_EQ(updates, c.updates) << c.what << ": the loop ends right after the pause";
    }
}

}  // namespace
