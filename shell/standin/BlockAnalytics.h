#pragma once
// Stand-in for the game's analytics vocabulary until the analytics back-ends exist: the
// classic game's reports become events of the stand-in dispatcher; the rating prompt is never due.
#include <string>

#include "rules/GameSudokuServices.h"
#include "shell/standin/AnalyticsManager.h"

namespace standin {

class BlockAnalytics : public GameSudokuServices {
public:
    static BlockAnalytics& Instance() {
        static BlockAnalytics instance;
        return instance;
    }
    bool inited = false;

    void Init() {
        inited = true;
        GameSudokuServices::Set(this);
    }
    void StartClassicLevel() override { AnalyticsManager::Instance().OnEvent("Level_Start"); }
    void FinishClassicLevel(int score) override {
        AnalyticsManager::Instance().OnEvent("Level_Complete", static_cast<float>(score));
    }
    void LogBestScoreRecord(int sectionMinScore) override {
        AnalyticsManager::Instance().OnEvent("BestScore");
    }
    void LogRVRevive(const std::string& action) { AnalyticsManager::Instance().OnEvent("RVRevive:" + action); }
};

}  // namespace standin
