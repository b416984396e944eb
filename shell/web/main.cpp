// Entry point of the browser build: the same game as the desktop executable, on the web
// backend. The page can ask for the game's state (as the input script's `state` does) and
// for the points at which to press and drop a tray piece, so browser tests need no sleeps.
#include <emscripten.h>

#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/App.h"
#include "platform/engine/Log.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/GameProbe.h"
#include "platform/headless/SceneDump.h"
#include "platform/headless/RunOptions.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebContentPacks.h"
#include "platform/web/WebWindow.h"
#include "progress/DataConfig.h"
#include "services/GameServices.h"
#include "shell/GameScene.h"
#include "shell/ScriptGameProbe.h"

namespace {

constexpr const char* kDataDir = "/data";

engine::App& TheApp() {
    static engine::App app;
    return app;
}

engine::RunOptions& Options() {
    static engine::RunOptions options;
    return options;
}

std::string& Answer() {
    static std::string text;
    return text;
}

const char* Reply(const nlohmann::ordered_json& j) {
    Answer() = j.dump();
    return Answer().c_str();
}

// The game's probe once the game has started; null before.
engine::GameProbe* startedProbe = nullptr;

void StartGame() {
    static ScriptGameProbe probe;
    static engine::WebAudio audio;
    engine::AudioDevice::SetCurrent(&audio);
    // The jigsaw pictures are most of the art: they come once the first frame is up, and the
    // jigsaw screens wait for them.
    engine::WebContentPacks::Expect(DataConfig::Pack_JigsawPictures);
    engine::WebWindow::AfterFirstFrame([] { engine::WebContentPacks::Fetch(DataConfig::Pack_JigsawPictures); });
    GameServices::Install();
    if (!BuildGameScene(TheApp())) {
        engine::Log::Error("The game scene could not be built");
        return;
    }
    startedProbe = &probe;
    Options().buildFrame = [](engine::Scene& scene, engine::DrawList& list) { engine::UIRenderer::Build(scene, list); };
    engine::WebWindow::Run(TheApp(), Options());
    EM_ASM({ if (Module.onGameStarted) Module.onGameStarted(); });
}

// The first object of that name that is shown wins over hidden ones (many dialogs have a BtnClose).
engine::GameObject* FindShown(engine::GameObject& at, std::string_view name) {
    if (!at.activeInHierarchy()) return nullptr;
    if (at.name == name) return &at;
    for (const auto& child : at.children())
        if (engine::GameObject* found = FindShown(*child, name)) return found;
    return nullptr;
}

}  // namespace

extern "C" {

// The game's state as JSON text (what the input script's `state` writes).
EMSCRIPTEN_KEEPALIVE const char* ninefold_state() {
    engine::GameProbe* probe = startedProbe;
    if (!probe) return Reply({{"error", "the game has not started"}});
    return Reply(probe->State());
}

// Where to press (CSS pixels from the canvas's top-left) to pick up the piece in `slot`
// ("0", "1", "2", "hold") for a drop on (row, column).
EMSCRIPTEN_KEEPALIVE const char* ninefold_press_point(const char* slot, int row, int column) {
    engine::GameProbe* probe = startedProbe;
    std::string error = "the game has not started";
    if (probe)
        if (auto p = probe->PressPoint(slot, row, column, error)) {
            engine::Vec2 page = engine::WebWindow::ToPage(*p);
            return Reply({{"x", page.x}, {"y", page.y}});
        }
    return Reply({{"error", error}});
}

// While a piece is held by a pointer at page point (x, y): where the pointer must go for the
// piece to land on (row, column).
EMSCRIPTEN_KEEPALIVE const char* ninefold_drop_point(int row, int column, float x, float y) {
    engine::GameProbe* probe = startedProbe;
    std::string error = "the game has not started";
    if (probe)
        if (auto p = probe->DropPoint(row, column, engine::WebWindow::FromPage({x, y}), error)) {
            engine::Vec2 page = engine::WebWindow::ToPage(*p);
            return Reply({{"x", page.x}, {"y", page.y}});
        }
    return Reply({{"error", error}});
}

// The centre of the object named `name` (as the input script's `press @Name`), in page pixels.
EMSCRIPTEN_KEEPALIVE const char* ninefold_object_point(const char* name) {
    engine::GameObject* obj = FindShown(TheApp().scene().root(), name);
    if (!obj) obj = TheApp().scene().root().FindDeep(name);
    if (!obj) return Reply({{"error", std::string("no object named '") + name + "' in the scene"}});
    engine::Vec2 page = engine::WebWindow::ToPage(engine::SceneDump::ScreenRect(*obj).Center());
    return Reply({{"x", page.x}, {"y", page.y}, {"active", obj->activeInHierarchy()}});
}

}  // extern "C"

int main() {
    engine::SetDataDir(kDataDir);
    engine::WebWindow::Start(kDataDir, StartGame);
    return 0;
}
