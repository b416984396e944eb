#pragma once
// The tutorial round: four tiny levels, each a prepared board and exactly one piece. The
// guide dialog owns it, feeds it the pointer, decides which step shows and only lets a drop
// through that clears the board. The round scores nothing, saves nothing and never ends by
// itself; a solved step hands over to the guide, which shows the next one.
#include "levels/DataLevelInfo.h"
#include "levels/DataMapInfo.h"
#include "board/MainMap.h"
#include "levels/LevelConfigOperator.h"
#include "rules/GameLevelLogic.h"

class TutorialGuide;

class GameTutorial : public GameLevelLogic {
public:
    static constexpr int kStepCount = 4;
    static constexpr float kNextStepDelay = 1.5f;

    LevelConfigOperator configOperator;
    // Not owned; the guide clears it before it lets go of the round.
    TutorialGuide* guide = nullptr;

    // Plays on `connections.board`.
    GameTutorial(const RoundConnections& connections, TutorialGuide* guide);

    // Step `index` (0 to 3) from tutorial level index + 1: its board and its first piece.
    void LoadLevel(int index);

    bool CheckGameOver() override { return false; }
    engine::Routine DoInGameOver() override;
    void SaveData() override {}
    void MatchLogic() override;
    void NextRound() override;
    // Turning the step's piece is free.
    bool ChargesRotation() const override { return false; }

    // The guide's check before a drop is resolved (its before-match callback): a drop that
    // fails ClearsEnough is no match; its highlight and shadow go and the piece returns.
    void CheckDropClearsBoard();

    // The record a step is played from: the level's board and only its first piece.
    static DataMapInfo StepRecord(const DataLevelInfo& level);
    // The guide's rule for a drop that would complete `lines` (the drag's lines): they hold
    // at least as many cells (a cell in two of them counts twice, the piece's shadow counts)
    // as the board has filled cells.
    static bool ClearsEnough(const MainMap::CompletedLines& lines, const MainMap& map);
};
