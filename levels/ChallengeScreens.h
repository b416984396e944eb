#pragma once
// What a daily challenge round opens: its result dialog, and where the dates come from when
// the round is started without one. The scene's entry object plugs itself in; until then the
// calls are logged and nothing opens.
#include <functional>

#include "platform/engine/Log.h"
#include "progress/DataReward.h"

class ChallengeScreens {
public:
    virtual ~ChallengeScreens() = default;
    virtual void ShowUITipWin(int modeId, int collectedCount, int targetCount, bool isWin, const DataReward& reward,
                              std::function<void()> callback) {
        engine::Log::Info("ShowUITipWin(" + std::to_string(modeId) + "): no screen to open it");
    }

    static ChallengeScreens& Get() {
        static ChallengeScreens none;
        return current_ ? *current_ : none;
    }
    static ChallengeScreens* Set(ChallengeScreens* screens) {
        ChallengeScreens* old = current_;
        current_ = screens;
        return old;
    }

private:
    static inline ChallengeScreens* current_ = nullptr;
};
