#pragma once
// Reads level texts into DataLevelInfo, writes a level back as text for authoring, and loads
// and saves any record as JSON.
//
// A level text (ASCII, one item per line, at most 20 lines):
//   [MapData]                 nine rows of nine digits, the clear count of each cell
//   [ContainersData]          one piece per line: a ten-character prefix, then the style id
//   [CollectItemLocation]     one "(row,column)" per collect item, 1-based
// A text that breaks the format is rejected as a whole, with every fault logged by line,
// and the set's level 1 is played instead, exactly as for a missing level.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levels/DataDailyLevelInfo.h"
#include "levels/DataLevelInfo.h"
#include "levels/LevelTextError.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "services/RecordJson.h"
#include "services/Utils.h"

class LevelConfigOperator {
public:
    static constexpr int kMaxLines = 20;
    // Every piece line starts with this; the reader skips its ten characters.
    static constexpr std::string_view kPiecePrefix = "Container:";
    static constexpr size_t kPiecePrefixLength = 10;
    static_assert(kPiecePrefix.size() == kPiecePrefixLength);

    static constexpr std::string_view kMapHeader = "[MapData]";
    static constexpr std::string_view kContainersHeader = "[ContainersData]";
    static constexpr std::string_view kCollectHeader = "[CollectItemLocation]";

    // Folder the writers put files in: the game's resource folder followed by "/".
    std::string levelPath;

    LevelConfigOperator();
    explicit LevelConfigOperator(std::string resourceFolder);

    // Level `levelIndex` of the set whose resource prefix is `pathName` (prefix + decimal
    // index). A missing, empty or broken text falls back to level 1 of the set; if that
    // fails too, an empty board with no pieces (each failure logged).
    DataLevelInfo LoadLevelText(const std::string& pathName, int levelIndex) const;

    // The lines of a text (up to each line feed; a last line without one still counts).
    static std::vector<std::string> SplitLines(std::string_view text);
    // The first 20 lines; entries after the last line are empty.
    static std::array<std::string, kMaxLines> TextToStringArray(std::string_view text);

    // Reads a level text. True with the level in `out`; false with every fault found in
    // `errors`, and `out` left as it was.
    static bool ReadLevelText(std::string_view text, DataLevelInfo& out, std::vector<LevelTextError>& errors);

    // The text CreateLevelFile writes: the board from mapInfo.mapMatrix, one prefixed line per
    // id of mapInfo.containersId, and the collect section when the level has a collect list.
    static std::string LevelText(const DataDailyLevelInfo& levelInfo);

    // Writes the level as `levelPath` + n + ".txt" under the resource folder, n the smallest
    // free number from 1, so no file is ever replaced. A level the reader would reject is not
    // written (each fault logged). Returns the file written, or nullopt.
    std::optional<std::string> CreateLevelFile(const DataDailyLevelInfo& levelInfo, const std::string& levelPath) const;

    // The JSON text resource `path` + id (level 1 of the set when missing or empty). A level
    // set may hold both the text and the JSON form of a level: the ".json" file is taken.
    template <record_json::Record T>
    std::optional<T> LoadLevelFile(const std::string& path, int id) const {
        std::string resource = path + std::to_string(id);
        auto text = LoadJsonText(resource);
        if (!text || text->empty()) {
            engine::Log::Error("levelpath:" + resource + " is null");
            text = LoadJsonText(path + "1");
        }
        return LoadFile<T>(text ? *text : std::string());
    }

    template <record_json::Record T>
    std::optional<T> LoadFile(std::string_view text) const {
        if (text.empty()) {
            engine::Log::Error("Input path is vaild, check in LoadLevelFile()");
            return std::nullopt;
        }
        std::string why;
        auto record = record_json::FromText<record_json::Form::A, T>(text, why);
        if (!record) engine::Log::Error("Level JSON cannot be read: " + why);
        return record;
    }

    // Stores t as "{levelPath}{path}{id}.json" unless that file exists. True when written.
    template <record_json::Record T>
    bool SaveInJson(const std::string& path, int id, const T& t) const {
        std::string file = levelPath + path + std::to_string(id) + ".json";
        if (Utils::isFileExists(file)) return false;
        return SaveFile(file, t);
    }

    // Writes t as JSON as the whole content of the file (created or replaced).
    template <record_json::Record T>
    bool SaveFile(const std::string& path, const T& t) const {
        std::string json = record_json::ToText<record_json::Form::A>(t);
        if (json.empty()) return false;
        return Utils::CreateFile(path, json);
    }

private:
    static std::optional<std::string> LoadJsonText(const std::string& resource) {
        if (auto text = engine::Resources::TryLoadText(resource + ".json")) return text;
        return engine::Resources::TryLoadText(resource);
    }
    // Reads and checks one resource; nullopt (faults logged) when missing, empty or broken.
    static std::optional<DataLevelInfo> ReadResource(const std::string& resource);
};
