#pragma once
// Shared set-up of the level tests: a scratch resource folder searched before the shipped
// assets, and a live 9 by 9 board.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "board/BlockMap.h"
#include "board/BoardComponents.h"
#include "board/MainMap.h"
#include "platform/engine/App.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/Resources.h"
#include "platform/engine/ui/Image.h"

// Files written under `folder` are resources ("Config/..." relative to it); the shipped
// assets stay reachable behind it.
class ScratchResources : public ::testing::Test {
protected:
    std::filesystem::path folder;
    std::vector<std::filesystem::path> savedRoots;

    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& ch : name)
            if (ch == '/') ch = '_';
        // The process id keeps test runs of several checkouts at once out of each other's way.
        folder = std::filesystem::temp_directory_path() / ("nf_levels_" + name + "_" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        savedRoots = engine::Resources::Roots();
        std::vector<std::filesystem::path> roots{folder};
        roots.insert(roots.end(), savedRoots.begin(), savedRoots.end());
        engine::Resources::SetRoots(roots);
    }
    void TearDown() override {
        engine::Resources::SetRoots(savedRoots);
        std::filesystem::remove_all(folder);
    }
    void Write(const std::string& relative, const std::string& text) {
        auto path = folder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string Folder() const { return folder.string() + "/"; }
};

class LevelBoard : public ScratchResources {
protected:
    engine::App app;
    engine::GameObject* root = nullptr;
    MainMap* map = nullptr;

    void SetUp() override {
        ScratchResources::SetUp();
        RegisterBoardComponents();
        auto& reg = engine::ComponentRegistry::Instance();
        if (!reg.Has("Image")) reg.Register<engine::Image>();
        map = MakeBoard("ItemBoard");
    }
    MainMap* MakeBoard(const std::string& name) {
        root = engine::GameObject::Create(name);
        MainMap* board = root->AddComponent<MainMap>();
        board->mapTransform = engine::GameObject::Create("Map", root);
        board->CreateMap(9, true);
        return board;
    }
    static BlockMap* Cell(MainMap* board, int r, int c) { return board->mapBlockList[r][c]; }
    BlockMap* Cell(int r, int c) const { return map->mapBlockList[r][c]; }
    // Clear counts of the board, row by row.
    static std::vector<std::vector<int>> Counts(MainMap* board) {
        std::vector<std::vector<int>> out;
        for (auto& row : board->mapBlockList) {
            out.emplace_back();
            for (BlockMap* c : row) out.back().push_back(c->clearCount);
        }
        return out;
    }
};
