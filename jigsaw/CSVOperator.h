#pragma once
// The jigsaw level table "JigsawLevelConfig.csv": which puzzle file each level shows and its
// unlock score. The game reads the shipped table through this (installed as the player records'
// JigsawLevelTable); the puzzle tool writes it from the puzzle folder.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "progress/JigsawLevelTable.h"

class CSVOperator : public JigsawLevelTable {
public:
    static constexpr const char* kFileName = "JigsawLevelConfig.csv";
    // The table as a resource: the application's streaming-assets folder.
    static constexpr const char* kResourcePath = "StreamingAssets/JigsawLevelConfig.csv";
    static constexpr const char* kTitles[3] = {"关卡索引", "对应关卡Id", "解锁分数"};

    static CSVOperator& Instance();

    // The shipped table; nullopt when it is missing or unreadable (the stored copy then stands).
    std::optional<std::vector<DataJigaswLevelIDIndex>> GetLevelIdIndexInFile() override;

    // The rows of a table text. Every line after the titles must hold a level number equal to its
    // row number, a puzzle file id above 0 and an unlock score of 0 or more; any other line makes
    // the whole table unreadable (nullopt, the line logged), since a shortened table would replace
    // the player's copy. `source` names the table in the log.
    static std::optional<std::vector<DataJigaswLevelIDIndex>> Parse(std::string_view text, std::string_view source);

    // 0 for level 1, else 4000 + ((level - 1) div 6) * 2000.
    static int ConfigUnLockScore(int level);

    // The table of a puzzle folder: one row per file "P_level<digits>.json" directly in it, ids
    // ascending. nullopt (logged) when the folder is missing ("Less JigsawFiles") or two files
    // name the same id.
    static std::optional<std::vector<DataJigaswLevelIDIndex>> TableOfFolder(const std::filesystem::path& folder);
    // Writes the table of the folder to `csv`; false when nothing was written.
    static bool CreateJigsawLevelCSVFile(const std::filesystem::path& folder, const std::filesystem::path& csv);
    // Writes rows under the three titles: appends the rows beyond those already there when the
    // file's title line has exactly three cells, otherwise writes the file anew. Nothing happens
    // for no rows. True when the file holds the table afterwards.
    static bool SaveCSV(const std::filesystem::path& path, const std::vector<DataJigaswLevelIDIndex>& rows);
};
