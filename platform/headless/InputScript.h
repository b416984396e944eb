#pragma once
// The input script: a small text language that drives the game as a player would, for
// headless runs, tests and recorded demos (docs/script.md describes it). Parsing checks
// the whole file before anything runs; every error names the file and line.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Math.h"

namespace engine {

struct ScriptCommand {
    enum Kind { Press, Move, Release, Wait, KeyBack, Background, Foreground, Screenshot, Dump, Quit, Place, State, Lines };
    Kind kind = Quit;
    int line = 0;
    // Press / Move / Release: a point in screenshot pixels (top-left origin, y down) or the
    // centre of a named object. Release may have neither (it lifts where the pointer is).
    bool hasPoint = false;
    Vec2 point;
    std::string target;   // object name for "@Name"
    float seconds = 0;    // Wait
    std::string path;     // Screenshot / Dump / State
    // Place / Lines: the tray slot ("0", "1", "2" or "hold") and the board cell for the anchor square.
    std::string slot;
    int row = 0;
    int column = 0;
};

struct InputScript {
    std::string file;  // as named in messages
    std::vector<ScriptCommand> commands;

    // The longest `wait`: an hour of game time. Anything longer is a typo (or an exponent) that
    // would keep a run going for days.
    static constexpr float kMaxWaitSeconds = 3600.0f;

    // Parses the whole text. On the first bad line: false, and `error` is
    // "script FILE:LINE: what is wrong".
    static bool Parse(std::string_view text, std::string file, InputScript& out, std::string& error);
    static bool Load(const std::string& path, InputScript& out, std::string& error);
};

}  // namespace engine
