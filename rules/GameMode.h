#pragma once
#include <cstdint>

// Which kind of round a controller runs. Challenge ids of the level data equal these values.
enum class GameMode : std::int32_t {
    Classic = 0,
    none = 0,
    ScoreChallenge = 1,
    CollectChallenge = 2,
    ClearChallenge = 3,
    ObstacleChallenge = 4,
    JigsawLevel = 5,
    Tutorial = 6,
    Test = 7,
    Count = 8,
};

// The mode's name as logs, reports and the script's state write it.
inline const char* GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Classic: return "Classic";
        case GameMode::ScoreChallenge: return "ScoreChallenge";
        case GameMode::CollectChallenge: return "CollectChallenge";
        case GameMode::ClearChallenge: return "ClearChallenge";
        case GameMode::ObstacleChallenge: return "ObstacleChallenge";
        case GameMode::JigsawLevel: return "JigsawLevel";
        case GameMode::Tutorial: return "Tutorial";
        case GameMode::Test: return "Test";
        case GameMode::Count: return "Count";
    }
    return "unknown";
}
