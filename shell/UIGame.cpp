/*
 * Runs one round at a time on a shared screen. A start request looks up the mode's table entry,
 * lays out the board area and labels, then has the entry build a round controller wired to the
 * scene through a bundle of connections. From then on pointer events and frame updates go to that
 * controller, while the checks for play and for the ending hang on its callbacks. Layout must come
 * before the round is built, because the round receives the board and the progress label that
 * layout selected. Score changes come back as a routine that counts the label up, and dialogs
 * pause the round until they are gone.
 */
#include "shell/UIGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "ads/AdSdk.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "levels/LevelManager.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "platform/engine/ui/ScaleToFit.h"
#include "progress/PlayerManager.h"
#include "rules/GameLevelLogic.h"
#include "rules/PropItem.h"
#include "rules/PropMangager.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "shell/ModeTable.h"
#include "shell/UIControl.h"
#include "ui/AnimationController.h"
#include "ui/AudioManager.h"
#include "ui/CurrentTopDialog.h"
#include "ui/TransformHelper.h"

using engine::GameObject;

namespace {

void PlayClick() {
    if (AudioManager* a = AudioManager::Instance()) a->PlayInButtonClick();
}

// A null object, one being destroyed and one hidden through itself or a parent all count as gone.
bool Gone(const GameObject* go) { return !go || go->IsDestroying() || !go->activeInHierarchy(); }

}  // namespace

UIGame::UIGame() = default;

// Defined here, where GameLevelLogic and PropMangager are complete types; the header only declares
// them, and a unique_ptr needs the full type to delete its object.
UIGame::~UIGame() = default;

void UIGame::OnDestroy() {
    // The round must not outlive the board it plays on.
    if (levelLogic) levelLogic->QuitGame();
    // The prop manager was built with a raw pointer to the round, so it goes first.
    propMangager.reset();
    levelLogic.reset();
}

void UIGame::Start() {
    SetBtnOnClick(btnPause.Get(), [this] { OnBtnShowUITipOption(); });
    SetBtnOnClick(btnShop.Get(), [this] { OnBtnShowUITipShop(); });
    SetBtnOnClick(btnJigsawRestart.Get(), [this] { OnBtnJigsawRestart(); });
    SetBtnOnClick(btnJigsawTip.Get(), [this] { OnBtnJigsawTip(); });
}

// ------------------------------------------------------------------ showing

void UIGame::Show(bool playAnim) {
    UIDialog::Show(playAnim);
    if (AudioManager* a = AudioManager::Instance()) a->PlayInUISlideIn();
    // Back from the shop: what was bought shows at once, not after the next move.
    RefreshProps();
}

// Closing gives up the round for good: it is saved, ended and destroyed, so a later Show finds no
// round until a new start.
void UIGame::Close(bool playAnim) {
    UIDialog::Close(playAnim);
    if (levelLogic) QuitGame(true);
}

void UIGame::BackKey() {
    if (HasFloatSon()) return;
    OnBtnShowUITipOption();
}

// ------------------------------------------------------------------ games

void UIGame::StartNewGame(GameMode gameMode) {
    const ModeEntry* entry = FindMode(gameMode);
    if (!entry || !entry->make) {
        engine::Log::Warning("UIGame: mode " + std::to_string(static_cast<int>(gameMode)) + " is not in this build");
        return;
    }
    Show(true);
    // Sets mainMap and may change textProgrss, which Connections() reads inside StartGame, so the
    // two calls cannot swap.
    ActiveContent(*entry);
    StartGame(*entry, false);
    // The target tip pauses the round, so the round must exist before it opens.
    if (entry->targetTip && levelLogic)
        Control().ShowUITipTarget(static_cast<int>(gameMode));
}

// The day and level travel through fields: Connections() copies them into the round while
// StartNewGame runs. They are cleared afterwards, even when the mode is refused, so that the next
// ordinary start does not become a challenge.
void UIGame::StartChallengeGame(GameMode gameMode, const DateTime& date, int levelIndex) {
    challengeDay_ = date.Date();
    challengeLevel_ = levelIndex;
    StartNewGame(gameMode);
    challengeDay_ = DateTime();
    challengeLevel_ = 0;
}

// Follows the path of StartNewGame, but the mode comes from ContinuedMode(), the round is told to
// take up its saved state, and no target tip opens.
void UIGame::ContinueGame() {
    const ModeEntry* entry = ContinuedMode();
    if (!entry) {
        engine::Log::Error("UIGame: no mode keeps a saved game to continue");
        return;
    }
    Show(true);
    ActiveContent(*entry);
    StartGame(*entry, true);
}

// Built anew for each round, since the board, the progress label and the challenge fields can
// differ from one start to the next.
RoundConnections UIGame::Connections() {
    RoundConnections c;
    c.board = mainMap.Get();
    c.animator = animator.Get();
    c.screen = this;
    // A scene without one of these managers gives a round without it (silent, no effects,
    // no dialogs).
    c.effects = AnimationController::InScene();
    c.sounds = AudioManager::InScene();
    c.dialogs = UIControl::InScene();
    c.analytics = &Services().analytics.Get();
    c.levels = &LevelManager::Instance();
    c.jigsawLevel = Control().SelectedJigsawLevel();
    c.progressText = textProgrss.Get();
    c.bestScoreText = textBestScore.Get();
    c.bestScoreTag = goBestScoreTag.Get();
    c.progressBar = uiProgressBar.Get();
    c.progressBarWidth = maxBarWidth;
    c.rewardIcon = imgRewardIcon.Get();
    c.rewardCount = textRewardCount.Get();
    c.effectParent = gameObject();
    c.collectTarget = TransformHelper::FindChild(gameObject(), "ImgCherry");
    c.day = challengeDay_;
    c.levelIndex = challengeLevel_;
    c.pictureMask = imgMask.Get();
    c.placedPieces = tfPiecesContainer.Get();
    c.pieceShelf = mScrollRect.Get();
    return c;
}

void UIGame::StartGame(const ModeEntry& entry, bool continueSaved) {
    // The ad is skipped while IsFirstPlay() holds, even for a mode that asks for one at its start.
    if (entry.interstitialAtStart && !PlayerManager::Instance().IsFirstPlay()) Services().ads->ShowInterstitial();
    if (!mainMap) {
        engine::Log::Error("UIGame: no board for mode " + std::to_string(static_cast<int>(entry.mode)));
        return;
    }
    // The old round is ended here but its object lives until the assignment from entry.make below,
    // so the prop manager pointing at it has to be dropped in between.
    if (levelLogic) levelLogic->QuitGame();
    propMangager.reset();
    StopCountUp();
    // Stays false until a count-up finishes or the round sets it through SetCanCheck.
    canCheck = false;
    overAfterPlacement_ = false;

    // The bar's parent gives the full width; without a bar or parent the template's value stands.
    if (GameObject* bar = uiProgressBar.Get(); bar && bar->parent()) maxBarWidth = bar->parent()->transform().size().x;
    levelLogic = entry.make(Connections(), entry.mode);
    GameLevelLogic* round = levelLogic.get();
    round->StartRound(continueSaved);

    // Read after StartRound, so a continued game shows its count at once instead of counting up
    // from 0.
    displayedScore_ = round->progressCount();
    WriteProgress(displayedScore_);
    round->SetUpScreen();
    // Must follow StartRound and precede the prop wrapping below: each wrapper runs the earlier
    // callback first, so the prop counters refresh after the checks have run.
    ArmChecks();

    // A round without props (the jigsaw) has its own buttons where they are.
    for (auto& r : propItems)
        if (PropItem* p = r.Get()) p->gameObject()->SetActive(round->UsesProps());
    if (round->UsesProps()) {
        std::vector<PropItem*> items;
        for (auto& r : propItems)
            if (PropItem* p = r.Get()) items.push_back(p);
        propMangager = std::make_unique<PropMangager>(items, round);
        propMangager->Init();
        propMangager->UpdateItemsInfo();
        auto before = round->afterMatchGameCB;
        // The callback belongs to the round, which can outlast the prop manager, as after
        // QuitGame(false). Looking the manager up through the Ref at each call avoids a dangling
        // pointer.
        engine::Ref<PropMangager> propsRef(propMangager.get());
        round->afterMatchGameCB = [before, propsRef] {
            if (before) before();
            if (PropMangager* p = propsRef.Get()) p->UpdateItemsInfo();
        };
    }
}

// Hangs the two checks on the new round. Each can run from DelLevelLogic or after a placement, as
// the round chooses. With both after a placement, the order is the round's own callback,
// GameInPlaying, then GameInOver.
void UIGame::ArmChecks() {
    GameLevelLogic* round = levelLogic.get();
    if (!round) return;
    if (round->InPlayCheckTime() == GameLevelLogic::CheckTime::EveryFrame) {
        playingId_ = round->DelLevelLogic.Add([this] { GameInPlaying(); });
    } else {
        auto before = round->afterMatchGameCB;
        round->afterMatchGameCB = [before, this] {
            if (before) before();
            GameInPlaying();
        };
    }
    // Wrapped once per round and switched by overAfterPlacement_, so reviving needs only the flag
    // and does not stack a second wrapper.
    if (round->GameOverCheckTime() == GameLevelLogic::CheckTime::AfterPlacement) {
        auto before = round->afterMatchGameCB;
        round->afterMatchGameCB = [before, this] {
            if (before) before();
            if (overAfterPlacement_) GameInOver();
        };
    }
    ArmGameOver();
}

// Also called by Revive, because GameInOver disarms the check once the ending starts.
void UIGame::ArmGameOver() {
    if (!levelLogic) return;
    if (levelLogic->GameOverCheckTime() == GameLevelLogic::CheckTime::AfterPlacement) {
        overAfterPlacement_ = true;
        return;
    }
    // Dropping the earlier registration keeps a repeated call from running the check twice.
    if (overId_) levelLogic->DelLevelLogic.Remove(overId_);
    overId_ = levelLogic->DelLevelLogic.Add([this] { GameInOver(); });
}

// With reset false the ended controller stays, so its mode can still be read and ActiveContent can
// recognise a restart of the same mode. With reset true it is destroyed as well.
void UIGame::QuitGame(bool reset) {
    StopCountUp();
    if (!levelLogic) return;
    // Saving comes before QuitGame, while the round is still in play.
    levelLogic->SaveOnLeave();
    levelLogic->QuitGame();
    playingId_ = overId_ = 0;
    overAfterPlacement_ = false;
    propMangager.reset();
    pausedByDialog_ = false;
    pauseDialog_.Reset();
    if (reset) levelLogic.reset();
}

// Only a revival the round accepts arms the game-over check again; a refusal leaves the ending as
// it is.
void UIGame::Revive() {
    if (levelLogic && levelLogic->Revive()) ArmGameOver();
}

void UIGame::SetPause(bool pause) {
    if (!levelLogic) return;
    levelLogic->SetPause(pause);
    // Resuming by any route forgets the dialog, so LateUpdate does not resume a second time on its
    // account.
    if (!pause) {
        pausedByDialog_ = false;
        pauseDialog_.Reset();
    }
}

GameState UIGame::GetGameState() const { return levelLogic ? levelLogic->gameState : GameState::none; }
// Answers Classic when there is no round, so this value alone does not show that a classic game is
// running.
GameMode UIGame::GetGameMode() const { return levelLogic ? levelLogic->gameMode : GameMode::Classic; }
int UIGame::GetCurrentScore() const { return levelLogic ? levelLogic->GetCurrentScore() : 0; }

void UIGame::RefreshProps() {
    if (propMangager) propMangager->UpdateItemsInfo();
}

// ------------------------------------------------------------------ board and labels

void UIGame::ActiveContent(GameMode gameMode) {
    if (const ModeEntry* entry = FindMode(gameMode)) ActiveContent(*entry);
    else engine::Log::Error("UIGame: no screen layout for mode " + std::to_string(static_cast<int>(gameMode)));
}

void UIGame::ActiveContent(const ModeEntry& entry) {
    // A restart in the same mode keeps the board as it stands. This relies on the previous
    // controller still being there, which is why a restart uses QuitGame(false).
    if (entry.keepsContent && levelLogic && levelLogic->gameMode == entry.mode) return;
    for (auto& r : gosBoardContent)
        if (GameObject* g = r.Get()) g->SetActive(false);
    for (auto& r : gosContentShow)
        if (GameObject* g = r.Get()) g->SetActive(false);

    // Objects without a name are shown together with those named Trophy.
    if (entry.trophyLabels)
        for (auto& r : gosContentShow)
            if (GameObject* g = r.Get(); g && (g->name == "Trophy" || g->name.empty())) g->SetActive(true);
    // A mode that names no progress label goes on using the current textProgrss.
    if (entry.progressLabel)
        for (auto& r : gosContentShow)
            if (GameObject* g = r.Get(); g && g->name == entry.progressLabel) {
                if (engine::Text* t = g->GetComponentInChildren<engine::Text>(true)) textProgrss = t;
                break;
            }
    // The loops above may have hidden the label or its parent, and an active label under an
    // inactive parent would not be seen.
    if (engine::Text* t = textProgrss.Get()) {
        t->gameObject()->SetActive(true);
        if (GameObject* p = t->gameObject()->parent()) p->SetActive(true);
    }

    GameObject* area = nullptr;
    for (auto& r : gosBoardContent)
        if (GameObject* g = r.Get(); g && g->name == entry.boardArea) area = g;
    if (!area) {
        engine::Log::Error(std::string("UIGame: no board area named \"") + entry.boardArea + "\"");
        return;
    }
    if (GameObject* gifts = TransformHelper::FindChild(area, "GiftBox"))
        for (const auto& child : gifts->children()) child->SetActive(entry.giftBoxes);
    area->SetActive(true);
    mainMap = TransformHelper::FindChild<MainMap>(area, "ItemBoard");
    if (!mainMap) engine::Log::Error(std::string("UIGame: the area \"") + entry.boardArea + "\" has no ItemBoard board");

    if (MainMap* map = mainMap.Get()) {
        if (SaveBox* slot = map->extraArea.Get()) slot->SetAnimator(animator.Get());
        // The first spawn location stands for the whole tray: the layout groups sit on its parent.
        // The routine is started only while this screen is active.
        if (entry.fixedTrayLayout && !map->spawnLocations.empty() && map->spawnLocations[0] && isActiveAndEnabled())
            StartRoutine(DisableLayoutLater(map->spawnLocations[0]->parent()));
    }
}

// The layout groups stay on for 0.1 s and are then switched off, so they no longer arrange the
// tray. The Ref is held by value across the wait, and the tray may be gone when it ends.
engine::Routine UIGame::DisableLayoutLater(engine::Ref<GameObject> trayParent) {
    co_await engine::WaitSeconds(kDisableLayoutDelay);
    if (GameObject* p = trayParent.Get())
        for (engine::LayoutGroup* layout : p->GetComponents<engine::LayoutGroup>()) layout->SetEnabled(false);
}

// ------------------------------------------------------------------ per frame

void UIGame::LateUpdate() {
    UIDialog::LateUpdate();
    KeepBannerRoom();
    // A pause lasts as long as the dialog that asked for it, however that dialog went.
    if (pausedByDialog_ && Gone(pauseDialog_.Get())) SetPause(false);
    // A completed round still gets its step; in other states, such as none, the round stands
    // still.
    if (levelLogic && (levelLogic->gameState == GameState::playing || levelLogic->gameState == GameState::complete))
        levelLogic->Update();
}

// The board areas fit between the top bar and a banner on show, so the banner never covers the
// tray or the hold box. The strip comes off both ends: the content scales about its middle, so
// its top does not climb into the score labels. Through the anchors: the opening animation moves
// the areas' positions.
void UIGame::KeepBannerRoom() {
    const bool edge = AdSdk::BANNER_POSITION == AdBannerPosition::Bottom || AdSdk::BANNER_POSITION == AdBannerPosition::Top;
    const float room = edge ? Services().ads->BannerRoom() : 0.0f;
    const float height = transform().size().y;
    // The anchors are rewritten only when the banner strip or the screen height has changed.
    if (room == bannerRoom_ && height == bannerRoomOf_) return;
    bannerRoom_ = room;
    bannerRoomOf_ = height;
    // For a strip of 96 on a height of 1920 the share is 0.05, giving anchors at 0.05 and 0.95.
    // The cap of 0.25 leaves at least half the height to the board, and a height of 0 gives no
    // strip instead of a division by zero.
    const float share = height > 0 ? std::clamp(room / height, 0.0f, 0.25f) : 0.0f;
    engine::GameObject* root = gameObject();
    // Only direct children that carry a ScaleToFit are narrowed; the others keep their anchors.
    for (size_t i = 0; i < root->childCount(); ++i)
        if (engine::GameObject* area = root->GetChild(i); area->GetComponent<engine::ScaleToFit>()) {
            area->transform().anchorMin.y = share;
            area->transform().anchorMax.y = 1.0f - share;
        }
}

void UIGame::GameInPlaying() {
    if (levelLogic) levelLogic->InPlayCheck();
}

// Starts the ending once per arming. While the round holds the ending back or is not over, the
// check stays armed and is tried again at the next call.
void UIGame::GameInOver() {
    if (!levelLogic || levelLogic->HoldsBackEnding()) return;
    if (!levelLogic->CheckGameOver()) return;
    levelLogic->StartRoundRoutine(levelLogic->DoInGameOver());
    overAfterPlacement_ = false;
    // This can run from inside the very callback being removed, so DelLevelLogic has to allow
    // removal during a call.
    if (overId_) levelLogic->DelLevelLogic.Remove(overId_);
    overId_ = 0;
}

bool UIGame::IsCountingUp() const {
    // A stored id is not enough: the scheduler must still be running that routine.
    return countUp_ != 0 && engine::RoutineScheduler::Current() && engine::RoutineScheduler::Current()->IsRunning(countUp_);
}

// Leaves displayedScore_ at the value reached, which is where the next count-up begins.
void UIGame::StopCountUp() {
    if (countUp_) StopRoutine(countUp_);
    countUp_ = 0;
    countTarget_ = -1;
}

void UIGame::UpdateScoretext() {
    if (!levelLogic || !isActiveAndEnabled()) return;
    const int target = levelLogic->GetCurrentScore();
    const bool running = IsCountingUp();
    if (running && countTarget_ == target) return;
    // When the label is right but the round's progressCount lags, the routine still runs, since it
    // is what brings that count and the round's hooks up to date.
    if (!running && displayedScore_ == target && levelLogic->progressCount() == target) return;
    StopCountUp();
    countTarget_ = target;
    countUp_ = StartRoutine(CountUp(displayedScore_, target));
}

// A lower or equal target is written at once; only a rise is counted.
engine::Routine UIGame::CountUp(int start, int target) {
    // This wait lets UpdateScoretext store the routine's id first. A routine that finished at once
    // would clear countUp_ before the assignment, leaving a stale id behind.
    co_await engine::NextFrame();
    // The round can be replaced or destroyed during the waits, so it is looked up again after
    // them.
    engine::Ref<GameLevelLogic> round(levelLogic.get());
    if (GameLevelLogic* l = round.Get()) {
        l->OnCountUpStarted();
        l->SetProgressCount(target);
    }
    if (target <= start) {
        WriteProgress(target);
    } else {
        // Rounding up keeps a count to 50 steps at most, about one second. From 100 to 225 the
        // step is ceil(2.5) = 3: 41 steps reach 223 and the 42nd is cut to 225. A rise of 30 takes
        // 30 steps of 1.
        const int step = std::max(1, static_cast<int>(std::ceil((target - start) / double(kCountUpSteps))));
        int value = start;
        while (value < target) {
            co_await engine::WaitSeconds(kCountUpStepTime);
            value = std::min(value + step, target);
            WriteProgress(value);
        }
    }
    // Cleared before OnCountUpEnded, so a count-up the round starts from that hook keeps its own
    // id and target. canCheck is likewise already true when the hook runs.
    countUp_ = 0;
    countTarget_ = -1;
    canCheck = true;
    if (GameLevelLogic* l = round.Get()) l->OnCountUpEnded(target);
}

void UIGame::WriteProgress(int value) {
    // Recorded even without a label, so later count-ups still start from the right value.
    displayedScore_ = value;
    engine::Text* t = textProgrss.Get();
    if (!t) return;
    // The round writes its own figure (a challenge shows it against its target).
    if (levelLogic) levelLogic->UpdateProgressText(t, value);
    else t->text = std::to_string(value);
}

// ------------------------------------------------------------------ buttons and keys

void UIGame::PauseFor(GameObject* dialogObject) {
    // No dialog opened (one of the kind is already up, or none in this build): no pause,
    // since nothing would ever end it.
    if (!levelLogic || !dialogObject) return;
    // Pausing comes first, then the dialog is remembered for LateUpdate to watch.
    SetPause(true);
    pauseDialog_ = dialogObject;
    pausedByDialog_ = dialogObject != nullptr;
}

namespace {
// The view shown by the opener just called, when it is a new one over this screen.
GameObject* OpenedOver(const ZeltoView* screen) {
    CurrentTopDialog* top = CurrentTopDialog::Instance();
    ZeltoView* v = top ? top->GetCurrentTopDialog() : nullptr;
    return v && v != screen ? v->gameObject() : nullptr;
}
}  // namespace

void UIGame::OnBtnShowUITipOption() {
    if (levelLogic && levelLogic->GetOverState() && !levelLogic->CanPauseWhenOver()) return;
    PlayClick();
    Control().ShowUITipPause();
    // Called after the opener, because the new dialog is recognised by being on top of this
    // screen.
    PauseFor(OpenedOver(this));
}

void UIGame::OnBtnShowUITipShop() {
    if (levelLogic && levelLogic->GetOverState()) return;
    PlayClick();
    Control().ShowUITipShop();
    PauseFor(OpenedOver(this));
}

void UIGame::OnBtnJigsawRestart() {
    // A click made while several fingers are down is ignored.
    if (engine::Input::touchCount() != 1) return;
    PlayClick();
    const GameMode mode = GetGameMode();
    // The ended round stays in levelLogic, so StartGame calls its QuitGame a second time before
    // replacing it.
    QuitGame(false);
    StartNewGame(mode);
}

// The tip is given only from the reward callback. That can come after the screen or the round has
// gone, so both are tested then, and the tip goes to whichever round is current at that time.
void UIGame::OnBtnJigsawTip() {
    if (engine::Input::touchCount() != 1) return;
    PlayClick();
    engine::Ref<UIGame> self(this);
    Control().ShowRewardedVideo(AnalyticsEvents::kTagJigsawTip, [self] {
        if (UIGame* game = self.Get(); game && game->levelLogic) game->levelLogic->Tip();
    });
}

// ------------------------------------------------------------------ pointer and application

void UIGame::OnPointerDown(engine::PointerEventData& e) {
    if (!levelLogic) return;
    levelLogic->OnPointerDown(e);
    // Tested again because handling the event may have ended the round and destroyed the
    // controller. Drag events have no such follow-up call.
    if (levelLogic) levelLogic->AfterPointerEvent();
}
void UIGame::OnPointerUp(engine::PointerEventData& e) {
    if (!levelLogic) return;
    levelLogic->OnPointerUp(e);
    if (levelLogic) levelLogic->AfterPointerEvent();
}
void UIGame::OnBeginDrag(engine::PointerEventData& e) {
    if (levelLogic) levelLogic->OnBeginDrag(e);
}
void UIGame::OnDrag(engine::PointerEventData& e) {
    if (levelLogic) levelLogic->OnDrag(e);
}
void UIGame::OnEndDrag(engine::PointerEventData& e) {
    if (levelLogic) levelLogic->OnEndDrag(e);
}

void UIGame::OnApplicationPause(bool paused) {
    // Acts on going to the background only; coming back changes nothing here.
    if (paused && levelLogic) levelLogic->SaveOnBackground();
}

NF_LISTED_FIELDS_DEFINE(UIGame)
