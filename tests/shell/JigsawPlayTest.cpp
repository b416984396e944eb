// Jigsaw play through the real game screen: pieces cut from the picture, dropped where a finger
// would drop them, the hint, the end of a level, and the cut's and the pieces' lifetime.
#include <algorithm>
#include <set>

#include "ShellFixture.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "jigsaw/GameJigsaw.h"
#include "jigsaw/PieceContainer.h"
#include "jigsaw/UIJigsaw.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Sprites.h"
#include "rules/PropType.h"
#include "shell/ScriptGameProbe.h"
#include "shell/standin/StandInServices.h"
#include "ui/GameObjectPool.h"

namespace {

class JigsawPlayTest : public ShellFixture {
protected:
    GameJigsaw* Jigsaw() { return ScriptGameProbe::Jigsaw(); }

    // Starts a level from the game screen and waits for its pieces.
    void Start(int level) {
        if (UIJigsaw* b = Control()->uiJigsaw.Get()) b->selectedLevelId = level;
        Game()->StartNewGame(GameMode::JigsawLevel);
        for (int i = 0; i < 120 && Jigsaw() && Jigsaw()->IsCutting(); ++i) Frames(1);
        Frames(2);
        ASSERT_NE(Jigsaw(), nullptr);
        ASSERT_FALSE(Jigsaw()->IsCutting());
    }

    // A finger presses the piece (in the shelf or on the board), drags it over 8 frames so its
    // anchor square comes over (row, col), and lifts. False when nothing was picked up.
    bool Drop(int pieceId, int row, int col) {
        std::string why;
        auto press = ScriptGameProbe::JigsawPressPoint("piece:" + std::to_string(pieceId), why);
        if (!press) return false;
        engine::Vec2 at = *press;
        engine::Input::QueuePointer({engine::PointerPhase::Down, 0, at});
        Frames(1);
        ScriptGameProbe probe;
        for (int step = 8; step >= 1; --step) {
            auto aim = probe.DropPoint(row, col, at, why);
            if (!aim) {
                engine::Input::QueuePointer({engine::PointerPhase::Up, 0, at});
                Frames(1);
                return false;
            }
            at = at + (*aim - at) * (1.0f / step);
            engine::Input::QueuePointer({engine::PointerPhase::Move, 0, at});
            Frames(1);
        }
        engine::Input::QueuePointer({engine::PointerPhase::Up, 0, at});
        Frames(1);
        return true;
    }

    const DataPuzzlePiece& Info(int id) {
        for (const auto& p : Jigsaw()->dataPuzzleLevel->PiecesInfo)
            if (p.id == id) return p;
        ADD_FAILURE() << "no piece " << id;
        return Jigsaw()->dataPuzzleLevel->PiecesInfo.front();
    }
    PieceContainer* Piece(int id) { return Jigsaw()->GetContainer(id); }
    bool InShelf(int id) { return Piece(id)->blockArea == BlockArea::containerArea && Piece(id)->gameObject()->activeInHierarchy(); }
    std::optional<Location> At(int id) {
        PieceContainer* p = Piece(id);
        if (p->blockArea != BlockArea::mainMapArea) return std::nullopt;
        BlockMap* c = p->CellUnderAnchor();
        return c ? std::optional<Location>(c->location) : std::nullopt;
    }
    // Piece ids of the level in the order they were made.
    std::vector<int> Ids() {
        std::vector<int> ids;
        for (PieceContainer* p : Jigsaw()->Pieces()) ids.push_back(p->id);
        return ids;
    }
    // Jigsaw pieces kept in the object pool, by level.
    static std::map<int, int> PooledPieces() {
        std::map<int, int> out;
        for (const auto& [key, list] : GameObjectPool::Instance()->cache) {
            const auto bar = key.find('_');
            if (bar == std::string::npos || key.find_first_not_of("0123456789_") != std::string::npos) continue;
            for (const auto& ref : list)
                if (ref.Get() && !ref->IsDestroying()) ++out[std::stoi(key.substr(0, bar))];
        }
        return out;
    }
};

}  // namespace

TEST_F(JigsawPlayTest, EveryPieceAtItsTargetSolvesTheLevelAndOpensTheNext) {
    Boot();
    const int propsBefore = PlayerManager::Instance().GetProp(static_cast<int>(PropType::rotate));
    Start(1);
    const auto ids = Ids();
    ASSERT_FALSE(ids.empty());
    for (size_t k = 0; k < ids.size(); ++k) {
        const DataPuzzlePiece& info = Info(ids[k]);
        ASSERT_TRUE(Drop(info.id, info.targetMatchLoc.rowIndex, info.targetMatchLoc.cloumnIndex)) << info.id;
        EXPECT_EQ(At(info.id), info.targetMatchLoc) << info.id;
        EXPECT_TRUE(Jigsaw()->fullyMatchedContainerDic[info.id]) << info.id;
        if (k + 1 < ids.size()) EXPECT_NE(Jigsaw()->gameState, GameState::complete);
    }
    EXPECT_EQ(Jigsaw()->gameState, GameState::complete);
    Seconds(0.5f);
    ASSERT_NE(Control()->uiJigsawAccount.Get(), nullptr) << "no result after the solve";
    EXPECT_TRUE(Control()->uiJigsawAccount->firstWin);
    PlayerManager& pm = PlayerManager::Instance();
    EXPECT_TRUE(pm.IsJigsawLevelFinished(1));
    EXPECT_EQ(pm.GetReachLevelId(), 2);
    EXPECT_EQ(pm.GetProp(static_cast<int>(PropType::rotate)), propsBefore + GameJigsaw::kPropsPerSolve);
    const auto& events = standin::Get().analytics.events;
    EXPECT_NE(std::find(events.begin(), events.end(), "Jigsaw_Finish:1"), events.end());
}

TEST_F(JigsawPlayTest, DropsOnWallsOffTheBoardAndOverOtherPieces) {
    Boot();
    Start(1);
    const auto ids = Ids();
    ASSERT_GE(ids.size(), 3u);
    const DataPuzzlePiece& a = Info(ids[0]);
    const DataPuzzlePiece& b = Info(ids[1]);
    // A wall cell of the level: the board's corner is never picture.
    ASSERT_EQ(Jigsaw()->dataPuzzleLevel->BoardInfo[0][0], 1);
    struct Case {
        const char* what;
        int row, col;
    } refused[] = {{"on a wall", 0, 0}, {"partly off the board", 9, 9}};
    for (const Case& c : refused) {
        ASSERT_TRUE(Drop(a.id, c.row, c.col)) << c.what;
        EXPECT_TRUE(InShelf(a.id)) << c.what << ": the piece should be back in its slot";
        EXPECT_FALSE(Jigsaw()->fullyMatchedContainerDic[a.id]) << c.what;
        EXPECT_EQ(Jigsaw()->mainMap->GetCell(0, 0)->GetBlockState(), BlockState::filled) << c.what;
    }
    // Piece b at a's target: it lies there (picture cells) but does not count.
    ASSERT_TRUE(Drop(b.id, a.targetMatchLoc.rowIndex, a.targetMatchLoc.cloumnIndex));
    if (At(b.id)) {
        EXPECT_FALSE(Jigsaw()->fullyMatchedContainerDic[b.id]);
        // Piece a dropped at its own target sends the misplaced b back if they share a cell.
        ASSERT_TRUE(Drop(a.id, a.targetMatchLoc.rowIndex, a.targetMatchLoc.cloumnIndex));
        EXPECT_EQ(At(a.id), a.targetMatchLoc);
        EXPECT_TRUE(Jigsaw()->fullyMatchedContainerDic[a.id]);
        EXPECT_TRUE(InShelf(b.id)) << "a piece under a drop goes back to its slot";
        EXPECT_TRUE(Jigsaw()->GetIDMatchedBlocks(b.id).empty());
    } else {
        EXPECT_TRUE(InShelf(b.id));
    }
    // A placed piece picked up again and dropped on a wall goes back to the shelf, and its cells
    // are free again.
    ASSERT_TRUE(Drop(a.id, 0, 0));
    EXPECT_TRUE(InShelf(a.id));
    for (Location l : puzzle::CellsAt(a.pieceShape, a.targetMatchLoc))
        EXPECT_EQ(Jigsaw()->mainMap->GetCell(l.rowIndex, l.cloumnIndex)->GetBlockState(), BlockState::unfilled);
    EXPECT_NE(Jigsaw()->gameState, GameState::complete);
}

TEST_F(JigsawPlayTest, ADropOverTwoPlacedPiecesSendsBothBack) {
    Boot();
    Start(1);
    const auto ids = Ids();
    // Find two placed pieces that a third piece can cover at once: place every piece but one at
    // its target, then drop the last one at each target of the others; whenever its cells meet
    // two pieces, both must go back.
    bool seen = false;
    for (size_t k = 1; k < ids.size(); ++k) {
        const DataPuzzlePiece& p = Info(ids[k]);
        ASSERT_TRUE(Drop(p.id, p.targetMatchLoc.rowIndex, p.targetMatchLoc.cloumnIndex));
    }
    const DataPuzzlePiece& mover = Info(ids[0]);
    for (int r = 0; r < 10 && !seen; ++r)
        for (int c = 0; c < 10 && !seen; ++c) {
            // Which placed pieces the mover would cover here, from the puzzle's own data.
            std::set<int> under;
            bool fits = true;
            for (Location l : puzzle::CellsAt(mover.pieceShape, Location(r, c))) {
                if (l.rowIndex < 0 || l.cloumnIndex < 0 || l.rowIndex > 9 || l.cloumnIndex > 9 ||
                    Jigsaw()->dataPuzzleLevel->BoardInfo[l.rowIndex][l.cloumnIndex] != 0) {
                    fits = false;
                    break;
                }
                for (int id : ids)
                    if (id != mover.id)
                        for (BlockMap* cell : Jigsaw()->GetIDMatchedBlocks(id))
                            if (cell->location == l) under.insert(id);
            }
            if (!fits || under.size() < 2) continue;
            seen = true;
            ASSERT_TRUE(Drop(mover.id, r, c));
            EXPECT_EQ(At(mover.id), Location(r, c));
            for (int id : under) {
                EXPECT_TRUE(InShelf(id)) << "piece " << id << " was under the drop";
                EXPECT_FALSE(Jigsaw()->fullyMatchedContainerDic[id]);
            }
        }
    EXPECT_TRUE(seen) << "level 1 has no place where one piece covers two others";
}

TEST_F(JigsawPlayTest, TheHintFliesTheFirstShelfPieceHomeAndSolvesTheLastOne) {
    Boot();
    Start(1);
    const auto ids = Ids();
    const DataPuzzlePiece& first = Info(ids[0]);
    Jigsaw()->Tip();
    EXPECT_TRUE(Jigsaw()->IsTipping());
    Jigsaw()->Tip();  // a second hint while one flies changes nothing
    Seconds(0.5f);
    EXPECT_FALSE(Jigsaw()->IsTipping());
    EXPECT_EQ(At(first.id), first.targetMatchLoc);
    EXPECT_TRUE(Jigsaw()->fullyMatchedContainerDic[first.id]);
    // Every other piece but the last by hand; the hint lays the last and the level is solved.
    for (size_t k = 1; k + 1 < ids.size(); ++k) {
        const DataPuzzlePiece& p = Info(ids[k]);
        ASSERT_TRUE(Drop(p.id, p.targetMatchLoc.rowIndex, p.targetMatchLoc.cloumnIndex));
    }
    Jigsaw()->Tip();
    Seconds(0.4f);
    EXPECT_EQ(Jigsaw()->gameState, GameState::complete);
}

TEST_F(JigsawPlayTest, WithEveryPieceOnTheBoardTheHintDoesNothing) {
    Boot();
    Start(1);
    const auto ids = Ids();
    // Every piece on the board: nothing is left in the shelf for the hint.
    for (int id : ids) {
        const DataPuzzlePiece& p = Info(id);
        ASSERT_TRUE(Drop(p.id, p.targetMatchLoc.rowIndex, p.targetMatchLoc.cloumnIndex));
    }
    ASSERT_EQ(Jigsaw()->gameState, GameState::complete);
    Jigsaw()->Tip();
    EXPECT_FALSE(Jigsaw()->IsTipping());
}

TEST_F(JigsawPlayTest, LeavingDuringTheCutLeavesNoHalfSetAndOnlyTheLatestLevelsPiecesLive) {
    Boot();
    // Level 1 started and left at once, twice, while its pieces are being cut.
    for (int i = 0; i < 2; ++i) {
        if (UIJigsaw* b = Control()->uiJigsaw.Get()) b->selectedLevelId = 1;
        Game()->StartNewGame(GameMode::JigsawLevel);
        Frames(2);
        ASSERT_TRUE(Jigsaw() && Jigsaw()->IsCutting());
        Game()->QuitGame(false);
    }
    Start(1);
    const size_t count = Jigsaw()->dataPuzzleLevel->PiecesInfo.size();
    EXPECT_EQ(Ids().size(), count);
    for (PieceContainer* p : Jigsaw()->Pieces()) EXPECT_TRUE(p->hasTarget) << p->id;
    Frames(1);  // the thrown-away sets are destroyed at the end of a frame
    EXPECT_EQ(PooledPieces(), (std::map<int, int>{{1, static_cast<int>(count)}}));

    // Level 2 replaces level 1's pieces; going back to 1 cuts it again.
    PlayerManager::Instance().FinishJigsawLevel(1, TimerUtils::Now());
    Game()->QuitGame(false);
    Start(2);
    Frames(1);
    EXPECT_EQ(PooledPieces(), (std::map<int, int>{{2, static_cast<int>(Jigsaw()->dataPuzzleLevel->PiecesInfo.size())}}));
    Game()->QuitGame(false);
    Start(1);
    Frames(1);
    EXPECT_EQ(PooledPieces(), (std::map<int, int>{{1, static_cast<int>(count)}}));
    // And the level still plays to the end.
    for (int id : Ids()) {
        const DataPuzzlePiece& p = Info(id);
        ASSERT_TRUE(Drop(p.id, p.targetMatchLoc.rowIndex, p.targetMatchLoc.cloumnIndex));
    }
    EXPECT_EQ(Jigsaw()->gameState, GameState::complete);
}

TEST_F(JigsawPlayTest, LeavingUnsolvedReportsAFailAndRestartKeepsTheLevel) {
    Boot();
    Start(3);
    const DataPuzzlePiece& p = Info(Ids()[0]);
    ASSERT_TRUE(Drop(p.id, p.targetMatchLoc.rowIndex, p.targetMatchLoc.cloumnIndex));
    Game()->QuitGame(true);
    const auto& events = standin::Get().analytics.events;
    EXPECT_NE(std::find(events.begin(), events.end(), "Jigsaw_Fail:3"), events.end());
    EXPECT_FALSE(PlayerManager::Instance().IsJigsawLevelFinished(3));
    // Restarted: the same level from its shelf.
    Start(3);
    EXPECT_EQ(Jigsaw()->levelId, 3);
    for (int id : Ids()) EXPECT_TRUE(InShelf(id)) << id;
    EXPECT_EQ(Jigsaw()->gameState, GameState::start);
}

TEST_F(JigsawPlayTest, TheShelfScrollsOnlyWhileNoPieceIsHeld) {
    Boot();
    Start(1);
    engine::ScrollRect* shelf = Game()->mScrollRect.Get();
    ASSERT_NE(shelf, nullptr);
    EXPECT_TRUE(shelf->enabled());
    std::string why;
    auto press = ScriptGameProbe::JigsawPressPoint("shelf:0", why);
    ASSERT_TRUE(press) << why;
    engine::Input::QueuePointer({engine::PointerPhase::Down, 0, *press});
    Frames(1);
    EXPECT_TRUE(Jigsaw()->isPress);
    EXPECT_FALSE(shelf->enabled());
    engine::Input::QueuePointer({engine::PointerPhase::Up, 0, *press});
    Frames(1);
    EXPECT_FALSE(Jigsaw()->isPress);
    EXPECT_TRUE(shelf->enabled());
    // Released over the shelf: back in its slot, nothing placed.
    for (int id : Ids()) EXPECT_TRUE(InShelf(id)) << id;
}
