#pragma once
// Plays an InputScript into the frame loop. Each line takes one frame, except `wait`,
// which takes its time in game seconds (60 frames a second in a headless run); input is
// queued at the start of its frame, screenshots, dumps and states are taken at its end.
// `place` takes kPlaceFrames frames: the press, the moves of the drag, the release.
//
//   runner.BeginFrame(dt);   // before App::Tick: queues this frame's input
//   app.Tick(dt);            // the draw hook renders when runner.wantsFrame()
//   runner.EndFrame();       // writes this frame's screenshot or dump
#include <functional>
#include <optional>
#include <string>

#include "platform/engine/Math.h"
#include "platform/headless/InputScript.h"

namespace engine {

class Scene;
class GameObject;
class GameProbe;

class ScriptRunner {
public:
    struct Hooks {
        // Writes the frame just drawn; false when it could not.
        std::function<bool(const std::string& path)> screenshot;
        // The game's answers to `place` and `state`; null: a run without the game.
        GameProbe* probe = nullptr;
    };
    // One frame for the press, kPlaceMoves for the drag, one for the release.
    static constexpr int kPlaceMoves = 8;
    static constexpr int kPlaceFrames = kPlaceMoves + 2;

    ScriptRunner(InputScript script, Scene& scene, Hooks hooks);

    void BeginFrame(float dt);
    void EndFrame();

    // The next EndFrame takes a screenshot, so this frame must be drawn.
    bool wantsFrame() const { return pending_ && pending_->kind == ScriptCommand::Screenshot; }
    // Seconds until the script has something to do again: 0 unless it is in a `wait`.
    double SecondsToNextStep() const;
    // The script ran out or reached `quit`; the run should stop.
    bool finished() const { return finished_; }
    bool quitRequested() const { return quit_; }
    // A line failed while running (an unknown object, an unwritable file).
    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void Fail(const ScriptCommand& cmd, const std::string& what);
    // Screen pixels (y up) of the command's point; nullopt (after Fail) for an unknown object.
    std::optional<Vec2> Resolve(const ScriptCommand& cmd);
    // The next frame of a `place` under way.
    void PlaceStep();

    InputScript script_;
    Scene& scene_;
    Hooks hooks_;
    size_t next_ = 0;
    float waitLeft_ = 0;
    Vec2 pointer_;
    std::optional<ScriptCommand> pending_;
    std::optional<ScriptCommand> placing_;
    int placeFrame_ = 0;  // frames of placing_ already run
    bool finished_ = false;
    bool quit_ = false;
    std::string error_;
};

}  // namespace engine
