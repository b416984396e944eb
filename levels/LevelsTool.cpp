#include "levels/LevelsTool.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "board/DataBlockStyles.h"
#include "levels/LevelConfigOperator.h"
#include "levels/TutorialLevelDesign.h"

namespace {

bool ReadFile(const std::string& path, std::string& text) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return static_cast<bool>(in) || in.eof();
}

const char* LevelName(ContainerLevel level) {
    switch (level) {
        case ContainerLevel::easy:
            return "easy";
        case ContainerLevel::medium:
            return "medium";
        case ContainerLevel::hard:
            return "hard";
        default:
            return "no class";
    }
}

// Reads and checks one file; prints its faults. False when it has any.
bool Load(const std::string& file, DataLevelInfo& level, std::ostream& out) {
    std::string text;
    if (!ReadFile(file, text)) {
        out << file << ": cannot be read (no such file)\n";
        return false;
    }
    if (text.empty()) {
        out << file << ":1: the text is empty; the game treats it as a missing level\n";
        return false;
    }
    std::vector<LevelTextError> errors;
    if (LevelConfigOperator::ReadLevelText(text, level, errors)) return true;
    for (const auto& e : errors) out << file << ":" << e.line << ": " << e.message << "\n";
    return false;
}

}  // namespace

void LevelsTool::Usage(std::ostream& out) {
    out << "usage: ninefold-levels check FILE...   report every fault of each level text\n"
           "       ninefold-levels show FILE       print the board and the pieces of a level\n"
           "       ninefold-levels tutorial DIR    write the four tutorial levels into DIR\n";
}

int LevelsTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
        Usage(args.empty() ? err : out);
        return args.empty() ? kExitUsage : kExitOk;
    }
    if (args[0] == "check" && args.size() >= 2) {
        return Check(std::vector<std::string>(args.begin() + 1, args.end()), out) > 0 ? kExitFaults : kExitOk;
    }
    if (args[0] == "show" && args.size() == 2) return Show(args[1], out);
    if (args[0] == "tutorial" && args.size() == 2) {
        std::string why;
        if (!TutorialLevelDesign::WriteAll(args[1], why)) {
            err << why << "\n";
            return kExitFaults;
        }
        out << "wrote " << TutorialLevelDesign::kStepCount << " tutorial levels into " << args[1] << "\n";
        return kExitOk;
    }
    Usage(err);
    return kExitUsage;
}

int LevelsTool::Check(const std::vector<std::string>& files, std::ostream& out) {
    int faulty = 0;
    for (const auto& file : files) {
        DataLevelInfo level;
        if (!Load(file, level, out)) {
            ++faulty;
            continue;
        }
        out << file << ": ok, " << level.containerInfos.size() << " pieces, "
            << level.dataMap.collectLocInfos.size() << " collect items\n";
    }
    return faulty;
}

int LevelsTool::Show(const std::string& file, std::ostream& out) {
    DataLevelInfo level;
    if (!Load(file, level, out)) return kExitFaults;

    const auto& map = level.dataMap.mapInfo;
    auto isCollect = [&level](size_t r, size_t c) {
        for (const auto& [key, loc] : level.dataMap.collectLocInfos)
            if (loc.rowIndex == static_cast<int>(r) + 1 && loc.cloumnIndex == static_cast<int>(c) + 1) return true;
        return false;
    };
    out << file << "\n";
    out << "Board (. empty, 1 block, 2-9 obstacle of that many clears, * collect item):\n";
    out << "    1 2 3 4 5 6 7 8 9\n";
    for (size_t r = 0; r < map.size(); ++r) {
        out << " " << r + 1 << " ";
        for (size_t c = 0; c < map[r].size(); ++c) {
            out << (isCollect(r, c) ? '*' : ' ');
            out << (map[r][c] == 0 ? '.' : static_cast<char>('0' + map[r][c]));
        }
        out << "\n";
    }
    if (!level.dataMap.collectLocInfos.empty()) {
        out << "Collect items:";
        for (const auto& [key, loc] : level.dataMap.collectLocInfos) {
            out << " (" << loc.rowIndex << "," << loc.cloumnIndex << ")";
            if (map[loc.rowIndex - 1][loc.cloumnIndex - 1] == 0) out << " on an empty cell";
        }
        out << "\n";
    }
    out << "Pieces, in the order they are dealt:";
    if (level.containerInfos.empty()) out << " none";
    out << "\n";
    int n = 0;
    for (const auto& [key, piece] : level.containerInfos) {
        const BlockStyle* style = DataBlockStyles::Shared().FindStyle(piece.styleId, "ninefold-levels");
        out << " " << ++n << ". style " << piece.styleId;
        if (!style || !style->matrix) {
            out << "\n";
            continue;
        }
        const BlockMatrix& m = *style->matrix;
        out << " (" << LevelName(style->level) << ", " << m.rows() << "x" << m.columns() << ")\n";
        for (int r = 0; r < m.rows(); ++r) {
            out << "      ";
            for (int c = 0; c < m.columns(); ++c) out << (m(r, c) ? '#' : '.');
            out << "\n";
        }
    }
    return kExitOk;
}
