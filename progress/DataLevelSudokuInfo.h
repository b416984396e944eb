#pragma once
// The saved classic game: its state, score, board and tray, and the revive and record flags.
#include <optional>
#include <string>
#include <vector>

#include "levels/DataMapInfo.h"
#include "rules/GameState.h"

struct DataLevelSudokuInfo {
    GameState gameState = GameState::none;
    int score = 0;
    // Spawn weights of the saved game; nothing fills them now, so they are written as null.
    std::optional<std::vector<float>> containerWeightList;
    DataMapInfo mapInfo;
    bool hasRevived = false;
    bool hasBreakingRecord = false;

    // Always the classic mode; written for readers of the save, ignored when read back.
    int gameMode() const { return 0; }

    // A fresh game: state none, score 0, an empty board and no pieces.
    static DataLevelSudokuInfo Default() { return DataLevelSudokuInfo{}; }

    // Tray slots of the classic board.
    static constexpr int kTraySlots = 3;
    // The game could not be restored as it was saved unless: the state is a known one, the
    // score is 0 to counter::kMax, every cell's clear count (in either board form) is 0 to 3,
    // and the tray is one the board can hold: at most three pieces plus the held one, each
    // tray piece in its own slot.
    bool Validate(std::string& why) const;

    bool operator==(const DataLevelSudokuInfo&) const = default;

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("gameState", self.gameState);
        v("score", self.score);
        v("containerWeightList", self.containerWeightList);
        v("mapInfo", self.mapInfo);
        v("hasRevived", self.hasRevived);
        v("hasBreakingRecord", self.hasBreakingRecord);
    }
    template <class V>
    void Properties(V& v) const {
        v("gameMode", gameMode());
    }
};
