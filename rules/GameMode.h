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
