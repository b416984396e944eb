/*
 * Lets a test drive the real dialogs through taps and frames and then compare what they asked for.
 * A typical opener on the control builds a dialog from its template, becomes the dialog's control
 * and shows it; the dialog's buttons then call back into the control, the game and the services,
 * which log what they are asked. SetUp wires these objects together and puts the services into the
 * global hub, and TearDown takes them out again. The logs grow until a test clears them, and
 * openings and closings need frames to finish.
 */
#pragma once
// Shared set-up for the screen tests: the framework fixture plus fresh player records, the
// term table in English, a pinned clock, the two canvases, a small game screen, and stand-ins
// for the screen control and the outside services that record what they were asked and open
// the real dialogs from their templates.
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Localization.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "progress/DataGameSettingSaver.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "rules/GameLevelLogic.h"
#include "platform/services/DesktopDeviceServices.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "services/TimerUtils.h"
#include "tests/ui/UIFixture.h"
#include "ui/CurrentTopDialog.h"
#include "ui/ScreenComponents.h"
#include "ui/TransformHelper.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"
#include "ui/UIHome.h"
#include "ui/UITipLanguage.h"
#include "ui/UITipMessage.h"
#include "ui/UITipOption.h"
#include "ui/UITipPause.h"
#include "ui/UITipRate.h"
#include "ui/UITipScoreRecord.h"
#include "ui/UITipShop.h"
#include "ui/UITipWin.h"
#include "ui/UITrophyDisplay.h"
#include "ui/UIWin.h"

namespace screenstest {

using engine::GameObject;
using engine::Ref;

// A round that never ends by itself.
class TestRound : public GameLevelLogic {
public:
    bool CheckGameOver() override { return false; }
    engine::Routine DoInGameOver() override { co_return; }
    void SaveData() override {}
};

// The game screen: a full-screen view with a round controller of its own.
class FakeGame : public UIGameStandIn {
public:
    Ref<UIDialog> view;
    std::unique_ptr<GameLevelLogic> logic;
    std::vector<std::string> calls;

    ZeltoView* View() override { return view.Get(); }
    GameLevelLogic* GetLevelLogic() override { return logic.get(); }
    // Shows the screen, also when the home button hid it, and puts a new round in place of the old
    // one. The new round is built before the old is freed, so the two have different addresses,
    // and pointers to the old one dangle afterwards. The state is start; StartClassicRound moves
    // it on to playing.
    void StartNewGame(GameMode mode) override {
        calls.push_back("StartNewGame(" + std::to_string(static_cast<int>(mode)) + ")");
        if (UIDialog* v = view.Get()) v->Show(true);
        logic = std::make_unique<TestRound>();
        logic->gameMode = mode;
        logic->gameState = GameState::start;
    }
    // StartNewGame adds its own entry after ContinueGame, and pop_back takes it off, so one entry
    // is left. This holds only while StartNewGame logs exactly one line.
    void ContinueGame() override {
        calls.push_back("ContinueGame");
        StartNewGame(GameMode::Classic);
        calls.pop_back();
    }
    // With false the old round stays readable until the next StartNewGame; with true GetLevelLogic
    // returns null from here on. The view is not touched, so hiding it is left to the caller.
    void QuitGame(bool reset) override {
        calls.push_back(std::string("QuitGame(") + (reset ? "true" : "false") + ")");
        if (reset) logic.reset();
    }
    void Revive() override { calls.push_back("Revive"); }
    // Logged even without a round, so a test can count the calls apart from their effect. The base
    // class then sets the pause that Paused reads from the round.
    void SetPause(bool pause) override {
        calls.push_back(std::string("SetPause(") + (pause ? "true" : "false") + ")");
        UIGameStandIn::SetPause(pause);
    }
    bool Paused() const { return logic && logic->GetPuase(); }
};

// The screen control: records each opener and opens the real dialog, one of a kind.
class FakeControl : public UIControlStandIn {
public:
    FakeGame* game = nullptr;
    Ref<UIHome> home;
    Ref<UIDialog> daily;
    Ref<UITrophyDisplay> trophies;
    GameObject* floatCanvas = nullptr;
    std::vector<std::string> calls;
    // What the next rewarded video does: false = none ready, true = watched to the end.
    bool videoReady = false;
    std::vector<std::string> videoTags;
    Ref<UITipMessage> message;
    std::vector<std::string> messages;
    // Set by Open alone: the message, the two results and the rating dialog do not change it, and
    // a refused Open leaves the earlier dialog here.
    Ref<UIFloatDialog> last;

    ZeltoView* GetUIHome() override { return home.Get(); }
    UIGameStandIn* GetUIGame() override { return game; }
    ZeltoView* GetUIDailyChallenge() override { return daily.Get(); }
    ZeltoView* GetUITrophyDisplay() override { return trophies.Get(); }

    // Logs the call first, so a refused or failed opening is in the log too. T must derive from
    // UIFloatDialog to fit last; resource names both the template and the slot that keeps the
    // dialog one of a kind.
    template <class T>
    T* Open(const char* call, const char* resource) {
        calls.push_back(call);
        auto it = open_.find(resource);
        // An entry stays in the map after its dialog has gone; Alive tells the two apart, and the
        // next opening overwrites the entry.
        if (it != open_.end() && ZeltoView::Alive(it->second)) return nullptr;  // one of a kind
        T* d = UIDialog::Create<T>(floatCanvas, resource);
        if (!d) return nullptr;
        d->control = this;  // as the real control hands itself to what it opens
        open_[resource] = d;
        last = d;
        d->Show(true);
        return d;
    }
    void ShowUITipHelp() override { calls.push_back("ShowUITipHelp"); }
    void ShowUITipOption() override { Open<UITipOption>("ShowUITipOption", "UIOptions"); }
    void ShowUITipPause() override { Open<UITipPause>("ShowUITipPause", "UIPause"); }
    void ShowUITipScoreRecord() override { Open<UITipScoreRecord>("ShowUITipScoreRecord", "UIStatistics"); }
    void ShowUITipLanguage() override { Open<UITipLanguage>("ShowUITipLanguage", "UILanguage"); }
    void ShowUITipShop() override { Open<UITipShop>("ShowUITipShop", "UIStore"); }
    void ShowUIJigsawAndCheck(bool) override { calls.push_back("ShowUIJigsawAndCheck"); }
    bool jigsawBuilt = true;
    bool HasUIJigsaw() override { return jigsawBuilt; }
    // Passes the earlier message along to be replaced, so this does not go through Open and its
    // one-of-a-kind refusal. messages keeps the texts after the dialogs have gone.
    void ShowUITipMessage(const std::string& text) override {
        calls.push_back("ShowUITipMessage");
        messages.push_back(text);
        message = UITipMessage::ShowReplacing(floatCanvas, text, message.Get());
    }
    // The tag is logged in both cases. Without a video the message opens and done is dropped; with
    // one, done runs before this call returns, so its effects are there as soon as a tap has been
    // handled.
    void ShowRewardedVideo(const std::string& tag, std::function<void()> done) override {
        videoTags.push_back(tag);
        if (!videoReady) {
            ShowUITipMessage(engine::Localization::Translate("PUBLIC_TEXT_VIDEOTIP"));
            return;
        }
        if (done) done();
    }
    // Builds a new dialog on each call, even with another still open. The trophy and the flag are
    // handed over before Show, so they are in place when the opening runs.
    UIWin* ShowUIWin(int trophyId, bool newRecord) {
        calls.push_back("ShowUIWin");
        UIWin* d = UIDialog::Create<UIWin>(floatCanvas, newRecord ? "UIAccountsNewBest" : "UIAccounts");
        if (!d) return nullptr;
        d->control = this;
        d->SetGetTrophyId(trophyId);
        d->SetData(newRecord);
        d->Show(true);
        return d;
    }
    UITipWin* ShowUITipWin(int mode, int collected, int target, bool win, std::optional<DataReward> reward) {
        UITipWin* d = UIDialog::Create<UITipWin>(floatCanvas, win ? "UIDailyClear" : "UIDailyFailed");
        if (!d) return nullptr;
        d->control = this;
        d->SetData(mode, collected, target, win, reward);
        d->Show(true);
        return d;
    }
    UITipRate* ShowUITipRate(std::function<void(int)> cb) {
        UITipRate* d = UIDialog::Create<UITipRate>(floatCanvas, "UITipRate");
        if (!d) return nullptr;
        d->control = this;
        d->rateCallback = std::move(cb);
        d->Show(true);
        return d;
    }

private:
    std::map<std::string, Ref<ZeltoView>> open_;
};

// One fake per outside service, all writing to one call log so that tests see the order.
class FakeServices {
public:
    std::vector<std::string> calls;
    std::map<std::string, bool> remote;
    bool signedIn = false, signInSucceeds = false;

    // The hub fakes keep a reference to the FakeServices that holds them, so a FakeServices must
    // not be copied: the copy's fakes would log into the first object.
    struct Ads : AdCoordinator {
        FakeServices& s;
        explicit Ads(FakeServices& o) : s(o) {}
        void ShowBanner() override { s.calls.push_back("ShowBanner"); }
        void HideBanner() override { s.calls.push_back("HideBanner"); }
        void ShowInterstitial() override { s.calls.push_back("ShowInterstitial"); }
    } ads{*this};
    struct Config : RemoteConfig {
        FakeServices& s;
        explicit Config(FakeServices& o) : s(o) {}
        // A key that no test has set reads as false, because operator[] adds it with that value.
        bool BoolValue(const std::string& key) override { return s.remote[key]; }
    } config{*this};
    struct Events : Analytics {
        FakeServices& s;
        explicit Events(FakeServices& o) : s(o) {}
        void OnEvent(const std::string& e) override { s.calls.push_back("event:" + e); }
        void LogRVRevive(const std::string& action) override { OnEvent(AnalyticsEvents::RVRevive(action)); }
        void LogOptionSetting(const std::string& key) override { OnEvent(key); }
    } analytics{*this};
    struct Games : GamesService {
        FakeServices& s;
        explicit Games(FakeServices& o) : s(o) {}
        bool IsInited() override { return s.signedIn; }
        // signedIn is set before done runs, so a callback that asks IsInited gets the new answer.
        // done is called at once and unchecked, so it must not be empty.
        void Init(std::function<void(bool)> done) override {
            s.calls.push_back("InitLeaderboard");
            if (s.signInSucceeds) s.signedIn = true;
            done(s.signInSucceeds);
        }
        void AddPlayScore(int score, std::function<void()> done) override {
            s.calls.push_back("ReportScore(" + std::to_string(score) + ")");
            done();
        }
        void ShowHighScoreLeaderBoards() override { s.calls.push_back("ShowLeaderboard"); }
    } games{*this};
    struct Rated : Rating {
        FakeServices& s;
        explicit Rated(FakeServices& o) : s(o) {}
        void SetRated(bool rated) override { s.calls.push_back(std::string("SetRated(") + (rated ? "true" : "false") + ")"); }
    } rating{*this};
    struct Device : platform::DesktopDeviceServices {
        std::vector<std::string>* calls = nullptr;
        void MoveTaskToBack() override { calls->push_back("MoveAppToBackground"); }
    };

    // Each slot returns what it held before, and old_ keeps that for Uninstall. The braces fill
    // Old in member order, so both lists must stay in step. A second Install without Uninstall
    // would store the fakes themselves as the old services.
    void Install() {
        ServiceHub& hub = Services();
        old_ = {hub.ads.Install(&ads), hub.remoteConfig.Install(&config), hub.analytics.Install(&analytics),
                hub.gamesService.Install(&games), hub.rating.Install(&rating)};
        auto device = std::make_unique<Device>();
        device->calls = &calls;
        platform::SetDevice(std::move(device));
    }
    // Must run before this object is destroyed, as the hub holds pointers into it and the device
    // holds one to calls.
    void Uninstall() {
        ServiceHub& hub = Services();
        hub.ads.Install(old_.ads);
        hub.remoteConfig.Install(old_.config);
        hub.analytics.Install(old_.analytics);
        hub.gamesService.Install(old_.games);
        hub.rating.Install(old_.rating);
        platform::SetDevice(nullptr);
    }
    int Count(const std::string& what) const {
        int n = 0;
        for (auto& c : calls) n += c == what;
        return n;
    }

private:
    struct Old {
        AdCoordinator* ads = nullptr;
        RemoteConfig* config = nullptr;
        Analytics* analytics = nullptr;
        GamesService* games = nullptr;
        Rating* rating = nullptr;
    } old_;
};

// 2026-03-15 12:00 local time, so month and week rules are the same on every run.
inline std::int64_t PinnedNow() { return DateTime(2026, 3, 15, 12, 0, 0).LocalToUnix(); }

class ScreensFixture : public uitest::UIFixture {
protected:
    // The records are replaced by fresh objects because the singletons outlive a test. The clock
    // is pinned before PlayerManager::Init, and the control gets its game and canvas before a test
    // can open anything.
    void SetUp() override {
        UIFixture::SetUp();
        RegisterScreenComponents();
        TimerUtils::SetClock([] { return PinnedNow(); });
        ASSERT_TRUE(engine::Localization::Load());
        engine::Localization::SetLanguage("English");
        DataGameSettingSaver::Instance() = DataGameSettingSaver();
        PlayerManager::Instance() = PlayerManager();
        PlayerManager::Instance().Init();
        // Half the reference size of 1080 by 1920 in MakeCanvas: matching the height gives 960 /
        // 1920 = 0.5, so 100 canvas units are 50 pixels.
        engine::Screen::Set(540, 960);
        GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
        canvas = MakeCanvas("Canvas", 0);
        floatCanvas = MakeCanvas("FloatCanvas", 10);
        control.floatCanvas = floatCanvas;
        control.game = &game;
        game.view = MakeGameScreen();
        screenControl = &control;
        services.Install();
    }
    void TearDown() override {
        // Dialogs still open when the app goes end their pause with no screen control left.
        for (ZeltoView* view : app.scene().FindObjectsOfType<ZeltoView>(true)) view->control = nullptr;
        services.Uninstall();
        TimerUtils::SetClock(nullptr);
        engine::Localization::SetLanguage("English");
        UIFixture::TearDown();
    }

    GameObject* MakeCanvas(const char* name, int order) {
        GameObject* go = GameObject::Create(name);
        auto* c = go->AddComponent<engine::Canvas>();
        c->sortingOrder = order;
        auto* scaler = go->AddComponent<engine::CanvasScaler>();
        scaler->referenceResolution = {1080, 1920};
        scaler->matchWidthOrHeight = 1;
        return go;
    }
    UIDialog* MakeGameScreen() {
        GameObject* go = GameObject::Create("UIGame", canvas);
        go->transform().Stretch();
        go->AddComponent<engine::Image>()->SetSprite("bg_main");
        GameObject* board = GameObject::Create("Board", go);
        board->transform().sizeDelta = {1010, 1010};
        board->transform().anchoredPosition = {0, 120};
        auto* img = board->AddComponent<engine::Image>();
        img->SetSprite("board_panel");
        img->type = engine::Image::Type::Sliced;
        go->SetActive(false);
        return go->AddComponent<UIDialog>();
    }
    // The control the screens made here are handed (the real one hands itself to every view).
    UIControlStandIn* screenControl = nullptr;
    // Lets null through, so a screen that could not be built reaches the caller's own check.
    template <class T>
    T* Own(T* view) {
        if (view) view->control = screenControl;
        return view;
    }
    UIHome* MakeHome() {
        UIHome* h = Own(UIDialog::Create<UIHome>(canvas, "UIHome"));
        if (h) h->gameObject()->SetActive(false);
        control.home = h;
        return h;
    }
    // The home screen shown, as after start-up.
    UIHome* ShowHome() {
        UIHome* h = MakeHome();
        if (!h) return nullptr;
        h->Show(false);
        Frames(2);
        return h;
    }
    // A classic round in play on the game screen, as the home screen's play button leaves it.
    void StartClassicRound() {
        game.StartNewGame(GameMode::Classic);
        // StartNewGame leaves the round at start. Clearing the log afterwards hides this set-up
        // from tests that compare the whole list.
        game.logic->gameState = GameState::playing;
        game.calls.clear();
        Frames(30);
    }
    ZeltoView* Top() { return CurrentTopDialog::Instance()->GetCurrentTopDialog(); }

    // A tap on the centre of an object, through the real pointer path.
    void Tap(GameObject* go) {
        // The assert leaves only this function; the test goes on after a missing target with the
        // failure recorded.
        ASSERT_TRUE(go);
        engine::Rect r = go->transform().rect();
        engine::Vec2 p = engine::RectTransformUtility::LocalToScreen(go->transform(), r.Center());
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, p});
        // Press and release go into separate frames, so a tap costs two ticks, and what a test
        // checks right after it has already had them.
        app.Tick(1.0f / 60);
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, p});
        app.Tick(1.0f / 60);
    }
    void Tap(GameObject* root, const char* name) { Tap(TransformHelper::FindChild(root, name)); }
    static std::string TextOf(GameObject* root, const char* name) {
        auto* t = TransformHelper::FindChild<engine::Text>(root, name);
        return t ? t->text : "<none>";
    }
    int Effects(const std::string& clip) const {
        int n = 0;
        for (auto& e : audio.Effects()) n += e.find(clip) != std::string::npos;
        return n;
    }

    FakeGame game;
    FakeControl control;
    FakeServices services;
    GameObject* canvas = nullptr;
    GameObject* floatCanvas = nullptr;
};

}  // namespace screenstest
