#pragma once
// Starts the advertising and services stack in a fixed order: the test devices, the settings
// asset, the remote services' check, analytics, remote configuration, reminders and, one frame
// later, the ad coordinator with its item factory.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdBase.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "services/Notifications.h"
#include "ads/SelfAdQuitDialog.h"
#include "ads/ZeltoQuitWindow.h"
#include "ui/Singleton.h"
#include "ui/UIFloatDialog.h"

class AdLogicManager : public engine::ComponentT<AdLogicManager, Singleton<AdLogicManager>> {
public:
    static constexpr const char* kTypeName = "AdLogicManager";

    engine::Ref<engine::GameObject> canvasGo;
    bool inited = false;
    NotificationSettingCallback notificationSettingCallback;
    bool FirebaseReady = false;
    bool initSkipNtf = false;
    std::vector<std::string> testDevices;

    // The remote-configuration server ("--remote-config URL"); empty: none, the remote
    // services count as unavailable and the local table serves.
    static inline std::string remoteConfigUrl;

    void Init(engine::GameObject* canvas, float delayInitAds, NotificationSettingCallback ntfSettingCallback,
              bool skipNtf, bool autoShowBanner);
    void Init(engine::GameObject* canvas) { Init(canvas, 0, nullptr, false, true); }
    void InitNotification(NotificationSettingCallback ntfSettingCallback);
    std::shared_ptr<AdBase> OnCreateAdItem(const std::string& adProvider);
    engine::GameObject* GetAdBreakItem();

    // The quit dialogs, made on first use (they are destroyed when they close): the one with a
    // house ad when a campaign's picture is ready, the plain window otherwise.
    engine::Ref<SelfAdQuitDialog> uiQuitDialog;
    engine::Ref<ZeltoQuitWindow> uiQuit;
    // No canvas, or no floating dialog open on it other than a quit dialog itself (the back
    // key that opened one must be able to close it again).
    bool CanShowQuit() const;
    // Opens a quit dialog, or closes the one that is open.
    void ShowQuit();
    bool IsQuitDialogActive() const;
    // Closes every active floating dialog on the canvas; true when there was one.
    bool CloseSelfAdDialog();

    // The consent question, once, until answered (the game's own consent dialog, under the
    // given canvas or this manager's).
    engine::Ref<UIFloatDialog> uiGDPR;
    void ShowGDPRDialog(engine::GameObject* canvas = nullptr);
    // "app_opts" force_redirect 3: a new version must be fetched (confirm only); 2: it may be
    // (confirm or cancel); anything else: nothing. Confirm opens "redirect_url". Asked once,
    // when the configuration is ready.
    void ShowUpgradeDialog(engine::GameObject* canvas = nullptr);

protected:
    void Update() override;

private:
    void LoadAdMobTestDevices();
    void InitSetting();
    engine::Routine OnInit(float delayInitAds, bool autoShowBanner);
    void InitAnalytics();
    void InitRemoteConfig();
    void InitNotification();
    engine::Routine InitAdSdk(float delayInitAds, bool autoShowBanner);
};
