/*
 * Checks a saved classic game as a whole before it is restored. Validate goes through the state,
 * the score, both forms of the board and then the tray, and stops at the first mismatch, which it
 * describes in `why`. Nothing is repaired here: the record is only read, and one bad value refuses
 * the whole game.
 */
#include "progress/DataLevelSudokuInfo.h"

#include <set>

#include "services/Counter.h"

namespace {

// The set drops repeats, so the sizes agree only when there are none: {0, 2, 2} gives a set of 2
// against a list of 3. An empty list passes.
template <class T>
bool AllDifferent(const std::vector<T>& list) {
    return std::set<T>(list.begin(), list.end()).size() == list.size();
}

}  // namespace

bool DataLevelSudokuInfo::Validate(std::string& why) const {
    // Compared as integers because a saved number need not match an enumerator. The range test
    // relies on none and complete being the lowest and highest states.
    const int state = static_cast<int>(gameState);
    if (state < static_cast<int>(GameState::none) || state > static_cast<int>(GameState::complete)) {
        why = "gameState " + std::to_string(state) + " is not a round state";
        return false;
    }
    if (!counter::Sane(score)) {
        why = "score " + std::to_string(score) + " is outside 0 to " + std::to_string(counter::kMax);
        return false;
    }
    // The grid's shape is the map record's own check; the counts are what a classic board holds.
    const auto& grid = mapInfo.mapMatrix;
    for (size_t r = 0; r < grid.size(); ++r) {
        for (int count : grid[r]) {
            if (count < 0 || count > 3) {
                why = "mapInfo.mapMatrix row " + std::to_string(r) + " holds clear count " + std::to_string(count);
                return false;
            }
        }
    }
    // This form names its cells by row and column, so positions need a check as well as counts.
    // Without the form there is nothing to test.
    if (mapInfo.mapData) {
        for (const auto& [row, columns] : *mapInfo.mapData) {
            for (const auto& [column, count] : columns) {
                if (row < 0 || row >= DataMapInfo::kBoardSize || column < 0 || column >= DataMapInfo::kBoardSize) {
                    why = "mapInfo.mapData names cell " + std::to_string(row) + "," + std::to_string(column) +
                          ", off the 9 by 9 board";
                    return false;
                }
                if (count < 0 || count > 3) {
                    why = "mapInfo.mapData cell " + std::to_string(row) + "," + std::to_string(column) +
                          " holds clear count " + std::to_string(count);
                    return false;
                }
            }
        }
    }
    // The held piece is written last, after the tray's pieces.
    const auto& ids = mapInfo.containersId;
    const bool holds = mapInfo.extraContainerId != -1;
    // The empty test has to come first, since back() on an empty vector is undefined.
    if (holds && (ids.empty() || ids.back() != mapInfo.extraContainerId)) {
        why = "mapInfo.extraContainerId " + std::to_string(mapInfo.extraContainerId) + " is not the last of containersId";
        return false;
    }
    // Cannot wrap below 0, because a held piece was just shown to be in the list. Four ids with a
    // held piece leave 3 tray pieces and fit; four without one are refused.
    const size_t trayPieces = ids.size() - (holds ? 1 : 0);
    if (trayPieces > static_cast<size_t>(kTraySlots)) {
        why = "mapInfo.containersId holds " + std::to_string(trayPieces) + " tray pieces for " +
              std::to_string(kTraySlots) + " slots";
        return false;
    }
    const auto& slots = mapInfo.containerLocIds;
    // Slots are optional: an empty list passes whatever the number of tray pieces.
    if (!slots.empty()) {
        if (slots.size() != trayPieces) {
            why = "mapInfo.containerLocIds names " + std::to_string(slots.size()) + " slots for " +
                  std::to_string(trayPieces) + " tray pieces";
            return false;
        }
        for (int32_t slot : slots) {
            if (slot < 0 || slot >= kTraySlots) {
                why = "mapInfo.containerLocIds holds slot " + std::to_string(slot) + ", not 0 to " +
                      std::to_string(kTraySlots - 1);
                return false;
            }
        }
        if (!AllDifferent(slots)) {
            why = "mapInfo.containerLocIds puts two pieces in one slot";
            return false;
        }
    }
    // Names are optional too, and are checked for number and repeats but not against the slot
    // numbers.
    if (const auto& names = mapInfo.containerLocationsName; names && !names->empty()) {
        if (names->size() != trayPieces || !AllDifferent(*names)) {
            why = "mapInfo.containerLocationsName does not name one slot per tray piece";
            return false;
        }
    }
    return true;
}
