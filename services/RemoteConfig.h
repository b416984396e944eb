#pragma once
// Named configuration values that can change without a release (AdConfig over its
// providers): typed values and option lists ("name=value;name=value"). Until the
// configuration is ready every value is its default: 0, false, "" and an empty list.
#include <map>
#include <string>

#include "services/Utils.h"

class RemoteConfig {
public:
    using Options = std::map<std::string, std::string>;

    virtual ~RemoteConfig() = default;

    // Every option parsed ("MESSAGE_ADCONFIG_READY" has been broadcast).
    virtual bool IsReady() const { return false; }
    virtual double DoubleValue(const std::string& key) { return 0; }
    virtual bool BoolValue(const std::string& key) { return false; }
    virtual std::string StringValue(const std::string& key) { return {}; }
    // The option list stored under `key`; empty while no provider is ready.
    virtual Options GetOpts(const std::string& key) { return {}; }

    // An option as a 32-bit integer (sign and surrounding blanks allowed), else `defaultVal`.
    static int GetOptAsInt(const Options& opts, const std::string& name, int defaultVal) {
        auto it = opts.find(name);
        return it == opts.end() ? defaultVal : Utils::ParserInt(it->second, defaultVal);
    }
    // An option's text; an empty value counts as present.
    static std::string GetOptAsString(const Options& opts, const std::string& name, const std::string& defaultVal) {
        auto it = opts.find(name);
        return it == opts.end() ? defaultVal : it->second;
    }
};
