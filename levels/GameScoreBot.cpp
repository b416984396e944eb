/*
 * Plays score challenges without a player, to find out whether a level text is won and with what
 * score. The constructor sets up a separate store, a resource folder and a bare board. Play then
 * writes the text as a level file, runs a real GameChallenge on it frame by frame and picks a move
 * that clears the most lines, using the same pointer handlers as a touch. An engine App must be
 * current before Play is called.
 */
#include "levels/GameScoreBot.h"

#include <fstream>
#include <random>
#include <vector>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "levels/GameChallenge.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/EventSystem.h"
#include "progress/DataConfig.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/BlockContainerManager.h"
#include "services/TimerUtils.h"

namespace {

// One possible placement: the piece, the board cell to match it at and the number of lines it
// would clear there.
struct Move {
    BlockContainer* piece = nullptr;
    int row = 0, column = 0, lines = 0;
};

}  // namespace

GameScoreBot::GameScoreBot(const std::filesystem::path& work) : work_(work) {
    // The folder must exist before Play writes into it, since opening a file stream creates no
    // directories.
    std::filesystem::create_directories(work_ / "Config" / "ObstacleChallengeLevels");
    // Wins and coins go to a store of the bot's own.
    engine::SetPrefs(std::make_unique<engine::PrefsStore>(work_ / "prefs.json"));
    // Replaced and initialised only after the store has been switched, so the managers start from
    // the bot's data. The destructor removes the board alone; store, managers and resource roots
    // stay as set here.
    PlayerManager::Instance() = PlayerManager();
    PlayerManager::Instance().Init();
    RewardManager::Instance().Init();
    // The bot's folder goes first in the list, and the earlier roots stay behind it for everything
    // else the round loads.
    std::vector<std::filesystem::path> roots{work_};
    for (const auto& r : engine::Resources::Roots()) roots.push_back(r);
    engine::Resources::SetRoots(roots);

    engine::GameObject* root = engine::GameObject::Create("ScoreBotBoard");
    root_ = root;
    map_ = root->AddComponent<MainMap>();
    map_->mapTransform = engine::GameObject::Create("Map", root);
    map_->CreateMap(9, true);
    engine::GameObject* tray = engine::GameObject::Create("Tray", root);
    for (int i = 0; i < 3; ++i)
        map_->spawnLocations.emplace_back(engine::GameObject::Create("SpawnLocation" + std::to_string(i), tray));
    engine::GameObject* box = engine::GameObject::Create("SaveBox", root);
    slot_ = box->AddComponent<SaveBox>();
    slot_->extraLocation = engine::GameObject::Create("ExtraLocation", box);
    map_->extraArea = slot_;
    BlockContainerSpawnManager::Instance().Init();
}

GameScoreBot::~GameScoreBot() {
    if (engine::GameObject* root = root_.Get()) engine::GameObject::Destroy(root);
}

GameScoreBot::Round GameScoreBot::Play(const std::string& levelText, uint32_t seed) {
    // Each level under a number of its own: nothing read earlier stands in for it.
    const int index = ++levels_;
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before LoadGame reads it.
    std::ofstream(work_ / "Config" / "ObstacleChallengeLevels" / ("ObstacleLevel" + std::to_string(index) + ".txt"),
                  std::ios::binary | std::ios::trunc)
        << levelText;
    engine::Random::SetSeed(seed);
    // Ties have a generator of their own, so choosing between equal moves does not use up numbers
    // from the engine's sequence.
    std::mt19937 ties(seed);
    engine::App& app = *engine::App::Current();

    GameChallenge round(DataConfig::Id_ScoreMode, map_);
    round.LoadGame(TimerUtils::Now().Date(), index);
    // Takes the role of the game screen: without it nothing would start the ending, and the loop
    // would stop only at one of its limits.
    round.endCheck = [&round] {
        if (!round.CheckGameOver()) return;
        round.StartRoundRoutine(round.DoInGameOver());
        round.endCheck = nullptr;
    };
    // Advances the engine in fixed steps of a sixtieth of a second, so 20 frames are a third of a
    // second of game time whatever the real speed.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            app.Tick(1.0f / 60.0f);
            if (round.gameState == GameState::playing || round.gameState == GameState::complete) round.Update();
        }
    };
    Round result;
    int stalls = 0;
    std::vector<MainMap::Spot> spots;
    while (!round.EndingStarted() && result.moves < kMaxMoves) {
        std::vector<Move> best;
        BlockContainer* last = nullptr;
        int waiting = 0;
        for (BlockContainer* p : round.containerManager->GetExistContainers()) {
            if (p->blockArea == BlockArea::containerArea) {
                ++waiting;
                last = p;
            }
            map_->SpotsFor(*p, spots);
            for (const MainMap::Spot& s : spots) {
                // Keeps only the placements with the highest line count so far. Counts of 0, 1, 1,
                // 2, 0 leave just the 2, while equal counts are collected side by side.
                if (!best.empty() && s.lines < best.front().lines) continue;
                if (!best.empty() && s.lines > best.front().lines) best.clear();
                best.push_back({p, s.row, s.column, s.lines});
            }
        }
        engine::PointerEventData e;
        e.position = {100, 100};
        if (best.empty()) {
            // Nothing fits: park the last waiting piece when the hold slot is free (a new tray
            // follows); otherwise the round is lost and its ending starts on the next frames.
            if (waiting == 1 && last && slot_->GetEmpty()) {
                e.pointerCurrentRaycast.gameObject = last->gameObject();
                round.OnPointerDown(e);
                // Held over the slot, as the drag's own check finds it.
                last->extraArea = slot_;
                last->canPlaceinExtraArea = slot_->GetEmpty();
                round.OnPointerUp(e);
                ++result.moves;
                frames(20);
                if (slot_->GetEmpty()) break;  // the slot did not take it
                continue;
            }
            // Stalls are shared by both waiting cases, and only a piece that is really picked up
            // resets them, so a stuck round still ends.
            if (++stalls > kMaxStalls) break;
            frames(10);
            continue;
        }
        const Move m = best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(ties)];
        e.pointerCurrentRaycast.gameObject = m.piece->gameObject();
        round.OnPointerDown(e);
        if (round.movingContainer.Get() != m.piece) {
            // The tray is still coming in: wait for it, but not for ever.
            if (++stalls > kMaxStalls) break;
            frames(10);
            continue;
        }
        stalls = 0;
        // The piece is matched to the chosen cell directly instead of being dragged there.
        // MatchLogic has to run before isMatch is read, and the pointer is released even when the
        // match failed.
        m.piece->MatchingAtCell(*map_, map_->GetCell(m.row, m.column));
        round.MatchLogic();
        if (!m.piece->isMatch) {
            round.OnPointerUp(e);
            break;
        }
        round.OnPointerUp(e);
        ++result.moves;
        frames(20);
    }
    // Sixty frames are one second, enough for the ending's half-second delay to pass before the
    // round is closed.
    frames(60);
    // Read before QuitGame, which resets the round. A round stopped by a limit counts as not won.
    result.won = round.IsWin();
    result.score = round.GetCurrentScore();
    round.QuitGame();
    frames(2);
    return result;
}
