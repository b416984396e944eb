/*
 * Plays script commands into the engine's input queue, frame by frame. BeginFrame reads commands
 * until one uses up the frame, but a drag or a wait under way comes first. Captures are only
 * parked in pending_, and EndFrame carries them out once the frame has run. Presses, moves and
 * drags share pointer_, so a command without a target acts where the last one left the finger. A
 * failing command goes through Fail, which ends the script.
 */
#include "platform/headless/ScriptRunner.h"

#include <filesystem>
#include <fstream>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/headless/GameProbe.h"
#include "platform/headless/SceneDump.h"

namespace engine {
namespace {
constexpr float kTimeEps = 1e-4f;

bool WriteJson(const nlohmann::ordered_json& j, const std::string& path) {
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << j.dump(1) << '\n';
    return static_cast<bool>(out);
}
}  // namespace

ScriptRunner::ScriptRunner(InputScript script, Scene& scene, Hooks hooks)
    : script_(std::move(script)), scene_(scene), hooks_(std::move(hooks)) {}

// Setting finished_ stops the next BeginFrame, but the caller must still return by itself. A
// non-empty error_ is what failed() reports.
void ScriptRunner::Fail(const ScriptCommand& cmd, const std::string& what) {
    error_ = "script " + script_.file + ":" + std::to_string(cmd.line) + ": " + what;
    Log::Error(error_);
    finished_ = true;
}

// An explicit point wins and is flipped to y up: y 200 on a screen 960 high becomes 760. With
// neither point nor target the last pointer position is used; otherwise the centre of the named
// object's box.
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

// BeginFrame has already run frame 0, the press. Here frames 1 to 8 are the moves and frame 9 is
// the release, made where the last move ended.
void ScriptRunner::PlaceStep() {
    // A copy, because placing_ is reset below while Fail still needs the command.
    const ScriptCommand cmd = *placing_;
    GameProbe* probe = hooks_.probe;
    std::string why;
    if (placeFrame_ == kPlaceFrames - 1) {
        placing_.reset();
        Input::QueuePointer({PointerPhase::Up, 0, pointer_});
        return;
    }
    // The piece keeps its offset from the finger, but a piece that is only lifted once the
    // finger has moved (the rotation mode) shifts it: aim again at every step.
    auto target = probe ? probe->DropPoint(cmd.row, cmd.column, pointer_, why) : std::nullopt;
    if (!target) {
        placing_.reset();
        Fail(cmd, why.empty() ? "place: no piece is held" : why);
        return;
    }
    // Frame 1 has 8 moves left and covers an eighth of the way, frame 2 a seventh of the rest, and
    // frame 8 has 1 left and lands on the target, even if the target shifted during the drag.
    const int left = kPlaceMoves - placeFrame_ + 1;  // moves still to make, this one included
    pointer_ = pointer_ + (*target - pointer_) * (1.0f / static_cast<float>(left));
    ++placeFrame_;
    Input::QueuePointer({PointerPhase::Move, 0, pointer_});
}

// Also 0 when finished, during a drag, with a capture pending, or when the rest of a wait is
// within the slack that BeginFrame treats as over.
double ScriptRunner::SecondsToNextStep() const {
    return finished_ || placing_ || pending_ || waitLeft_ <= kTimeEps ? 0.0 : waitLeft_;
}

void ScriptRunner::BeginFrame(float dt) {
    if (finished_) return;
    if (placing_) {
        PlaceStep();
        return;
    }
    if (waitLeft_ > kTimeEps) {
        waitLeft_ -= dt;
        return;
    }
    // next_ moves on before the command runs, so a command is read once even if it fails.
    while (next_ < script_.commands.size()) {
        const ScriptCommand& cmd = script_.commands[next_++];
        switch (cmd.kind) {
            case ScriptCommand::Wait:
                waitLeft_ = cmd.seconds;
                // The frame that reads the wait counts towards it: 0.05 s at 60 frames a second
                // takes three frames, and the next command runs in the fourth.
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
                // Resolve has already called Fail.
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
                // The mirror of Background: the pause is lifted before focus returns.
                Input::QueueApp({AppEvent::Pause, false});
                Input::QueueApp({AppEvent::Focus, true});
                return;
            case ScriptCommand::Place: {
                GameProbe* probe = hooks_.probe;
                if (!probe) {
                    Fail(cmd, "place needs the game, and this run has none");
                    return;
                }
                // A copy, so that "best" can be replaced by a real slot and cell while the script
                // itself stays unchanged.
                ScriptCommand move = cmd;
                if (cmd.slot == "best") {
                    // Nothing to place (the round is over or stuck) is no fault: a script plays
                    // on until the end with more of these than it needs.
                    auto best = probe->BestMove();
                    if (!best) continue;
                    move.slot = best->first;
                    move.row = best->second.first;
                    move.column = best->second.second;
                }
                std::string why;
                auto p = probe->PressPoint(move.slot, move.row, move.column, why);
                if (!p) {
                    Fail(cmd, why);
                    return;
                }
                pointer_ = *p;
                placing_ = move;
                // The press queued here is frame 0, so PlaceStep carries on from 1.
                placeFrame_ = 1;
                Input::QueuePointer({PointerPhase::Down, 0, pointer_});
                return;
            }
            case ScriptCommand::Lines: {
                GameProbe* probe = hooks_.probe;
                // Starts with the message for a run without a probe; with one, FillLinesFor is
                // handed the string for its own reason.
                std::string why = "lines needs the game, and this run has none";
                const std::optional<int> lines = probe ? probe->FillLinesFor(cmd.slot, cmd.row, cmd.column, why) : std::nullopt;
                if (!lines) {
                    Fail(cmd, why);
                    return;
                }
                Log::Info("Script: the board is ready for " + std::to_string(*lines) + " lines");
                continue;  // the board is set at once; the next command runs in this frame
            }
            case ScriptCommand::Screenshot:
            case ScriptCommand::Dump:
            case ScriptCommand::State:
                // Set before the tick, so wantsFrame() is already true when the draw hook asks.
                pending_ = cmd;
                return;
        }
    }
    // Reached when no command is left to take this frame. A script whose last line is a screenshot
    // therefore finishes one BeginFrame later, after EndFrame has taken the picture.
    finished_ = true;
}

void ScriptRunner::EndFrame() {
    if (!pending_) return;
    // Taken out and cleared first, so a capture that fails is not tried again and wantsFrame()
    // turns false.
    ScriptCommand cmd = std::move(*pending_);
    pending_.reset();
    if (cmd.kind == ScriptCommand::Dump) {
        if (!SceneDump::Write(scene_, cmd.path)) Fail(cmd, "cannot write dump '" + cmd.path + "'");
        return;
    }
    if (cmd.kind == ScriptCommand::State) {
        GameProbe* probe = hooks_.probe;
        if (!probe) Fail(cmd, "state needs the game, and this run has none");
        else if (!WriteJson(probe->State(), cmd.path)) Fail(cmd, "cannot write state '" + cmd.path + "'");
        return;
    }
    if (!hooks_.screenshot) {
        Fail(cmd, "screenshots are not available in this run");
        return;
    }
    if (!hooks_.screenshot(cmd.path)) Fail(cmd, "cannot write screenshot '" + cmd.path + "'");
}

}  // namespace engine
