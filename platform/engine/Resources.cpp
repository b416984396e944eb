/*
 * Maps resource names to files by probing an ordered list of root folders, and reads texts or
 * lists folders on top of that. The list is one shared static, filled on first use and replaced
 * whole by SetRoots. Locate makes the choice of file, TryLoadText reads what it finds, and
 * LoadText only adds the error line. Names that are empty, absolute or hold a ".." part are turned
 * away before the disk is touched.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/Log.h"

#ifndef NF_DEFAULT_ASSET_ROOTS
#define NF_DEFAULT_ASSET_ROOTS ""
#endif

namespace engine {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path> SplitRoots(std::string_view text) {
    std::vector<fs::path> out;
    size_t start = 0;
    // Empty parts are dropped: "a::b" gives "a" and "b". When no colon is left, end becomes the
    // text's size and start steps past it, which ends the loop.
    while (start <= text.size()) {
        size_t end = text.find(':', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) out.emplace_back(std::string(text.substr(start, end - start)));
        start = end + 1;
    }
    return out;
}

std::vector<fs::path>& RootList() {
    static std::vector<fs::path> roots = [] {
        std::vector<fs::path> r;
        // The environment is read once, on the first call. Its roots go ahead of the configured
        // ones, so their files win when both hold the same name.
        if (const char* env = std::getenv("NINEFOLD_ASSETS")) r = SplitRoots(env);
        for (auto& p : SplitRoots(NF_DEFAULT_ASSET_ROOTS)) r.push_back(p);
        return r;
    }();
    return roots;
}

bool SafeRelative(std::string_view path) {
    // Resource paths come from code and data files; never let one climb out of a root.
    fs::path p{std::string(path)};
    if (p.is_absolute()) return false;
    // Compares whole path parts, so "a..b" passes while "a/../b" is refused, although it would
    // stay inside the root.
    for (const auto& part : p)
        if (part == "..") return false;
    return !path.empty();
}

}  // namespace

void Resources::SetRoots(std::vector<fs::path> roots) { RootList() = std::move(roots); }

const std::vector<fs::path>& Resources::Roots() { return RootList(); }

std::optional<fs::path> Resources::Locate(std::string_view path) {
    if (!SafeRelative(path)) return std::nullopt;
    static const char* const kExtensions[] = {"", ".txt", ".json", ".csv", ".png", ".wav", ".ogg", ".mp3"};
    // Root order outranks extension order: a match under the first root wins, whatever its
    // extension, over one under a later root.
    for (const auto& root : RootList()) {
        for (const char* ext : kExtensions) {
            fs::path candidate = root / (std::string(path) + ext);
            // With an error code, a candidate that cannot be examined counts as no match instead
            // of throwing.
            std::error_code ec;
            if (fs::is_regular_file(candidate, ec)) return candidate;
        }
    }
    // Resource names sometimes carry the format the original asset had ("btn_click.mp3");
    // what we ship may be another format of the same clip or picture.
    std::string_view stem = path;
    for (const char* ext : kExtensions) {
        std::string_view e(ext);
        // "Sound/btn_click.mp3" becomes "Sound/btn_click", which is then tried with each
        // extension, .wav before .ogg. The strict size test keeps a name that is only an extension
        // from shrinking to nothing.
        if (!e.empty() && stem.size() > e.size() && stem.substr(stem.size() - e.size()) == e) {
            stem = stem.substr(0, stem.size() - e.size());
            for (const auto& root : RootList()) {
                for (const char* other : kExtensions) {
                    if (!*other) continue;
                    fs::path candidate = root / (std::string(stem) + other);
                    std::error_code ec;
                    if (fs::is_regular_file(candidate, ec)) return candidate;
                }
            }
            // Only one extension is taken off; going on could also strip the ".wav" of
            // "a.wav.png".
            break;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(std::string_view path) {
    auto file = Locate(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    // An empty file yields an empty string, not nullopt: inserting no characters only sets the
    // fail bit of ss.
    ss << in.rdbuf();
    std::string text = ss.str();
    // A UTF-8 byte-order mark is not part of the content.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        text.erase(0, 3);
    return text;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto text = TryLoadText(path);
    if (!text) Log::Error("Resource not found: \"" + std::string(path) + "\"");
    return text;
}

std::vector<std::string> Resources::List(std::string_view folder) {
    // The set sorts the names and merges repeats, so "btn.png" and "btn.json" are listed once, as
    // "btn".
    std::set<std::string> names;
    if (!SafeRelative(folder)) return {};
    for (const auto& root : RootList()) {
        std::error_code ec;
        fs::path dir = root / std::string(folder);
        if (!fs::is_directory(dir, ec)) continue;
        for (const auto& entry : fs::directory_iterator(dir, ec))
            if (entry.is_regular_file(ec)) names.insert(entry.path().stem().string());
    }
    return {names.begin(), names.end()};
}

}  // namespace engine
