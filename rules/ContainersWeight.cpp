/*
 * Turns the player's score history into one row of a shared table of class weights. The
 * constructor fills the table once, averages the records when there are ten, and otherwise starts
 * from the easy row. The weights pointer aims into the static map, whose entries keep their
 * address as others are added, so a write through SetWeight, AddWeight or MinusWeight changes that
 * row for every later set as well.
 */
#include "rules/ContainersWeight.h"

#include "platform/engine/Log.h"
#include "rules/ScoreHistory.h"

std::map<std::string, std::vector<float>> ContainersWeight::weightsRangeDic;

void ContainersWeight::InitDic() {
    if (!weightsRangeDic.empty()) return;
    weightsRangeDic["veryEasy"] = {0.7f, 0.2f, 0.1f};
    weightsRangeDic["easy"] = {0.6f, 0.3f, 0.1f};
    weightsRangeDic["standard"] = {0.5f, 0.25f, 0.25f};
    weightsRangeDic["hard_1"] = {0.4f, 0.3f, 0.3f};
    weightsRangeDic["hard_2"] = {0.3f, 0.4f, 0.3f};
}

ContainersWeight::ContainersWeight(const ScoreHistory& history) {
    InitDic();
    if (history.HasTenRecords()) {
        const std::vector<int> scores = history.GetScoreRecords();
        int64_t sum = 0;
        for (int s : scores) sum += s;
        const int avg = scores.empty() ? 0 : int(sum / int64_t(scores.size()));
        weights = GetWeightRange(avg);
    } else {
        levelDifficulty = LevelDifficulty::easy;
        weights = &weightsRangeDic["easy"];
    }
}

// Bounds are inclusive, and 4001 to 7999 is standard: 1500 gives veryEasy, 4000 easy, 8000 hard_1
// and 12000 hard_2.
std::vector<float>* ContainersWeight::GetWeightRange(int avgScore) {
    if (avgScore >= 12000) levelDifficulty = LevelDifficulty::hard_2;
    else if (avgScore >= 8000) levelDifficulty = LevelDifficulty::hard_1;
    else if (avgScore <= 1500) levelDifficulty = LevelDifficulty::veryEasy;
    else if (avgScore <= 4000) levelDifficulty = LevelDifficulty::easy;
    else levelDifficulty = LevelDifficulty::standard;
    return &weightsRangeDic[LevelDifficultyName(levelDifficulty)];
}

float ContainersWeight::GetWeight(int index) const {
    if (!weights || index < 0 || index >= int(weights->size())) {
        engine::Log::Error("ContainersWeight: no weight at index " + std::to_string(index));
        return 0;
    }
    return (*weights)[index];
}

void ContainersWeight::SetWeight(int index, float value) {
    if (!weights || index < 0 || index >= int(weights->size())) {
        engine::Log::Error("ContainersWeight: no weight at index " + std::to_string(index));
        return;
    }
    (*weights)[index] = value;
}

// With 0.5 stored, adding 0.5 under a ceiling of 0.75 stores 0.75 and returns 0.25.
float ContainersWeight::AddWeight(int index, float value, float lValue) {
    float v = GetWeight(index) + value;
    float excess = 0;
    if (v > lValue) {
        excess = v - lValue;
        v = lValue;
    }
    SetWeight(index, v);
    return excess;
}

// With 0.25 stored, taking 0.5 above a floor of 0 stores 0 and returns 0.25, the amount that can
// be given to other classes.
float ContainersWeight::MinusWeight(int index, float value, float lValue) {
    const float before = GetWeight(index);
    float v = before - value;
    if (v < lValue) {
        SetWeight(index, lValue);
        return before - lValue;
    }
    SetWeight(index, v);
    return value;
}
