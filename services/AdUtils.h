/*
 * Forwards its calls unchanged to Utils, so results, limits and failure handling are decided there
 * and a change in Utils reaches the callers of both classes. The only thing defined here is the
 * start date of Unix time.
 */
#pragma once
// The ad coordinator's and house ads' names for the shared helpers of Utils.
#include <string>
#include <string_view>

#include "services/DateTime.h"
#include "services/Utils.h"

class AdUtils {
public:
    // Inline, so the source files including this header share one object and need no separate
    // definition.
    static inline const DateTime unixTimeStampStart{1970, 1, 1};

    static int GetRandomInt(int max) { return Utils::GetRandomInt(max); }
    static int ParserInt(std::string_view text, int defVal) { return Utils::ParserInt(text, defVal); }
    static std::string GetUrlParameter(std::string_view url, std::string_view parameterKey) {
        return Utils::GetUrlParameter(url, parameterKey);
    }
    static std::string Md5Sum(std::string_view strToEncrypt) { return Utils::Md5Sum(strToEncrypt); }
    static bool isFileExists(const std::string& path) { return Utils::isFileExists(path); }
    static bool CreateFile(const std::string& filePath, std::string_view content) {
        return Utils::CreateFile(filePath, content);
    }
    static bool CreateFolder(const std::string& path) { return Utils::CreateFolder(path); }
};
