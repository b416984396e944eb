/*
 * Reads and writes the table that ties each jigsaw level to a puzzle file and an unlock score. For
 * reading, the resource's text goes through Parse, which cuts it into lines and cells and yields
 * the whole table or nothing. For writing, the puzzle folder is scanned for ids, these are sorted
 * and numbered as levels, and SaveCSV passes the finished text to a single write helper.
 */
#include "jigsaw/CSVOperator.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "progress/DataConfig.h"

namespace fs = std::filesystem;

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Takes the whole trimmed cell or nothing: from_chars stops at the first foreign character, so
// "12x" fails the end check, and a value too big for int comes back as an error.
std::optional<int> Number(std::string_view s) {
    s = Trim(s);
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
    return v;
}

// The cells are views into `line` and must not outlive its text. Quotes have no meaning, and a
// trailing comma gives one more, empty cell: "1,5,0," makes four.
std::vector<std::string_view> Split(std::string_view line) {
    std::vector<std::string_view> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return cells;
}

// A comma follows the last cell too; Parse accepts the empty fourth cell this makes.
std::string Row(const std::vector<std::string>& cells) {
    std::string line;
    for (const auto& c : cells) line += c + ",";
    return line + "\r\n";
}

std::optional<int> PuzzleFileId(const std::string& name) {
    constexpr std::string_view kPrefix = "P_level", kSuffix = ".json";
    std::string_view n = name;
    if (!n.starts_with(kPrefix) || !n.ends_with(kSuffix) || n.size() <= kPrefix.size() + kSuffix.size()) return std::nullopt;
    const std::string_view digits = n.substr(kPrefix.size(), n.size() - kPrefix.size() - kSuffix.size());
    // from_chars would take a minus sign, so only digits go on. Leading zeros pass:
    // "P_level007.json" is puzzle 7.
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
    return Number(digits);
}

bool WriteWhole(const fs::path& path, const std::string& text, bool append) {
    std::error_code ec;
    if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
    if (append) {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        out << text;
        out.flush();
        return static_cast<bool>(out);
    }
    // The new text goes to a file beside the target and takes its place by rename, so a failed
    // write leaves the old table as it was. The inner block closes the stream before the rename.
    const fs::path temp = path.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return false;
        }
    }
    fs::rename(temp, path, ec);
    if (ec) fs::remove(temp, ec);
    return !ec;
}

}  // namespace

CSVOperator& CSVOperator::Instance() {
    static CSVOperator instance;
    return instance;
}

int CSVOperator::ConfigUnLockScore(int level) {
    if (level <= 1) return 0;
    // The whole-number division comes first, so the score rises in steps: levels 2 to 6 get the
    // base, 7 to 12 get 2000 more.
    return DataConfig::Int_Jigsaw_LevelStartUnlockScore + (level - 1) / 6 * 2000;
}

std::optional<std::vector<DataJigaswLevelIDIndex>> CSVOperator::Parse(std::string_view text, std::string_view source) {
    std::vector<DataJigaswLevelIDIndex> rows;
    size_t start = 0;
    int lineNo = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\n', start);
        const std::string_view line = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // After the last line `start` lies beyond the text, which ends the loop.
        start = end == std::string_view::npos ? text.size() + 1 : end + 1;
        // The titles are skipped unread. Blank lines are passed over but still counted, so the
        // logged number matches the file.
        if (++lineNo == 1 || Trim(line).empty()) continue;
        const auto cells = Split(line);
        auto bad = [&](const std::string& why) {
            engine::Log::Error("Jigsaw level table " + std::string(source) + " line " + std::to_string(lineNo) + ": " + why +
                               "; the table is not used");
            return std::nullopt;
        };
        if (cells.size() < 3) return bad("fewer than three cells");
        const auto level = Number(cells[0]), file = Number(cells[1]), score = Number(cells[2]);
        if (!level || !file || !score) return bad("a cell is not a whole number");
        for (size_t i = 3; i < cells.size(); ++i)
            if (!Trim(cells[i]).empty()) return bad("more than three cells");
        // Levels must run 1, 2, 3 without a gap: after two rows only level 3 is accepted.
        if (*level != static_cast<int>(rows.size()) + 1)
            return bad("level " + std::to_string(*level) + " where level " + std::to_string(rows.size() + 1) + " belongs");
        if (*file < 1) return bad("puzzle file id " + std::to_string(*file));
        if (*score < 0) return bad("unlock score " + std::to_string(*score));
        rows.push_back({*level, *file, *score});
    }
    return rows;
}

std::optional<std::vector<DataJigaswLevelIDIndex>> CSVOperator::GetLevelIdIndexInFile() {
    auto text = engine::Resources::LoadText(kResourcePath);
    if (!text) return std::nullopt;
    return Parse(*text, kResourcePath);
}

std::optional<std::vector<DataJigaswLevelIDIndex>> CSVOperator::TableOfFolder(const fs::path& folder) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        engine::Log::Error("Less JigsawFiles");
        return std::nullopt;
    }
    // Ordered by id, because a directory is listed in no fixed order.
    std::map<int, std::string> ids;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        if (it->path().extension() != ".json") continue;
        const auto id = PuzzleFileId(name);
        if (!id || *id < 1) {
            engine::Log::Warning("Jigsaw level table: " + name + " is not a puzzle file name (P_level<digits>.json); skipped");
            continue;
        }
        if (auto [at, added] = ids.emplace(*id, name); !added) {
            engine::Log::Error("Jigsaw level table: " + name + " and " + at->second + " both are puzzle " + std::to_string(*id));
            return std::nullopt;
        }
    }
    std::vector<DataJigaswLevelIDIndex> rows;
    for (const auto& [id, name] : ids) {
        // Levels follow the position, not the id: puzzles 2, 5 and 9 become levels 1, 2 and 3.
        const int level = static_cast<int>(rows.size()) + 1;
        rows.push_back({level, id, ConfigUnLockScore(level)});
    }
    return rows;
}

bool CSVOperator::CreateJigsawLevelCSVFile(const fs::path& folder, const fs::path& csv) {
    auto rows = TableOfFolder(folder);
    if (!rows) return false;
    return SaveCSV(csv, *rows);
}

bool CSVOperator::SaveCSV(const fs::path& path, const std::vector<DataJigaswLevelIDIndex>& rows) {
    // A folder without puzzles ends here, so an existing table is not replaced by bare titles.
    if (rows.empty()) return false;
    auto line = [](const DataJigaswLevelIDIndex& r) {
        return Row({std::to_string(r.levelId), std::to_string(r.fileId), std::to_string(r.unLockScore)});
    };
    const std::string header = Row({kTitles[0], kTitles[1], kTitles[2]});
    std::error_code ec;
    if (fs::exists(path, ec)) {
        std::ifstream in(path, std::ios::binary);
        std::string first;
        if (!std::getline(in, first)) {
            std::string text = header;
            for (const auto& r : rows) text += line(r);
            return WriteWhole(path, text, false);
        }
        if (Split(Trim(first)).size() == 3) {
            size_t have = 0;
            std::string l;
            bool endsWithBreak = true;
            while (std::getline(in, l)) {
                ++have;
                // getline meets the end of the file only when the last line has no break; the
                // added text must then begin with one, or its first row would join that line.
                endsWithBreak = !in.eof();
            }
            std::string text = endsWithBreak ? "" : "\r\n";
            // Rows already there are counted, not compared: with 3 in the file and 5 in `rows`,
            // only the fourth and fifth are added.
            for (size_t i = have; i < rows.size(); ++i) text += line(rows[i]);
            return WriteWhole(path, text, true);
        }
    }
    std::string text = header;
    for (const auto& r : rows) text += line(r);
    return WriteWhole(path, text, false);
}
