/*
 * Tests an already parsed level against the rules of play and works out which set a level file
 * belongs to. Check first rescans the text with Locate to learn where each map row, piece and
 * collect item stands, then tests the parsed level and attaches those line numbers to its
 * findings. Text and level must therefore come from the same reading. Testing does not stop at the
 * first fault, so one call reports pieces, rows, columns, squares and collect items together, in
 * that order.
 */
#include "levels/LevelCheck.h"

#include <string>

namespace {
// Cutting the carriage return matters for texts with CRLF line ends: without it a blank line would
// not count as empty and Locate would record it as a row.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Line numbers of the map rows, piece lines and collect lines, in file order, found with the
// reader's own header tests.
struct Lines {
    std::vector<int> map, pieces, collect;
    int collectHeader = 0;
};
Lines Locate(std::string_view text) {
    Lines out;
    enum { none, map, pieces, collect } section = none;
    int lineNo = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view raw = text.substr(0, end);
        // The last line needs its own case, because npos + 1 wraps to 0 and the same text would be
        // scanned forever.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNo;
        const std::string_view line = Trim(raw);
        if (line.empty()) continue;
        if (line.find("MapData") != std::string_view::npos) section = map;
        else if (line.find("ContainersData") != std::string_view::npos) section = pieces;
        else if (line.find("CollectItemLocation") != std::string_view::npos) {
            section = collect;
            out.collectHeader = lineNo;
        } else if (section == map) out.map.push_back(lineNo);
        else if (section == pieces) out.pieces.push_back(lineNo);
        else if (section == collect) out.collect.push_back(lineNo);
    }
    return out;
}
}  // namespace

// The name is tried before the content, after dropping folders: "a/ClearLevel3.txt" is judged as
// "ClearLevel3.txt". Only a forward slash separates folders.
LevelSet LevelCheck::SetOfFile(std::string_view fileName, const DataLevelInfo& level) {
    const size_t slash = fileName.find_last_of('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    if (base.starts_with("CollectLevel")) return LevelSet::collect;
    if (base.starts_with("ClearLevel")) return LevelSet::clear;
    if (base.starts_with("ObstacleLevel")) return LevelSet::obstacle;
    return level.dataMap.collectLocInfos.empty() ? LevelSet::obstacle : LevelSet::collect;
}

std::vector<LevelTextError> LevelCheck::Check(std::string_view text, const DataLevelInfo& level, LevelSet set) {
    std::vector<LevelTextError> faults;
    const Lines lines = Locate(text);
    const auto& m = level.dataMap.mapInfo;
    const int n = int(m.size());
    auto rowLine = [&](int r) { return r < int(lines.map.size()) ? lines.map[size_t(r)] : 1; };

    if (int(level.containerInfos.size()) > kMaxPieces) {
        // Index 3 is the fourth piece line, the first one too many. Five pieces still give a
        // single fault.
        const int at = lines.pieces.size() > size_t(kMaxPieces) ? lines.pieces[kMaxPieces] : 1;
        faults.push_back({at, "the level deals " + std::to_string(level.containerInfos.size()) +
                                  " pieces; a challenge tray holds at most three"});
    }
    if (level.containerInfos.empty()) faults.push_back({1, "the level deals no piece"});

    // Any count above zero is filled, obstacles included; a cell beyond the end of a short row
    // counts as empty.
    auto filled = [&](int r, int c) { return c < int(m[size_t(r)].size()) && m[size_t(r)][size_t(c)] > 0; };
    for (int r = 0; r < n; ++r) {
        bool full = true;
        for (int c = 0; c < n; ++c) full = full && filled(r, c);
        if (full) faults.push_back({rowLine(r), "row " + std::to_string(r + 1) + " is full at the start"});
    }
    for (int c = 0; c < n; ++c) {
        bool full = true;
        for (int r = 0; r < n; ++r) full = full && filled(r, c);
        if (full) faults.push_back({rowLine(0), "column " + std::to_string(c + 1) + " is full at the start"});
    }
    // The squares tile the board without overlapping: with n = 9 the corners are 0, 3 and 6 each
    // way.
    for (int r0 = 0; r0 + 3 <= n; r0 += 3)
        for (int c0 = 0; c0 + 3 <= n; c0 += 3) {
            bool full = true;
            for (int r = r0; r < r0 + 3; ++r)
                for (int c = c0; c < c0 + 3; ++c) full = full && filled(r, c);
            if (full)
                faults.push_back({rowLine(r0), "the 3 x 3 square at rows " + std::to_string(r0 + 1) + "-" +
                                                   std::to_string(r0 + 3) + ", columns " + std::to_string(c0 + 1) +
                                                   "-" + std::to_string(c0 + 3) + " is full at the start"});
        }

    if (set == LevelSet::collect) {
        int onFilled = 0;
        size_t k = 0;
        // The k-th entry is matched with the k-th collect line, which holds only while the entries
        // come out in the order the reader added them.
        for (const auto& [key, loc] : level.dataMap.collectLocInfos) {
            const int at = k < lines.collect.size() ? lines.collect[k] : 1;
            ++k;
            const int r = loc.rowIndex - 1, c = loc.cloumnIndex - 1;
            // The row is tested before it is used as an index. A position off the board yields 0
            // and is reported as an empty cell.
            const int v = r >= 0 && c >= 0 && r < n && c < int(m[size_t(r)].size()) ? m[size_t(r)][size_t(c)] : 0;
            const std::string where = "(" + std::to_string(loc.rowIndex) + "," + std::to_string(loc.cloumnIndex) + ")";
            if (v == 0) faults.push_back({at, "collect item " + where + " stands on an empty cell"});
            else if (v > 1) faults.push_back({at, "collect item " + where + " stands on an obstacle"});
            else ++onFilled;
        }
        // This also catches a collect level whose item list is empty.
        if (onFilled == 0)
            faults.push_back({lines.collectHeader ? lines.collectHeader : 1,
                              "no collect item stands on a filled cell: the round would have nothing to collect"});
    } else if (!level.dataMap.collectLocInfos.empty()) {
        faults.push_back({lines.collectHeader, std::string("a ") + LevelSetName(set) + " level has collect items"});
    }
    return faults;
}
