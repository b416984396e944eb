#pragma once
// Stand-in for the analytics dispatcher until the analytics back-ends exist: events are
// logged and kept (newest last) so that the game's reports can be checked.
#include <string>
#include <vector>

#include "platform/engine/Log.h"

namespace standin {

class AnalyticsManager {
public:
    static AnalyticsManager& Instance() {
        static AnalyticsManager instance;
        return instance;
    }
    std::vector<std::string> events;

    void OnEvent(const std::string& eventName) {
        engine::Log::Info("OnEvent eventName : " + eventName);
        events.push_back(eventName);
    }
    void OnEvent(const std::string& eventName, float value) {
        engine::Log::Info("OnEvent eventName : " + eventName + " ,value : " + std::to_string(value));
        events.push_back(eventName);
    }
};

}  // namespace standin
