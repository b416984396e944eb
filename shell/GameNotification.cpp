#include "shell/GameNotification.h"

#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

#include <cstdint>
#include <random>

GameNotification::GameNotification() {
    for (const std::string& term : engine::Localization::Terms())
        if (term.find("NOTICE") != std::string::npos) noticeMesgTerm.push_back(term);
}

std::string GameNotification::GetRandomTranslatedMesg() const {
    if (noticeMesgTerm.empty()) {
        engine::Log::Warning("GameNotification: no NOTICE term in the localisation table, the reminder has no text");
        return {};
    }
    // A source of its own: how often reminders ask for a text (it depends on the device's
    // notification service) must not change the pieces of a seeded game.
    static std::mt19937 texts(engine::Random::seeded() ? static_cast<std::uint32_t>(engine::Random::seed())
                                                       : std::random_device{}());
    const int i = std::uniform_int_distribution<int>(0, static_cast<int>(noticeMesgTerm.size()) - 1)(texts);
    return engine::Localization::Translate(noticeMesgTerm[i]);
}
