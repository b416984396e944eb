/*
 * Default bodies for the dialog calls: they write a log line and return at once, so a caller never
 * blocks on them.
 */
#include "rules/RoundDialogs.h"

#include "platform/engine/Log.h"

// A round without dialogs: each call is logged and nothing opens.

void RoundDialogs::ShowUIWin(int gettingTrophyId, bool hasNewRecord) {
    engine::Log::Info("ShowUIWin(" + std::to_string(gettingTrophyId) + ", " + (hasNewRecord ? "true" : "false") +
                      "): no screen to open it");
}

// `callback` is neither kept nor run, so whatever the caller puts in it does not happen here.
void RoundDialogs::ShowUITipWin(int modeId, int, int, bool, const DataReward&, std::function<void()>) {
    engine::Log::Info("ShowUITipWin(" + std::to_string(modeId) + "): no screen to open it");
}

void RoundDialogs::ShowUITipJigsawAccount(int levelId, bool) {
    engine::Log::Info("ShowUITipJigsawAccount(" + std::to_string(levelId) + "): no screen to open it");
}

// `cb` is dropped as well: no star count is reported, not even 0.
void RoundDialogs::ShowUITipRate(std::function<void(int)>) { engine::Log::Info("ShowUITipRate: no screen to open it"); }

void RoundDialogs::ShowUITipMessage(const std::string& message) {
    engine::Log::Info("ShowUITipMessage(" + message + "): no screen to open it");
}
