#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "shell/UIGame.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "progress/PlayerManager.h"
#include "rules/GameLevelLogic.h"
#include "rules/GameSudoku.h"
#include "rules/PropItem.h"
#include "rules/PropMangager.h"
#include "rules/RoundEffects.h"
#include "shell/UIControl.h"
#include "ui/AudioManager.h"
#include "ui/CurrentTopDialog.h"
#include "ui/TransformHelper.h"

using engine::GameObject;

namespace {

void PlayClick() {
    if (AudioManager* a = AudioManager::Instance()) a->PlayInButtonClick();
}

bool Gone(const GameObject* go) { return !go || go->IsDestroying() || !go->activeInHierarchy(); }

}  // namespace

UIGame::UIGame() = default;

UIGame::UIGame(const UIGame& o)
    : ComponentT(o),
      btnShop(o.btnShop),
      btnPause(o.btnPause),
      btnJigsawTip(o.btnJigsawTip),
      btnJigsawRestart(o.btnJigsawRestart),
      textBestScore(o.textBestScore),
      textProgrss(o.textProgrss),
      goBestScoreTag(o.goBestScoreTag),
      gosContentShow(o.gosContentShow),
      gosBoardContent(o.gosBoardContent),
      uiProgressBar(o.uiProgressBar),
      imgRankIcon(o.imgRankIcon),
      imgRewardIcon(o.imgRewardIcon),
      textRewardCount(o.textRewardCount),
      imgMask(o.imgMask),
      mScrollRect(o.mScrollRect),
      tfPiecesContainer(o.tfPiecesContainer),
      mainMap(o.mainMap),
      propItems(o.propItems),
      maxBarWidth(o.maxBarWidth) {}

UIGame::~UIGame() = default;

void UIGame::OnDestroy() {
    // The round must not outlive the board it plays on.
    if (levelLogic) levelLogic->QuitGame();
    propMangager.reset();
    levelLogic.reset();
}

void UIGame::Start() {
    SetBtnOnClick(btnPause.Get(), [this] { OnBtnShowUITipOption(); });
    SetBtnOnClick(btnShop.Get(), [this] { OnBtnShowUITipShop(); });
    SetBtnOnClick(btnJigsawRestart.Get(), [this] { OnBtnJigsawRestart(); });
}

// ------------------------------------------------------------------ showing

void UIGame::Show(bool playAnim) {
    UIDialog::Show(playAnim);
    if (AudioManager* a = AudioManager::Instance()) a->PlayInUISlideIn();
}

void UIGame::Close(bool playAnim) {
    UIDialog::Close(playAnim);
    if (levelLogic) QuitGame(true);
}

void UIGame::BackKey() {
    if (HasFloatSon()) return;
    OnBtnShowUITipOption();
}

// ------------------------------------------------------------------ games

bool UIGame::IsClassicRound() const { return levelLogic && levelLogic->gameMode == GameMode::Classic; }

void UIGame::StartNewGame(GameMode gameMode) {
    Show(true);
    ActiveContent(gameMode);
    switch (gameMode) {
        case GameMode::Classic:
            StartSudokuGame(true);
            break;
        case GameMode::JigsawLevel:
            NewJigsawGame(1);
            break;
        default:
            if (UIControl* c = UIControl::Instance()) c->ShowUITipTarget(static_cast<int>(gameMode));
            NewChallengeGame(gameMode);
            break;
    }
}

void UIGame::ContinueGame() {
    Show(true);
    ActiveContent(GameMode::Classic);
    StartSudokuGame(false);
}

void UIGame::StartSudokuGame(bool newGame) {
    PlayerManager& pm = PlayerManager::Instance();
    if (!pm.IsFirstPlay()) Services().ads->ShowInterstitial();
    if (!mainMap) {
        engine::Log::Error("UIGame: no board for the classic game");
        return;
    }
    if (levelLogic) levelLogic->QuitGame();
    propMangager.reset();
    StopCountUp();
    canCheck = false;

    auto sudoku = std::make_unique<GameSudoku>(mainMap.Get(), animator.Get());
    GameSudoku* game = sudoku.get();
    levelLogic = std::move(sudoku);
    if (newGame) game->NewGame();
    else game->LoadGame();

    if (GameObject* bar = uiProgressBar.Get(); bar && bar->parent()) maxBarWidth = bar->parent()->transform().size().x;
    if (GameObject* tag = goBestScoreTag.Get()) tag->SetActive(game->hasNewRecord);
    displayedScore_ = game->progressCount();
    WriteProgress(displayedScore_);
    game->UpdateBestScoreText(textBestScore.Get(), pm.GetPlayerBestScore());
    game->UpdateProgressBar(uiProgressBar.Get(), maxBarWidth, true);

    playingId_ = game->DelLevelLogic.Add([this] { GameInPlaying(); });
    ArmGameOver();

    std::vector<PropItem*> items;
    for (auto& r : propItems)
        if (PropItem* p = r.Get()) items.push_back(p);
    propMangager = std::make_unique<PropMangager>(items, game);
    propMangager->Init();
    propMangager->UpdateItemsInfo();
    auto before = game->afterMatchGameCB;
    PropMangager* props = propMangager.get();
    engine::Ref<PropMangager> propsRef(props);
    game->afterMatchGameCB = [before, propsRef] {
        if (before) before();
        if (PropMangager* p = propsRef.Get()) p->UpdateItemsInfo();
    };
}

void UIGame::NewChallengeGame(GameMode gameMode) {
    engine::Log::Warning("UIGame: challenge mode " + std::to_string(static_cast<int>(gameMode)) +
                         " is not in this build");
}

void UIGame::NewJigsawGame(int levelId) {
    engine::Log::Warning("UIGame: jigsaw level " + std::to_string(levelId) + " is not in this build");
}

void UIGame::ArmGameOver() {
    if (!levelLogic) return;
    if (overId_) levelLogic->DelLevelLogic.Remove(overId_);
    overId_ = levelLogic->DelLevelLogic.Add([this] { GameInOver(); });
}

void UIGame::QuitGame(bool reset) {
    StopCountUp();
    if (newBestRoutine_) StopRoutine(newBestRoutine_);
    newBestRoutine_ = 0;
    if (!levelLogic) return;
    if (IsClassicRound() && levelLogic->gameState == GameState::playing)
        static_cast<GameSudoku*>(levelLogic.get())->SaveGame();
    levelLogic->QuitGame();
    playingId_ = overId_ = 0;
    propMangager.reset();
    pausedByDialog_ = false;
    pauseDialog_.Reset();
    if (reset) levelLogic.reset();
}

void UIGame::Revive() {
    if (!IsClassicRound()) return;
    static_cast<GameSudoku*>(levelLogic.get())->Revive();
    ArmGameOver();
}

void UIGame::SetPause(bool pause) {
    if (!levelLogic) return;
    levelLogic->SetPause(pause);
    if (!pause) {
        pausedByDialog_ = false;
        pauseDialog_.Reset();
    }
}

GameState UIGame::GetGameState() const { return levelLogic ? levelLogic->gameState : GameState::none; }
GameMode UIGame::GetGameMode() const { return levelLogic ? levelLogic->gameMode : GameMode::Classic; }
int UIGame::GetCurrentScore() const { return levelLogic ? levelLogic->GetCurrentScore() : 0; }

// ------------------------------------------------------------------ board and labels

void UIGame::ActiveContent(GameMode gameMode) {
    if (levelLogic && levelLogic->gameMode != GameMode::Classic && levelLogic->gameMode == gameMode) return;
    for (auto& r : gosBoardContent)
        if (GameObject* g = r.Get()) g->SetActive(false);
    for (auto& r : gosContentShow)
        if (GameObject* g = r.Get()) g->SetActive(false);

    const char* label = nullptr;
    switch (gameMode) {
        case GameMode::Classic: label = "ScoreFact"; break;
        case GameMode::ScoreChallenge: label = "Score"; break;
        case GameMode::CollectChallenge: label = "Cherry"; break;
        case GameMode::ClearChallenge: label = "Block"; break;
        case GameMode::JigsawLevel: label = "Jigsaw"; break;
        default: break;
    }
    if (gameMode == GameMode::Classic)
        for (auto& r : gosContentShow)
            if (GameObject* g = r.Get(); g && (g->name == "Trophy" || g->name.empty())) g->SetActive(true);
    if (label)
        for (auto& r : gosContentShow)
            if (GameObject* g = r.Get(); g && g->name == label) {
                if (engine::Text* t = g->GetComponentInChildren<engine::Text>(true)) textProgrss = t;
                break;
            }
    if (engine::Text* t = textProgrss.Get()) {
        t->gameObject()->SetActive(true);
        if (GameObject* p = t->gameObject()->parent()) p->SetActive(true);
    }

    const char* areaName = "Center1";
    if (gameMode == GameMode::Classic || gameMode == GameMode::ScoreChallenge) areaName = "Center";
    else if (gameMode == GameMode::JigsawLevel) areaName = "Center2";
    GameObject* area = nullptr;
    for (auto& r : gosBoardContent)
        if (GameObject* g = r.Get(); g && g->name == areaName) area = g;
    if (!area) {
        engine::Log::Error(std::string("UIGame: no board area named \"") + areaName + "\"");
        return;
    }
    if (GameObject* gifts = TransformHelper::FindChild(area, "GiftBox"))
        for (const auto& child : gifts->children()) child->SetActive(gameMode == GameMode::Classic);
    area->SetActive(true);
    mainMap = TransformHelper::FindChild<MainMap>(area, "ItemBoard");
    if (!mainMap) engine::Log::Error(std::string("UIGame: the area \"") + areaName + "\" has no ItemBoard board");

    if (MainMap* map = mainMap.Get()) {
        if (SaveBox* slot = map->extraArea.Get()) slot->SetAnimator(animator.Get());
        if (gameMode != GameMode::JigsawLevel && !map->spawnLocations.empty() && map->spawnLocations[0] &&
            isActiveAndEnabled())
            StartRoutine(DisableLayoutLater(map->spawnLocations[0]->parent()));
    }
}

engine::Routine UIGame::DisableLayoutLater(engine::Ref<GameObject> trayParent) {
    co_await engine::WaitSeconds(kDisableLayoutDelay);
    if (GameObject* p = trayParent.Get())
        for (engine::LayoutGroup* layout : p->GetComponents<engine::LayoutGroup>()) layout->SetEnabled(false);
}

// ------------------------------------------------------------------ per frame

void UIGame::LateUpdate() {
    UIDialog::LateUpdate();
    // A pause lasts as long as the dialog that asked for it, however that dialog went.
    if (pausedByDialog_ && Gone(pauseDialog_.Get())) SetPause(false);
    if (levelLogic && (levelLogic->gameState == GameState::playing || levelLogic->gameState == GameState::complete))
        levelLogic->Update();
}

void UIGame::GameInPlaying() {
    if (!levelLogic) return;
    if (levelLogic->gameMode == GameMode::ScoreChallenge) {
        UpdateScoretext();
        return;
    }
    if (levelLogic->gameMode != GameMode::Classic) {
        levelLogic->UpdateProgressText(textProgrss.Get());
        return;
    }
    auto* game = static_cast<GameSudoku*>(levelLogic.get());
    UpdateScoretext();
    if (game->GetPuase() || !canCheck) return;
    const bool a = game->CanGetPhaseReward();
    if (a) {
        game->PlayGetRewardAnim(imgRewardIcon.Get(), textRewardCount.Get());
        game->UpdateProgressBar(uiProgressBar.Get(), maxBarWidth, false);
        if (propMangager) propMangager->UpdateItemsInfo();
    }
    const bool b = game->IsBreakedRecord();
    if (b) {
        if (RoundEffects::Get().IsAnimsInPlaying()) {
            if (newBestRoutine_) StopRoutine(newBestRoutine_);
            newBestRoutine_ = StartRoutine(NewBestLater());
        } else {
            game->PlayNewBestAnim(gameObject());
            if (GameObject* tag = goBestScoreTag.Get()) tag->SetActive(true);
            game->UpdateBestScoreText(textBestScore.Get(), PlayerManager::Instance().GetPlayerBestScore());
        }
    }
    canCheck = a || b;
}

engine::Routine UIGame::NewBestLater() {
    co_await engine::WaitSeconds(kNewBestDelay);
    newBestRoutine_ = 0;
    if (!IsClassicRound()) co_return;
    auto* game = static_cast<GameSudoku*>(levelLogic.get());
    game->PlayNewBestAnim(gameObject());
    if (GameObject* tag = goBestScoreTag.Get()) tag->SetActive(true);
    game->UpdateBestScoreText(textBestScore.Get(), PlayerManager::Instance().GetPlayerBestScore());
}

void UIGame::GameInOver() {
    if (!levelLogic) return;
    if (IsClassicRound() && static_cast<GameSudoku*>(levelLogic.get())->IsAnimsInPlaying()) return;
    if (!levelLogic->CheckGameOver()) return;
    levelLogic->StartRoundRoutine(levelLogic->DoInGameOver());
    if (overId_) levelLogic->DelLevelLogic.Remove(overId_);
    overId_ = 0;
}

bool UIGame::IsCountingUp() const {
    return countUp_ != 0 && engine::RoutineScheduler::Current() && engine::RoutineScheduler::Current()->IsRunning(countUp_);
}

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
    if (!running && displayedScore_ == target && levelLogic->progressCount() == target) return;
    StopCountUp();
    countTarget_ = target;
    countUp_ = StartRoutine(CountUp(displayedScore_, target));
}

engine::Routine UIGame::CountUp(int start, int target) {
    co_await engine::NextFrame();
    engine::Ref<GameLevelLogic> round(levelLogic.get());
    const bool classic = IsClassicRound();
    if (classic)
        static_cast<GameSudoku*>(levelLogic.get())->UpdateProgressBar(uiProgressBar.Get(), maxBarWidth, false);
    if (GameLevelLogic* l = round.Get()) l->SetProgressCount(target);
    if (target <= start) {
        WriteProgress(target);
    } else {
        const int step = std::max(1, static_cast<int>(std::ceil((target - start) / double(kCountUpSteps))));
        int value = start;
        while (value < target) {
            co_await engine::WaitSeconds(kCountUpStepTime);
            value = std::min(value + step, target);
            WriteProgress(value);
        }
    }
    countUp_ = 0;
    countTarget_ = -1;
    canCheck = true;
    if (classic && round.Get()) {
        auto* game = static_cast<GameSudoku*>(round.Get());
        if (game->hasNewRecord) game->UpdateBestScoreText(textBestScore.Get(), target);
    }
}

void UIGame::WriteProgress(int value) {
    displayedScore_ = value;
    if (engine::Text* t = textProgrss.Get()) t->text = std::to_string(value);
}

// ------------------------------------------------------------------ buttons and keys

void UIGame::PauseFor(GameObject* dialogObject) {
    // No dialog opened (one of the kind is already up, or none in this build): no pause,
    // since nothing would ever end it.
    if (!levelLogic || !dialogObject) return;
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
    if (levelLogic && levelLogic->GetOverState()) {
        if (!IsClassicRound() || static_cast<GameSudoku*>(levelLogic.get())->IsAnimsInPlaying()) return;
    }
    PlayClick();
    if (UIControl* c = UIControl::Instance()) c->ShowUITipPause();
    PauseFor(OpenedOver(this));
}

void UIGame::OnBtnShowUITipShop() {
    if (levelLogic && levelLogic->GetOverState()) return;
    PlayClick();
    if (UIControl* c = UIControl::Instance()) c->ShowUITipShop();
    PauseFor(OpenedOver(this));
}

void UIGame::OnBtnJigsawRestart() {
    if (engine::Input::touchCount() != 1) return;
    PlayClick();
    QuitGame(false);
    StartNewGame(GameMode::JigsawLevel);
}

void UIGame::OnBtnJigsawTip() {
    if (engine::Input::touchCount() != 1) return;
    PlayClick();
    if (UIControl* c = UIControl::Instance())
        c->ShowRewardedVideo(AnalyticsEvents::kTagJigsawTip, [] { engine::Log::Info("UIGame: the jigsaw hint is not in this build"); });
}

// ------------------------------------------------------------------ pointer and application

void UIGame::OnPointerDown(engine::PointerEventData& e) {
    if (levelLogic) levelLogic->OnPointerDown(e);
}
void UIGame::OnPointerUp(engine::PointerEventData& e) {
    if (levelLogic) levelLogic->OnPointerUp(e);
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
    if (!paused || !IsClassicRound()) return;
    static_cast<GameSudoku*>(levelLogic.get())->SaveGame();
}

// ------------------------------------------------------------------ template

void UIGame::Load(const nlohmann::json& f, engine::PrefabContext& ctx) {
    UIDialog::Load(f, ctx);
    auto bind = [&](const char* key, auto& ref) {
        if (auto it = f.find(key); it != f.end()) ctx.Bind(ref, *it);
    };
    auto bindList = [&](const char* key, auto& list) {
        if (auto it = f.find(key); it != f.end() && it->is_array()) {
            list.resize(it->size());
            for (size_t i = 0; i < it->size(); ++i) ctx.Bind(list[i], (*it)[i]);
        }
    };
    bind("btnShop", btnShop);
    bind("btnPause", btnPause);
    bind("btnJigsawTip", btnJigsawTip);
    bind("btnJigsawRestart", btnJigsawRestart);
    bind("textBestScore", textBestScore);
    bind("textProgrss", textProgrss);
    bind("goBestScoreTag", goBestScoreTag);
    bindList("gosContentShow", gosContentShow);
    bindList("gosBoardContent", gosBoardContent);
    bind("uiProgressBar", uiProgressBar);
    bind("imgRankIcon", imgRankIcon);
    bind("imgRewardIcon", imgRewardIcon);
    bind("textRewardCount", textRewardCount);
    bind("imgMask", imgMask);
    bind("mScrollRect", mScrollRect);
    bind("tfPiecesContainer", tfPiecesContainer);
    bindList("propItems", propItems);
    bind("animator", animator);
    if (auto it = f.find("maxBarWidth"); it != f.end() && it->is_number()) maxBarWidth = it->get<float>();
}

void UIGame::RemapReferences(const engine::CloneMap& map) {
    UIDialog::RemapReferences(map);
    map.Remap(btnShop);
    map.Remap(btnPause);
    map.Remap(btnJigsawTip);
    map.Remap(btnJigsawRestart);
    map.Remap(textBestScore);
    map.Remap(textProgrss);
    map.Remap(goBestScoreTag);
    for (auto& r : gosContentShow) map.Remap(r);
    for (auto& r : gosBoardContent) map.Remap(r);
    map.Remap(uiProgressBar);
    map.Remap(imgRankIcon);
    map.Remap(imgRewardIcon);
    map.Remap(textRewardCount);
    map.Remap(imgMask);
    map.Remap(mScrollRect);
    map.Remap(tfPiecesContainer);
    map.Remap(mainMap);
    for (auto& r : propItems) map.Remap(r);
    map.Remap(animator);
}
