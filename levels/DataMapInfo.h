#pragma once
// A board with its waiting pieces: the classic saved game and the map part of a level.
// Saved as JSON under its field names (the classic game's record holds one).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "board/DataBlockStyles.h"
#include "services/OrderedMap.h"

struct DataMapInfo {
    static constexpr int32_t kBoardSize = 9;
    using Matrix = std::vector<std::vector<int32_t>>;
    using NestedMap = OrderedMap<int32_t, OrderedMap<int32_t, int32_t>>;

    static Matrix EmptyMatrix(int32_t size = kBoardSize) {
        return Matrix(static_cast<size_t>(size), std::vector<int32_t>(static_cast<size_t>(size), 0));
    }

    // Older saves only: tray slots by name and the board as row -> column -> count.
    // Never written now; they stay absent (null) in every new record.
    std::optional<std::vector<std::string>> containerLocationsName;
    std::optional<NestedMap> mapData;
    // For each waiting piece in tray order: its slot's index among the board's spawn locations.
    std::vector<int32_t> containerLocIds;
    // Style ids of every piece not yet placed: the tray's in tray order, the held piece last.
    std::vector<int32_t> containersId;
    // Style id of the piece in the hold slot, -1 when the slot is empty.
    int32_t extraContainerId = -1;
    // Clear count of every cell, [row][column]; 0 is empty.
    Matrix mapMatrix = EmptyMatrix();

    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("containerLocationsName", self.containerLocationsName);
        v("mapData", self.mapData);
        v("containerLocIds", self.containerLocIds);
        v("containersId", self.containersId);
        v("extraContainerId", self.extraContainerId);
        v("mapMatrix", self.mapMatrix);
    }

    // An older save wrote no grid (null) but its board as mapData: the grid reads as empty and
    // mapData fills the board. With neither, the board is lost and the record is refused.
    void OnAfterDeserialize() {
        if (mapMatrix.empty() && mapData) mapMatrix = EmptyMatrix();
    }

    // A saved board must not rebuild an impossible tray or a board of another size.
    bool Validate(std::string& why) const {
        if (mapMatrix.size() != static_cast<size_t>(kBoardSize)) {
            why = "mapMatrix has " + std::to_string(mapMatrix.size()) + " rows, not 9";
            return false;
        }
        for (size_t r = 0; r < mapMatrix.size(); ++r) {
            if (mapMatrix[r].size() != static_cast<size_t>(kBoardSize)) {
                why = "mapMatrix row " + std::to_string(r) + " has " + std::to_string(mapMatrix[r].size()) +
                      " cells, not 9";
                return false;
            }
        }
        for (int32_t id : containersId) {
            if (id < DataBlockStyles::kMinId || id > DataBlockStyles::kMaxId) {
                why = "containersId holds " + std::to_string(id) + ", not a style id from 1 to 43";
                return false;
            }
        }
        if (extraContainerId != -1 &&
            (extraContainerId < DataBlockStyles::kMinId || extraContainerId > DataBlockStyles::kMaxId)) {
            why = "extraContainerId " + std::to_string(extraContainerId) + " is neither -1 nor a style id";
            return false;
        }
        return true;
    }

    bool operator==(const DataMapInfo&) const = default;
};
