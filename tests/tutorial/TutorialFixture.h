#pragma once
// A tutorial round on a live 9 by 9 board with the guide's one tray position, over a fresh
// preference store and a scratch resource folder searched before the shipped assets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/BoardComponents.h"
#include "board/DataBlockStyles.h"
#include "board/MainMap.h"
#include "levels/LevelManager.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/PrefsStore.h"
#include "platform/engine/Random.h"
#include "platform/engine/Resources.h"
#include "progress/PlayerManager.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/GameTutorial.h"
#include "rules/TutorialGuide.h"
#include "support/FreshStore.h"

struct GuideLog : TutorialGuide {
    std::vector<float> nextSteps;
    int loopClosed = 0;
    void ShowNextTutorial(float time) override { nextSteps.push_back(time); }
    void CloseLoopAnim() override { ++loopClosed; }
};

class TutorialFixture : public ::testing::Test {
protected:
    engine::App app;
    engine::GameObject* root = nullptr;
    MainMap* map = nullptr;
    std::unique_ptr<GameTutorial> round;
    GuideLog guide;
    std::filesystem::path dir;
    std::filesystem::path scratch;
    std::vector<std::filesystem::path> savedRoots;

    void SetUp() override {
        dir = nf_test::UseFreshDataDir("tutorial");
        ASSERT_FALSE(dir.empty());
        scratch = dir / "assets";
        std::filesystem::create_directories(scratch);
        savedRoots = engine::Resources::Roots();
        std::vector<std::filesystem::path> roots{scratch};
        roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
        engine::Resources::SetRoots(roots);
        engine::Random::SetSeed(77);
        engine::Input::Reset();
        PlayerManager::Instance() = PlayerManager();
        PlayerManager::Instance().Init();
        RegisterBoardComponents();
        root = engine::GameObject::Create("ItemBoard");
        map = root->AddComponent<MainMap>();
        map->mapTransform = engine::GameObject::Create("Map", root);
        map->CreateMap(9, true);
        map->spawnLocations.emplace_back(engine::GameObject::Create("Pos0", root));
        BlockContainerSpawnManager::Instance().Init();
        RoundConnections connections;
        connections.board = map;
        round = std::make_unique<GameTutorial>(connections, &guide);
    }

    void TearDown() override {
        if (round) round->QuitGame();
        round.reset();
        engine::Resources::SetRoots(savedRoots);
        engine::SetPrefs(std::make_unique<engine::PrefsStore>(dir / "unused" / "prefs.json"));
        std::filesystem::remove_all(dir);
    }

    // A tutorial level of the scratch folder, number n (1-based).
    void WriteLevel(int n, const std::string& text) {
        auto path = scratch / "Config/TutorialsLevels" / ("TutorialsLevel" + std::to_string(n) + ".txt");
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    BlockMap* Cell(int r, int c) const { return map->mapBlockList[r][c]; }
    std::vector<BlockContainer*>& Tray() { return round->containerManager->GetExistContainers(); }
    int Filled() const { return int(map->GetFilledMapBlocks().size()); }

    // A drag that ends with the anchor square over (r, c): press, move, the board's fit and
    // clear test, then the guide's check when `check` is set, and the release.
    bool DropAt(BlockContainer* piece, int r, int c) {
        engine::PointerEventData e;
        e.position = {100, 100};
        e.pointerCurrentRaycast.gameObject = piece->gameObject();
        round->OnPointerDown(e);
        if (round->movingContainer.Get() != piece) return false;
        piece->MatchingAtCell(*map, Cell(r, c));
        round->MatchLogic();
        const bool fits = piece->isMatch;
        round->OnPointerUp(e);
        return fits;
    }
    void RunSeconds(float s) { app.Run(int(s * 60 + 0.5f)); }

    // Every key of the preference store with its value, to show that nothing was written.
    static std::map<std::string, std::string> StoreSnapshot() {
        std::map<std::string, std::string> out;
        engine::PrefsStore& store = engine::Prefs();
        for (const std::string& key : store.Keys())
            out[key] = store.GetString(key) + "|" + std::to_string(store.GetInt(key)) + "|" +
                       std::to_string(store.GetFloat(key));
        return out;
    }
};
