/*
 * Converts level texts to DataLevelInfo and authoring records back to text. Loading goes from
 * LoadLevelText through ReadResource to ReadLevelText, which walks the lines while remembering the
 * current section. Saving goes the other way: LevelText writes the text and CreateLevelFile passes
 * it through the same reader before a file is made, so the reader alone defines the format. The
 * reader only collects faults; its callers here log them.
 */
#include "levels/LevelConfigOperator.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "board/DataBlockStyles.h"

namespace {

// The carriage return is among the blanks, so a text with CRLF line ends reads the same as one
// with plain line feeds.
constexpr std::string_view kBlank = " \t\r\n\v\f";

// Returns a view into the caller's storage, valid only as long as that is. For "  12 " begin is 2
// and end is 3, giving two characters.
std::string_view Trim(std::string_view s) {
    size_t begin = s.find_first_not_of(kBlank);
    if (begin == std::string_view::npos) return {};
    size_t end = s.find_last_not_of(kBlank);
    return s.substr(begin, end - begin + 1);
}

// Removes every copy of the character at both ends and does not require one, so "((3" and "3" both
// give "3".
std::string_view TrimChar(std::string_view s, char c) {
    while (!s.empty() && s.front() == c) s.remove_prefix(1);
    while (!s.empty() && s.back() == c) s.remove_suffix(1);
    return s;
}

// The whole text as a decimal integer (blanks around it allowed); nullopt otherwise.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    int value = 0;
    // from_chars skips no blanks, hence the trim above. It stops at the first character that does
    // not fit, so "12x" leaves ptr short of the end and is refused, as is a number too large for
    // int. A minus sign is accepted, which leaves the range test to the callers.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size()) return std::nullopt;
    return value;
}

// A line as quoted in a message; a runaway line is cut short.
std::string Quoted(std::string_view s) {
    constexpr size_t kShown = 40;
    if (s.size() > kShown) return "\"" + std::string(s.substr(0, kShown)) + "...\"";
    return "\"" + std::string(s) + "\"";
}

std::string CharName(char c) {
    // Bytes from 128 up fail this test whether char is signed or not, and are shown in hex like
    // control characters.
    if (c > ' ' && c < 127) return std::string("'") + c + "'";
    static const char* const kHex = "0123456789abcdef";
    // With a signed char the shift below could give a negative index. Byte 0xC3 splits into 12 and
    // 3 and prints as "byte 0xc3".
    const auto b = static_cast<unsigned char>(c);
    return std::string("byte 0x") + kHex[b >> 4] + kHex[b & 15];
}

// The first `limit` lines of a text, and how many lines it has in all.
std::vector<std::string> FirstLines(std::string_view text, size_t limit, size_t& total) {
    // Lines past the limit are counted but not copied, so the caller can report the true length of
    // an overlong text. A final line feed opens no further line: "a\nb\n" has two lines, and an
    // empty text has none.
    std::vector<std::string> lines;
    total = 0;
    while (!text.empty()) {
        ++total;
        size_t feed = text.find('\n');
        if (lines.size() < limit) lines.emplace_back(text.substr(0, feed));
        if (feed == std::string_view::npos) break;
        text.remove_prefix(feed + 1);
    }
    return lines;
}

enum class Section { none, map, containers, collect };

}  // namespace

// The first resource root wins; the data path serves only when there are no roots. The closing
// slash is needed because file names are appended directly.
LevelConfigOperator::LevelConfigOperator() {
    const auto& roots = engine::Resources::Roots();
    levelPath = roots.empty() ? Utils::GetDataPath() + "/Resources/" : roots.front().string() + "/";
}

LevelConfigOperator::LevelConfigOperator(std::string resourceFolder) : levelPath(std::move(resourceFolder)) {
    // An empty folder stays empty, so paths remain relative instead of starting at the file system
    // root.
    if (!levelPath.empty() && levelPath.back() != '/') levelPath += '/';
}

std::vector<std::string> LevelConfigOperator::SplitLines(std::string_view text) {
    size_t total = 0;
    return FirstLines(text, std::numeric_limits<size_t>::max(), total);
}

std::array<std::string, LevelConfigOperator::kMaxLines> LevelConfigOperator::TextToStringArray(std::string_view text) {
    std::array<std::string, kMaxLines> out;
    size_t total = 0;
    // The limit is the array's size, so the move below cannot run past its end.
    auto lines = FirstLines(text, out.size(), total);
    std::move(lines.begin(), lines.end(), out.begin());
    return out;
}

bool LevelConfigOperator::ReadLevelText(std::string_view text, DataLevelInfo& out, std::vector<LevelTextError>& errors) {
    // The caller's list may already hold faults; only ones added during this call make the level
    // fail.
    const size_t faultsBefore = errors.size();
    auto fault = [&errors](int line, std::string message) { errors.push_back({line, std::move(message)}); };

    size_t total = 0;
    const auto lines = FirstLines(text, kMaxLines, total);
    // Blank lines and comments count towards the limit. Lines from the 21st on are not parsed, so
    // this one fault stands for all of them.
    if (total > static_cast<size_t>(kMaxLines))
        fault(kMaxLines + 1, "the text has " + std::to_string(total) + " lines; a level holds at most 20");

    // The level is built in a local and handed over only at the end, which keeps `out` untouched
    // on failure. Cells the text does not mention keep the value they are constructed with.
    DataLevelInfo level(DataMapInfo::kBoardSize);
    Section section = Section::none;
    // A second map header does not restart this count: its rows continue where the first section
    // stopped.
    int row = 0;
    int32_t key = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string_view line = Trim(lines[i]);
        if (line.empty()) continue;
        // Headers are found by containment, in this order.
        if (line.find("MapData") != std::string_view::npos) {
            section = Section::map;
            continue;
        }
        if (line.find("ContainersData") != std::string_view::npos) {
            section = Section::containers;
            continue;
        }
        if (line.find("CollectItemLocation") != std::string_view::npos) {
            section = Section::collect;
            // Pieces and collect items share one counter; restarting it gives the items keys from
            // 0 whatever number of pieces came before.
            key = 0;
            continue;
        }
        switch (section) {
            case Section::none:  // text before the first header is a comment
                break;
            case Section::map: {
                // The row is counted even when it turns out faulty, so the rows after it keep
                // their places and their faults name the right row.
                const int thisRow = row++;
                if (thisRow >= DataMapInfo::kBoardSize) {
                    fault(lineNo, "map row " + Quoted(line) + " is row " + std::to_string(thisRow + 1) +
                                      "; the board has nine rows");
                    break;
                }
                // Only longer rows are refused. A shorter one fills the board from the left and
                // leaves the remaining cells alone.
                if (line.size() > static_cast<size_t>(DataMapInfo::kBoardSize)) {
                    fault(lineNo, "map row " + Quoted(line) + " has " + std::to_string(line.size()) +
                                      " characters; a row holds at most nine digits");
                    break;
                }
                auto bad = std::find_if(line.begin(), line.end(), [](char c) { return c < '0' || c > '9'; });
                if (bad != line.end()) {
                    fault(lineNo, "map row " + Quoted(line) + " has " + CharName(*bad) +
                                      " at column " + std::to_string(bad - line.begin() + 1) +
                                      "; a row holds only the digits 0 to 9");
                    break;
                }
                // The length and digit tests above keep the column on the board and the value
                // between 0 and 9.
                for (size_t c = 0; c < line.size(); ++c) level.dataMap.mapInfo[thisRow][c] = line[c] - '0';
                break;
            }
            case Section::containers: {
                // The line is already trimmed, so a prefix followed only by blanks ends up ten
                // characters long and is caught here. "Container:7" has eleven and leaves "7". The
                // prefix is skipped by length, its wording is not compared.
                if (line.size() <= kPiecePrefixLength) {
                    fault(lineNo, "piece line " + Quoted(line) + " has no style id after its ten-character prefix");
                    break;
                }
                const std::string_view idText = line.substr(kPiecePrefixLength);
                auto id = ParseInt(idText);
                if (!id || *id < DataBlockStyles::kMinId || *id > DataBlockStyles::kMaxId) {
                    fault(lineNo, "piece line " + Quoted(line) + ": " + Quoted(Trim(idText)) +
                                      " is not a style id from 1 to 43");
                    break;
                }
                level.containerInfos.Add(key++, DataContainerInfo(*id));
                break;
            }
            case Section::collect: {
                const size_t comma = line.find(',');
                // Exactly one comma is required: "(1,2,3)" is refused here rather than read as a
                // pair.
                if (comma == std::string_view::npos || line.find(',', comma + 1) != std::string_view::npos) {
                    fault(lineNo, "collect line " + Quoted(line) + " is not written (row,column)");
                    break;
                }
                // ParseInt trims once more after the bracket is gone, so "( 3 , 4 )" reads as 3
                // and 4.
                auto r = ParseInt(TrimChar(Trim(line.substr(0, comma)), '('));
                auto c = ParseInt(TrimChar(Trim(line.substr(comma + 1)), ')'));
                if (!r || !c) {
                    fault(lineNo, "collect line " + Quoted(line) + " is not written (row,column)");
                    break;
                }
                if (*r < 1 || *r > DataMapInfo::kBoardSize || *c < 1 || *c > DataMapInfo::kBoardSize) {
                    fault(lineNo, "collect line " + Quoted(line) + " names a cell outside rows and columns 1 to 9");
                    break;
                }
                // The position stays counted from 1, as written; code that indexes mapInfo with it
                // has to subtract 1.
                level.dataMap.collectLocInfos.Add(key++, Location(*r, *c));
                break;
            }
        }
    }
    if (errors.size() != faultsBefore) return false;
    out = std::move(level);
    return true;
}

std::optional<DataLevelInfo> LevelConfigOperator::ReadResource(const std::string& resource) {
    auto text = engine::Resources::TryLoadText(resource);
    // An empty text is treated as a missing one. It would otherwise parse without a fault, since
    // no line breaks a rule, and pass as a level without pieces.
    if (!text || text->empty()) {
        engine::Log::Error("levelpath:" + resource + " is null");
        return std::nullopt;
    }
    DataLevelInfo level;
    std::vector<LevelTextError> errors;
    if (ReadLevelText(*text, level, errors)) return level;
    for (const auto& e : errors)
        engine::Log::Error("Level text " + resource + " line " + std::to_string(e.line) + ": " + e.message);
    return std::nullopt;
}

DataLevelInfo LevelConfigOperator::LoadLevelText(const std::string& pathName, int levelIndex) const {
    const std::string resource = pathName + std::to_string(levelIndex);
    if (auto level = ReadResource(resource)) return std::move(*level);
    const std::string first = pathName + "1";
    // When level 1 itself was asked for, a second try would only fail again and log the same
    // faults twice.
    if (first != resource) {
        engine::Log::Error("Level " + resource + " is unusable; playing " + first + " instead");
        if (auto level = ReadResource(first)) return std::move(*level);
    }
    engine::Log::Error("No usable level in " + pathName + "; playing an empty board with no pieces");
    return DataLevelInfo(DataMapInfo::kBoardSize);
}

std::string LevelConfigOperator::LevelText(const DataDailyLevelInfo& levelInfo) {
    const auto& matrix = levelInfo.mapInfo.mapMatrix;
    std::string text;
    text += kMapHeader;
    text += '\n';
    // A board bigger than nine is written out in full, so that the check rejects it
    // instead of the writer dropping cells.
    const size_t rows = std::max(matrix.size(), static_cast<size_t>(DataMapInfo::kBoardSize));
    for (size_t r = 0; r < rows; ++r) {
        // Missing rows and short rows are padded with zeros to nine cells.
        const size_t columns =
            std::max(r < matrix.size() ? matrix[r].size() : 0, static_cast<size_t>(DataMapInfo::kBoardSize));
        // A count of 10 or more takes two characters and makes its row too long, and a negative
        // one brings a minus sign; the reader refuses both.
        for (size_t c = 0; c < columns; ++c)
            text += std::to_string(r < matrix.size() && c < matrix[r].size() ? matrix[r][c] : 0);
        text += '\n';
    }
    text += kContainersHeader;
    text += '\n';
    for (int32_t id : levelInfo.mapInfo.containersId) {
        text += kPiecePrefix;
        text += std::to_string(id);
        text += '\n';
    }
    // A list that is present but empty still writes its header; only an absent list leaves the
    // section out.
    if (levelInfo.collectItemLocation) {
        text += kCollectHeader;
        text += '\n';
        for (const Location& loc : *levelInfo.collectItemLocation)
            text += "(" + std::to_string(loc.rowIndex) + "," + std::to_string(loc.cloumnIndex) + ")\n";
    }
    return text;
}

std::optional<std::string> LevelConfigOperator::CreateLevelFile(const DataDailyLevelInfo& levelInfo,
                                                                const std::string& levelPathArg) const {
    const std::string text = LevelText(levelInfo);
    DataLevelInfo check;
    std::vector<LevelTextError> errors;
    // This covers the format only. The rules of play in LevelCheck are not tested here.
    if (!ReadLevelText(text, check, errors)) {
        for (const auto& e : errors)
            engine::Log::Error("Level " + levelPathArg + " not written, line " + std::to_string(e.line) + ": " +
                               e.message);
        return std::nullopt;
    }
    // Never replace a level: take the first free number.
    constexpr int kMaxNumber = 100000;
    for (int n = 1; n <= kMaxNumber; ++n) {
        std::string file = levelPath + levelPathArg + std::to_string(n) + ".txt";
        if (Utils::isFileExists(file)) continue;
        // A failed write ends the search instead of moving on to the next number.
        if (!Utils::CreateFile(file, text)) return std::nullopt;
        return file;
    }
    engine::Log::Error("Level " + levelPathArg + " not written: no free number up to 100000");
    return std::nullopt;
}
