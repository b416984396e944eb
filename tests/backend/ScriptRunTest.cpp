// The input script driving a tiny scene through the headless runner, end to end.
#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Text.h"
#include "platform/headless/GameProbe.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/headless/InputScript.h"
#include "platform/headless/ScriptRunner.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Feeds short text scripts to HeadlessRunner::Run over a small scene and checks what reached the
// game, on which frame and at which point. The fixture's Run parses the text, fills in the options
// and returns the runner's exit code. Pointer events arrive through the router, key and
// application events through a component, and both append to one list, so their order across the
// two routes can be checked too. Place and state commands are answered by a fake probe when a test
// has set runProbe before calling Run.
constexpr int kW = 100, kH = 200;

// One event with the frame it arrived on. Key and application events have no position and leave
// the point at its default.
struct Seen {
    uint64_t frame;
    std::string what;
    Vec2 at;
};

class Recorder : public PointerRouter {
public:
    std::vector<Seen> seen;
    void Route(const PointerInput& p) override {
        // Indexed by the numeric value of the phase, so the names must stay in the order of
        // PointerPhase.
        static const char* kNames[] = {"down", "move", "up", "cancel"};
        seen.push_back({Time::frameCount(), kNames[static_cast<int>(p.phase)], p.position});
    }
};

// Notes the back key and the application events as the game would see them.
class Listener : public ComponentT<Listener>, public ApplicationListener {
public:
    static constexpr const char* kTypeName = "Listener";
    // SetUp points this at the router's list. It is used without a null check, so it must be set
    // before the first frame.
    std::vector<Seen>* seen = nullptr;
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Back)) seen->push_back({Time::frameCount(), "back", {}});
    }
    void OnApplicationPause(bool paused) override {
        seen->push_back({Time::frameCount(), paused ? "pause" : "resume", {}});
    }
    void OnApplicationFocus(bool focus) override {
        seen->push_back({Time::frameCount(), focus ? "focus" : "blur", {}});
    }
};

class ScriptRunTest : public ::testing::Test {
protected:
    App app;
    Recorder router;
    // The process id keeps test programs that run side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("nf_script_run_" + std::to_string(::getpid()));
    // Counts calls of buildFrame, which tells drawn frames from frames that were only updated.
    int draws = 0;

    void SetUp() override {
        // A run that was killed never reached TearDown, so a directory left under a reused process
        // id is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Screen::Set(kW, kH);
        app.SetPointerRouter(&router);
        GameObject* canvasObj = GameObject::Create("Canvas");
        canvasObj->AddComponent<Canvas>()->renderMode = RenderMode::ScreenSpaceOverlay;
        GameObject* target = GameObject::Create("Target", canvasObj);
        target->transform().anchoredPosition = {20, 30};  // centre (70, 130) y up
        target->transform().sizeDelta = {10, 10};
        GameObject* label = GameObject::Create("Label", target);
        label->AddComponent<Text>()->text = "Score 12";
        label->SetActive(false);
        GameObject* listener = GameObject::Create("Listener");
        listener->AddComponent<Listener>()->seen = &router.seen;
        Canvas::ForceUpdateCanvases(&app.scene());
    }
    void TearDown() override { fs::remove_all(dir); }

    // The game's probe the run is handed (none: a run without the game).
    GameProbe* runProbe = nullptr;

    int Run(const std::string& text, int frames = -1) {
        InputScript script;
        std::string error;
        // An ASSERT cannot be used in a function that returns int, so after a parse error the test
        // is marked failed but the run still goes on.
        EXPECT_TRUE(InputScript::Parse(text, "run.txt", script, error)) << error;
        RunOptions options;
        options.width = kW;
        options.height = kH;
        options.frames = frames;
        options.script = script;
        options.probe = runProbe;
        options.buildFrame = [this](Scene&, DrawList& list) {
            ++draws;
            // The list gets no commands, so a screenshot is this blue all over.
            list.clearColor = Color{0, 0, 1, 1};
        };
        return HeadlessRunner::Run(app, options);
    }
};

// Each line that acts takes one frame. The press is frame 1, the move frame 2, the wait fills 3 to
// 32, and the release lands on 33.
TEST_F(ScriptRunTest, LinesBecomeInputFrameByFrame) {
    int rc = Run(
        "press 10 20\n"
        "move 30 40\n"
        "wait 0.5\n"
        "release\n"
        "key back\n"
        "background\n"
        "foreground\n"
        "press @Target\n"
        "release\n"
        "quit\n"
        "move 1 1\n");
    EXPECT_EQ(rc, 0);
    auto& s = router.seen;
    // An ASSERT, because the checks below index the list up to 9.
    ASSERT_EQ(s.size(), 10u);
    auto expect = [&](size_t i, uint64_t frame, const char* what) {
        EXPECT_EQ(s[i].frame, frame) << i;
        EXPECT_EQ(s[i].what, what) << i;
    };
    expect(0, 1, "down");
    EXPECT_EQ(s[0].at, Vec2(10, kH - 20)) << "top-left script pixels become y-up screen pixels";
    expect(1, 2, "move");
    EXPECT_EQ(s[1].at, Vec2(30, kH - 40));
    expect(2, 33, "up");  // half a second is 30 frames of 1/60 s
    EXPECT_EQ(s[2].at, s[1].at) << "a bare release lifts where the pointer is";
    expect(3, 34, "back");
    // Going to the background blurs and then pauses; coming back undoes the two in reverse order.
    // Each pair falls within one frame.
    expect(4, 35, "blur");
    expect(5, 35, "pause");
    expect(6, 36, "resume");
    expect(7, 36, "focus");
    expect(8, 37, "down");
    EXPECT_EQ(s[8].at, Vec2(70, 130)) << "the centre of the named object";
    expect(9, 38, "up");
    EXPECT_EQ(s.back().frame, 38u) << "nothing after quit";
    // Quit takes no frame of its own: the count stays at that of the last release.
    EXPECT_EQ(Time::frameCount(), 38u);
    EXPECT_EQ(draws, 0) << "no screenshot, no drawing";
}

// Only the down and up of the first two lines arrive. The failing press sends nothing, and the
// release after it is not run.
TEST_F(ScriptRunTest, UnknownObjectStopsTheRunWithItsLine) {
    LogCapture log;
    int rc = Run("press 1 1\nrelease\nwait 0.1\npress @Nobody\nrelease\n");
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "script run.txt:4: no object named 'Nobody' in the scene"));
    EXPECT_EQ(router.seen.size(), 2u);
}

TEST_F(ScriptRunTest, ScreenshotsAndDumpsAreWrittenAtTheEndOfTheirFrame) {
    std::string shot = (dir / "a.png").string(), dump = (dir / "tree.json").string();
    int rc = Run("wait 0.1\nscreenshot " + shot + "\ndump " + dump + "\nwait 1\n");
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(draws, 1) << "only the screenshot frame is drawn";
    // Reading the file back proves it was really written, with the size of the screen and the
    // clear colour in it.
    auto png = Texture::LoadPng(shot, "a");
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width(), kW);
    EXPECT_EQ(png->height(), kH);
    EXPECT_EQ(png->GetPixel(50, 50), Color(0, 0, 1, 1));

    std::ifstream in(dump);
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["screen"], nlohmann::json::array({kW, kH}));
    auto& canvas = j["objects"][0];
    EXPECT_EQ(canvas["name"], "Canvas");
    EXPECT_EQ(canvas["rect"], nlohmann::json::array({0, 0, kW, kH}));
    auto& target = canvas["children"][0];
    EXPECT_EQ(target["name"], "Target");
    EXPECT_EQ(target["active"], true);
    // The target is centred on (70, 130) y up and is 10 high, so its top edge is at 135, which is
    // 200 - 135 = 65 from the top. Its left edge is 70 - 5 = 65.
    EXPECT_EQ(target["rect"], nlohmann::json::array({65, 65, 10, 10})) << "top-left origin like the script";
    auto& label = target["children"][0];
    // Inactive objects are dumped too, with their text.
    EXPECT_EQ(label["active"], false);
    EXPECT_EQ(label["text"], "Score 12");
    EXPECT_EQ(j["objects"][1]["name"], "Listener");
    // 6 frames of wait, the screenshot frame, the dump frame, 60 frames of wait.
    EXPECT_EQ(Time::frameCount(), 68u);
}

TEST_F(ScriptRunTest, UnwritableScreenshotFailsTheRun) {
    LogCapture log;
    // A plain file stands where the screenshot path needs a directory, so the path cannot be
    // created whatever rights the user has.
    fs::path blocker = dir / "file";
    std::ofstream(blocker) << "x";
    int rc = Run("screenshot " + (blocker / "a.png").string() + "\n");
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "script run.txt:1: cannot write screenshot"));
}

// A game with one piece in slot 1 at (10, 150) that hangs 30 pixels above the finger; the
// cell (r, c) of its 9 x 9 board is at (r, c) * 5 + (20, 20), y up.
class FakeProbe : public GameProbe {
public:
    int states = 0;
    // Refuses by filling in the error and returning nullopt. The slot is checked before the cell,
    // so an empty slot is reported even when the cell is off the board too.
    std::optional<Vec2> PressPoint(const std::string& slot, int row, int column, std::string& error) override {
        if (slot != "1") error = "place: tray slot " + slot + " is empty";
        else if (row > 8 || column > 8) error = "place: off the board";
        else return Vec2{10, 150};
        return std::nullopt;
    }
    // Moves the pointer by the gap between the cell and the piece, so the result does not depend
    // on where the pointer is. The column runs along x and the row along y: cell (2, 4) is at (40,
    // 30), and the finger belongs at (40, 0).
    std::optional<Vec2> DropPoint(int row, int column, Vec2 pointer, std::string& error) override {
        if (row == 0 && column == 0) {  // stands for a press that picked nothing up
            error = "place: nothing held";
            return std::nullopt;
        }
        const Vec2 anchor = pointer + Vec2{0, 30};
        return pointer + (Vec2{20.0f + column * 5, 20.0f + row * 5} - anchor);
    }
    // The call counter goes into the output, so a test can tell that the state was asked for just
    // once.
    nlohmann::ordered_json State() override { return {{"calls", ++states}, {"frame", Time::frameCount()}}; }
};

class ProbeRunTest : public ScriptRunTest {
protected:
    FakeProbe probe;
    void SetUp() override {
        ScriptRunTest::SetUp();
        runProbe = &probe;
    }
};

// Every frame of the placement delivers one event, so event i belongs to frame i + 1, and the back
// key on the next script line comes one frame after the release.
TEST_F(ProbeRunTest, PlacePressesDragsOverFramesAndReleasesOnTheCell) {
    EXPECT_EQ(Run("place 1 2 4\nkey back\n"), 0);
    auto& s = router.seen;
    ASSERT_EQ(s.size(), size_t(ScriptRunner::kPlaceFrames + 1));
    EXPECT_EQ(s[0].what, "down");
    EXPECT_EQ(s[0].at, Vec2(10, 150));
    const Vec2 aim{40, 0};  // the finger under cell (2, 4): (40, 30) less the 30 pixels
    // Larger than any distance on this screen, so the first move passes the check.
    float last = 1e9f;
    for (int i = 1; i <= ScriptRunner::kPlaceMoves; ++i) {
        EXPECT_EQ(s[i].what, "move") << i;
        EXPECT_EQ(s[i].frame, uint64_t(i + 1)) << "one move a frame, like a finger";
        const float left = (s[i].at - aim).Length();
        EXPECT_LT(left, last) << "each step comes closer: " << i;
        last = left;
    }
    EXPECT_LT(last, 0.01f);
    // The way from (10, 150) to (40, 0) is about 153 pixels, so the first step must stay under
    // about 38.
    EXPECT_LT((s[1].at - s[0].at).Length(), (aim - s[0].at).Length() / 4) << "not one jump";
    const Seen& up = s[ScriptRunner::kPlaceFrames - 1];
    EXPECT_EQ(up.what, "up");
    EXPECT_EQ(up.frame, uint64_t(ScriptRunner::kPlaceFrames));
    EXPECT_LT((up.at - aim).Length(), 0.01f);
    EXPECT_EQ(s.back().what, "back");
    EXPECT_EQ(s.back().frame, uint64_t(ScriptRunner::kPlaceFrames + 1)) << "the next line waits for the release";
}

TEST_F(ProbeRunTest, StateIsWrittenAtTheEndOfItsFrame) {
    // The directory "deep" does not exist yet, so writing the state has to create it.
    const std::string path = (dir / "deep" / "s.json").string();
    EXPECT_EQ(Run("wait 0.05\nstate " + path + "\n"), 0);
    std::ifstream in(path);
    // With exceptions turned off, a missing or broken file gives a discarded value, which the
    // ASSERT below reports as an ordinary failure.
    auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["calls"], 1);
    EXPECT_EQ(j["frame"], 4) << "three frames of wait, then the state frame";
}

struct RunFailure {
    const char* script;
    bool withProbe;
    const char* error;
    size_t inputs;  // pointer events that reached the game
};

// All cases share one app and scene, so the list and the log capture start afresh for each. In the
// last case the press has already been sent when the drop point is refused, which is why one event
// is expected there.
TEST_F(ScriptRunTest, PlaceAndStateFailuresNameTheirLine) {
    FakeProbe probe;
    const RunFailure cases[] = {
        {"wait 0.1\nplace 0 1 1\n", true, "script run.txt:2: place: tray slot 0 is empty", 0},
        {"place 1 9 0\n", true, "script run.txt:1: place: off the board", 0},
        {"place 1 1 1\n", false, "script run.txt:1: place needs the game, and this run has none", 0},
        {"state x.json\n", false, "script run.txt:1: state needs the game, and this run has none", 0},
        // The press picked nothing up: the run stops there.
        {"place 1 0 0\n", true, "script run.txt:1: place: nothing held", 1},
    };
    for (const auto& c : cases) {
        router.seen.clear();
        runProbe = c.withProbe ? &probe : nullptr;
        LogCapture log;
        EXPECT_EQ(Run(c.script), 1) << c.script;
        EXPECT_TRUE(log.ContainsAt(LogLevel::Error, c.error)) << c.script;
        EXPECT_EQ(router.seen.size(), c.inputs) << c.script;
    }
    // A refused state command must not leave even an empty file in the working directory.
    EXPECT_FALSE(fs::exists("x.json"));
}

// The wait alone would take 600 frames. Reaching the cap ends the run with 0, as a success.
TEST_F(ScriptRunTest, FramesCapTheScript) {
    EXPECT_EQ(Run("wait 10\n", 5), 0);
    EXPECT_EQ(Time::frameCount(), 5u);
}

}  // namespace
