/*
 * Reads the bundled table of default values into a map and answers lookups from it. Init loads the
 * text, ParseTable turns it into ordered key and value pairs, and GetValue serves them once ready
 * is set. ParseTable is static and has a second mode for tables where the first non-empty pair of
 * a key counts.
 */
#include "ads/DefaultConfig.h"

#include <set>

#include "platform/engine/Resources.h"
#include "services/ZeltoLog.h"

const char* RemoteModeName(RemoteMode mode) {
    switch (mode) {
        case RemoteMode::Undefine: return "Undefine";
        case RemoteMode::Local: return "Local";
        case RemoteMode::Engine: return "Engine";
        case RemoteMode::Firebase: return "Firebase";
    }
    return "Undefine";
}

std::vector<std::pair<std::string, std::string>> DefaultConfig::ParseTable(const std::string& text, bool firstWins,
                                                                            const char* logPrefix) {
    std::vector<std::pair<std::string, std::string>> out;
    std::set<std::string> seen;
    size_t start = 0;
    int index = 0;
    // The test is <= so that text without a final LF still yields its last line. After a final LF
    // one more empty line is read, which moves start past the size: with 7 characters ending in
    // LF, start goes from 7 to 8, and the check below skips the warning.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        // Taken before any skip, so logged numbers count the header as 0 and include empty lines.
        const int lineIndex = index++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (lineIndex == 0) continue;  // header
        if (line.empty()) {
            if (start <= text.size())
                ZeltoLog::Warning(std::string(logPrefix) + "default line : " + std::to_string(lineIndex) + " is empty!");
            continue;
        }
        std::vector<std::string> fields;
        size_t f = 0;
        // Empty fields are kept and there is no quoting: "k,,5" gives "k", "" and "5", while
        // "k,x,1,2" gives the value "1", so a value cannot contain a comma.
        for (;;) {
            size_t comma = line.find(',', f);
            fields.push_back(line.substr(f, comma == std::string::npos ? std::string::npos : comma - f));
            if (comma == std::string::npos) break;
            f = comma + 1;
        }
        if (fields.size() < 3) {
            ZeltoLog::Warning(std::string(logPrefix) + "default line : " + std::to_string(lineIndex) +
                              " has fewer than three fields, skipped");
            continue;
        }
        const std::string& key = fields[0];
        const std::string& value = fields[2];
        if (firstWins) {
            // An empty value is rejected before the key enters seen, so a later non-empty line of
            // that key can still win.
            if (key.empty() || value.empty() || !seen.insert(key).second) continue;
        }
        out.emplace_back(key, value);
    }
    return out;
}

void DefaultConfig::Init() {
    auto text = engine::Resources::LoadText("Text/default");
    if (!text) return;  // stays not ready
    // Without firstWins, repeated keys come back in file order, and assigning them in that order
    // is what lets the last one win.
    for (auto& [key, value] : ParseTable(*text, false, "")) {
        defaultParams[key] = value;
        ZeltoLog::Debug("DefaultConfig init key: " + key + ", val: " + value);
    }
    ready = true;
}

std::string DefaultConfig::GetValue(const std::string& key) {
    // Not ready, an unknown key and a stored empty value all give the same empty string.
    std::string value;
    if (ready) {
        if (auto it = defaultParams.find(key); it != defaultParams.end()) value = it->second;
    }
    ZeltoLog::Debug("DefaultConfig StringValue key: " + key + ", value: " + value);
    return value;
}
