/*
 * Runs start-up in two stages: Awake installs services, initialises the managers and builds the
 * boards, then Start fits the canvases and picks the first view. After that the object answers
 * requests. Dialog methods other than the age gate go through OpenOnce, which makes the dialog,
 * gives it the control and keeps a reference; the method then hands over the data and calls Show.
 * Callbacks given to services look the control up through Existing() when they run, so they hold
 * no pointer to a destroyed one. Banner permission is worked out from the screens each time it is
 * read.
 */
#include "shell/UIControl.h"
#include "platform/engine/NumberText.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <nlohmann/json.hpp>

#include "board/MainMap.h"
#include "platform/engine/Localization.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "jigsaw/CSVOperator.h"
#include "jigsaw/GameJigsaw.h"
#include "jigsaw/UIJigsaw.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "rules/BlockContainerSpawnManager.h"
#include "services/Messenger.h"
#include "shell/UIGame.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "shell/standin/StandInServices.h"
#include "ui/AnimationController.h"
#include "ui/GameObjectPool.h"
#include "ui/TransformHelper.h"
#include "ui/UIDialog.h"
#include "ui/UIFloatDialog.h"
#include "ui/UIHome.h"
#include "ui/UITipHelp.h"
#include "ui/UISpritePool.h"
#include "ui/UITrophyDisplay.h"
#include "levels/UIDailyChallenge.h"
#include "levels/UITipCalendar.h"
#include "levels/UITipChallengeMode.h"
#include "levels/UITipDailyTask.h"
#include "ui/UITipDailyInformation.h"
#include "ui/UITipTarget.h"
#include "ui/UIWin.h"

#include "ui/UITipOption.h"
#include "ui/UITipPause.h"
#include "ui/UITipShop.h"
#include "ui/UITipLanguage.h"
#include "ui/UITipScoreRecord.h"
#include "ui/UITipMessage.h"
#include "ui/UITipRate.h"
#include "ui/UITipWin.h"

#include "platform/services/DesktopGamesPlatform.h"
#include "services/DataGDPRConfirm.h"
#include "ui/UIGDPRConfirmDialog.h"
#include "ui/ZeltoAgeGate.h"
#include "services/AgeGateController.h"
#include "ui/UILeaderboard.h"

using engine::GameObject;

namespace {

// Dialogs of modes and screens this build does not have yet: the request is logged.
void NotInBuild(const std::string& what, const char* resource = nullptr) {
    // Without a resource name the request is only logged. With one it is also added to
    // missingDialogs, once per request, so repeated requests leave repeated entries.
    engine::Log::Warning("UIControl: " + what + " is not in this build");
    if (resource) UIControl::missingDialogs.emplace_back(resource);
}

// Opens the dialog of a kind unless one is still there (the reference of a closed and
// destroyed one reads as empty).
template <class T>
T* OpenOnce(UIControlStandIn* control, engine::Ref<T>& ref, GameObject* parent, const char* resource) {
    // Null comes back in two cases: a dialog of the kind is still alive, or the template could not
    // be made. Callers that treat the two differently, such as ShowUITipRate and
    // ShowUILeaderboard, test for an open dialog before calling. A failed creation also empties
    // the reference, so the next request tries again.
    if (T* open = ref.Get(); open && ZeltoView::IsAlive(open)) return nullptr;
    T* made = UIDialog::Create<T>(parent, resource);
    if (made) made->control = control;
    ref = made;
    return made;
}

}  // namespace

UIControl::~UIControl() = default;

// Does nothing while no probe is set. A probe sees these names in call order, so renaming a step
// or moving a call changes what it receives.
void UIControl::Step(const char* name) {
    if (startupProbe) startupProbe(name);
}

// ------------------------------------------------------------------ start-up

void UIControl::Awake() {
    // Others reach the control through Instance() from here on.
    UIControl::Instance();
    // Services the build has no implementation of yet answer through their stand-ins.
    standin::InstallMissing();
    ServiceHub& services = Services();
    // Every text of the start-up (the reminder text among them) needs the term table.
    if (engine::Localization::Terms().empty()) engine::Localization::Load();

    engine::Time::SetTargetFrameRate(60);
    Step("TargetFrameRate");
    UISpritePool::Instance().LoadAllSprite();
    Step("UISpritePool.LoadAllSprite");
    // The shipped jigsaw level table; a new player's record copies it.
    PlayerManager::Instance().SetJigsawLevelTable(&CSVOperator::Instance());
    PlayerManager::Instance().Init();
    Step("PlayerManager.Init");
    RewardManager::Instance().Init();
    Step("RewardManager.Init");
    BlockContainerSpawnManager::Instance().Init();
    Step("BlockContainerSpawnManager.Init");
    // A scene may lack the animation controller, the floating canvas or the object pool. The work
    // that needs it is then left out, and the step is still reported.
    if (AnimationController* fx = AnimationController::Instance())
        if (floatCanvas) fx->SetFloatCanvas(floatCanvas->gameObject());
    if (GameObjectPool* pool = GameObjectPool::Instance()) pool->PreCreateAnim();
    Step("GameObjectPool.PreCreateAnim");
    // Made before the ads service receives ntfSetting, which reaches this object through
    // GetNotificationSetting. Without it the reminder text would be empty.
    gameNotification = std::make_unique<GameNotification>();
    NotificationSettingCallback ntfSetting = [] {
        UIControl* self = UIControl::Existing();
        return self ? self->GetNotificationSetting() : ZeltoNotificationSetting{};
    };
    Step("GameNotification");
    services.analytics->Init();
    Step("BlockAnalytics.Init");
    // Only a starting value: the first GetCanShowBanner call replaces it with the state of the
    // screens.
    canShowBanner = true;
    Step("canShowBanner");
    services.ads->InitPacing();
    Step("AdHelper.Init");
    services.ads->SetBannerPosition(AdBannerPosition::Bottom);
    Step("AdSdk.BANNER_POSITION");
    services.ads->InitAppOpen();
    Step("AdOpenManager.Init");
    AdStartup startup;
    // A scene without an ad canvas is accepted, and null is passed on.
    startup.canvas = adCanvas ? adCanvas->gameObject() : nullptr;
    startup.delayInitAds = 0;
    startup.ntfSettingCallback = ntfSetting;
    startup.skipNtf = false;
    startup.autoShowBanner = true;
    services.ads->StartSupportLibrary(startup);
    Step("AdLogicManager.Init");
    // The answer is worked out at each call, so it follows screens opened and closed later. With
    // no control alive the answer is no.
    services.ads->SetCheckShowBannerCallback([] {
        UIControl* self = UIControl::Existing();
        const bool can = self && self->GetCanShowBanner();
        engine::Log::Debug(std::string("SetCheckShowBanner :") + (can ? "True" : "False"));
        return can;
    });
    Step("AdSdk.checkShowBannerCallback");
    BuildBoards();
    Step("BuildBoards");
    // Listeners stay for the life of the process: they reach whichever control is alive.
    static bool subscribed = false;
    // Awake runs again for each new control. Without the flag every further control would add
    // another pair of listeners, and one message would then be handled several times.
    if (!subscribed) {
        subscribed = true;
        Messenger::AddListener(MessengerMessages::MESSAGE_ADCONFIG_READY, [] {
            if (UIControl* self = UIControl::Existing()) self->OnAdConfigReady();
        });
        Messenger::AddListener(MessengerMessages::MESSAGE_ADSDK_ADITEMS_READY, [] {
            if (UIControl* self = UIControl::Existing()) self->OnAdItemsReady();
        });
    }
    Step("Messenger.AddListener");
    // Outside the guard above, so each Awake sets it again. A leaderboard request that comes while
    // no control exists is dropped.
    platform::DesktopGamesPlatform::SetShowHandler([](const std::string& id) {
        if (UIControl* self = UIControl::Existing()) self->ShowUILeaderboard(id);
    });

    // Every view of the scene reaches the control through itself; dialogs get it when opened.
    if (engine::Scene* scene = gameObject()->scene())
        for (ZeltoView* view : scene->FindObjectsOfType<ZeltoView>(true)) view->control = this;
}

void UIControl::OnDestroy() {
    // Only the banner check is withdrawn here. The message listeners and the leaderboard handler
    // stay registered, which works because they look the control up at each call.
    Services().ads->SetCheckShowBannerCallback(nullptr);
    Singleton<UIControl>::OnDestroy();
}

// Goes through the board areas listed by the game screen and builds the map in the child named
// "ItemBoard". An empty reference is skipped silently and an area without a board is logged, and
// in both cases the remaining areas are still built.
void UIControl::BuildBoards() {
    MainMap* jigsawBoard = nullptr;
    UIGame* game = uiGame.Get();
    if (!game) {
        engine::Log::Error("UIControl: the scene has no game screen, no board is built");
        return;
    }
    for (auto& ref : game->gosBoardContent) {
        GameObject* area = ref.Get();
        if (!area) continue;
        MainMap* board = TransformHelper::FindChild<MainMap>(area, "ItemBoard");
        if (!board) {
            engine::Log::Error("UIControl: the board area \"" + area->name + "\" has no ItemBoard board");
            continue;
        }
        // The name alone tells the jigsaw area from the others. If the template renamed it, its
        // board would be built by CreateMap and jigsawBoard would stay null. Should two areas
        // carry the name, the later one is kept.
        if (area->name == "Center2") {
            board->CreateJigsawMap(10);
            jigsawBoard = board;
        } else {
            board->CreateMap(9, true);
        }
    }
    GameJigsaw::PreCreateJigsawData(jigsawBoard);
}

int UIControl::ScaledDragThreshold(int threshold, float dpi) {
    // The scaled value is cut to whole pixels, and the threshold never drops below the one given.
    // A threshold of 10 becomes 20 at 320 dpi and 15 at 250 dpi (15.625 cut), and stays 10 at 96
    // dpi, where scaling gives 6. A density of 0 also leaves it at 10.
    return std::max(threshold, static_cast<int>(threshold * dpi / 160.0f));
}

bool UIControl::IsMatchWidth(int width, int height) {
    // The comparison is strict, so 1080 x 1920, exactly 0.5625, is not a match, while 1080 x 2400,
    // at 0.45, is. A height of 0 gives false before the division is reached.
    return height > 0 && static_cast<float>(width) / static_cast<float>(height) < 0.5625f;
}

void UIControl::FitScreen() {
    // There may be no current event system yet, so the scene is searched as well, inactive objects
    // included.
    engine::EventSystem* events = engine::EventSystem::current();
    if (!events && gameObject()->scene()) events = gameObject()->scene()->FindObjectOfType<engine::EventSystem>(true);
    // The stored threshold is replaced by its scaled value, so a second run would scale it again:
    // 10 at 320 dpi would become 20, then 40. The started_ flag in Start keeps this to one run per
    // control.
    if (events) events->pixelDragThreshold = ScaledDragThreshold(events->pixelDragThreshold, engine::Screen::dpi());

    // This ratio serves the log only; the decision below is made by IsMatchWidth from the sizes
    // themselves.
    const float ratio = engine::Screen::height() > 0
                            ? static_cast<float>(engine::Screen::width()) / static_cast<float>(engine::Screen::height())
                            : 0;
    // Shortest form, as the ratio is read in the log ("0.5625", not "0.562500").
    engine::Log::Info("width / height: " + engine::ShortestText(ratio));
    isMatchWidth = IsMatchWidth(engine::Screen::width(), engine::Screen::height());
    engine::Log::Info(std::string("isMatchWidth: ") + (isMatchWidth ? "True" : "False"));
    // The ad canvas is not in the list and keeps the setting of its template. A 1080 x 2400 screen
    // gets 0.5 and a 1080 x 1920 screen gets 1. A canvas without a scaler is passed over.
    for (engine::Canvas* c : {canvas.Get(), floatCanvas.Get()})
        if (c)
            if (auto* scaler = c->gameObject()->GetComponent<engine::CanvasScaler>())
                scaler->matchWidthOrHeight = isMatchWidth ? 0.5f : 1.0f;
    // Applies the new scaling now, because Start opens the guide and the home screen right after
    // this.
    engine::Canvas::ForceUpdateCanvases(gameObject()->scene());
}

void UIControl::Start() {
    // A repeated call must do nothing, since it would bring the home screen back and close a game,
    // jigsaw or daily screen in use.
    if (started_) return;
    started_ = true;
    FitScreen();
    // One reading decides both whether the guide opens and whether the questions below wait for a
    // later start.
    const bool guide = PlayerManager::Instance().IsFirstPlay();
    if (guide) ShowUITipHelp();
    if (UIHome* home = uiHome.Get()) home->Show(true);
    else engine::Log::Error("UIControl: the scene has no home screen");
    // The consent question waits for the first start after the guide, then comes until answered;
    // the age gate follows its answer, and comes at each later start until an age is given.
    if (!guide) {
        // Only one of the two is opened here. The consent dialog asks for the age gate when it
        // closes, so calling both would put one over the other.
        if (DataGDPRConfirm::Instance().GetGDPRFirstShow()) ShowUIGDPRConfirmDialog();
        else ShowAgeGate();
    }
    // Leaves the home screen as the only main view, whatever state the template gave the others. A
    // view the scene lacks is skipped without a log line.
    if (UIGame* game = uiGame.Get()) game->Close(false);
    if (UITrophyDisplay* trophies = uiTrophyDisplay.Get()) trophies->Close(false);
    if (UIJigsaw* browser = uiJigsaw.Get()) browser->Close(false);
    if (UIDailyChallenge* daily = uiDailyChallenge.Get()) daily->Close(false);
}

// ------------------------------------------------------------------ banner and views

bool UIControl::GetCanShowBanner() {
    // The result overwrites whatever SetCanShowBanner stored. A missing or dead home screen does
    // not hold the banner back, so with the home screen gone and the guide closing the answer is
    // true.
    const UIHome* home = uiHome.Get();
    const bool homeShown = home && ZeltoView::IsAlive(home) && home->BlocksBanner();
    canShowBanner = !homeShown && !GetUITipHelp();
    return canShowBanner;
}

UITipHelp* UIControl::GetUITipHelp() const {
    // A guide that is closing (its close buttons) or gone no longer holds the banner back.
    UITipHelp* help = uiTipHelp.Get();
    return help && ZeltoView::IsAlive(help) && !help->IsClosing() && help->IsShow() ? help : nullptr;
}
// ShowUITipHelp and the banner test both read this reference, so a guide opened elsewhere counts
// as open once it is set here.
void UIControl::SetUITipHelp(UITipHelp* help) { uiTipHelp = help; }

ZeltoView* UIControl::GetUIHome() { return uiHome.Get(); }
UIGameStandIn* UIControl::GetUIGame() { return uiGame.Get(); }
ZeltoView* UIControl::GetUITrophyDisplay() { return uiTrophyDisplay.Get(); }
ZeltoView* UIControl::GetUIDailyChallenge() { return uiDailyChallenge.Get(); }
// Without a browser the request is logged but not added to missingDialogs, because no resource
// name is given.
void UIControl::ShowUIJigsawAndCheck(bool move) {
    if (UIJigsaw* browser = uiJigsaw.Get()) browser->ShowAndCheck(move);
    else NotInBuild("the jigsaw browser");
}
void UIControl::JigsawGoToPlayClassicGame() {
    if (UIJigsaw* browser = uiJigsaw.Get()) browser->GoToPlayClassicGame();
}
int UIControl::SelectedJigsawLevel() {
    UIJigsaw* browser = uiJigsaw.Get();
    // Level 1 stands in when there is no browser or its selected id is 0 or negative, so callers
    // get a positive id.
    return browser && browser->selectedLevelId > 0 ? browser->selectedLevelId : 1;
}
bool UIControl::HasUIJigsaw() {
    // Asking is not silent: each negative answer also writes a warning to the log.
    if (uiJigsaw.Get()) return true;
    NotInBuild("the jigsaw browser");
    return false;
}

GameObject* UIControl::FloatParent() const {
    if (engine::Canvas* c = floatCanvas.Get()) return c->gameObject();
    engine::Log::Error("UIControl: no floating canvas, the dialog goes to the top of the scene");
    return nullptr;
}

// ------------------------------------------------------------------ dialogs

void UIControl::ShowUITipHelp() {
    // OpenOnce makes the same test, but too late here: a repeated request would already have
    // hidden the banner.
    if (UITipHelp* open = uiTipHelp.Get(); open && ZeltoView::IsAlive(open)) return;
    Services().ads->HideBanner();
    // Holds until the next GetCanShowBanner call, which keeps it false while the guide is shown.
    // If the guide could not be made, that call puts the value right again.
    canShowBanner = false;
    if (UITipHelp* d = OpenOnce(this, uiTipHelp, FloatParent(), "UIGuide")) d->Show(true);
}

void UIControl::ShowUITipDailyInformation(const DateTime& date, int levelIndex) {
    UITipDailyInformation* d = OpenOnce(this, uiTipDailyInformation, FloatParent(), UITipDailyInformation::kResource);
    if (!d) return;
    // Data goes in before Show, so the dialog already has it when it opens. The other dialog
    // methods that pass data keep the same order.
    d->SetLevelIndex(date, levelIndex);
    d->Show(true);
}

void UIControl::ShowUIWin(int gettingTrophyId, bool hasNewRecord) {
    // The flag picks the template and is passed to SetData too, so layout and content agree. Both
    // templates share one reference, so either one being open blocks the other.
    UIWin* win = OpenOnce(this, uiWin, FloatParent(), hasNewRecord ? "UIAccountsNewBest" : "UIAccounts");
    if (!win) return;
    win->SetGetTrophyId(gettingTrophyId);
    win->SetData(hasNewRecord);
    win->Show(true);
}

void UIControl::ShowUITipOption() {
    if (UITipOption* d = OpenOnce(this, uiTipOption, FloatParent(), "UIOptions")) d->Show(true);
}

void UIControl::ShowUITipPause() {
    if (UITipPause* d = OpenOnce(this, uiTipPause, FloatParent(), "UIPause")) d->Show(true);
}

void UIControl::ShowUITipWin(int modeId, int collectedCount, int targetCount, bool isWin, const DataReward& reward,
                             std::function<void()> callback) {
    // The won and lost forms share one reference. If no new dialog is made, the callback is
    // dropped without being called; otherwise it is stored before Show, ready for any close that
    // follows.
    UITipWin* d = OpenOnce(this, uiTipWin, FloatParent(), isWin ? "UIDailyClear" : "UIDailyFailed");
    if (!d) return;
    d->SetData(modeId, collectedCount, targetCount, isWin, reward);
    d->afterCloseCallback = std::move(callback);
    d->Show(true);
}

void UIControl::ShowUITipTarget(int modeId) {
    UITipTarget* d = OpenOnce(this, uiTipTarget, FloatParent(), UITipTarget::kResource);
    if (!d) return;
    d->SetData(modeId);
    d->Show(true);
}

void UIControl::ShowUITipMessage(const std::string& message) {
    // Recorded first, so it names the newest request even if the tip cannot be made.
    lastMessage = message;
    // The old tip goes at once, so the new one opens over the view the old one was on.
    if (UITipMessage* old = uiTipMessage.Get(); old && ZeltoView::IsAlive(old)) old->Close(false);
    // Emptied by hand because the old tip may still count as alive after Close, and OpenOnce would
    // then refuse to make the new one.
    uiTipMessage.Reset();
    UITipMessage* d = OpenOnce(this, uiTipMessage, FloatParent(), "UITipMessage");
    if (!d) return;
    d->SetMessageShow(message);
    d->Show(true);
}

void UIControl::ShowUITipCalendar() {
    if (UITipCalendar* d = OpenOnce(this, uiTipCalendar, FloatParent(), UITipCalendar::kResource)) d->Show(true);
}

void UIControl::ShowUITipChallengeMode(const DateTime& date) {
    UITipChallengeMode* d = OpenOnce(this, uiTipChallengeMode, FloatParent(), UITipChallengeMode::kResource);
    if (!d) return;
    d->SetDate(date);
    d->Show(true);
}

void UIControl::ShowUITipDailyTask() {
    if (UITipDailyTask* d = OpenOnce(this, uiTipDailyTask, FloatParent(), UITipDailyTask::kResource)) d->Show(true);
}

void UIControl::ShowUITipScoreRecord() {
    if (UITipScoreRecord* d = OpenOnce(this, uiTipScoreRecord, FloatParent(), "UIStatistics")) d->Show(true);
}

void UIControl::ShowUILeaderboard(const std::string& leaderboardId) {
    UILeaderboard* d = uiLeaderboard.Get();
    // Remembered before anything is made, because it settles two things: whether a dialog must be
    // created, and whether Show is needed at the end. An open one only gets new entries.
    const bool open = d && ZeltoView::IsAlive(d);
    if (!open) d = OpenOnce(this, uiLeaderboard, FloatParent(), "UILeaderboard");
    // An open dialog never reaches OpenOnce, so null here can only mean that the template could
    // not be made.
    if (!d) {
        NotInBuild("the leaderboard (\"UILeaderboard\")", "UILeaderboard");
        return;
    }
    d->SetEntries(platform::Games().Scores(leaderboardId));
    if (!open) d->Show(true);
}

void UIControl::ShowUIGDPRConfirmDialog() {
    UIGDPRConfirmDialog* d = OpenOnce(this, uiGDPRConfirm, FloatParent(), "UIGDPRConfirmDialog");
    if (!d) return;
    // The age gate is asked for once this dialog has closed, so the two questions come one after
    // the other. The callback is set before Show and finds the control when it runs.
    d->afterCloseCallback = [] {
        if (UIControl* self = UIControl::Existing()) self->ShowAgeGate();
    };
    d->Show(true);
}

void UIControl::ShowAgeGate() {
    if (!AgeGateController::AgeGateOn()) return;
    // No reference to the gate is kept in this class, so the scene is searched for a living one
    // before another is opened.
    if (engine::Scene* scene = gameObject()->scene())
        for (ZeltoAgeGate* open : scene->FindObjectsOfType<ZeltoAgeGate>())
            if (ZeltoView::IsAlive(open)) return;
    ZeltoAgeGate::ShowAgeGate(FloatParent(), kPrivacyUrl, [] { engine::Log::Info("UIControl: age given"); });
}

void UIControl::ShowUITipRate(std::function<void(int)> cb) {
    if (UITipRate* open = uiTipRate.Get(); open && ZeltoView::IsAlive(open)) return;  // its callback will come
    // With the open case handled above, null now means only a failed creation. That is why the
    // callback can be answered with 0 below without the risk of a second answer from a prompt
    // already on screen.
    UITipRate* d = OpenOnce(this, uiTipRate, FloatParent(), "UITipRate");
    if (!d) {
        // A prompt that cannot be made must not hold up the end of the game: no stars given.
        engine::Log::Error("UIControl: the rating prompt could not be made; going on without it");
        if (cb) cb(0);
        return;
    }
    // The callback is moved into the dialog only on success; the failure branch above still needs
    // it.
    d->rateCallback = std::move(cb);
    d->Show(true);
}

void UIControl::ShowUITipLanguage() {
    if (UITipLanguage* d = OpenOnce(this, uITipLanguage, FloatParent(), "UILanguage")) d->Show(true);
}

void UIControl::ShowUITipShop() {
    if (UITipShop* d = OpenOnce(this, uiTipShop, FloatParent(), "UIStore")) d->Show(true);
}

void UIControl::ShowUITipJigsawAccount(int levelId, bool firstWin) {
    // An account dialog already open keeps its own level: the new level id and win flag are
    // dropped.
    UIJigsawAccount* d = OpenOnce(this, uiJigsawAccount, FloatParent(), UIJigsawAccount::kResource);
    if (!d) return;
    d->SetImageByLevelId(levelId, firstWin);
    d->Show(true);
}
void UIControl::ShowUIJigSawLockTip() {
    UIJigsawLockTip* d = OpenOnce(this, uiJigsawLockTip, FloatParent(), UIJigsawLockTip::kResource);
    if (!d) return;
    // Without a browser or a selected card the tip still opens, with the remainScores value it was
    // made with.
    if (UIJigsaw* browser = uiJigsaw.Get())
        if (ItemJigsawLevel* card = browser->GetSelectedJigsawLevel()) d->remainScores = card->remainToUnLockScores;
    d->Show(true);
}

// ------------------------------------------------------------------ rewarded videos

void UIControl::ShowUIRewardedVideoNotReady() {
    ShowUITipMessage(engine::Localization::Translate("PUBLIC_TEXT_VIDEOTIP"));
}

void UIControl::ShowRewardedVideo(const std::string& rewardTag, std::function<void()> completeCallback) {
    AdCoordinator& ads = Services().ads.Get();
    // A video that is not ready sends no analytics event, so a watch event means that a video was
    // actually requested.
    if (!ads.IsVideoReady()) {
        ShowUIRewardedVideoNotReady();
        return;
    }
    // Sent before the video starts. A watch event with no finished event after it therefore stands
    // for a video that brought no reward.
    Services().analytics->OnEvent(AnalyticsEvents::RewardedVideo(rewardTag, AnalyticsEvents::kWatch));
    // Tag and callback are captured by copy, because the caller's references may be gone when the
    // video ends. Without a reward neither the finished event nor completeCallback runs.
    ads.ShowRewardedVideo([rewardTag, completeCallback](bool rewarded) {
        if (!rewarded) return;
        Services().analytics->OnEvent(AnalyticsEvents::RewardedVideo(rewardTag, AnalyticsEvents::kFinished));
        if (completeCallback) completeCallback();
    });
}

// ------------------------------------------------------------------ other

std::string UIControl::GetRandomNoticeMesg() const {
    // Gives an empty text until Awake has made the notification object.
    return gameNotification ? gameNotification->GetRandomTranslatedMesg() : std::string();
}

ZeltoNotificationSetting UIControl::GetNotificationSetting() const {
    // Built afresh at each call, with a newly picked message, so two calls can give different
    // texts.
    ZeltoNotificationSetting setting;
    setting.on = true;
    setting.nofictionText = GetRandomNoticeMesg();
    engine::Log::Info("ntfSetting.nofictionText:" + setting.nofictionText);
    return setting;
}

void UIControl::OnAdConfigReady() {
    engine::Log::Info("OnAdConfigReady");
    // The two flags are read and reported independently, so one message can send both events, one
    // or none. Nothing is remembered between messages: if the config is announced twice, the
    // events are sent twice.
    RemoteConfig& config = Services().remoteConfig.Get();
    const bool daily = config.BoolValue("pre_will_complete_daily_challenge");
    engine::Log::Info(std::string("willCompleteDailyChallenge:") + (daily ? "True" : "False"));
    if (daily) Services().analytics->OnEvent(AnalyticsEvents::kPredictionsDailyChallenge);
    const bool play30 = config.BoolValue("pre_will_play_30min");
    engine::Log::Info(std::string("willPlay30min:") + (play30 ? "True" : "False"));
    if (play30) Services().analytics->OnEvent(AnalyticsEvents::kPredictionsPlay30min);
}

void UIControl::OnApplicationPause(bool paused) {
    // The ads service gets the flag as it is, analytics gets one of two calls, and the
    // notifications get the opposite value: a pause passes false to SetInFront.
    Services().ads->OnApplicationPause(paused);
    if (paused) Services().analytics->OnPause();
    else Services().analytics->OnResume();
    // Reminders due while the game is behind other windows are shown, not just reported.
    Services().notifications->SetInFront(!paused);
}

NF_LISTED_FIELDS_DEFINE(UIControl)
