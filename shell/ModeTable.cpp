/*
 * Holds one constant row per game mode and looks rows up by scanning them in order. A row's
 * factory turns the connections and the mode into a round controller that the caller then owns.
 */
#include "shell/ModeTable.h"

#include <array>

#include "jigsaw/GameJigsaw.h"
#include "levels/GameChallenge.h"
#include "rules/GameSudoku.h"

namespace {

// For controllers that serve a single mode: the mode is accepted only to fit ModeEntry::Factory,
// then dropped.
template <class Controller>
std::unique_ptr<GameLevelLogic> Make(const RoundConnections& connections, GameMode) {
    return std::make_unique<Controller>(connections);
}

std::unique_ptr<GameLevelLogic> MakeChallenge(const RoundConnections& connections, GameMode mode) {
    return std::make_unique<GameChallenge>(connections, mode);
}

// clang-format off
const std::array<ModeEntry, 8> kModes = {{
    //  mode                         area       label        gifts  trophy fixed  keeps  inter. target cont.  make
    {GameMode::Classic,           "Center",  "ScoreFact", true,  true,  true,  false, true,  false, true,  &Make<GameSudoku>},
    {GameMode::ScoreChallenge,    "Center",  "Score",     false, false, true,  true,  false, true,  false, &MakeChallenge},
    {GameMode::CollectChallenge,  "Center1", "Cherry",    false, false, true,  true,  false, true,  false, &MakeChallenge},
    {GameMode::ClearChallenge,    "Center1", "Block",     false, false, true,  true,  false, true,  false, &MakeChallenge},
    {GameMode::ObstacleChallenge, "Center1", nullptr,     false, false, true,  true,  false, true,  false, &MakeChallenge},
    {GameMode::JigsawLevel,       "Center2", "Jigsaw",    false, false, false, true,  false, false, false, &Make<GameJigsaw>},
    {GameMode::Tutorial,          "Center1", nullptr,     false, false, true,  true,  false, false, false, nullptr},
    {GameMode::Test,              "Center1", nullptr,     false, false, true,  true,  false, false, false, nullptr},
}};
// clang-format on

}  // namespace

// A row that is found may still have a null make, as Tutorial and Test do, so test both before
// calling it.
const ModeEntry* FindMode(GameMode mode) {
    for (const ModeEntry& e : kModes)
        if (e.mode == mode) return &e;
    return nullptr;
}

// The first row in table order that is continued and has a factory wins; with these rows that is
// Classic.
const ModeEntry* ContinuedMode() {
    for (const ModeEntry& e : kModes)
        if (e.continued && e.make) return &e;
    return nullptr;
}
