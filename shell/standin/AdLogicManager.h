#pragma once
// Stand-in for the support library's start-up until ads, analytics, remote configuration and
// reminders exist: it keeps what it was given, so the game's side of the start-up can be seen.
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "shell/standin/ZeltoNotificationSetting.h"

namespace standin {

class AdLogicManager {
public:
    static AdLogicManager& Instance() {
        static AdLogicManager instance;
        return instance;
    }
    bool inited = false;
    engine::Ref<engine::GameObject> canvasGo;
    NotificationSettingCallback notificationSettingCallback;
    bool initSkipNtf = false;
    bool autoShowBanner = true;
    float delayInitAds = 0;

    void Init(engine::GameObject* canvas, float delay, NotificationSettingCallback ntfSettingCallback, bool skipNtf,
              bool autoShow) {
        if (inited && canvasGo) return;  // a second call does nothing
        inited = true;
        canvasGo = canvas;
        delayInitAds = delay;
        notificationSettingCallback = std::move(ntfSettingCallback);
        initSkipNtf = skipNtf;
        autoShowBanner = autoShow;
        engine::Log::Info("[Zelto.Integration] Init...AdLogicManager (no ad network in this build)");
    }
    void Reset() { *this = AdLogicManager(); }
};

}  // namespace standin
