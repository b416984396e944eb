#include "jigsaw/PuzzlesTool.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "jigsaw/CSVOperator.h"
#include "jigsaw/PuzzleCutter.h"
#include "jigsaw/PuzzleLevelConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Texture.h"
#include "services/RecordJson.h"

namespace fs = std::filesystem;

namespace {

template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && p == s.data() + s.size();
}

// Pictures beside the given file first, then the game's own.
PuzzleLevelConfig::PictureLookup LookupNear(const fs::path& folder) {
    return [folder](const std::string& name) -> std::shared_ptr<engine::Texture> {
        const fs::path near = folder / (name + ".png");
        std::error_code ec;
        if (!folder.empty() && fs::exists(near, ec)) return engine::Texture::OpenPng(near.string(), name);
        return PuzzleLevelConfig::DefaultPicture(name);
    };
}

void Report(const PuzzleCheck& check, const std::string& file, std::ostream& out) {
    for (const auto& i : check.issues)
        out << file << ": " << (i.warning ? "warning" : "error") << " [" << PuzzleRuleName(i.rule) << "] " << i.text << "\n";
}

int Cut(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string picture, outDir = PuzzlesTool::kDefaultPuzzleDir;
    PuzzleCutOptions options;
    bool haveLevel = false, haveSeed = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--level" && hasValue) {
            if (!ParseNumber(args[++i], options.fileId) || options.fileId < 1) return err << "cut: --level wants a number from 1\n", PuzzlesTool::kExitUsage;
            haveLevel = true;
        } else if (a == "--seed" && hasValue) {
            if (!ParseNumber(args[++i], options.seed)) return err << "cut: --seed wants a whole number\n", PuzzlesTool::kExitUsage;
            haveSeed = true;
        } else if (a == "--pieces" && hasValue) {
            if (!ParseNumber(args[++i], options.pieces) || options.pieces < 1 || options.pieces > 15)
                return err << "cut: --pieces wants 1 to 15\n", PuzzlesTool::kExitUsage;
        } else if (a == "--out" && hasValue) {
            outDir = args[++i];
        } else if (picture.empty() && !a.starts_with("--")) {
            picture = a;
        } else {
            err << "cut: unexpected " << a << "\n";
            return PuzzlesTool::kExitUsage;
        }
    }
    if (picture.empty() || !haveLevel || !haveSeed) {
        PuzzlesTool::Usage(err);
        return PuzzlesTool::kExitUsage;
    }
    fs::path pictureDir;
    std::shared_ptr<engine::Texture> finished;
    if (fs::path(picture).extension() == ".png") {
        pictureDir = fs::path(picture).parent_path();
        finished = engine::Texture::LoadPng(picture, fs::path(picture).stem().string());
    } else {
        finished = PuzzleLevelConfig::DefaultPicture(picture);
    }
    if (!finished) {
        err << "cut: no picture " << picture << "\n";
        return PuzzlesTool::kExitFaults;
    }
    std::string why;
    auto level = PuzzleCutter::Cut(*finished, options, why);
    if (!level) {
        err << "cut: " << picture << ": " << why << "\n";
        return PuzzlesTool::kExitFaults;
    }
    auto lookup = LookupNear(pictureDir);
    auto shown = lookup(level->MaskPath);
    const PuzzleCheck check = ValidatePuzzle(*level, options.fileId, {shown.get(), finished.get()});
    const std::string name = PuzzleLevelConfig::FileName(options.fileId);
    Report(check, name, err);
    if (!check.Ok()) {
        err << "cut: " << name << " is refused by the validator; nothing written\n";
        return PuzzlesTool::kExitFaults;
    }
    if (!PuzzleLevelConfig::Save(*level, outDir)) {
        err << "cut: could not write " << (fs::path(outDir) / name).string() << "\n";
        return PuzzlesTool::kExitFaults;
    }
    size_t cells = 0;
    for (const auto& row : level->BoardInfo)
        for (int v : row) cells += v == 0;
    out << (fs::path(outDir) / name).string() << ": " << level->PiecesInfo.size() << " pieces over " << cells << " cells\n";
    return PuzzlesTool::kExitOk;
}

int Table(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string dir = PuzzlesTool::kDefaultPuzzleDir, csv = PuzzlesTool::kDefaultTable;
    for (size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--puzzles" && i + 1 < args.size()) dir = args[++i];
        else if (args[i] == "--csv" && i + 1 < args.size()) csv = args[++i];
        else return err << "table: unexpected " << args[i] << "\n", PuzzlesTool::kExitUsage;
    }
    auto rows = CSVOperator::TableOfFolder(dir);
    if (!rows || rows->empty()) {
        err << "table: no level table from " << dir << "\n";
        return PuzzlesTool::kExitFaults;
    }
    if (!CSVOperator::SaveCSV(csv, *rows)) {
        err << "table: could not write " << csv << "\n";
        return PuzzlesTool::kExitFaults;
    }
    out << csv << ": " << rows->size() << " levels\n";
    return PuzzlesTool::kExitOk;
}

int Check(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() < 2) {
        PuzzlesTool::Usage(err);
        return PuzzlesTool::kExitUsage;
    }
    int refused = 0;
    for (size_t i = 1; i < args.size(); ++i) {
        const fs::path file = args[i];
        const std::string stem = file.stem().string();
        int id = 0;
        if (!stem.starts_with("P_level") || !ParseNumber(stem.substr(7), id)) {
            out << file.string() << ": error [readable] not a puzzle file name (P_level<id>.json)\n";
            ++refused;
            continue;
        }
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string why;
        auto level = in ? record_json::FromText<record_json::Form::A, DataPuzzleLevel>(text.str(), why) : std::nullopt;
        if (!level) {
            out << file.string() << ": error [readable] " << (in ? why : "cannot read the file") << "\n";
            ++refused;
            continue;
        }
        const PuzzleCheck check = PuzzleLevelConfig::Check(*level, id);
        Report(check, file.string(), out);
        if (!check.Ok()) ++refused;
    }
    out << (args.size() - 1) << " puzzles, " << refused << " refused\n";
    return refused ? PuzzlesTool::kExitFaults : PuzzlesTool::kExitOk;
}

}  // namespace

void PuzzlesTool::Usage(std::ostream& out) {
    out << "usage: ninefold-puzzles cut PICTURE --level N --seed S [--pieces K] [--out DIR]\n"
           "       ninefold-puzzles table [--puzzles DIR] [--csv FILE]\n"
           "       ninefold-puzzles check FILE...\n";
}

int PuzzlesTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        Usage(err);
        return kExitUsage;
    }
    if (args[0] == "cut") return Cut(args, out, err);
    if (args[0] == "table") return Table(args, out, err);
    if (args[0] == "check") return Check(args, out, err);
    Usage(err);
    return kExitUsage;
}
