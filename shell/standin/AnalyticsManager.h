#pragma once
// Stand-in for the analytics dispatcher until the analytics back-ends exist: events are
// logged and the latest kept (newest last) so that the game's reports can be checked; a long
// session must not grow the list without end.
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
    static constexpr size_t kKept = 256;
    std::vector<std::string> events;

    void OnEvent(const std::string& eventName) {
        engine::Log::Info("OnEvent eventName : " + eventName);
        Keep(eventName);
    }
    void OnEvent(const std::string& eventName, float value) {
        engine::Log::Info("OnEvent eventName : " + eventName + " ,value : " + std::to_string(value));
        Keep(eventName);
    }

private:
    void Keep(const std::string& eventName) {
        if (events.size() >= kKept) events.erase(events.begin(), events.begin() + kKept / 2);
        events.push_back(eventName);
    }
};

}  // namespace standin
