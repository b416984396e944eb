/*
 * Answers configuration reads from a string map held in memory; typed reads go through
 * StringValue, which yields "" until a Ready() call has found the map non-empty.
 */
#include "ads/EngineRemoteConfig.h"

#include <cstdlib>

#include "services/ZeltoLog.h"

void EngineRemoteConfig::Init() {
    if (inited) return;
    inited = true;
    ZeltoLog::Debug("EngineRemoteConfig HandleRemoteSettings count: " + std::to_string(settings.size()));
}

bool EngineRemoteConfig::Ready() {
    ready = !settings.empty();
    return ready;
}

std::string EngineRemoteConfig::StringValue(const std::string& key) {
    std::string value;
    if (ready)
        if (auto it = settings.find(key); it != settings.end()) value = it->second;
    ZeltoLog::Debug("EngineRemoteConfig StringValue key: " + key + ", value: " + value);
    return value;
}

double EngineRemoteConfig::DoubleValue(const std::string& key) {
    const std::string v = StringValue(key);
    char* end = nullptr;
    const double d = std::strtod(v.c_str(), &end);
    // strtod leaves end at the start when no number leads the text, so "" and "abc" give 0, while
    // "2.5s" gives 2.5.
    return end && end != v.c_str() ? d : 0;
}

bool EngineRemoteConfig::BoolValue(const std::string& key) {
    const std::string v = StringValue(key);
    return v == "true" || v == "True" || v == "1";
}
