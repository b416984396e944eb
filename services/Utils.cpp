/*
 * Gathers small helpers for random draws, text and URL parsing, MD5, files and device queries. The
 * draws share one engine and one remembered seed generation, both used under a single mutex, and
 * GetRandomInt checks for a new run seed before it draws. The file helpers use the non-throwing
 * filesystem calls or stream state, and report failure through their result, with a log line for
 * most failures. Time functions pass straight to TimerUtils, so a replaced clock applies here as
 * well.
 */
#include "services/Utils.h"

#ifdef __EMSCRIPTEN__
#include <boost/uuid/detail/md5.hpp>  // the browser build has no libcrypto
#else
#include <openssl/evp.h>
#endif

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>

#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/services/DeviceServices.h"
#include "services/TimerUtils.h"
#include "services/ZeltoAndroidUtils.h"
#include "services/ZeltoLog.h"

namespace fs = std::filesystem;

namespace {

// Guards both the engine and the followed generation; take it before touching either.
std::mutex& RandomMutex() {
    static std::mutex m;
    return m;
}

std::mt19937& RandomEngine() {
    static std::mt19937 engine{std::random_device{}()};
    return engine;
}

// The run's seed generation this source last followed.
uint32_t& FollowedGeneration() {
    // Starting at 0 means that while the run's generation is still 0 the engine keeps its
    // random_device seed.
    static uint32_t generation = 0;
    return generation;
}

// The support library's draws (reward picks, the daily offset, notification texts) come from a
// stream of their own, made from the run's seed once one is set: `--seed` then replays them too,
// without taking draws from the rules' stream. Called with the mutex held.
void FollowRunSeed() {
    const uint32_t generation = engine::Random::generation();
    if (generation == FollowedGeneration()) return;
    // Remembered so that later draws in this generation continue the stream; reseeding on each
    // call would return the same first number again and again.
    FollowedGeneration() = generation;
    const uint64_t seed = engine::Random::seed();
    // seed_seq keeps only 32 bits of each value, so the 64-bit seed goes in as two halves;
    // otherwise seeds differing only in the high half would give the same stream.
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32), 0x5eedu};
    RandomEngine().seed(seq);
}

// The cast matters: isalnum is undefined for a negative char, which a non-ASCII byte can be.
bool IsSchemeChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// The query of an absolute URL ("scheme:rest"), without "?" and fragment; false when the text
// is not an absolute URL.
bool UrlQuery(std::string_view url, std::string_view& query) {
    query = {};
    auto colon = url.find(':');
    // Something must stand on both sides of the colon: "a:b" passes, ":b" and "a:" do not.
    if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 0; i < colon; ++i)
        if (!IsSchemeChar(url[i])) return false;
    for (char c : url)
        if (std::isspace(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) < 0x20) return false;
    std::string_view rest = url.substr(colon + 1);
    // The fragment is cut before looking for '?', so in "a:b#c?d=1" the question mark belongs to
    // the fragment and the query stays empty.
    auto hash = rest.find('#');
    if (hash != std::string_view::npos) rest = rest.substr(0, hash);
    auto mark = rest.find('?');
    if (mark != std::string_view::npos) query = rest.substr(mark + 1);
    return true;
}

// Empty parts are kept, so n separators give n + 1 parts: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty part. The views point into `text`, which must outlive them.
std::vector<std::string_view> SplitView(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        auto pos = text.find(sep, start);
        parts.push_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
        if (pos == std::string_view::npos) break;
        start = pos + 1;
    }
    return parts;
}

}  // namespace

int Utils::GetRandomInt(int max) {
    if (max <= 0) return 0;
    std::lock_guard lock(RandomMutex());
    FollowRunSeed();
    // The distribution includes both ends, hence max - 1: a max of 6 draws 0 to 5. The guard above
    // keeps the range from being reversed.
    return std::uniform_int_distribution<int>(0, max - 1)(RandomEngine());
}

void Utils::SetRandomSeed(std::uint32_t seed) {
    std::lock_guard lock(RandomMutex());
    FollowedGeneration() = engine::Random::generation();  // this seed wins until the run's changes
    RandomEngine().seed(seed);
}

std::int64_t Utils::GetTimeStamp() { return TimerUtils::GetTimeStamp(); }
std::int64_t Utils::GetUnixTime() { return TimerUtils::GetTimeStamp(); }
std::string Utils::FormatTime(std::int64_t time) { return TimerUtils::FormatTime(time); }

int Utils::ParserInt(std::string_view text, int defVal) {
    auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading plus, so it is removed here. The second sign check
    // stops "+-5" from being read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '+' || text.front() == '-')) return defVal;
    }
    if (text.empty()) return defVal;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text: "12a" stops at the 'a' and gives the default, as does
    // a value too large for int.
    if (ec != std::errc() || ptr != text.data() + text.size()) return defVal;
    return value;
}

std::vector<std::string> Utils::SplitStr(std::string_view str) {
    std::vector<std::string> out;
    // Without this an empty text would become a list holding one empty string.
    if (str.empty()) return out;
    for (auto part : SplitView(str, ',')) out.emplace_back(part);
    return out;
}

std::string Utils::GetUrlParameter(std::string_view url, std::string_view parameterKey) {
    std::string_view query;
    if (!UrlQuery(url, query)) {
        ZeltoLog::Warning("GetUrlParameter: not a URL: \"" + std::string(url) + "\"");
        return {};
    }
    std::string value;
    if (query.empty()) return value;
    for (auto part : SplitView(query, '&')) {
        auto pieces = SplitView(part, '=');
        // A part counts only with exactly one '=', so "k" and "k=a=b" are passed over. There is no
        // early exit, so "k=1&k=2" gives "2". Values are returned as written, without
        // percent-decoding.
        if (pieces.size() == 2 && pieces[0] == parameterKey) value = std::string(pieces[1]);
    }
    return value;
}

std::string Utils::Md5Sum(std::string_view strToEncrypt) {
    unsigned char digest[16];
    unsigned int length = 0;
#ifdef __EMSCRIPTEN__
    boost::uuids::detail::md5 md5;
    md5.process_bytes(strToEncrypt.data(), strToEncrypt.size());
    boost::uuids::detail::md5::digest_type words;
    md5.get_digest(words);
    // The words hold the digest's bytes in big-endian order.
    for (int w = 0; w < 4; ++w)
        for (int k = 0; k < 4; ++k) digest[length++] = static_cast<unsigned char>(words[w] >> (24 - 8 * k));
    bool ok = true;
#else
    // The final step may write up to EVP_MAX_MD_SIZE bytes, so it gets a buffer of that size; the
    // length is checked to be 16 before anything is copied into `digest`.
    unsigned char full[EVP_MAX_MD_SIZE];
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool ok = ctx && EVP_DigestInit_ex(ctx, EVP_md5(), nullptr) == 1 &&
              EVP_DigestUpdate(ctx, strToEncrypt.data(), strToEncrypt.size()) == 1 &&
              EVP_DigestFinal_ex(ctx, full, &length) == 1 && length == sizeof digest;
    // Reached on success and failure alike, since the chain above stops at the first failed step;
    // freeing a null context does nothing.
    EVP_MD_CTX_free(ctx);
    if (ok) std::copy(full, full + length, digest);
#endif
    if (!ok) {
        ZeltoLog::Error("Md5Sum: the digest could not be computed");
        return {};
    }
    static const char* const kHex = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0x0f becomes "0f" and 16 bytes give 32 lowercase digits.
        out += kHex[digest[i] >> 4];
        out += kHex[digest[i] & 0xF];
    }
    return out;
}

std::string Utils::GetDataPath() {
    std::string path = engine::DefaultDataDir().string();
    // With IsEditor() true the result is a URL, not a plain path, so the file helpers here would
    // not find that folder through it.
    return IsEditor() ? "file://" + path : path;
}

bool Utils::CreateFolder(const std::string& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    // Missing parent folders are created too.
    fs::create_directories(path, ec);
    if (ec) {
        ZeltoLog::Error("CreateFolder " + path + " failed: " + ec.message());
        return false;
    }
    return true;
}

bool Utils::CreateFile(const std::string& filePath, std::string_view content) {
    auto slash = filePath.rfind('/');
    // For "a/b/c.txt" the folder "a/b" is made first. A bare name has no folder to make, and
    // "/c.txt" sits in the root, which is why slash must be above 0.
    if (slash != std::string::npos && slash > 0 && !CreateFolder(filePath.substr(0, slash))) return false;
    std::ofstream out(filePath, std::ios::binary | std::ios::trunc);
    if (!out) {
        ZeltoLog::Error("CreateFile " + filePath + " failed: cannot open for writing");
        return false;
    }
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    // Buffered bytes may reach the disk only on closing, so the stream is tested afterwards;
    // testing before would miss a full disk.
    out.close();
    if (!out) {
        ZeltoLog::Error("CreateFile " + filePath + " failed: write error");
        return false;
    }
    return true;
}

bool Utils::isFileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool Utils::DeleteFile(const std::string& fileName) {
    // A missing file or a folder gives false without a log line; fs::remove alone would also
    // delete an empty folder.
    if (!isFileExists(fileName)) return false;
    std::error_code ec;
    fs::remove(fileName, ec);
    if (ec) {
        ZeltoLog::Error("DeleteFile " + fileName + " failed: " + ec.message());
        return false;
    }
    return true;
}

bool Utils::CopyFile(const std::string& fromPath, const std::string& toPath) {
    std::error_code ec;
    // An existing target is replaced, but its folder is not created and must already be there.
    fs::copy_file(fromPath, toPath, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        ZeltoLog::Error("CopyFile " + fromPath + " -> " + toPath + " failed: " + ec.message());
        return false;
    }
    return true;
}

std::string Utils::GetCountry() {
    try {
        return platform::Device().GetCountry();
    } catch (const std::exception& e) {
        ZeltoLog::Error(std::string("GetCountry failed: ") + e.what());
        return {};
    }
}

bool Utils::IsAdRestrictArea() {
    std::string code = GetCountry();
    // The comparison is exact, including letter case. An empty code, which GetCountry also returns
    // after an exception, counts as not restricted.
    bool restricted = !code.empty() && std::any_of(countryCodes.begin(), countryCodes.end(),
                                                   [&code](const char* c) { return code == c; });
    ZeltoLog::Debug("AdSdk Utils, countryCode: " + code + ", IsAdRestrictArea: " + (restricted ? "True" : "False"));
    return restricted;
}

void Utils::SentToBack() {
    try {
        platform::Device().MoveTaskToBack();
    } catch (const std::exception& e) {
        ZeltoLog::Error(std::string("SentToBack failed: ") + e.what());
    }
}

bool Utils::IsTabletDevice() { return ZeltoAndroidUtils::IsTabletDevice(); }

std::string Utils::UriForStreamingAssets(std::string_view path) {
    // Joining follows filesystem rules: an absolute `path` replaces the base folder instead of
    // being added to it.
    std::string joined = (platform::Device().StreamingAssetsPath() / fs::path(path)).string();
    if (platform::Device().IsAndroid() && joined.find("file:///") == std::string::npos) joined = "file:///" + joined;
    return joined;
}
