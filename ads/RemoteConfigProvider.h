#pragma once
// Where configuration values come from. Each value is a string; the typed accessors belong
// to the providers that have typed values (the local table has none, so it answers 0, false
// and "" through them).
#include <string>

enum class RemoteMode { Undefine = 0, Local = 1, Engine = 2, Firebase = 3 };
const char* RemoteModeName(RemoteMode mode);

class RemoteConfigProvider {
public:
    virtual ~RemoteConfigProvider() = default;
    virtual void Init() {}
    virtual bool Ready() { return false; }
    virtual std::string GetValue(const std::string& key) { return ""; }
    virtual RemoteMode GetMode() { return RemoteMode::Undefine; }
    virtual double DoubleValue(const std::string& key) { return 0; }
    virtual bool BoolValue(const std::string& key) { return false; }
    virtual std::string StringValue(const std::string& key) { return ""; }
};
