#include "shell/GameNotification.h"

#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"

GameNotification::GameNotification() {
    for (const std::string& term : engine::Localization::Terms())
        if (term.find("NOTICE") != std::string::npos) noticeMesgTerm.push_back(term);
}

std::string GameNotification::GetRandomTranslatedMesg() const {
    if (noticeMesgTerm.empty()) {
        engine::Log::Warning("GameNotification: no NOTICE term in the localisation table, the reminder has no text");
        return {};
    }
    const int i = engine::Random::Range(0, static_cast<int>(noticeMesgTerm.size()));
    return engine::Localization::Translate(noticeMesgTerm[i]);
}
