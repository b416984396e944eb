#pragma once
// Stand-in for the remote configuration until its providers exist: never ready, so every
// typed value is its default (false, 0, "").
#include <string>

namespace standin {

class AdConfig {
public:
    static AdConfig& Instance() {
        static AdConfig instance;
        return instance;
    }
    bool ready = false;
    bool BoolValue(const std::string& key) const { return false; }
    double DoubleValue(const std::string& key) const { return 0; }
    std::string StringValue(const std::string& key) const { return {}; }
};

}  // namespace standin
