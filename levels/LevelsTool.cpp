/*
 * Implements the ninefold-levels commands: Run picks one by the first argument, hands it the
 * remaining arguments and turns its result into an exit code. Check, Show and Solve pass each file
 * through Load, which reads, parses and checks it, so they go on only with levels that Load
 * accepts. Generate and Solve also need a board, so each opens a Scene before it makes its
 * generator or solver. Generate compares level texts byte for byte to keep a set free of repeats.
 * The score player is shared by the whole process and has to be set before Solve runs to have an
 * effect.
 */
#include "levels/LevelsTool.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include <iomanip>
#include <memory>
#include <set>

#include "board/BoardComponents.h"
#include "board/DataBlockStyles.h"
#include "levels/LevelCheck.h"
#include "levels/LevelConfigOperator.h"
#include "levels/TutorialLevelDesign.h"
#include "levels/LevelGenerator.h"
#include "levels/LevelSolver.h"
#include "platform/engine/App.h"
#include "platform/engine/Log.h"

namespace {

// Returns false for a missing path or a folder without throwing, since the file test takes an
// error code. Binary mode keeps line endings as they are, which Generate needs when it compares
// texts. An empty file gives true with an empty text, so Load can tell it from one that cannot be
// read.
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
    // The check needs a parsed level, so it runs only when reading succeeded, and its list
    // replaces the reader's. The faults printed for a file therefore come from one stage: a text
    // that cannot be parsed shows the reader's faults and has to be mended before the checker's
    // appear.
    std::vector<LevelTextError> errors;
    if (LevelConfigOperator::ReadLevelText(text, level, errors))
        errors = LevelCheck::Check(text, level, LevelCheck::SetOfFile(file, level));
    if (errors.empty()) return true;
    for (const auto& e : errors) out << file << ":" << e.line << ": " << e.message << "\n";
    return false;
}

// The solver and the generators build a board, which lives in a scene.
struct Scene {
    // Filled only when no App was running, so an App made elsewhere is used and left alone.
    // Declare a Scene before the solver or generator that uses it: locals are destroyed in reverse
    // order, which keeps the App alive until they are gone.
    std::unique_ptr<engine::App> app;
    Scene() {
        RegisterBoardComponents();
        if (!engine::App::Current()) app = std::make_unique<engine::App>();
    }
};

// The paths are relative, so a generate run without --out writes below the current working
// directory.
const char* SetFolder(LevelSet set) {
    switch (set) {
        case LevelSet::collect:
            return "assets/Config/CollectChallengeLevels";
        case LevelSet::clear:
            return "assets/Config/ClearChallengeLevels";
        case LevelSet::obstacle:
            return "assets/Config/ObstacleChallengeLevels";
    }
    return "";
}
// Used both to name new files and to pick which files in the folder belong to the set, so the two
// stay in step. For the clear set and id 12 the name becomes ClearLevel12.txt.
const char* SetFilePrefix(LevelSet set) {
    switch (set) {
        case LevelSet::collect:
            return "CollectLevel";
        case LevelSet::clear:
            return "ClearLevel";
        case LevelSet::obstacle:
            return "ObstacleLevel";
    }
    return "";
}

// Joins the moves in playing order, for example "piece 0 (style 5) at (2, 3), piece 2 (style 1) at
// (4, 0)". Rows and columns are printed just as the solver stores them, and no moves give an empty
// string.
std::string Moves(const std::vector<SolverMove>& moves) {
    std::string s;
    for (const SolverMove& m : moves) {
        if (!s.empty()) s += ", ";
        s += "piece " + std::to_string(m.piece) + " (style " + std::to_string(m.styleId) + ") at (" +
             std::to_string(m.row) + ", " + std::to_string(m.column) + ")";
    }
    return s;
}

}  // namespace

// The limits in this text are typed by hand, so the 1 to 400 for the count must follow the bounds
// that Generate passes to ParseNumber.
void LevelsTool::Usage(std::ostream& out) {
    out << "usage: ninefold-levels check FILE...   report every fault of each level text\n"
           "       ninefold-levels show FILE       print the board and the pieces of a level\n"
           "       ninefold-levels generate --set obstacle|collect|clear --first N --count K --seed S\n"
           "                                [--out DIR] [--force]\n"
           "                                       write levels N..N+K-1 of a set (count 1 to 400)\n"
           "       ninefold-levels solve [--seeds N] FILE...\n"
           "                                       decide whether each level can be won; obstacle\n"
           "                                       levels: the score challenge's win rate over N seeds\n"
           "       ninefold-levels tutorial DIR    write the four tutorial levels into DIR\n";
}

int LevelsTool::Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Asking for help is a success and prints to out; calling with no arguments is a usage error
    // and prints the same text to err.
    if (args.empty() || args[0] == "-h" || args[0] == "--help" || args[0] == "help") {
        Usage(args.empty() ? err : out);
        return args.empty() ? kExitUsage : kExitOk;
    }
    if (args[0] == "check" && args.size() >= 2) {
        // Check returns a count of files, which is reduced to 0 or 1 here. Used directly as an
        // exit code, 256 faulty files would read as success on systems that keep only the low
        // eight bits.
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
    if (args[0] == "generate") return Generate(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
    if (args[0] == "solve" && args.size() >= 2) {
        size_t first = 1;
        long long seeds = kDefaultSeeds;
        // --seeds is recognised only directly after solve. In "solve --seeds 20 a.txt" there are
        // four arguments and the files start at index 3; with fewer than four there would be no
        // file left, so the usage is printed. The size is tested first so that the number is not
        // read when it is absent.
        if (args[1] == "--seeds") {
            if (args.size() < 4 || !ParseNumber(args[2], 1, kMaxSeeds, seeds, "--seeds", err)) {
                Usage(err);
                return kExitUsage;
            }
            first = 3;
        }
        return Solve(std::vector<std::string>(args.begin() + long(first), args.end()), out, int(seeds)) > 0 ? kExitFaults
                                                                                                          : kExitOk;
    }
    Usage(err);
    return kExitUsage;
}

int LevelsTool::Check(const std::vector<std::string>& files, std::ostream& out) {
    int faulty = 0;
    for (const auto& file : files) {
        // A new level for each file, so nothing read from one file can show up in the next.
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
    // The loops count rows and columns from 0 while the level data counts them from 1, hence the
    // added one: r = 0, c = 2 matches an item stored as (1, 3).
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
            // Each cell takes two characters, the item mark and then the count, which keeps the
            // columns under the header digits. An item on an empty cell shows as "*." and one on a
            // two-clear obstacle as "*2". Adding to '0' gives a digit only for counts up to 9.
            out << (isCollect(r, c) ? '*' : ' ');
            out << (map[r][c] == 0 ? '.' : static_cast<char>('0' + map[r][c]));
        }
        out << "\n";
    }
    if (!level.dataMap.collectLocInfos.empty()) {
        out << "Collect items:";
        for (const auto& [key, loc] : level.dataMap.collectLocInfos) {
            out << " (" << loc.rowIndex << "," << loc.cloumnIndex << ")";
            // Goes back from 1-based to 0-based indexes. The map is indexed without a range test
            // here, so the item has to lie on the board.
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
        // A style that is not found, or has no matrix, still gets its numbered line, so the
        // numbering keeps matching the deal order.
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

bool LevelsTool::ParseNumber(const std::string& text, long long lo, long long hi, long long& value,
                             const std::string& name, std::ostream& err) {
    // Eighteen characters at most keep the value within long long, which holds every 18-digit
    // number, so stoll cannot throw for range. A lone "-" needs its own test because all_of is
    // true for the empty rest after the sign.
    if (text.empty() || text.size() > 18 ||
        !std::all_of(text.begin() + (text[0] == '-' ? 1 : 0), text.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        text == "-") {
        err << "ninefold-levels: " << name << " \"" << text << "\" is not a whole number\n";
        return false;
    }
    value = std::stoll(text);
    // A number out of range is corrected rather than refused: 500 for a count limited to 1 to 400
    // becomes 400, with a note, and the result is still true.
    const long long clamped = std::clamp(value, lo, hi);
    if (clamped != value)
        err << "ninefold-levels: " << name << " " << value << " is outside " << lo << " to " << hi << "; using "
            << clamped << "\n";
    value = clamped;
    return true;
}

int LevelsTool::Generate(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string setName, outDir;
    std::string firstText, countText, seedText;
    bool force = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the argument after the option by moving the outer loop's index, so the loop does
        // not see it again as an option. It returns false when the option comes last, which ends
        // in the usage error below.
        auto value = [&](std::string& into) {
            if (i + 1 >= args.size()) return false;
            into = args[++i];
            return true;
        };
        bool ok = true;
        if (a == "--set") ok = value(setName);
        else if (a == "--first") ok = value(firstText);
        else if (a == "--count") ok = value(countText);
        else if (a == "--seed") ok = value(seedText);
        else if (a == "--out") ok = value(outDir);
        else if (a == "--force") force = true;
        else ok = false;
        if (!ok) {
            err << "ninefold-levels generate: unexpected \"" << a << "\"\n";
            Usage(err);
            return kExitUsage;
        }
    }
    LevelSet set;
    if (!ParseLevelSet(setName, set)) {
        err << "ninefold-levels generate: --set must be obstacle, collect or clear\n";
        return kExitUsage;
    }
    long long first = 1, count = 1, seed = 0;
    // Tested before parsing so that an option left out gets this message and not the one about a
    // malformed number.
    if (firstText.empty() || countText.empty() || seedText.empty()) {
        err << "ninefold-levels generate: --first, --count and --seed are needed\n";
        return kExitUsage;
    }
    // The bounds keep the later casts exact: the highest id is 1000000 + 400 - 1 = 1000399, which
    // fits an int, and the seed stays within 32 bits.
    if (!ParseNumber(firstText, 1, 1000000, first, "--first", err) ||
        !ParseNumber(countText, 1, 400, count, "--count", err) ||
        !ParseNumber(seedText, 0, 0xffffffffll, seed, "--seed", err))
        return kExitUsage;
    if (outDir.empty()) outDir = SetFolder(set);
    std::error_code ec;
    std::filesystem::create_directories(outDir, ec);
    if (ec) {
        err << "ninefold-levels generate: cannot make " << outDir << ": " << ec.message() << "\n";
        return kExitFaults;
    }

    Scene scene;
    LevelGenerator generator;
    // A set never holds the same level twice; the levels already in the folder count too.
    std::set<std::string> seen;
    for (const auto& entry : std::filesystem::directory_iterator(outDir, ec)) {
        std::string text;
        if (entry.path().extension() == ".txt" && entry.path().filename().string().starts_with(SetFilePrefix(set)) &&
            ReadFile(entry.path().string(), text))
            seen.insert(text);
    }
    constexpr int kAttempts = 200;
    int written = 0, skipped = 0, failed = 0;
    for (long long id = first; id < first + count; ++id) {
        const std::string path = outDir + "/" + SetFilePrefix(set) + std::to_string(id) + ".txt";
        if (!force && std::filesystem::exists(path, ec)) {
            engine::Log::Warning("ninefold-levels: " + path + " exists; skipped (--force replaces it)");
            out << path << ": exists, skipped\n";
            ++skipped;
            continue;
        }
        std::string old;
        // The file is about to be replaced, so its text must not count as a repeat. Otherwise
        // running again with --force and the same seed would reject the very level it made before
        // and write a different one.
        if (ReadFile(path, old)) seen.erase(old);
        std::optional<LevelGenerator::Made> made;
        // Only the attempt number changes between tries, so it is what lets the generator come up
        // with another level. A level whose text is already in the set is dropped, which keeps the
        // loop going as if nothing had been made.
        for (int attempt = 0; attempt < kAttempts && !made; ++attempt) {
            made = generator.Generate(set, int(id), uint32_t(seed), attempt);
            if (made && seen.count(made->text)) made.reset();
        }
        if (!made) {
            engine::Log::Error("Create Level" + std::to_string(id) + " Error ,Check In mapGenerator.GenerateLevel()");
            out << path << ": no level after " << kAttempts << " attempts\n";
            ++failed;
            continue;
        }
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << made->text;
        if (!file) {
            out << path << ": cannot be written\n";
            ++failed;
            continue;
        }
        seen.insert(made->text);
        ++written;
        out << path << ": written";
        if (set == LevelSet::obstacle) out << ", first tray placeable\n";
        else
            out << ", winnable, difficulty " << made->solved.wins << " of " << made->solved.plays
                << " random plays win\n";
    }
    out << written << " written, " << skipped << " skipped, " << failed << " failed\n";
    // Skipped files are not failures: a run that finds every file already there exits with 0.
    return failed > 0 ? kExitFaults : kExitOk;
}

namespace {
// A static inside a function is built on first use, so the player can be set even while other
// static objects are still being set up.
LevelsTool::ScorePlayer& ScorePlayerSlot() {
    static LevelsTool::ScorePlayer player;
    return player;
}
}  // namespace

void LevelsTool::SetScorePlayer(ScorePlayer player) { ScorePlayerSlot() = std::move(player); }

int LevelsTool::Solve(const std::vector<std::string>& files, std::ostream& out, int seeds) {
    Scene scene;
    LevelSolver solver;
    int bad = 0, winnable = 0, lost = 0, placeable = 0, unplaceable = 0;
    long long rounds = 0, roundsWon = 0;
    const ScorePlayer& player = ScorePlayerSlot();
    for (const auto& file : files) {
        DataLevelInfo level;
        if (!Load(file, level, out)) {
            ++bad;
            continue;
        }
        const LevelSet set = LevelCheck::SetOfFile(file, level);
        // The solver's own seed and number of plays stay at their defaults, 1 and 400. The seeds
        // argument affects only the score challenge below, not the share of random plays won.
        const SolveResult r = solver.Solve(level, set);
        out << file << ": ";
        if (set == LevelSet::obstacle) {
            if (r.trayPlaceable) {
                ++placeable;
                out << "first tray placeable: " << Moves(r.traySequence);
                if (player) {
                    // The player takes the raw text rather than the parsed level, so the file is
                    // read a second time.
                    std::ifstream in(file, std::ios::binary);
                    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                    int won = 0;
                    long long score = 0, moves = 0;
                    // Seeds run from 1 upwards, so a run over 20 seeds repeats the 10 of the
                    // default run and adds ten more.
                    for (int seed = 1; seed <= seeds; ++seed) {
                        const ScoreRound round = player(text, uint32_t(seed));
                        won += round.won;
                        score += round.score;
                        moves += round.moves;
                    }
                    rounds += seeds;
                    roundsWon += won;
                    // The means are whole-number divisions: a total of 1005 over 10 seeds prints
                    // 100. They also need seeds to be at least 1, which Run ensures through the
                    // lower bound it gives ParseNumber.
                    out << "; score challenge won by the simple player with " << won << " of " << seeds
                        << " seeds (mean score " << score / seeds << ", " << moves / seeds << " moves)";
                }
                out << "\n";
            } else {
                ++unplaceable;
                // An obstacle level whose first tray cannot be placed counts as bad too, so it
                // leads to the same exit code as a level that cannot be won.
                ++bad;
                out << "first tray cannot be placed\n";
            }
            continue;
        }
        if (r.winnable) {
            ++winnable;
            out << "winnable, target " << r.target << ": " << Moves(r.sequence) << "; difficulty " << r.wins << " of "
                << r.plays << " random plays win (" << std::fixed << std::setprecision(1) << 100.0 * r.WinShare()
                << " %), " << r.winningFirstMoves << " of " << r.firstMoves << " first moves can still win, "
                << r.positions << " positions\n";
            out.unsetf(std::ios::fixed);
        } else {
            ++lost;
            ++bad;
            out << "not winnable, target " << r.target << ", " << r.positions << " positions\n";
        }
    }
    out << files.size() << " files: " << winnable << " winnable, " << lost << " not winnable, " << placeable
        << " first trays placeable, " << unplaceable << " not placeable";
    // Stays 0 without a player or without a placeable obstacle level, and the test then avoids
    // dividing by zero. The share is pooled over all rounds: 3 of 10 on one level and 6 of 10 on
    // another give 45.0 %.
    if (rounds > 0)
        out << "; score challenge won in " << roundsWon << " of " << rounds << " rounds (" << std::fixed
            << std::setprecision(1) << 100.0 * double(roundsWon) / double(rounds) << " %)";
    out.unsetf(std::ios::fixed);
    out << "\n";
    return bad;
}
