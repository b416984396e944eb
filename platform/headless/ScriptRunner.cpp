#include "platform/headless/ScriptRunner.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/headless/SceneDump.h"

namespace engine {
namespace {
constexpr float kTimeEps = 1e-4f;
}  // namespace

ScriptRunner::ScriptRunner(InputScript script, Scene& scene, Hooks hooks)
    : script_(std::move(script)), scene_(scene), hooks_(std::move(hooks)) {}

void ScriptRunner::Fail(const ScriptCommand& cmd, const std::string& what) {
    error_ = "script " + script_.file + ":" + std::to_string(cmd.line) + ": " + what;
    Log::Error(error_);
    finished_ = true;
}

std::optional<Vec2> ScriptRunner::Resolve(const ScriptCommand& cmd) {
    if (cmd.hasPoint) return Vec2{cmd.point.x, Screen::height() - cmd.point.y};
    if (cmd.target.empty()) return pointer_;
    GameObject* obj = scene_.root().FindDeep(cmd.target);
    if (!obj) {
        Fail(cmd, "no object named '" + cmd.target + "' in the scene");
        return std::nullopt;
    }
    return SceneDump::ScreenRect(*obj).Center();
}

void ScriptRunner::BeginFrame(float dt) {
    if (finished_) return;
    if (waitLeft_ > kTimeEps) {
        waitLeft_ -= dt;
        return;
    }
    while (next_ < script_.commands.size()) {
        const ScriptCommand& cmd = script_.commands[next_++];
        switch (cmd.kind) {
            case ScriptCommand::Wait:
                waitLeft_ = cmd.seconds;
                if (waitLeft_ > kTimeEps) {
                    waitLeft_ -= dt;
                    return;
                }
                continue;  // a zero wait takes no frame
            case ScriptCommand::Quit:
                quit_ = true;
                finished_ = true;
                return;
            case ScriptCommand::Press:
            case ScriptCommand::Move:
            case ScriptCommand::Release: {
                auto p = Resolve(cmd);
                if (!p) return;
                pointer_ = *p;
                PointerPhase phase = cmd.kind == ScriptCommand::Press  ? PointerPhase::Down
                                     : cmd.kind == ScriptCommand::Move ? PointerPhase::Move
                                                                       : PointerPhase::Up;
                Input::QueuePointer({phase, 0, pointer_});
                return;
            }
            case ScriptCommand::KeyBack:
                Input::QueueKey(KeyCode::Back);
                return;
            case ScriptCommand::Background:
                // As a phone does it: focus goes first, then the pause.
                Input::QueueApp({AppEvent::Focus, false});
                Input::QueueApp({AppEvent::Pause, true});
                return;
            case ScriptCommand::Foreground:
                Input::QueueApp({AppEvent::Pause, false});
                Input::QueueApp({AppEvent::Focus, true});
                return;
            case ScriptCommand::Screenshot:
            case ScriptCommand::Dump:
                pending_ = cmd;
                return;
        }
    }
    finished_ = true;
}

void ScriptRunner::EndFrame() {
    if (!pending_) return;
    ScriptCommand cmd = std::move(*pending_);
    pending_.reset();
    if (cmd.kind == ScriptCommand::Dump) {
        if (!SceneDump::Write(scene_, cmd.path)) Fail(cmd, "cannot write dump '" + cmd.path + "'");
        return;
    }
    if (!hooks_.screenshot) {
        Fail(cmd, "screenshots are not available in this run");
        return;
    }
    if (!hooks_.screenshot(cmd.path)) Fail(cmd, "cannot write screenshot '" + cmd.path + "'");
}

}  // namespace engine
