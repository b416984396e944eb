#pragma once
// A classic game on a live 9 by 9 board (three tray slots and a hold slot) over a fresh
// preference store with the player's records loaded, and small stand-ins for the screens
// and services the classic game reports to, so that each test sees exactly what it asks.
#include "support/FreshStore.h"
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/BoardComponents.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "levels/DataMapInfo.h"
#include "levels/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "progress/DataSaveHelper.h"
#include "progress/PlayerManager.h"
#include "progress/RewardManager.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/GameSudoku.h"
#include "rules/RoundDialogs.h"
#include "rules/RoundEffects.h"
#include "services/DateTime.h"
#include "services/ServiceHub.h"
#include "services/TimerUtils.h"

struct ScreensLog : RoundDialogs {
    struct Win {
        int trophy;
        bool newRecord;
    };
    std::vector<Win> wins;
    std::vector<std::string> messages;
    std::function<void(int)> rateCallback;
    int rateAsked = 0;
    void ShowUIWin(int trophy, bool newRecord) override { wins.push_back({trophy, newRecord}); }
    void ShowUITipRate(std::function<void(int)> cb) override {
        ++rateAsked;
        rateCallback = std::move(cb);
    }
    void ShowUITipMessage(const std::string& m) override { messages.push_back(m); }
};

struct AnalyticsLog : Analytics {
    int starts = 0;
    std::vector<int> finished, bestRecords;
    void StartClassicLevel() override { ++starts; }
    void FinishClassicLevel(int score) override { finished.push_back(score); }
    void LogBestScoreRecord(int s) override { bestRecords.push_back(s); }
};

struct RatingLog : Rating {
    std::vector<int> rated;
    bool rateDue = false;
    bool IsShowRate() override { return rateDue; }
    void Rate(int stars, const std::string&) override { rated.push_back(stars); }
};

// Effects that are "playing" for as long as the test says.
struct ClassicEffects : RoundEffects {
    bool playing = false;
    int noSpace = 0;
    void PlayNoSpaceAnim() override { ++noSpace; }
    bool IsAnimsInPlaying() const override { return playing; }
};

class ClassicFixture : public ::testing::Test {
protected:
    engine::App app;
    engine::GameObject* root = nullptr;
    MainMap* map = nullptr;
    SaveBox* slot = nullptr;
    std::unique_ptr<GameSudoku> game;
    ScreensLog screens;
    AnalyticsLog analytics;
    RatingLog rating;
    ClassicEffects effects;
    Analytics* oldAnalytics = nullptr;
    Rating* oldRating = nullptr;
    std::filesystem::path dir;
    // The game screen's over check is on the per-frame callback while armed.
    MulticastCallback::Id overCheck = 0;
    int endingsStarted = 0;

    void SetUp() override {
        dir = nf_test::UseFreshDataDir("classic");
        ASSERT_FALSE(dir.empty());
        const std::int64_t now = DateTime(2026, 3, 10, 9, 30).LocalToUnix();
        TimerUtils::SetClock([now] { return now; });
        engine::Random::SetSeed(4321);
        engine::Input::Reset();

        PlayerManager::Instance() = PlayerManager();
        PlayerManager::Instance().Init();
        RewardManager::Instance().Init();

        RegisterBoardComponents();
        BuildBoard();
        BlockContainerSpawnManager::Instance().Init();
        BlockContainerSpawnManager::Instance().SetScoreHistory(nullptr);
        oldAnalytics = Services().analytics.Install(&analytics);
        oldRating = Services().rating.Install(&rating);
    }

    void TearDown() override {
        if (game) game->QuitGame();
        game.reset();
        Services().analytics.Install(oldAnalytics);
        Services().rating.Install(oldRating);
        engine::Input::Reset();
        TimerUtils::SetClock({});
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::filesystem::remove_all(dir);
    }

    void BuildBoard() {
        root = engine::GameObject::Create("ItemBoard");
        map = root->AddComponent<MainMap>();
        map->mapTransform = engine::GameObject::Create("Map", root);
        map->CreateMap(9, true);
        engine::GameObject* trayRoot = engine::GameObject::Create("Tray", root);
        for (int i = 0; i < 3; ++i)
            map->spawnLocations.emplace_back(engine::GameObject::Create("SpawnLocation" + std::to_string(i), trayRoot));
        engine::GameObject* box = engine::GameObject::Create("SaveBox", root);
        slot = box->AddComponent<SaveBox>();
        slot->extraLocation = engine::GameObject::Create("ExtraLocation", box);
        map->extraArea = slot;
    }

    // Makes the round controller; tests of a mode's hooks give a subclass.
    std::function<std::unique_ptr<GameSudoku>(const RoundConnections&)> makeGame;

    // A game as the game screen starts one, with its over check armed.
    GameSudoku& Start(bool newGame) {
        if (game) game->QuitGame();
        RoundConnections links;
        links.board = map;
        links.dialogs = &screens;
        links.effects = &effects;
        links.analytics = &analytics;
        game = makeGame ? makeGame(links) : std::make_unique<GameSudoku>(links);
        if (newGame) game->NewGame();
        else game->LoadGame();
        ArmOverCheck();
        return *game;
    }
    // The game screen's over check: waits for the effects, then starts the ending once and
    // leaves the per-frame callback.
    void ArmOverCheck() {
        overCheck = game->DelLevelLogic.Add([this] {
            if (game->IsAnimsInPlaying() || !game->CheckGameOver()) return;
            ++endingsStarted;
            game->StartRoundRoutine(game->DoInGameOver());
            game->DelLevelLogic.Remove(overCheck);
        });
    }
    // Frames of 1/60 s, each followed by the round's per-frame step as the game screen runs it.
    void RunSeconds(float s) {
        const int frames = int(s * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            app.Tick(1.0f / 60.0f);
            if (game && (game->gameState == GameState::playing || game->gameState == GameState::complete))
                game->Update();
        }
    }

    BlockMap* Cell(int r, int c) const { return map->mapBlockList[r][c]; }
    void Fill(int r, int c, int count = 1) { Cell(r, c)->SetClearCount(count); }
    void FillAllBut(const std::vector<Location>& holes) {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (std::find(holes.begin(), holes.end(), Location(r, c)) == holes.end()) Fill(r, c);
    }
    void ClearBoard() { LevelManager::DictionaryReader(*map, DataMapInfo::EmptyMatrix(), false); }

    std::vector<BlockContainer*>& Tray() { return game->containerManager->GetExistContainers(); }
    // Replaces the tray by the given shapes in slots 0, 1, 2 (and `held` in the hold slot).
    void Deal(std::vector<int32_t> ids, int32_t held = -1) {
        game->containerManager->ResetContainerList();
        slot->Init();
        DataMapInfo info;
        info.containersId = ids;
        for (size_t i = 0; i < ids.size(); ++i) info.containerLocIds.push_back(int32_t(i));
        if (held > 0) {
            // As the saved game writes it: the hold slot's entry after the tray's.
            info.containersId.push_back(held);
            info.extraContainerId = held;
        }
        game->containerManager->LoadContainers(info, map->spawnLocations, slot);
        map->CheckAllContainersCanMatch(Tray());
    }
    BlockContainer* TrayPiece(int32_t id) {
        for (BlockContainer* p : Tray())
            if (p->id == id && p->blockArea == BlockArea::containerArea) return p;
        return nullptr;
    }
    BlockContainer* HeldPiece() {
        for (BlockContainer* p : Tray())
            if (p->blockArea == BlockArea::extraArea) return p;
        return nullptr;
    }
    // Tray piece ids by slot (0 where a slot is empty).
    std::vector<int32_t> SlotIds() {
        std::vector<int32_t> ids(map->spawnLocations.size(), 0);
        for (BlockContainer* p : Tray()) {
            if (p->blockArea != BlockArea::containerArea) continue;
            for (size_t i = 0; i < map->spawnLocations.size(); ++i)
                if (p->gameObject()->parent() == map->spawnLocations[i].Get()) ids[i] = p->id;
        }
        return ids;
    }
    // Press and release a piece over the cell under its anchor, the way the pointer handling does.
    void Drop(BlockContainer* piece, int r, int c) {
        engine::PointerEventData e;
        e.position = {100, 100};
        e.pointerCurrentRaycast.gameObject = piece->gameObject();
        game->OnPointerDown(e);
        ASSERT_EQ(game->movingContainer.Get(), piece);
        if (game->enableRotation) {
            // In rotation mode a press is a tap until the finger moves beyond the threshold.
            e.position.x += 50;
            game->OnDrag(e);
            ASSERT_TRUE(piece->canMove);
        }
        piece->MatchingAtCell(*map, Cell(r, c));
        game->MatchLogic();
        ASSERT_TRUE(piece->isMatch) << "piece " << piece->id << " does not fit at " << r << "," << c;
        game->OnPointerUp(e);
    }

    // A new run of the game: the store read again from its file and the records reloaded.
    void Restart() {
        if (game) game->QuitGame();
        game.reset();
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "prefs.json"));
        PlayerManager::Instance() = PlayerManager();
        PlayerManager::Instance().Init();
    }

    static std::optional<DataLevelSudokuInfo> Stored() {
        return DataSaveHelper::Load<DataLevelSudokuInfo>("SudokuLevel");
    }
    static PlayerManager& Records() { return PlayerManager::Instance(); }
    // One finger on the screen, as a tap on a prop button has.
    static void FingerDown() { engine::Input::NotePointer({engine::PointerPhase::Down, 0, {10, 10}}); }
    static void FingerUp() { engine::Input::NotePointer({engine::PointerPhase::Up, 0, {10, 10}}); }
};
