#pragma once
// A live round on a 9 by 9 board with three tray slots and an optional hold slot, run by
// a small test mode; helpers to fill cells, deal chosen pieces and drop them the way the
// pointer handling does.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "support/BoardCounts.h"
#include "board/BoardComponents.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "levels/DataMapInfo.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/GameLevelLogic.h"
#include "rules/RoundEffects.h"
#include "rules/RoundSounds.h"
#include "rules/ScoreHistory.h"

// The smallest mode: a round of the test mode that ends when nothing fits.
class TestMode : public GameLevelLogic {
public:
    explicit TestMode(const RoundConnections& links) : GameLevelLogic(links) { InitMainMapData(links.board); }
    int saves = 0;
    int endings = 0;
    bool CheckGameOver() override { return GetOverState() && endings == 0; }
    engine::Routine DoInGameOver() override {
        ++endings;
        co_return;
    }
    void SaveData() override { ++saves; }
    // The mode's part in the shared steps, as a test sets it.
    bool enlarges = false;
    std::vector<int> scored;
    bool EnlargesPickedPiece() const override { return enlarges; }
    void SetLastClearLines(int lines) { lastClear_.lines = lines; }
    void OnPlacementScored(int points) override { scored.push_back(points); }
    void NewGame() override {
        InitGame();
        gameMode = GameMode::Test;
        gameState = GameState::start;
    }
};

class FakeHistory : public ScoreHistory {
public:
    std::vector<int> scores;
    bool HasTenRecords() const override { return scores.size() > 9; }
    std::vector<int> GetScoreRecords() const override { return scores; }
    static FakeHistory Average(int avg) {
        FakeHistory h;
        h.scores.assign(10, avg);
        return h;
    }
};

struct EffectLog : RoundEffects {
    struct Shown {
        std::string kind;
        engine::Vec3 position;
        int score = 0;
        int combo = 0;
    };
    std::vector<Shown> shown;
    void PlayScoreAnim(engine::Vec3 p, int s) override { shown.push_back({"score", p, s, 0}); }
    void PlayComBoAnim(int s, int c) override { shown.push_back({"combo", {}, s, c}); }
    void PlayStrikeAnim(engine::Vec3 p, int s) override { shown.push_back({"strike", p, s, 0}); }
};

struct SoundLog : RoundSounds {
    std::vector<std::string> played;
    int clips = 5;
    void PlayInCombo() override { played.push_back("combo"); }
    void PlayInStrike(int clip) override { played.push_back("strike" + std::to_string(clip)); }
    int ComboClipCount() const override { return clips; }
};

class RoundFixture : public ::testing::Test {
protected:
    engine::App app;
    engine::GameObject* root = nullptr;
    MainMap* map = nullptr;
    SaveBox* slot = nullptr;
    std::unique_ptr<TestMode> mode;
    FakeHistory history;
    EffectLog effects;
    SoundLog sounds;

    // Boards with a hold slot override this.
    virtual bool WithHoldSlot() const { return false; }

    void SetUp() override {
        engine::Random::SetSeed(1234);
        RegisterBoardComponents();
        root = engine::GameObject::Create("ItemBoard");
        map = root->AddComponent<MainMap>();
        map->mapTransform = engine::GameObject::Create("Map", root);
        map->CreateMap(9, true);
        engine::GameObject* trayRoot = engine::GameObject::Create("Tray", root);
        for (int i = 0; i < 3; ++i)
            map->spawnLocations.emplace_back(engine::GameObject::Create("SpawnLocation" + std::to_string(i), trayRoot));
        if (WithHoldSlot()) {
            engine::GameObject* box = engine::GameObject::Create("SaveBox", root);
            slot = box->AddComponent<SaveBox>();
            slot->extraLocation = engine::GameObject::Create("ExtraLocation", box);
            map->extraArea = slot;
        }
        auto& spawner = BlockContainerSpawnManager::Instance();
        spawner.Init();
        spawner.SetScoreHistory(&history);
        spawner.NewContainerWeight();
        mode = std::make_unique<TestMode>(Links());
        mode->NewGame();
    }

    void TearDown() override {
        if (mode) mode->QuitGame();
        mode.reset();
        BlockContainerSpawnManager::Instance().SetScoreHistory(nullptr);
    }

    // What the game screen would hand a round: this board, the logged effects and sounds.
    RoundConnections Links() {
        RoundConnections links;
        links.board = map;
        links.effects = &effects;
        links.sounds = &sounds;
        return links;
    }

    BlockMap* Cell(int r, int c) const { return map->mapBlockList[r][c]; }
    void Fill(int r, int c, int count = 1) { Cell(r, c)->SetClearCount(count); }
    void FillRow(int r, std::vector<int> except = {}) {
        for (int c = 0; c < 9; ++c)
            if (std::find(except.begin(), except.end(), c) == except.end()) Fill(r, c);
    }
    void FillColumn(int c, std::vector<int> except = {}) {
        for (int r = 0; r < 9; ++r)
            if (std::find(except.begin(), except.end(), r) == except.end()) Fill(r, c);
    }
    // Every cell filled except the listed ones.
    void FillAllBut(const std::vector<Location>& holes) {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (std::find(holes.begin(), holes.end(), Location(r, c)) == holes.end()) Fill(r, c);
    }

    std::vector<BlockContainer*>& Tray() { return mode->containerManager->GetExistContainers(); }
    // Deals the given shapes into the tray slots (and `held` into the hold slot), then
    // runs the fit test as a round does after its first deal.
    void Deal(std::vector<int32_t> ids, int32_t held = -1) {
        DataMapInfo info;
        info.containersId = ids;
        if (held > 0) info.containersId.push_back(held);
        info.extraContainerId = held;
        // One position per tray piece, so a short list is not a mismatch here.
        for (size_t i = 0; i < ids.size() && i < map->spawnLocations.size(); ++i)
            info.containerLocIds.push_back(int32_t(i));
        mode->containerManager->LoadContainers(info, map->spawnLocations, slot);
        map->CheckAllContainersCanMatch(Tray());
    }

    engine::PointerEventData Pointer(BlockContainer* piece, int pointerId = 0, engine::Vec2 pos = {100, 100}) {
        engine::PointerEventData e;
        e.pointerId = pointerId;
        e.position = pos;
        e.pointerCurrentRaycast.gameObject = piece ? piece->gameObject() : nullptr;
        return e;
    }
    // The drag step at a board cell: what OnDrag does once the piece's anchor is over it.
    void HoldAt(BlockContainer* piece, int r, int c) {
        piece->MatchingAtCell(*map, Cell(r, c));
        mode->MatchLogic();
    }
    // Press, hold the anchor over (r, c), release: a whole drop through the controller.
    void Drop(BlockContainer* piece, int r, int c, int pointerId = 0) {
        auto e = Pointer(piece, pointerId);
        mode->OnPointerDown(e);
        ASSERT_EQ(mode->movingContainer.Get(), piece);
        HoldAt(piece, r, c);
        ASSERT_TRUE(piece->isMatch) << "piece " << piece->id << " does not fit at " << r << "," << c;
        mode->OnPointerUp(e);
    }
    BlockContainer* TrayPiece(int32_t id) {
        for (BlockContainer* p : Tray())
            if (p->id == id && p->blockArea == BlockArea::containerArea) return p;
        return nullptr;
    }
    // Frames of 1/60 s, each followed by the round's per-frame step as the game screen runs it.
    void RunSeconds(float s) {
        int frames = int(s * 60 + 0.5f);
        for (int i = 0; i < frames; ++i) {
            app.Tick(1.0f / 60.0f);
            if (mode && (mode->gameState == GameState::playing || mode->gameState == GameState::complete))
                mode->Update();
        }
    }
    int CountState(BlockState s) const { return nf_test::CountState(*map, s); }
    int CountHighLights() const { return nf_test::CountHighLights(*map); }
    static int LitSquares(const BlockContainer* p) {
        int n = 0;
        for (Block* b : p->blocks) n += b->HighLightShown();
        return n;
    }
};

class HoldSlotFixture : public RoundFixture {
protected:
    bool WithHoldSlot() const override { return true; }
};
