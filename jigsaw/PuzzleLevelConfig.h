#pragma once
// Puzzle files: "Config/PuzzleLevels/P_level" + id (JSON of one DataPuzzleLevel). Reading as the
// game does, reading with the validator, and the authoring side that captures a marked board and
// writes the files.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "board/Location.h"
#include "jigsaw/DataPuzzleLevel.h"
#include "jigsaw/PuzzleValidator.h"

namespace engine {
struct Sprite;
}

class MainMap;
namespace engine {
class Texture;
}

class PuzzleLevelConfig {
public:
    // Finds a picture by its sprite name; null when there is none.
    using PictureLookup = std::function<std::shared_ptr<engine::Texture>(const std::string&)>;

    // "Config/PuzzleLevels/P_level" + id.
    static std::string ResourcePath(int levelId);
    // "P_level" + id + ".json".
    static std::string FileName(int levelId);
    // The name of the finished picture a puzzle's pieces are cut from.
    static std::string FinishedPictureName(int fileId);

    // The record of that puzzle file; nullopt when it is missing, empty or not a puzzle record.
    static std::optional<DataPuzzleLevel> LoadPuzzleLevelData(int levelId);
    // The same, then checked: nullopt, with the file and the broken rule logged, unless the
    // puzzle can be played. Pictures come from `lookup` (the game's sprites by default).
    static std::optional<DataPuzzleLevel> LoadChecked(int levelId, const PictureLookup& lookup = nullptr);
    // The checker over a record with pictures found by name.
    static PuzzleCheck Check(const DataPuzzleLevel& level, int fileId, const PictureLookup& lookup = nullptr);
    // Pictures by sprite name from the game's sprites, else from "Texture/" under the resource roots.
    static std::shared_ptr<engine::Texture> DefaultPicture(const std::string& name);
    // A picture of its own (not the shared sprite's), read from "Texture/" + name: whoever shows
    // it holds it, and the renderer's copy goes when the last holder lets go. Null when missing.
    static std::shared_ptr<engine::Texture> OpenPicture(const std::string& name);
    // A copy of the picture at most `side` pixels on its longer side (box filtered), for cards.
    // Kept per name for the run (small); null when the picture is missing.
    static std::shared_ptr<engine::Sprite> Thumbnail(const std::string& name, int side);

    // Authoring.
    // Picture cells are the cells a designer marked (state pieceFilled); everything else is wall.
    static void RecordMapInfo(DataPuzzleLevel& level, const MainMap& board);
    // One piece per mark, in a random order (`type` = position); its shape from its cells and its
    // target at its first cell.
    static void RecordPiecesInfo(DataPuzzleLevel& level, const std::map<int, std::vector<Location>>& marked,
                                 std::mt19937_64& random);
    // Writes the record as folder/P_level<LevelId>.json through a temporary file; true only when the
    // whole file was written (an existing file is replaced).
    static bool Save(const DataPuzzleLevel& level, const std::filesystem::path& folder);
};
