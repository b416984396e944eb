#pragma once
// The local default table "Text/default": a header line, then key,unused,value lines. A
// later line with the same key replaces the earlier one; empty values are stored.
#include <map>
#include <string>
#include <vector>

#include "ads/RemoteConfigProvider.h"

class DefaultConfig : public RemoteConfigProvider {
public:
    std::map<std::string, std::string> defaultParams;
    bool ready = false;

    void Init() override;
    bool Ready() override { return ready; }
    std::string GetValue(const std::string& key) override;
    RemoteMode GetMode() override { return RemoteMode::Local; }

    // Parses a table's text. firstWins: the in-app defaults of the remote provider keep the
    // first non-empty pair of a key; otherwise the last line wins and empty values count.
    // A line's CR before its LF is dropped (a table saved with CRLF ends reads the same).
    // Lines with fewer than three fields are logged and skipped.
    static std::vector<std::pair<std::string, std::string>> ParseTable(const std::string& text, bool firstWins,
                                                                        const char* logPrefix);
};
