#pragma once
// The player's weight set: how likely each difficulty class (easy, medium, hard) is in a
// plan-1 refill, chosen once from the average of the last ten classic scores.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "rules/LevelDifficulty.h"

class ScoreHistory;

class ContainersWeight {
public:
    static constexpr int kEasy = 0, kMedium = 1, kHard = 2;

    int32_t initScore = 0;
    LevelDifficulty levelDifficulty = LevelDifficulty::none;
    // The very list kept in the table (not a copy): a shift written into it must be undone
    // in the same step.
    std::vector<float>* weights = nullptr;
    static std::map<std::string, std::vector<float>> weightsRangeDic;

    explicit ContainersWeight(const ScoreHistory& history);

    static void InitDic();
    // Sets levelDifficulty from the average score and returns that class's set.
    std::vector<float>* GetWeightRange(int avgScore);

    float GetWeight(int index) const;
    void SetWeight(int index, float value);
    std::vector<float>& GetWeightList() { return *weights; }
    // Adds value; a result above the ceiling is cut to it and the excess returned, else 0.
    float AddWeight(int index, float value, float lValue);
    // Subtracts value; a result below the floor becomes the floor and the amount actually
    // removed is returned, else value.
    float MinusWeight(int index, float value, float lValue);
};
