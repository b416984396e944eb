#pragma once
// Stand-in for the game's analytics vocabulary until the analytics back-ends exist: the
// classic game's reports become events of the stand-in dispatcher; the rating prompt is never due.
#include <string>

#include "rules/GameSudokuServices.h"
#include "shell/standin/AnalyticsManager.h"
#include "ui/GuideReports.h"

namespace standin {

class BlockAnalytics : public GameSudokuServices, public GuideReports {
public:
    static BlockAnalytics& Instance() {
        static BlockAnalytics instance;
        return instance;
    }
    bool inited = false;

    void Init() {
        inited = true;
        GameSudokuServices::Set(this);
        GuideReports::Set(this);
    }
    void LogGuideStart(int page) override {
        AnalyticsManager::Instance().OnEvent("Guide_" + std::to_string(page) + ":Start");
    }
    void LogGuideComplete(int page) override {
        AnalyticsManager::Instance().OnEvent("Guide_" + std::to_string(page) + ":Complete");
    }
    void LogGuideSkip(int page) override { AnalyticsManager::Instance().OnEvent("Guide_Skip", static_cast<float>(page)); }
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
