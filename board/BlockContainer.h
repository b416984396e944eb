#pragma once
// A piece: the squares of one catalogue shape that the player drags from the tray onto
// the board. It keeps the catalogue matrix and its current, possibly turned, matrix.
#include <cstdint>
#include <functional>
#include <vector>

#include "board/BlockArea.h"
#include "board/BlockMatrix.h"
#include "board/BlockStyle.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Tween.h"

class BlockSounds;
class Block;
class BlockMap;
class MainMap;
class SaveBox;

class BlockContainer : public engine::FieldsT<BlockContainer> {
public:
    static constexpr const char* kTypeName = "BlockContainer";
    // Finger travel (screen pixels, either axis) above which a touch is a drag, not a tap.
    static constexpr float kMoveThreshold = 35.0f;
    static constexpr float kPickedScaleLarger = 2.52f;
    static constexpr float kPickedScale = 2.4f;
    static constexpr float kPickedBlockSize = 51.0f;  // 56 - 5: a gap shows between squares
    static constexpr float kTrayBlockSize = 56.0f;
    static constexpr float kSpawnDropY = -1150.0f;
    static constexpr float kSpawnTime = 0.3f;
    static constexpr float kRotateTime = 0.2f;
    static constexpr float kResetRotateTime = 0.1f;
    static constexpr float kDragZ = 90.0f;
    static inline const engine::Color kDisabledColor{0.8f, 0.8f, 0.8f, 1.0f};

    int32_t id = 0;
    bool canMove = false;
    bool isMatch = false;
    bool canPlace = true;
    bool canPlaceinExtraArea = false;
    bool isSymmetry = false;
    bool canRotate = false;
    Block* firstBlock = nullptr;
    BlockArea blockArea = BlockArea::containerArea;
    std::vector<Block*> blocks;
    std::vector<BlockMap*> matchingMapBlocks;
    std::function<void()> afterMatchCallBack;
    std::function<void()> afterRotationCallBack;
    BlockMatrixPtr originMatrix;
    BlockMatrixPtr transferMatrix;
    bool canTip = false;
    float yOffset = 1.1f;
    engine::Vec2 beginTouchPos;
    engine::Vec2 endTouchPos;
    float originRotation = 0;
    engine::Ref<engine::Tween> rotateTweener;  // running quarter turn
    engine::Ref<engine::Tween> moveTween;
    engine::Ref<SaveBox> extraArea;
    std::vector<BlockMap*> tipCanMatchList;
    engine::Ref<engine::GameObject> triggerArea;
    engine::Ref<engine::GameObject> goRotationTip;
    engine::Ref<engine::GameObject> blockParent;  // the first child: squares live under it

    // A copy has no squares of its own until it builds them (GenerateBlock).
    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("triggerArea", s.triggerArea...);
        v("goRotationTip", s.goRotationTip...);
        v("blockParent", s.blockParent...);
    }

    BlockContainer() = default;
    NF_LISTED_FIELDS(BlockContainer);

    static BlockContainer* Create(engine::GameObject* parent);
    int32_t GetId() const { return id; }

    // False, with a logged error, for a style without a usable matrix: no piece is built.
    bool Init(const BlockStyle& blockStyle);
    virtual void GenerateBlock();
    // Gives the squares the shape's colour.
    void PaintBlocks();
    virtual void SetParent(engine::GameObject* parent, bool resetScale);
    virtual void ShowSpawnAnim();
    void SetTrigger(bool isOn);
    bool TriggerOn() const;

    void UpdateTouchPos(engine::Vec2 touchPos, bool begin);
    void CheckIsMoveOrRotate();
    void ClickScale(bool larger);
    virtual void SetScale(bool isClick, bool larger);
    virtual void UpdateYOffset();
    virtual void DragMove(engine::Vec2 inputPosition);
    virtual void CheckInMoving();
    void CheckCanPlaceInExtraArea();
    // The placement rule while dragged: finds the cells the piece would cover here, casts its
    // shadow on them (matchingMapBlocks) and says whether it fits. A mode with its own rule
    // (jigsaw pieces on their own cells) overrides it.
    virtual bool MatchingByFirstBlock(MainMap& mainMap);
    // The same once the cell under the anchor square is known (none: no fit here).
    bool MatchingAtCell(MainMap& mainMap, BlockMap* underAnchor);
    void HideShadowImage();
    // The piece's sounds come from whoever moves it (the round's).
    virtual void Match(BlockSounds& sounds);
    virtual void GoBackOriginPosition(BlockSounds& sounds);
    virtual void InDisableState();
    virtual void InEnableState();
    virtual void ResetMovingState();

    void MoveToTransferStation(engine::GameObject* parent, BlockSounds& sounds);
    void InOutExtraArea(bool isIn, SaveBox* slot);

    void ShowRotationIcon(bool isOn);
    void RotateInClockWise(BlockSounds& sounds);
    void DoRotate90();
    static BlockMatrixPtr MatrixTransfer(const BlockMatrixPtr& oldMatrix);
    void MatrixToLocation(const BlockMatrixPtr& matrix);
    void UpdateFirstBlock();
    bool CheckSymmetry() const;
    static bool Compare(const BlockMatrixPtr& afterMatrix, const BlockMatrixPtr& beforeMatrix);
    bool CheckShapeChanged() const;
    void ResetRotation(bool force);
    void ResetRotationState(bool force);
    bool IsRotating() const;

    void SetCanTip(bool can) { canTip = can; }
    void AddToTipList(const std::vector<BlockMap*>& tipList);
    void ShowTipMatchImage();
    void StopShowTipMatchImage();
    void RestTipState();

    virtual void Reset();

private:
    // Takes the shadow off the board (halfFilled cells back to unfilled) together with the
    // highlight of the lines it would have cleared, when the piece leaves without a drop.
    void RemoveShadowAndHighLight();
    void KillRotateTween();
    void KillMoveTween();
    engine::Ref<MainMap> lastMap_;  // the board the shadow was cast on
    std::vector<BlockMap*> covered_;  // a drag step's cells, kept to reuse its buffer
    engine::Ref<engine::Tween> spawnTween_;
    std::vector<engine::Ref<Block>> spareBlocks_;  // hidden squares a rebuilt piece did not need
};
