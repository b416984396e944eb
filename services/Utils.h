#pragma once
// The support library's small helpers: random numbers, texts, URL parameters, MD5 keys, files,
// the device country and the list of countries where ads need consent.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Utils {
public:
    // The United States, the United Kingdom and the 27 member states of the European Union.
    static constexpr std::array<const char*, 29> countryCodes = {
        "US", "GB", "AT", "BE", "BG", "HR", "CY", "CZ", "DK", "EE", "FI", "FR", "DE", "GR", "HU",
        "IE", "IT", "LV", "LT", "LU", "MT", "NL", "PL", "PT", "RO", "SK", "SI", "ES", "SE"};

    // In place, from the back (Fisher-Yates).
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        for (size_t i = list.size(); i >= 2; --i) {
            size_t j = static_cast<size_t>(GetRandomInt(static_cast<int>(i)));
            std::swap(list[j], list[i - 1]);
        }
    }
    // Uniform from 0 to max - 1; 0 when max <= 0.
    static int GetRandomInt(int max);
    // Makes the random sequence repeatable (tests, scripted runs).
    static void SetRandomSeed(std::uint32_t seed);

    static std::int64_t GetTimeStamp();
    static std::int64_t GetUnixTime();
    static std::string FormatTime(std::int64_t time);

    // The 32-bit integer in the text (blanks around it and a sign allowed), else defVal.
    static int ParserInt(std::string_view text, int defVal);
    // The parts between commas; none for an empty text.
    static std::vector<std::string> SplitStr(std::string_view str);
    // The value of `parameterKey` in the URL's query, the last match winning; "" when there is
    // none, and "" with a warning when the text is not a URL.
    static std::string GetUrlParameter(std::string_view url, std::string_view parameterKey);
    // MD5 of the bytes as 32 lowercase hexadecimal digits.
    static std::string Md5Sum(std::string_view strToEncrypt);

    // The player's data folder.
    static std::string GetDataPath();
    // True only inside an engine editor; this game has none.
    static bool IsEditor() { return false; }

    // File helpers. Each answers whether it worked and logs why when it did not.
    static bool CreateFolder(const std::string& path);
    // Creates the folder part before the last "/" when missing, then writes the bytes,
    // replacing any file.
    static bool CreateFile(const std::string& filePath, std::string_view content);
    static bool isFileExists(const std::string& path);
    // Deletes only an existing file.
    static bool DeleteFile(const std::string& fileName);
    static bool CopyFile(const std::string& fromPath, const std::string& toPath);

    static std::string GetCountry();
    static bool IsAdRestrictArea();
    static void SentToBack();
    static bool IsTabletDevice();
    // The path inside the streaming-assets folder ("file:///" in front on Android).
    static std::string UriForStreamingAssets(std::string_view path);
};
