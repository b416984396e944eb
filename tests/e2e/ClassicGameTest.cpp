// A whole classic game through the real scene and the real pointer path: a fresh store, the
// home screen, a new game, pieces dragged onto the board, a clear, the game sent to the
// background, a restart on the same store that continues it, and an ending on a board where
// nothing fits, with the result screen. The store's records are checked after each step and
// a few pixels of the drawn frames.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockMap.h"
#include "platform/engine/DrawList.h"
#include "platform/engine/ui/UIRenderer.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/headless/SceneDump.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/GameSudoku.h"
#include "shell/ShellFixture.h"
#include "ui/AnimationController.h"
#include "ui/TransformHelper.h"
#include "ui/UIGDPRConfirmDialog.h"
#include "ui/UIWin.h"
#include "ui/ZeltoAgeGate.h"
#include "platform/engine/Localization.h"

namespace {

engine::Vec2 Center(const engine::GameObject* obj) { return engine::SceneDump::ScreenRect(*obj).Center(); }

class ClassicGameTest : public ShellFixture {
protected:
    std::filesystem::path shots = std::filesystem::path(NF_BINARY_DIR) / "e2e-shots";

    void Tap(const engine::GameObject* obj) {
        ASSERT_NE(obj, nullptr);
        const engine::Vec2 p = Center(obj);
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, p});
        Frames(1);
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, p});
        Frames(1);
    }

    // Draws the frame; the picture is kept under the build folder for a look.
    std::unique_ptr<engine::OffscreenTarget> Shot(const std::string& name) {
        auto target = std::make_unique<engine::OffscreenTarget>(engine::Screen::width(), engine::Screen::height());
        engine::DrawList list;
        engine::UIRenderer::Build(app->scene(), list);
        target->Draw(list);
        std::filesystem::create_directories(shots);
        target->SavePng((shots / (name + ".png")).string());
        return target;
    }

    MainMap* Board() { return Game()->mainMap.Get(); }
    std::vector<BlockContainer*> TrayPieces() {
        std::vector<BlockContainer*> out;
        for (BlockContainer* p : *Round()->Tray())
            if (p->blockArea == BlockArea::containerArea) out.push_back(p);
        return out;
    }

    // The cells the piece covers with its matrix's top-left corner on `corner` (the anchor
    // square first), or none when it does not fit there.
    std::vector<BlockMap*> CellsFor(BlockContainer* piece, BlockMap* corner) {
        const BlockMatrix& m = *piece->originMatrix;
        if (!Board()->CheckCanMatchByMatrix(corner, m)) return {};
        int fr = -1, fc = -1;
        for (int i = 0; i < m.rows() && fr < 0; ++i)
            for (int j = 0; j < m.columns(); ++j)
                if (m(i, j) == 1) {
                    fr = i;
                    fc = j;
                    break;
                }
        BlockMap* anchor = Board()->GetCell(corner->location.rowIndex + fr, corner->location.cloumnIndex + fc);
        auto list = Board()->GetCanMatchListByContainerFirstBlock(anchor, m);
        if (list.size() != piece->blocks.size()) return {};
        for (BlockMap* c : list)
            if (c->blockState == BlockState::filled) return {};
        return list;
    }
    // The first place (row by row) the piece fits.
    std::vector<BlockMap*> FirstFit(BlockContainer* piece) {
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c)
                if (auto cells = CellsFor(piece, Board()->GetCell(r, c)); !cells.empty()) return cells;
        return {};
    }

    // Presses the piece, drags it so that its anchor square comes over `cell`, and lets go.
    void Drag(BlockContainer* piece, BlockMap* cell) {
        const engine::Vec2 press = Center(piece->gameObject());
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, press});
        Frames(1);
        ASSERT_EQ(Round()->movingContainer.Get(), piece);
        // The lifted piece keeps its offset from the finger while it follows it.
        const engine::Vec2 offset = Center(piece->firstBlock->gameObject()) - press;
        const engine::Vec2 target = Center(cell->gameObject()) - offset;
        for (int i = 1; i <= 6; ++i) {
            const float t = i / 6.0f;
            engine::Input::QueuePointer({engine::PointerPhase::Move, 0, press + (target - press) * t});
            Frames(1);
        }
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, target});
        Frames(1);
    }

    static std::vector<std::vector<int>> Counts(MainMap* map) {
        std::vector<std::vector<int>> out(9, std::vector<int>(9));
        for (int r = 0; r < 9; ++r)
            for (int c = 0; c < 9; ++c) out[r][c] = map->GetCell(r, c)->clearCount;
        return out;
    }
    std::vector<int> TrayIds() {
        std::vector<int> ids;
        for (BlockContainer* p : *Round()->Tray()) ids.push_back(p->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static bool Near(engine::Color a, const char* what, float r, float g, float b) {
        return std::abs(a.r - r) < 0.2f && std::abs(a.g - g) < 0.2f && std::abs(a.b - b) < 0.2f;
    }
};

TEST_F(ClassicGameTest, PlayLeaveContinueAndFinish) {
    // --- a fresh store: the guide opens over the home screen; its close button skips it
    keepFirstStartGuide = true;
    Boot();
    Seconds(0.5f);
    ASSERT_NE(Guide(), nullptr);
    Tap(TransformHelper::FindChild(Guide()->gameObject(), "BtnClose"));
    Seconds(0.5f);
    EXPECT_EQ(Guide(), nullptr);
    ASSERT_TRUE(Home()->IsShow());
    {
        auto frame = Shot("1-home");
        const engine::Vec2 play = Center(Home()->btnPlay->gameObject());
        engine::Color c = frame->PixelAt(int(play.x) - 60, engine::Screen::height() - int(play.y));
        EXPECT_GT(c.g, c.r + 0.15f) << "the play button is green";
    }
    auto player = Stored("PlayerInfo");
    ASSERT_TRUE(player);
    EXPECT_EQ((*player)["startTimes"], 0);

    // --- a new classic game from the play button
    Tap(Home()->btnPlay->gameObject());
    Seconds(1);
    ASSERT_TRUE(Game()->IsShow());
    ASSERT_NE(Round(), nullptr);
    EXPECT_FALSE(Home()->IsShow());
    EXPECT_EQ(Round()->gameMode, GameMode::Classic);
    EXPECT_EQ(TrayPieces().size(), 3u);
    auto level = Stored("SudokuLevel");
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)["gameState"], int(GameState::none));
    EXPECT_EQ((*level)["score"], 0);
    EXPECT_EQ((*Stored("PlayerInfo"))["startTimes"], 1);
    Shot("2-game");

    // --- drag a piece onto the board
    BlockContainer* first = TrayPieces()[0];
    const size_t squares = first->blocks.size();
    auto cells = FirstFit(first);
    ASSERT_FALSE(cells.empty());
    Drag(first, cells.front());
    Seconds(0.5f);
    for (BlockMap* c : cells) EXPECT_EQ(c->blockState, BlockState::filled) << c->gameObject()->name;
    EXPECT_EQ(Round()->gameState, GameState::playing);
    EXPECT_EQ(Round()->GetCurrentScore(), int(squares));

    // --- a clear scores and shows its effect: the rest of a row is filled, a piece completes it
    BlockContainer* second = TrayPieces()[0];
    std::vector<BlockMap*> place;
    for (int r = 8; r >= 0 && place.empty(); --r)
        for (int c = 0; c < 9 && place.empty(); ++c) place = CellsFor(second, Board()->GetCell(r, c));
    ASSERT_FALSE(place.empty());
    const int row = place.front()->location.rowIndex;
    for (int c = 0; c < 9; ++c) {
        BlockMap* cell = Board()->GetCell(row, c);
        if (std::find(place.begin(), place.end(), cell) == place.end() && !cell->IsFilled()) cell->SetClearCount(1);
    }
    const int before = Round()->GetCurrentScore();
    Drag(second, place.front());
    Seconds(0.3f);  // the score number follows the clear after a moment
    EXPECT_GT(Round()->GetCurrentScore(), before + int(second->blocks.size()));
    EXPECT_TRUE(AnimationController::Instance()->IsAnimsInPlaying());
    Shot("3-clear");
    Seconds(2.5f);
    for (int c = 0; c < 9; ++c) EXPECT_FALSE(Board()->GetCell(row, c)->IsFilled()) << "row " << row << " cleared";
    const int score = Round()->GetCurrentScore();
    EXPECT_EQ(Game()->textProgrss->text, std::to_string(score));

    // --- the game goes to the background: board, tray and score are saved
    const auto board = Counts(Board());
    const auto tray = TrayIds();
    engine::Input::QueueApp({engine::AppEvent::Focus, false});
    engine::Input::QueueApp({engine::AppEvent::Pause, true});
    Frames(1);
    level = Stored("SudokuLevel");
    ASSERT_TRUE(level);
    EXPECT_EQ((*level)["gameState"], int(GameState::playing));
    EXPECT_EQ((*level)["score"], score);
    EXPECT_EQ((*level)["mapInfo"]["mapMatrix"].get<std::vector<std::vector<int>>>(), board);
    auto savedIds = (*level)["mapInfo"]["containersId"].get<std::vector<int>>();
    std::sort(savedIds.begin(), savedIds.end());
    EXPECT_EQ(savedIds, tray);

    // --- a restart on the same store continues the same game
    Restart();
    Seconds(0.5f);
    EXPECT_EQ(Guide(), nullptr) << "the guide opens by itself only on the first start";
    // A returning player is asked for data consent first, then for an age.
    ASSERT_NE(Control()->uiGDPRConfirm.Get(), nullptr);
    Tap(Control()->uiGDPRConfirm->mAgreeBtn->gameObject());
    Seconds(0.5f);
    ZeltoAgeGate* gate = engine::Scene::Current()->FindObjectOfType<ZeltoAgeGate>();
    ASSERT_NE(gate, nullptr);
    Tap(gate->uiSliderBackground.Get());
    Tap(gate->uiConfirmBtn->gameObject());
    Seconds(0.5f);
    ASSERT_TRUE(Home()->IsShow());
    EXPECT_TRUE(Home()->hasGameRecord);
    Tap(Home()->btnPlay->gameObject());
    Seconds(1.5f);
    ASSERT_NE(Round(), nullptr);
    EXPECT_EQ(Round()->GetCurrentScore(), score);
    EXPECT_EQ(Game()->textProgrss->text, std::to_string(score));
    EXPECT_EQ(Counts(Board()), board);
    EXPECT_EQ(TrayIds(), tray);
    Shot("4-continued");
    engine::Localization::SetLanguage("Français");  // the longest new-best text
    Game()->goBestScoreTag->SetActive(true);
    Frames(1);
    Shot("4-newbest-tag-fr");
    Game()->goBestScoreTag->SetActive(false);
    engine::Localization::SetLanguage("English");

    // --- a saved game on which nothing fits ends at once and shows the result
    Game()->Close(false);
    Frames(2);
    level = Stored("SudokuLevel");
    ASSERT_TRUE(level);
    auto& matrix = (*level)["mapInfo"]["mapMatrix"];
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) matrix[r][c] = (r % 2 == 0 && c % 2 == 0) ? 0 : 1;  // single holes only
    std::vector<int> big;
    for (const BlockStyle& s : BlockContainerSpawnManager::Instance().allBlockStyles) {
        int n = 0;
        for (int i = 0; i < s.matrix->rows(); ++i)
            for (int j = 0; j < s.matrix->columns(); ++j) n += (*s.matrix)(i, j) == 1;
        if (n >= 2 && big.size() < 3) big.push_back(s.id);
    }
    (*level)["mapInfo"]["containersId"] = big;
    (*level)["mapInfo"]["containerLocIds"] = std::vector<int>{0, 1, 2};
    (*level)["mapInfo"]["extraContainerId"] = -1;
    (*level)["score"] = 130;
    (*level)["gameState"] = int(GameState::playing);
    engine::Prefs().SetString("SudokuLevel", level->dump());
    engine::Prefs().Flush();
    Restart();
    Seconds(0.5f);
    Tap(Home()->btnPlay->gameObject());
    Seconds(1);
    ASSERT_NE(Round(), nullptr);
    EXPECT_EQ(Round()->gameState, GameState::complete);
    EXPECT_TRUE(app->scene().FindObjectsOfType<UIWin>().empty());  // the ending takes its time
    Seconds(4);
    auto wins = app->scene().FindObjectsOfType<UIWin>();
    ASSERT_EQ(wins.size(), 1u);
    ASSERT_NE(wins.front()->textScore.Get(), nullptr);
    EXPECT_EQ(wins.front()->textScore->text, "130");
    Shot("5-result");
    level = Stored("SudokuLevel");
    EXPECT_EQ((*level)["gameState"], int(GameState::complete));
    player = Stored("PlayerInfo");
    EXPECT_EQ((*player)["bestScoreEver"], 130);
}

}  // namespace
