#pragma once
// The game's answers to the input script's `place` and `state` (docs/script.md): where the
// piece of a tray slot is, where the finger must go to bring its anchor square over a
// cell, and a JSON snapshot of the screens, the board, the tray and the score.
//
//   static ScriptGameProbe probe;
//   options.probe = &probe;   // the run hands `place` and `state` to it
#include <optional>
#include <string>

#include "platform/headless/GameProbe.h"

class BlockContainer;
class GameJigsaw;
class GameLevelLogic;

class ScriptGameProbe : public engine::GameProbe {
public:
    static constexpr int kHold = -1;  // the hold slot, as a slot number
    // As the row and column of a move (`place best` only): park the piece in the hold slot.
    static constexpr int kPark = -1;

    std::optional<engine::Vec2> PressPoint(const std::string& slot, int row, int column, std::string& error) override;
    std::optional<engine::Vec2> DropPoint(int row, int column, engine::Vec2 pointer, std::string& error) override;
    nlohmann::ordered_json State() override;
    std::optional<int> FillLinesFor(const std::string& slot, int row, int column, std::string& error) override;
    // The classic bot's choice (most lines completed), while a round is in play.
    std::optional<std::pair<std::string, std::pair<int, int>>> BestMove() override;

    // The round being played, or null.
    static GameLevelLogic* Round();
    // The piece waiting in tray position `slot` (0, 1, 2, or kHold for the hold slot).
    static BlockContainer* PieceIn(int slot);
    // The tray position of a waiting piece: 0, 1, 2, kHold, or -2 when it is in none.
    static int SlotOf(const BlockContainer& piece);
    // Where to press to pick the piece up (screen pixels, y up).
    static engine::Vec2 PressPointOf(const BlockContainer& piece);
    // The pointer position that brings the held piece's anchor square over (row, column),
    // from the pointer's position now; nullopt when nothing is held or no such cell.
    static std::optional<engine::Vec2> AimFor(int row, int column, engine::Vec2 pointer);
    // The same for the empty hold slot: the held piece's centre over the slot.
    static std::optional<engine::Vec2> AimForHold(engine::Vec2 pointer);
    // The jigsaw round being played, or null.
    static GameJigsaw* Jigsaw();
    // Where to press to pick up "shelf:N" or "piece:N" (the shelf is scrolled to show it).
    static std::optional<engine::Vec2> JigsawPressPoint(const std::string& slot, std::string& error);
    // The jigsaw's pieces, places and targets for `state` (null outside a jigsaw).
    static nlohmann::ordered_json JigsawState();
};
