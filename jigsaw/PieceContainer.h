#pragma once
// A jigsaw piece: the squares of one piece of a puzzle, showing its own cut-out of the picture.
// It rests scaled down in a shelf slot, is held at board size while dragged, and lies on the board
// under the placed-pieces container. It fits wherever every square lands on a picture cell of
// the board (placed pieces do not block; the round sends covered pieces back).
#include <functional>
#include <memory>
#include <vector>

#include "board/BlockContainer.h"
#include "board/Location.h"
#include "jigsaw/DataPuzzlePiece.h"
#include "platform/engine/Ref.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/Image.h"

class BlockMap;
class MainMap;

class PieceContainer : public engine::FieldsT<PieceContainer, BlockContainer> {
public:
    static constexpr const char* kTypeName = "PieceContainer";
    static constexpr const char* kPrefab = "ItemPieceContainer";
    static constexpr float kCell = 144.0f;
    static constexpr float kShelfScale = 0.5f;
    static constexpr float kMoveTime = 0.3f;
    static constexpr float kTrayYOffset = 1.3f;  // world units above the finger, from the shelf

    engine::Ref<engine::Image> imgMask;
    engine::Ref<engine::Canvas> canvas;
    Location targetMatchedLoc;
    bool hasTarget = false;
    int startSortingOrder = 5;
    engine::Ref<engine::GameObject> orgrinParent;
    engine::Vec2 touchOffset;
    DataPuzzlePiece::Shape shape;
    // Where a held piece is kept while it is dragged (above the shelf's clip).
    engine::Ref<engine::GameObject> dragLayer;

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("imgMask", s.imgMask...);
        v("canvas", s.canvas...);
        v("startSortingOrder", s.startSortingOrder...);
    }

    PieceContainer() = default;
    NF_LISTED_FIELDS(PieceContainer);

    static PieceContainer* Create(engine::GameObject* parent);
    // id, shape and picture; in the slot it is made under, at shelf size.
    void Init(int pieceId, const DataPuzzlePiece::Shape& pieceShape, std::shared_ptr<engine::Sprite> picture);
    void SetTargetLoc(Location loc) {
        targetMatchedLoc = loc;
        hasTarget = true;
    }
    bool IsFullyMatched() const;
    // The board cell the anchor square lies over now (none off the board).
    BlockMap* CellUnderAnchor() const;

    void GenerateBlock() override;
    void SetParent(engine::GameObject* parent, bool resetScale) override;
    // Held (isClick): board size; resting: shelf size. Either way drawn one above its rest order.
    void SetScale(bool isClick, bool larger) override;
    void UpdateYOffset() override { yOffset = kTrayYOffset; }
    void SetYOffset(float n) { yOffset = n; }
    void UpdateTouchOffset(engine::Vec2 pointer);
    void DragMove(engine::Vec2 pointer) override;
    void DragMoveInMapArea(engine::Vec2 pointer);
    bool MatchingByFirstBlock(MainMap& mainMap) override;
    void Match(BlockSounds& sounds) override;
    void MatchToParent(BlockMap* cell, std::function<void()> callback, bool animate);
    void GoBackOriginPosition(BlockSounds& sounds) override;
    void ResetMovingState() override;
    void Reset() override;
    void SetChildTrigger(bool on);
    void AddToMatchingMapBlocks(const std::vector<BlockMap*>& cells) { matchingMapBlocks = cells; }
    engine::GameObject* Anchor() const { return anchor_.Get(); }
    // The board whose cells this piece is laid on (set by the round).
    void SetBoard(MainMap* board);

private:
    float BoardScaleHere() const;
    void SetSortingOrder(int order);
    engine::Ref<engine::GameObject> anchor_;
    std::vector<engine::Ref<engine::GameObject>> squares_;
    engine::Ref<MainMap> board_;
};
