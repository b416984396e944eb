/*
 * Runs the guide dialog: opening it builds a private board with a GameTutorial round on it, and a
 * routine loads the first step after a short wait. Pointer events are handed to that round, which
 * calls back through TutorialGuide when a step is solved; currentIndex then moves on and the next
 * step, or the last page, is shown. Both ways of leaving by button end in CloseGuide, which takes
 * the round down through QuitRound before the dialog closes.
 */
#include "ui/UITipHelp.h"

#include <string>

#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "platform/engine/Log.h"
#include "platform/engine/TweenAnimation.h"
#include "platform/engine/ui/LayoutGroup.h"
#include "progress/PlayerManager.h"
#include "rules/GameTutorial.h"
#include "rules/PropItem.h"
#include "rules/PropMangager.h"
#include "services/AnalyticsEvents.h"
#include "services/ServiceHub.h"
#include "ui/AnimationController.h"
#include "ui/AudioManager.h"
#include "ui/Localize.h"
#include "ui/ScreenKit.h"
#include "ui/TransformHelper.h"
#include "ui/UIControlStandIn.h"
#include "ui/UIGameStandIn.h"

using engine::GameObject;

namespace {

void SetActive(const engine::Ref<GameObject>& ref, bool on) {
    if (GameObject* go = ref.Get()) go->SetActive(on);
}

// An index past the end and an empty reference both give null, so a template with fewer pages only
// loses those pages.
GameObject* Page(const std::vector<engine::Ref<GameObject>>& pages, size_t i) {
    return i < pages.size() ? pages[i].Get() : nullptr;
}

}  // namespace

// Defined here and not in the header, where GameTutorial and PropMangager are only forward
// declared and unique_ptr could not delete them.
UITipHelp::UITipHelp() = default;

UITipHelp::~UITipHelp() = default;

// Steps count from 0 and terms from 1: step 0 uses GUIDE_TEXT_STEP1, step 3 uses GUIDE_TEXT_STEP4.
std::string UITipHelp::StepTerm(int i) { return "GUIDE_TEXT_STEP" + std::to_string(i + 1); }

// ------------------------------------------------------------------ opening

void UITipHelp::BeforeShow() {
    ScreenKit::SlideIn();
    currentIndex = 0;
    StartGuide();
}

void UITipHelp::StartGuide() {
    if (GameObject* steps = Page(mTutorials, 0)) steps->SetActive(true);
    if (GameObject* last = Page(mTutorials, 1)) last->SetActive(false);
    if (PropItem* prop = propRotation.Get()) prop->gameObject()->SetActive(false);
    for (auto& anim : containerTutoAnims) SetActive(anim, false);

    // Wired before the board check below, so the guide can still be left when the board is
    // missing.
    if (engine::Button* b = TransformHelper::FindChild<engine::Button>(gameObject(), "BtnClose")) {
        backButton = b;
        b->onClick.AddListener([this] { CloseGuide(); });
    } else {
        engine::Log::Error("UITipHelp: the guide has no BtnClose; it can only be left from its last page");
    }

    MainMap* map = mainMap.Get();
    if (!map) {
        engine::Log::Error("UITipHelp: the guide template has no board; no step can be played");
        return;
    }
    map->CreateMap(9, true);
    RoundConnections connections;
    connections.board = map;
    connections.effectParent = gameObject();
    connections.effects = AnimationController::InScene();
    connections.sounds = AudioManager::InScene();
    levelTutorial = std::make_unique<GameTutorial>(connections, this);
    GameTutorial* round = levelTutorial.get();
    round->beforeMatchGameCB = [round] { round->CheckDropClearsBoard(); };

    // The tray layout goes off at 0.1 s, before the first step is loaded at 0.2 s. Passing false
    // keeps currentIndex at 0 for that step.
    StartRoutine(DisableTrayLayoutLater());
    StartRoutine(ShowTutorialLater(kFirstStepDelay, false));
}

engine::Routine UITipHelp::DisableTrayLayoutLater() {
    co_await engine::WaitSeconds(kDisableLayoutDelay);
    // Fetched after the wait, because the board may have gone in the meantime.
    MainMap* map = mainMap.Get();
    if (!map || map->spawnLocations.empty() || !map->spawnLocations[0]) co_return;
    if (GameObject* tray = map->spawnLocations[0]->parent(); tray && tray->activeInHierarchy())
        for (engine::LayoutGroup* layout : tray->GetComponents<engine::LayoutGroup>()) layout->SetEnabled(false);
}

// ------------------------------------------------------------------ steps

engine::Routine UITipHelp::ShowTutorialLater(float time, bool advance) {
    co_await engine::WaitSeconds(time);
    // Raised only after the wait: until then currentIndex still names the solved step, which
    // CloseLoopAnim and the skip event in CloseGuide rely on.
    if (advance) ++currentIndex;
    ShowTutorial(currentIndex);
}

void UITipHelp::ShowNextTutorial(float time) {
    if (PlayerManager::Instance().IsFirstPlay()) Services().analytics->LogGuideComplete(currentIndex);
    HideHintCells();
    // Owned by this dialog: closing the guide during the wait ends it.
    StartRoutine(ShowTutorialLater(time, true));
}

// Indexes 0 to 3 load a playable step; 4 and above swap the step page for the last page.
void UITipHelp::ShowTutorial(int i) {
    if (i < mTutorialLevelCount) {
        GameTutorial* round = levelTutorial.get();
        MainMap* map = mainMap.Get();
        if (!round || !map) return;
        round->LoadLevel(i);
        // Read after LoadLevel, which sets up the step. LoopAnim later watches this first piece to
        // know when to stop.
        std::vector<BlockContainer*>* tray = round->Tray();
        container = tray && !tray->empty() ? (*tray)[0] : nullptr;
        if (Localize* text = stepText.Get()) text->SetTerm(StepTerm(i));
        // Sets each marker both ways: at step 1, markers 0 and 1 are lit and the others are dark.
        for (size_t k = 0; k < stepMarkers.size(); ++k)
            if (GameObject* marker = stepMarkers[k].Get())
                if (GameObject* lit = TransformHelper::FindChild(marker, "On")) lit->SetActive(int(k) <= i);

        std::vector<Location> hints;
        if (i == 0 && !containerTutoAnims.empty()) StartRoutine(LoopAnim(containerTutoAnims[0]));
        if (i == 1 || i == 2) hints = {Location(4, 4)};
        if (i == kRotateStep) {
            // An L of five target cells with its corner at (5, 3).
            hints = {Location(3, 3), Location(4, 3), Location(5, 3), Location(5, 4), Location(5, 5)};
            if (PropItem* prop = propRotation.Get()) {
                prop->gameObject()->SetActive(true);
                // The prop manager is given a plain pointer to the round, so it has to go first;
                // QuitRound keeps that order.
                propMangager_ = std::make_unique<PropMangager>(std::vector<PropItem*>{prop}, round);
                propMangager_->Init();
                propMangager_->UpdateItemsInfo();
                prop->AddValueChange([this](bool) { CloseLoopAnim(); });
            }
            if (containerTutoAnims.size() > 1) StartRoutine(LoopAnim(containerTutoAnims[1]));
        }
        for (const Location& at : hints)
            if (BlockMap* cell = map->GetCell(at.rowIndex, at.cloumnIndex)) {
                // Each lit cell is also remembered, so that HideHintCells can put out exactly
                // these.
                cell->ShowHintImg();
                blocks.emplace_back(cell);
            }
    } else {
        if (GameObject* steps = Page(mTutorials, 0)) steps->SetActive(false);
        GameObject* last = Page(mTutorials, 1);
        if (last) last->SetActive(true);
        // Wired once per dialog, since a second AddListener would make one tap run its handler
        // twice.
        if (last && !wiredLastPage_) {
            wiredLastPage_ = true;
            if (auto* play = TransformHelper::FindChild<engine::Button>(last, "BtnPlayNow"))
                play->onClick.AddListener([this] { OnBtnStartGame(); });
            if (auto* close = TransformHelper::FindChild<engine::Button>(last, "BtnClose"))
                close->onClick.AddListener([this] { CloseGuide(); });
        }
    }
    // The last page is logged as well, with index 4 after the four steps.
    if (PlayerManager::Instance().IsFirstPlay()) Services().analytics->LogGuideStart(i);
}

void UITipHelp::HideHintCells() {
    for (auto& ref : blocks)
        if (BlockMap* cell = ref.Get()) cell->HideHintImg();
    blocks.clear();
}

// Step 0 owns the first animation and the rotate step the second; other steps have none. Hiding
// the object also ends its LoopAnim, which checks activeSelf.
void UITipHelp::CloseLoopAnim() {
    if (currentIndex == 0 && !containerTutoAnims.empty()) SetActive(containerTutoAnims[0], false);
    if (currentIndex == kRotateStep && containerTutoAnims.size() > 1) SetActive(containerTutoAnims[1], false);
}

engine::Routine UITipHelp::LoopAnim(engine::Ref<GameObject> animRef) {
    co_await engine::WaitSeconds(kHintDelay);
    GameObject* anim = animRef.Get();
    if (!anim) co_return;
    anim->SetActive(true);
    // Held as Refs because the objects can be destroyed while the routine is suspended. The piece
    // is copied, so a later change of container does not redirect this loop.
    engine::Ref<engine::TweenAnimation> tween(anim->GetComponent<engine::TweenAnimation>());
    engine::Ref<BlockContainer> piece = container;
    if (!piece || !tween) co_return;
    // Replays until the player takes the piece (or the hint is put away).
    while (piece && !piece->canMove && animRef && animRef->activeSelf()) {
        // Polled: a capturing lambda inside co_await is destroyed twice by this compiler.
        while (tween && tween->IsPlaying()) co_await engine::NextFrame();
        co_await engine::WaitSeconds(kHintPause);
        // Everything is tested again after the pause, or a hint put away during that half second
        // would be played once more.
        if (!piece || piece->canMove || !animRef || !animRef->activeSelf() || !tween) break;
        tween->Play();
    }
}

// ------------------------------------------------------------------ leaving

void UITipHelp::OnBtnStartGame() {
    if (closing_ || IsClosing()) return;
    // The same test as in CloseGuide, made before the callback is set. Otherwise a refused tap
    // would leave the callback behind, and a later tap on the close button would start a game.
    if (AnimationController* fx = AnimationController::Instance(); fx && fx->IsAnimsInPlaying()) return;
    // Captures the control and not this dialog, so the callback does not depend on the dialog's
    // own state.
    beforeCloseCallback = [ctl = &Control()] {
        UIControlStandIn& control = *ctl;
        if (ZeltoView* home = control.GetUIHome(); home && home->IsShow()) home->Close(true);
        if (UIGameStandIn* game = control.GetUIGame()) game->StartNewGame(GameMode::Classic);
    };
    CloseGuide();
}

void UITipHelp::CloseGuide() {
    if (closing_ || IsClosing()) return;
    // Leaving while points or a combo still show would cut the effect short over the board.
    if (AnimationController* fx = AnimationController::Instance(); fx && fx->IsAnimsInPlaying()) return;
    closing_ = true;
    PlayerManager& pm = PlayerManager::Instance();
    // Only a first play is logged and marked finished. Leaving at index 1 logs a skip with 1; on
    // the last page the index is 4, so no skip is logged.
    if (pm.IsFirstPlay()) {
        // Left before the last page: the step it was left at.
        if (currentIndex < mTutorialLevelCount) Services().analytics->OnEvent(AnalyticsEvents::kGuideSkip, static_cast<float>(currentIndex));
        pm.FinishGuidence();
    }
    ScreenKit::CloseSound();
    Control().SetCanShowBanner(true);
    QuitRound();
    Close(false);
}

// Can run twice, from CloseGuide and then OnDisable: the second time there are no cells left and
// the missing round ends it early. The cells are put out first, while the board is still there.
void UITipHelp::QuitRound() {
    HideHintCells();
    propMangager_.reset();
    container.Reset();
    if (!levelTutorial) return;
    // The pieces go back to the pool before the dialog and its tray are destroyed.
    levelTutorial->guide = nullptr;
    // The guide pointer is cleared by now, so quitting cannot call back into this dialog through
    // it.
    levelTutorial->QuitGame();
    levelTutorial.reset();
}

// Covers the ways of going that skip CloseGuide, such as the dialog being disabled from elsewhere.
void UITipHelp::OnDisable() {
    UIFloatDialog::OnDisable();
    QuitRound();
}

// ------------------------------------------------------------------ pointer

void UITipHelp::OnPointerDown(engine::PointerEventData& e) {
    // There is no round when the board was missing or after QuitRound; pointer events are then
    // dropped, here and in the four handlers below.
    if (levelTutorial) levelTutorial->OnPointerDown(e);
}
void UITipHelp::OnPointerUp(engine::PointerEventData& e) {
    if (levelTutorial) levelTutorial->OnPointerUp(e);
}
void UITipHelp::OnBeginDrag(engine::PointerEventData& e) {
    if (levelTutorial) levelTutorial->OnBeginDrag(e);
}
void UITipHelp::OnDrag(engine::PointerEventData& e) {
    if (levelTutorial) levelTutorial->OnDrag(e);
}
void UITipHelp::OnEndDrag(engine::PointerEventData& e) {
    if (levelTutorial) levelTutorial->OnEndDrag(e);
}

// ------------------------------------------------------------------ template

NF_LISTED_FIELDS_DEFINE(UITipHelp)
