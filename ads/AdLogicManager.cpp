/*
 * Starts analytics, remote configuration, reminders and ads one after another, then creates ad
 * items on request and opens the dialogs that go with them. Init stores its arguments and starts
 * the OnInit routine, so the work goes on over later frames after Init has returned. The remote
 * mode has to be final before InitRemoteConfig runs, because AdConfig picks its provider by it.
 * canvasGo is the default parent of the dialogs, and CanShowQuit and CloseSelfAdDialog search its
 * direct children to learn what is open.
 */
#include "ads/AdLogicManager.h"

#include <fstream>
#include <sstream>

#include "ads/AdAdmob.h"
#include "ads/AdConfig.h"
#include "ads/SelfAd.h"
#include "ads/SelfAdWrapper.h"
#include "ui/UIFloatDialog.h"
#include "ads/AdSdk.h"
#include "ads/DefaultConfig.h"
#include "ads/EngineRemoteConfig.h"
#include "ads/FirebaseRemoteConfig.h"
#include "platform/engine/PrefsStore.h"
#include "platform/services/HttpClient.h"
#include "platform/services/RemoteConfigService.h"
#include "ads/ZeltoSdkSettings.h"
#include "platform/engine/Log.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/services/AdNetwork.h"
#include "platform/services/DeviceServices.h"
#include "platform/services/AnalyticsServices.h"
#include "services/GameServices.h"
#include "services/ServiceHub.h"
#include "services/ZeltoLog.h"
#include "services/DataGDPRConfirm.h"
#include "ui/ZeltoCommonMsgDialog.h"
#include "ui/ZeltoView.h"

// This has to run before ad items are made, since OnCreateAdItem hands the list to each admob
// item. A file that cannot be read is logged and leaves the list as it is.
void AdLogicManager::LoadAdMobTestDevices() {
    const auto path = platform::Device().StreamingAssetsPath() / "test_devices.txt";
    std::ifstream in(path);
    if (!in) {
        ZeltoLog::Debug("LoadAdMobTestDevices: " + path.string() + " cannot be read");
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // getline removes just the line feed, so a file with Windows line endings would otherwise
        // leave a carriage return at the end of each entry.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        testDevices.push_back(line);
    }
}

void AdLogicManager::InitSetting() {
    ZeltoLog::Info("InitSetting...");
    if (const ZeltoSdkSettings* s = ZeltoSdkSettings::Instance()) {
        s->LogInfo();
        AdSdk::REMOTECONFIG_MODE = s->remoteConfigMode;
        ZeltoLog::SetLogType(s->LogMask());
    }
}

void AdLogicManager::Init(engine::GameObject* canvas, float delayInitAds,
                          NotificationSettingCallback ntfSettingCallback, bool skipNtf, bool autoShowBanner) {
    // The first call wins: the canvas, callback and flags of a later one are ignored.
    if (inited) return;
    LoadAdMobTestDevices();
    InitSetting();
    ZeltoLog::IntegrationLog("Init...");
    canvasGo = canvas;
    notificationSettingCallback = std::move(ntfSettingCallback);
    initSkipNtf = skipNtf;
    inited = true;
    // A full-screen ad on screen takes the back key, as the real library's activity does.
    ZeltoView::SetBackKeyBlocker([] {
        platform::AdNetwork* net = platform::Ads();
        return net && net->IsShowingFullScreen();
    });
    StartRoutine(OnInit(delayInitAds, autoShowBanner));
}

engine::Routine AdLogicManager::OnInit(float delayInitAds, bool autoShowBanner) {
    ZeltoLog::IntegrationLog("Init...Firebase CheckAndFixDependenciesAsync...");
    // The app-analytics service checks its dependencies; the answer comes back on the main
    // thread, a frame later.
    co_await engine::NextFrame();
    // A failed check does not stop the start-up. The result is passed on to analytics and decides
    // whether the Firebase provider is offered; the other steps go on.
    FirebaseReady = platform::AppAnalytics().CheckDependencies();
    if (!FirebaseReady) ZeltoLog::Error("Could not resolve all Firebase dependencies: Unavailable");
    ZeltoLog::IntegrationLog(std::string("Init...Firebase IsFirebaseRady: ") + (FirebaseReady ? "True" : "False"));
    // A configuration server given on the command line is the remote configuration in use.
    if (FirebaseReady && !remoteConfigUrl.empty()) AdSdk::REMOTECONFIG_MODE = RemoteMode::Firebase;
    // The mode is final by now. InitRemoteConfig adds the Firebase provider under the same
    // condition that selects its mode above, so a mode set there finds its provider in the list.
    InitAnalytics();
    InitRemoteConfig();
    if (!initSkipNtf) InitNotification();
    co_await InitAdSdk(delayInitAds, autoShowBanner);
}

void AdLogicManager::InitAnalytics() {
    ZeltoLog::IntegrationLog("Init...InitAnalytics...");
    ZeltoLog::IntegrationLog("GaAnalytics");
    if (FirebaseReady) ZeltoLog::IntegrationLog("FirebaseAnalytics");
    GameServices::StartAnalytics(FirebaseReady);
}

void AdLogicManager::InitRemoteConfig() {
    ZeltoLog::IntegrationLog("Init...InitRemoteConfig...");
    AdConfig::Providers list;
    // These are candidates: AdConfig initialises the first one whose mode matches and merely holds
    // the others.
    list.push_back(std::make_shared<DefaultConfig>());
    list.push_back(std::make_shared<EngineRemoteConfig>());
    if (FirebaseReady && !remoteConfigUrl.empty()) {
        auto service = std::make_shared<platform::RemoteConfigService>(
            platform::Http(), remoteConfigUrl, engine::DefaultDataDir() / "remote_config.json");
        list.push_back(std::make_shared<FirebaseRemoteConfig>(service));
    }
    if (AdConfig* config = AdConfig::Instance()) config->Init(std::move(list));
}

// A null callback keeps the one stored by Init, so reminders skipped at start-up can be started
// later with or without a new callback.
void AdLogicManager::InitNotification(NotificationSettingCallback ntfSettingCallback) {
    if (ntfSettingCallback) notificationSettingCallback = std::move(ntfSettingCallback);
    InitNotification();
}

void AdLogicManager::InitNotification() {
    ZeltoLog::IntegrationLog("Init...NotificationManager...");
    Services().notifications->Init(notificationSettingCallback);
}

engine::Routine AdLogicManager::InitAdSdk(float delayInitAds, bool autoShowBanner) {
    co_await engine::NextFrame();  // one frame, whatever delayInitAds says
    if (AdSdk* sdk = AdSdk::Instance()) {
        // Neither callback captures the manager. Each looks it up when called, so a call that
        // comes after the manager is gone answers null instead of using a dead pointer.
        sdk->Init(canvasGo.Get(), [](const std::string& name) -> std::shared_ptr<AdBase> {
            AdLogicManager* self = AdLogicManager::Existing();
            return self ? self->OnCreateAdItem(name) : nullptr;
        }, autoShowBanner);
        sdk->SetAdBreakItemCallback([] {
            AdLogicManager* self = AdLogicManager::Existing();
            return self ? self->GetAdBreakItem() : nullptr;
        });
    }
    // The wait below has no limit of its own and relies on AdConfig to end it, which turns to its
    // local table after ten polls. Before that GetOpts could return an empty map and the upgrade
    // question would be skipped.
    co_await engine::NextFrame();
    // The upgrade question needs the configuration; the start-up of the ads waits for it too.
    while (!AdConfig::Existing() || !AdConfig::Existing()->ready) co_await engine::WaitSeconds(0.2f);
    ShowUpgradeDialog();
}

// Null means that the name gets no item, which is also the answer for a name not listed here.
std::shared_ptr<AdBase> AdLogicManager::OnCreateAdItem(const std::string& adProvider) {
    if (adProvider == "own") {
        // Without a house-ad server the item could never fill: none, and no traffic.
        AdConfig* config = AdConfig::Existing();
        // Either source is enough for a house ad: conf in own_opts or SelfAd::conf_url. A missing
        // AdConfig counts as an empty conf.
        const std::string conf =
            config ? AdConfig::GetOptAsString(config->GetOpts("own_opts"), "conf", "") : std::string();
        if (conf.empty() && SelfAd::conf_url().empty()) {
            ZeltoLog::Debug("OnCreateAdItem own: no house-ad server, no item");
            return nullptr;
        }
        return std::make_shared<SelfAdWrapper>();
    }
    platform::AdNetwork* net = platform::Ads();
    std::shared_ptr<AdAdmob> item;
    if (adProvider == "admob" || adProvider == "admob2" || adProvider == "admob3" || adProvider == "admobm") {
        if (!net) {
            ZeltoLog::Debug("OnCreateAdItem " + adProvider + ": ads are off, no item");
            return nullptr;
        }
        if (adProvider == "admob") item = std::make_shared<AdAdmob>(net);
        else if (adProvider == "admob2") item = std::make_shared<AdAdmob2>(net);
        else if (adProvider == "admob3") item = std::make_shared<AdAdmob3>(net);
        else item = std::make_shared<AdAdmobM>(net);
        item->AddTestDevices(testDevices);
        return item;
    }
    return nullptr;
}

void AdLogicManager::Update() {
    // Every HTTP transfer of the ads moves on once a frame, on this thread.
    platform::Http().Poll();
}

engine::GameObject* AdLogicManager::GetAdBreakItem() {
    return engine::Prefabs::Instantiate("ZeltoAdBreak", canvasGo.Get());
}

bool AdLogicManager::IsQuitDialogActive() const {
    // IsAlive is tested before gameObject() is called, so a dialog that has been destroyed is not
    // asked for its object.
    auto active = [](const ZeltoView* v) { return v && ZeltoView::IsAlive(v) && v->gameObject()->activeInHierarchy(); };
    return active(uiQuitDialog.Get()) || active(uiQuit.Get());
}

bool AdLogicManager::CanShowQuit() const {
    engine::GameObject* canvas = canvasGo.Get();
    // Without a canvas there are no children to stand in the way; ShowQuit tests the canvas itself
    // before it builds anything.
    if (!canvas) return true;
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        engine::GameObject* child = canvas->GetChild(i);
        if (!child || !child->activeSelf()) continue;
        // The quit windows are passed over before the general dialog test, so an open one does not
        // count as an obstacle. ShowQuit has to get past this method to close it on the second
        // press.
        if (child->GetComponent<ZeltoQuitWindow>() || child->GetComponent<SelfAdQuitDialog>()) continue;
        if (child->GetComponent<ZeltoFloatDialog>() || child->GetComponent<UIFloatDialog>()) return false;
    }
    return true;
}

// The same call opens and closes: the first press shows a quit window, the next one closes it.
// While another dialog is open on the canvas nothing happens.
void AdLogicManager::ShowQuit() {
    if (!CanShowQuit() || !canvasGo) return;
    if (IsQuitDialogActive()) {
        for (ZeltoView* v : {static_cast<ZeltoView*>(uiQuitDialog.Get()), static_cast<ZeltoView*>(uiQuit.Get())})
            if (v && ZeltoView::IsAlive(v) && v->gameObject()->activeInHierarchy()) v->Close(true);
        return;
    }
    AdSdk* sdk = AdSdk::Existing();
    std::shared_ptr<SelfAdCampaign> campaign = sdk ? sdk->GetQuitSelfAdCampaign() : nullptr;
    // A campaign can exist just when sdk was found, so the call through sdk needs no null test of
    // its own.
    if (campaign && sdk->IsShowSelfAd()) {
        SelfAdQuitDialog* d = uiQuitDialog.Get();
        // A dialog from an earlier press is used again while it is alive; otherwise a new one is
        // made and remembered.
        if (!d || !ZeltoView::IsAlive(d)) {
            d = ZeltoFloatDialog::Create<SelfAdQuitDialog>(canvasGo.Get(), "ZeltoAdQuit");
            uiQuitDialog = d;
        }
        if (d) {
            d->SetAd(std::move(campaign));
            d->ShowQuitDialog();
            return;
        }
        // A template that cannot be made must not leave the key dead: the plain window.
        ZeltoLog::Error("ShowQuit: the house-ad quit dialog could not be made");
    }
    ZeltoQuitWindow* w = uiQuit.Get();
    if (!w || !ZeltoView::IsAlive(w)) {
        w = ZeltoFloatDialog::Create<ZeltoQuitWindow>(canvasGo.Get(), "ZeltoQuitWindow");
        if (!w) return;
        uiQuit = w;
    }
    w->Show(true);
}

// True means that at least one dialog was open and has been told to close; without a canvas the
// answer is false.
bool AdLogicManager::CloseSelfAdDialog() {
    engine::GameObject* canvas = canvasGo.Get();
    if (!canvas) return false;
    // The dialogs are collected first and closed afterwards, because closing one during the scan
    // could change the children being walked by index.
    std::vector<ZeltoView*> open;
    for (size_t i = 0; i < canvas->childCount(); ++i) {
        engine::GameObject* child = canvas->GetChild(i);
        if (!child || !child->activeSelf()) continue;
        ZeltoView* v = child->GetComponent<ZeltoFloatDialog>();
        if (!v) v = child->GetComponent<UIFloatDialog>();
        if (v && ZeltoView::IsAlive(v)) open.push_back(v);
    }
    for (ZeltoView* v : open) v->Close(true);
    return !open.empty();
}

void AdLogicManager::ShowGDPRDialog(engine::GameObject* canvas) {
    if (!DataGDPRConfirm::Instance().GetGDPRFirstShow()) return;
    // This covers a second call while the dialog made here is still open; the scene search below
    // covers one opened elsewhere.
    if (UIFloatDialog* open = uiGDPR.Get(); open && ZeltoView::IsAlive(open)) return;
    // The game may have asked already through its own door: one question at a time.
    if (engine::Scene* scene = engine::Scene::Current())
        for (UIFloatDialog* d : scene->FindObjectsOfType<UIFloatDialog>())
            if (ZeltoView::IsAlive(d) && d->TypeName() == std::string_view("UIGDPRConfirmDialog")) return;
    engine::GameObject* parent = canvas ? canvas : canvasGo.Get();
    UIFloatDialog* d = UIDialog::CreateFromTemplate<UIFloatDialog>(parent, "UIGDPRConfirmDialog");
    if (!d) return;
    uiGDPR = d;
    d->Show(true);
}

void AdLogicManager::ShowUpgradeDialog(engine::GameObject* canvas) {
    AdConfig* config = AdConfig::Existing();
    if (!config) return;
    const AdConfig::Opts opts = config->GetOpts("app_opts");
    const int mode = AdConfig::GetOptAsInt(opts, "force_redirect", 0);
    // Modes 2 and 3 ask the question; a missing key reads as 0 and asks nothing.
    if (mode != 2 && mode != 3) return;
    // The confirm action below keeps its own copy of the url, since the dialog can be answered
    // after this method has returned.
    const std::string url = AdConfig::GetOptAsString(opts, "redirect_url", "");
    engine::GameObject* parent = canvas ? canvas : canvasGo.Get();
    const std::string title = engine::Localization::Translate("ADS_TEXT_UPGRADE_TITLE");
    const std::string content = engine::Localization::Translate("ADS_TEXT_UPGRADE_CONTENT");
    // OpenUrl decodes the %-escapes and refuses anything but http(s).
    auto confirm = [url] { platform::Device().OpenUrl(url); };
    // Mode 3 passes a confirm action alone. Mode 2 adds a second action that does nothing, so
    // there is an answer that does not open the url.
    if (mode == 3) ZeltoCommonMsgDialog::Show(title, content, confirm, parent);
    else ZeltoCommonMsgDialog::Show(title, content, confirm, [] {}, parent);
}
