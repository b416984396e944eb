/*
 * Plays by queueing pointer and key events, one step per frame. Step is a small state machine: a
 * tap is a press and, one frame later, a release; a drag is a press, kDragMoves moves and a
 * release; after either, cooldown_ counts down the frames until the next look at the screens. That
 * look is Idle, which tries the result screen, the guide, the age gate, other dialogs, the home
 * screen and at last the round, where Choose picks the piece and the spot. pointer_ keeps the
 * finger's place between frames, so a release happens where the last event left it.
 */
#include "shell/ClassicBot.h"

#include <vector>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "rules/GameLevelLogic.h"
#include "shell/ScriptGameProbe.h"
#include "shell/UIControl.h"
#include "shell/UIGame.h"
#include "ui/CurrentTopDialog.h"
#include "ui/UIHome.h"
#include "ui/UITipHelp.h"
#include "ui/UIWin.h"
#include "ui/ZeltoAgeGate.h"

namespace {

constexpr int kAfterDrop = 3;   // frames between a release and the next look at the board
constexpr int kAfterTap = 20;   // frames for a screen to react to a tap

engine::Vec2 Centre(const engine::GameObject& obj) {
    const engine::RectTransform& rt = obj.transform();
    return engine::RectTransformUtility::LocalToScreen(rt, rt.rect().Center());
}

// Shown, opened to the end, not closing: ready for a tap.
bool Ready(const UIDialog* d) { return d && d->IsShow() && !d->IsClosing() && d->state == ReadyState::IDLE; }

}  // namespace

ClassicBot::ClassicBot(uint32_t seed, int games) : random_(seed), games_(games) {}

std::optional<ClassicBot::Move> ClassicBot::Choose() {
    GameLevelLogic* round = ScriptGameProbe::Round();
    MainMap* map = round ? round->mainMap.Get() : nullptr;
    if (!map) return std::nullopt;
    std::vector<Move> best;
    std::vector<MainMap::Spot> spots;
    // The hold slot is searched along with the tray, so a parked piece comes back into play as
    // soon as it has one of the best spots.
    for (int slot : {0, 1, 2, ScriptGameProbe::kHold}) {
        BlockContainer* piece = ScriptGameProbe::PieceIn(slot);
        if (!piece) continue;
        map->SpotsFor(*piece, spots);
        for (const MainMap::Spot& s : spots) {
            // best holds only moves with the same line count: a worse spot is skipped, a better
            // one empties the list first. Spots of 0, 1, 0 and 1 lines leave the two ones.
            if (!best.empty() && s.lines < best.front().lines) continue;
            if (!best.empty() && s.lines > best.front().lines) best.clear();
            best.push_back({slot, s.row, s.column, s.lines});
        }
    }
    if (best.empty()) {
        // The round waits for the last piece to be parked: the tray then fills again.
        SaveBox* hold = round->extraArea.Get();
        auto* tray = round->Tray();
        if (hold && hold->GetEmpty() && tray && tray->size() == 1 && ScriptGameProbe::SlotOf(*tray->front()) >= 0)
            return Move{ScriptGameProbe::SlotOf(*tray->front()), 0, 0, 0, true};
        return std::nullopt;
    }
    // best has at least one move here, so size() - 1 cannot wrap around.
    return best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(random_)];
}

void ClassicBot::Tap(engine::Vec2 at) {
    pointer_ = at;
    engine::Input::QueuePointer({engine::PointerPhase::Down, 0, at});
    phase_ = Phase::Tap;
}

bool ClassicBot::Step(float dt) {
    // A stall is final: nothing clears stalled_, and later calls queue no input.
    if (stalled_) return false;
    switch (phase_) {
        case Phase::Tap:
            engine::Input::QueuePointer({engine::PointerPhase::Up, 0, pointer_});
            phase_ = Phase::Idle;
            cooldown_ = kAfterTap;
            return true;
        case Phase::Drag: {
            // The release gets a frame of its own after the last move, so the piece has already
            // been moved to its target when the finger lifts.
            if (dragStep_ >= kDragMoves) {
                engine::Input::QueuePointer({engine::PointerPhase::Up, 0, pointer_});
                ++piecesPlaced_;
                phase_ = Phase::Idle;
                cooldown_ = kAfterDrop;
                return true;
            }
            // The aim is worked out again in each frame from the present pointer position, since
            // the piece moves along with the finger.
            auto aim = move_.toHold ? ScriptGameProbe::AimForHold(pointer_)
                                    : ScriptGameProbe::AimFor(move_.row, move_.column, pointer_);
                    if (!aim) {  // the press picked nothing up: let go and look again
                engine::Input::QueuePointer({engine::PointerPhase::Up, 0, pointer_});
                phase_ = Phase::Idle;
                cooldown_ = kAfterDrop;
                return true;
            }
            // Covers an equal share of the way that is left: a quarter, a third, a half, then all
            // of it. For a target that stays put these are four equal steps, and the last one
            // lands exactly on it.
            pointer_ = pointer_ + (*aim - pointer_) * (1.0f / static_cast<float>(kDragMoves - dragStep_));
            ++dragStep_;
            engine::Input::QueuePointer({engine::PointerPhase::Move, 0, pointer_});
            return true;
        }
        case Phase::Idle:
            break;
    }
    // Cooldown frames return before idleTime_ can grow, so only fruitless looks at the screens
    // count towards a stall.
    if (cooldown_ > 0) {
        --cooldown_;
        return true;
    }
    if (Idle()) {
        idleTime_ = 0;
    } else if ((idleTime_ += dt) > kStallSeconds) {
        engine::Log::Error("ClassicBot: nothing to do for " + std::to_string(int(kStallSeconds)) +
                           " s after " + std::to_string(gamesFinished_) + " games; stopping. The game: " +
                           ScriptGameProbe().State().dump());
        stalled_ = true;
        return false;
    }
    return gamesFinished_ < games_ || phase_ != Phase::Idle;
}

// Looks at the screens and starts the next action; false when there is nothing to do yet.
bool ClassicBot::Idle() {
    UIControl* control = UIControl::Existing();
    engine::Scene* scene = engine::Scene::Current();
    if (!control || !scene) return false;

    // The result screen: count the game once, then play on.
    for (UIWin* win : scene->FindObjectsOfType<UIWin>()) {
        if (!Ready(win)) continue;
        // One result screen can be seen by several looks before a tap takes it away; remembering
        // it keeps its game from being counted twice.
        if (countedResult_.Get() != win) {
            countedResult_ = win;
            ++gamesFinished_;
            if (onGameEnd) onGameEnd(gamesFinished_);
        }
        // Enough games are done: nothing is tapped, phase_ stays Idle and Step answers false.
        if (gamesFinished_ >= games_) return true;
        // The count already includes this game: after games 1 and 3 the new-game button is tapped,
        // after 2 and 4 the home button, with the new-game button as fallback.
        engine::Button* next = (gamesFinished_ % 2 == 0 ? win->btnBackHome : win->btnNewGame).Get();
        if (!next) next = win->btnNewGame.Get();
        if (!next) return false;
        Tap(Centre(*next->gameObject()));
        return true;
    }
    // The first start's guide takes no back key: the bot skips it with its close button.
    if (UITipHelp* guide = control->GetUITipHelp(); guide && Ready(guide)) {
        if (engine::Button* close = guide->backButton.Get(); close && close->gameObject()->activeInHierarchy()) {
            Tap(Centre(*close->gameObject()));
            return true;
        }
    }
    // The age gate takes no back key either: the bot gives an age (the middle of the slider's
    // background) and confirms it.
    for (ZeltoAgeGate* gate : scene->FindObjectsOfType<ZeltoAgeGate>()) {
        if (!ZeltoView::IsAlive(gate) || !gate->IsShow()) continue;
        engine::GameObject* bg = gate->uiSliderBackground.Get();
        engine::Button* confirm = gate->uiConfirmBtn.Get();
        // While the age is 0 the slider is tapped; once a later look finds another age, the
        // confirm button follows. Without a background the confirm button is tapped at once.
        if (gate->age == 0 && bg) Tap(Centre(*bg));
        else if (confirm) Tap(Centre(*confirm->gameObject()));
        else return false;
        return true;
    }
    // Any other dialog on top (a message, an offer) is dismissed with the back key.
    if (CurrentTopDialog* topHolder = CurrentTopDialog::Existing()) {
        ZeltoView* top = topHolder->GetCurrentTopDialog();
        if (auto* dialog = dynamic_cast<UIFloatDialog*>(top); dialog && Ready(dialog) && !dynamic_cast<UIWin*>(top)) {
            engine::Input::QueueKey(engine::KeyCode::Back);
            // A key has no release to wait for, so phase_ stays Idle and the pause is set here
            // rather than in Step.
            cooldown_ = kAfterTap;
            return true;
        }
    }
    UIHome* home = control->uiHome.Get();
    if (Ready(home) && home->btnPlay) {
        Tap(Centre(*home->btnPlay->gameObject()));
        return true;
    }
    UIGame* game = control->uiGame.Get();
    GameLevelLogic* round = ScriptGameProbe::Round();
    // A paused round or a piece still in motion means waiting; each such frame counts towards the
    // stall time.
    if (!game || !game->IsShow() || !round || round->GetPuase() || round->movingContainer) return false;
    if (round->gameState != GameState::start && round->gameState != GameState::playing) return false;
    if (round->containerManager && round->containerManager->IsRefreshing()) return false;
    auto move = Choose();
    if (!move) return false;
    BlockContainer* piece = ScriptGameProbe::PieceIn(move->slot);
    if (!piece) return false;
    // The chosen move is kept for the whole drag; Step only corrects the aim towards it.
    move_ = *move;
    dragStep_ = 0;
    pointer_ = ScriptGameProbe::PressPointOf(*piece);
    engine::Input::QueuePointer({engine::PointerPhase::Down, 0, pointer_});
    phase_ = Phase::Drag;
    return true;
}
