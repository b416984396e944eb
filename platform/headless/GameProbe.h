#pragma once
// What the input script asks of the game itself: where a tray piece is, where the finger
// must go to bring it over a cell, and a snapshot of the game's state. The runner knows
// nothing of the game; the game hands its probe to the run.
//
//   options.probe = &myProbe;   // a run without one refuses `place` and `state`
#include <optional>
#include <utility>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace engine {

class GameProbe {
public:
    virtual ~GameProbe() = default;

    // The screen point (pixels, y up) to press to pick up the piece in `slot` ("0", "1",
    // "2" or "hold"), checking that (row, column) is a cell of the board. nullopt, with
    // `error` saying why, when there is no such piece or cell.
    virtual std::optional<Vec2> PressPoint(const std::string& slot, int row, int column, std::string& error) = 0;
    // While a piece is held by the pointer at `pointer`: where the pointer must be for the
    // piece's anchor square to come over the centre of (row, column). nullopt, with
    // `error`, when no piece is held (the press did not pick one up).
    virtual std::optional<Vec2> DropPoint(int row, int column, Vec2 pointer, std::string& error) = 0;
    // The move a simple player would make now (`place best`): the slot, row and column, or
    // nullopt when nothing can be placed (no round in play, or no waiting piece fits).
    virtual std::optional<std::pair<std::string, std::pair<int, int>>> BestMove() { return std::nullopt; }
    // `lines SLOT ROW COL`: fills the board so that the piece of `slot` laid with its anchor
    // square on (row, column) completes every row and column it covers (the rest of the
    // board empty). The number of lines, or nullopt with `error`.
    virtual std::optional<int> FillLinesFor(const std::string& slot, int row, int column, std::string& error) {
        error = "lines needs the game, and this run has none";
        return std::nullopt;
    }
    // What a test checks, as it stands now.
    virtual nlohmann::ordered_json State() = 0;
};

}  // namespace engine
