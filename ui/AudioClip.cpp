/*
 * Turns sound resource paths into shared clip records, and template values into such clips. Load
 * looks a path up in one map, reads the length from the WAV header on the first request and keeps
 * the result; both field loaders go through it. One mutex guards the map in Load and ClearCache.
 */
#include "ui/AudioClip.h"

#include <cstdint>
#include <fstream>
#include <map>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace {

std::mutex& CacheLock() {
    static std::mutex m;
    return m;
}

// std::less<> lets find take a string_view without building a string first.
std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AudioClip>, std::less<>> cache;
    return cache;
}

// Little-endian: the bytes 44 AC 00 00 give 44100. The top byte is widened first, since shifting
// it by 24 as an int could overflow.
uint32_t Le32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

}  // namespace

float AudioClip::WavLength(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char head[12];
    if (!in.read(reinterpret_cast<char*>(head), 12)) return 0;
    if (std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
        std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
        return 0;
    uint32_t byteRate = 0;
    // The cap bounds the scan of a damaged file full of tiny chunks. Odd-sized chunks are followed
    // by a padding byte, hence the size & 1 in both skips.
    for (int chunks = 0; chunks < 64; ++chunks) {
        unsigned char ch[8];
        if (!in.read(reinterpret_cast<char*>(ch), 8)) return 0;
        std::string id(reinterpret_cast<char*>(ch), 4);
        uint32_t size = Le32(ch + 4);
        if (id == "fmt ") {
            unsigned char fmt[16];
            if (size < 16 || !in.read(reinterpret_cast<char*>(fmt), 16)) return 0;
            byteRate = Le32(fmt + 8);
            in.seekg(size - 16 + (size & 1), std::ios::cur);
        } else if (id == "data") {
            // A data chunk of 176400 bytes at 88200 bytes per second gives 2 s; one that comes
            // before "fmt " finds byteRate 0 and gives 0.
            return byteRate > 0 ? static_cast<float>(size) / static_cast<float>(byteRate) : 0;
        } else {
            in.seekg(size + (size & 1), std::ios::cur);
        }
    }
    return 0;
}

std::shared_ptr<const AudioClip> AudioClip::Load(std::string_view resourcePath, bool quiet) {
    // Held through the file read, so two threads asking for one path cannot load it twice.
    std::lock_guard<std::mutex> guard(CacheLock());
    auto& cache = Cache();
    if (auto it = cache.find(resourcePath); it != cache.end()) return it->second;
    std::shared_ptr<const AudioClip> clip;
    if (auto file = engine::Resources::Locate(resourcePath)) {
        auto c = std::make_shared<AudioClip>();
        c->path = std::string(resourcePath);
        constexpr std::string_view kFolder = "Sound/";
        c->name = c->path.rfind(kFolder, 0) == 0 ? c->path.substr(kFolder.size()) : c->path;
        c->length = WavLength(file->string());
        clip = c;
    } else if (!quiet) {
        engine::Log::Error("Sound \"" + std::string(resourcePath) + "\" not found");
    }
    // Missing clips are remembered too, so a button pressed often logs its fault once.
    cache.emplace(std::string(resourcePath), clip);
    return clip;
}

// Clips still held elsewhere live on through their shared pointers. Remembered misses are
// forgotten, so the next Load looks for the file again.
void AudioClip::ClearCache() {
    std::lock_guard<std::mutex> guard(CacheLock());
    Cache().clear();
}

void engine::FieldKind<std::shared_ptr<const AudioClip>>::Load(const nlohmann::json& j, PrefabContext& ctx,
                                                                const char* name,
                                                                std::shared_ptr<const AudioClip>& clip) {
    if (j.is_string()) clip = AudioClip::Load("Sound/" + j.get<std::string>());
    else ctx.Error(std::string("\"") + name + "\" is not a sound name");
}

void engine::FieldKind<std::vector<std::shared_ptr<const AudioClip>>>::Load(
    const nlohmann::json& j, PrefabContext& ctx, const char* name, std::vector<std::shared_ptr<const AudioClip>>& clips) {
    // Cleared first, so a value that is not a list leaves no old clips behind.
    clips.clear();
    if (!j.is_array()) {
        ctx.Error(std::string("\"") + name + "\" is not a list of sound names");
        return;
    }
    for (const auto& n : j)
        if (n.is_string())
            if (auto c = AudioClip::Load("Sound/" + n.get<std::string>())) clips.push_back(c);
}

std::string engine::FieldKind<std::vector<std::shared_ptr<const AudioClip>>>::Describe(
    const std::vector<std::shared_ptr<const AudioClip>>& clips) {
    std::string out;
    for (const auto& c : clips) out += (c ? c->path : std::string()) + ";";
    return out;
}
