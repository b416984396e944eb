#pragma once
// The round controller of a jigsaw level: the picture over the 10 by 10 jigsaw board, walls
// where the picture is not, and pieces cut from the finished picture waiting in a shelf. A piece
// may be dropped wherever it fits on picture cells, also over placed pieces (they go back to the
// shelf); the level is solved when every piece lies in its own place. No score, no loss.
//
// The pieces of a level are cut once (over a few frames, as a routine of the round) and kept
// in the object pool under "<level>_<piece id>"; only the latest level's pieces are kept, so
// their pictures do not pile up. A level counts as cut only when every one of its pieces is
// pooled with its target; a partial set (the round quit during the cut) is thrown away.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "jigsaw/DataPuzzleLevel.h"
#include "jigsaw/PuzzleGeometry.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Text.h"
#include "rules/GameLevelLogic.h"
#include "rules/RoundConnections.h"

class BlockMap;
class PieceContainer;

class GameJigsaw : public GameLevelLogic {
public:
    static constexpr float kResultDelay = 0.2f;
    static constexpr int kPropsPerSolve = 2;
    static constexpr const char* kSlotName = "PieceLoc";

    bool isPress = false;
    int levelId = -1;
    double scale = 0;
    engine::Ref<engine::Image> imgMask;
    engine::Ref<engine::GameObject> matchedPiecesContainer;
    engine::Ref<engine::GameObject> dragLayer;
    engine::Ref<PieceContainer> movingPiece;
    std::optional<DataPuzzleLevel> dataPuzzleLevel;
    std::map<int, bool> fullyMatchedContainerDic;
    std::map<int, engine::Ref<PieceContainer>> pieceContainerDic;
    std::map<int, std::vector<BlockMap*>> matchedMapBlocksDic;
    // The shelf slots "PieceLoc0" ... "PieceLoc14", shared by every round.
    static inline std::vector<engine::Ref<engine::GameObject>> piecesContainerParent;

    // board: the jigsaw board; picture: the image over it; placed: where placed pieces lie (a
    // sibling of the board's cell parent, same rect); dragLayer: where a held piece is kept.
    GameJigsaw(MainMap* board, engine::Image* picture, engine::GameObject* placed, engine::GameObject* dragLayer);
    // From the game screen: the jigsaw widgets of the connections; the held pieces go to the
    // object named "DragLayer" in the board's area.
    explicit GameJigsaw(const RoundConnections& connections);
    ~GameJigsaw() override;

    // Makes the 15 shelf slots under the board's first spawn location, once per run.
    static void PreCreateJigsawData(MainMap* board);
    static int ConfigUnLockScore(int level);
    // Fits an image into a box (its native size times the rounded factor); returns the factor.
    static double EnlargeImg(engine::Image& image, float w, float h);

    // Sets the level up; false when its pieces are not cut yet (or the level cannot be played:
    // then `Playable()` is false and nothing is to be cut).
    bool LoadJigsawLevel(int level);
    void LoadGame(int level) override { LoadJigsawLevel(level); }
    bool Playable() const { return dataPuzzleLevel.has_value(); }
    // Cuts the picture and makes the pieces; started as a routine of the round.
    engine::Routine CropSpriteAndCreatePieces();
    // True while the level's pieces are being cut.
    bool IsCutting() const { return cutting_; }
    // The hint: the first shelf piece flies to its place.
    void Tip() override;
    bool IsTipping() const { return usingProp; }

    // The screen's hooks: the level chosen in the browser starts (cut first when needed), the
    // label shows it, the end is checked after each placement, the shelf scrolls only while
    // no piece is held.
    void StartRound(bool continueSaved) override;
    void SetUpScreen() override;
    CheckTime InPlayCheckTime() const override { return CheckTime::AfterPlacement; }
    CheckTime GameOverCheckTime() const override { return CheckTime::AfterPlacement; }
    void InPlayCheck() override {}
    void AfterPointerEvent() override;

    bool CheckGameOver() override;
    engine::Routine DoInGameOver() override;
    void SaveData() override;
    void QuitGame() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData&) override {}
    void AfterMatchLogic() override;

    // Book-keeping.
    void InitPieceData(int id, PieceContainer* piece);
    void AddMatchedBlocks(int id, const std::vector<BlockMap*>& cells) { matchedMapBlocksDic[id] = cells; }
    void ClearMatchedBlocks(int id) { matchedMapBlocksDic[id].clear(); }
    void SetFullyMatch(int id, bool on) { fullyMatchedContainerDic[id] = on; }
    PieceContainer* GetContainer(int id) const;
    const std::vector<BlockMap*>& GetIDMatchedBlocks(int id);
    // Pieces in the order they were registered.
    std::vector<PieceContainer*> Pieces() const;
    const puzzle::Placement* placement() const { return placement_ ? &*placement_ : nullptr; }

    // Pool key of a piece.
    static std::string PieceKey(int level, int pieceId) { return std::to_string(level) + "_" + std::to_string(pieceId); }

private:
    void AddMatchedPiece();
    void HideOtherPiece();
    void CheckPieceIsFullyMatched();
    bool LoadAllPiece();
    void DropPooledPieces(bool keepThisLevel);
    void SendBack(PieceContainer* piece);

    std::optional<puzzle::Placement> placement_;
    std::vector<int> order_;  // piece ids as registered
    bool cutting_ = false;
    bool fromBoard_ = false;  // the held piece was lifted off the board
    int fileId_ = -1;
    engine::Text* label_ = nullptr;
    engine::Ref<engine::ScrollRect> shelf_;
};
