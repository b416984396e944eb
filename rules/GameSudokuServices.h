#pragma once
// What the classic game reports outside the round: the gameplay analytics of a classic
// game (BlockAnalytics: StartClassicLevel, FinishClassicLevel, LogBestScoreRecord) and the
// rating prompt's pacing (RateController: IsShowRate, Rate). The services plug themselves
// in at start-up; until then nothing is reported and the rating prompt is never due.
#include <string>

class GameSudokuServices {
public:
    virtual ~GameSudokuServices() = default;
    virtual void StartClassicLevel() {}
    virtual void FinishClassicLevel(int score) {}
    virtual void LogBestScoreRecord(int sectionMinScore) {}
    // Asked once per classic game over.
    virtual bool IsShowRate() { return false; }
    virtual void Rate(int stars, const std::string& comment) {}

    static GameSudokuServices& Get() {
        static GameSudokuServices none;
        return current_ ? *current_ : none;
    }
    static GameSudokuServices* Set(GameSudokuServices* services) {
        GameSudokuServices* old = current_;
        current_ = services;
        return old;
    }

private:
    static inline GameSudokuServices* current_ = nullptr;
};
