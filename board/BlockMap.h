#pragma once
// One board cell: its state, its clear count (obstacles need several clears) and the
// pictures that show its block, the dragged piece's shadow, hints and highlights.
#include <cstdint>
#include <memory>
#include <string>

#include "board/BitBoard.h"
#include "board/BlockArea.h"
#include "board/BlockState.h"
#include "board/Location.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/Tween.h"
#include "progress/DataConfig.h"

namespace engine {
class Image;
}

class BlockMap : public engine::FieldsT<BlockMap> {
public:
    static constexpr const char* kTypeName = "BlockMap";
    // Cells are the only objects on this hit-test layer; pieces find cells through it.
    static constexpr int kLayer = 9;
    static constexpr int kLayerMask = 1 << kLayer;
    // Board geometry in canvas units.
    static constexpr float kBlockMapSize = DataConfig::blockMapSize;
    static constexpr float kBlockMapSpacing = DataConfig::blockMapSpacing;
    static constexpr float kScaleFactor = 0.97f;
    static constexpr const char* kTagUntagged = "Untagged";
    static constexpr const char* kTagCollectItem = "CollectItem";

    // The cell's state, read like a plain field. Only the cell's own operations change it,
    // so the board's bit mirror (which the fit tests read) always follows.
    class State {
    public:
        State() = default;
        operator BlockState() const { return value_; }
        bool operator==(BlockState s) const { return value_ == s; }

    private:
        friend class BlockMap;
        BlockState value_ = BlockState::unfilled;
    };

    BlockArea blockArea = BlockArea::mainMapArea;
    State blockState;
    engine::Ref<engine::GameObject> mFaceImg;
    engine::Ref<engine::GameObject> mHintImg;
    engine::Ref<engine::GameObject> mHightLightImg;
    engine::Ref<engine::GameObject> mFailImg;
    engine::Ref<engine::GameObject> imgObstacleParent;
    engine::Ref<engine::GameObject> effectObstacle;
    Location location;
    int32_t clearCount = 0;
    const float scaleFactor = kScaleFactor;
    engine::Ref<engine::Tween> shrinkTween;  // running shrink of the clear

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mFaceImg", s.mFaceImg...);
        v("mHintImg", s.mHintImg...);
        v("mHightLightImg", s.mHightLightImg...);
        v("mFailImg", s.mFailImg...);
        v("imgObstacleParent", s.imgObstacleParent...);
        v("effectObstacle", s.effectObstacle...);
    }

    BlockMap() = default;
    NF_LISTED_FIELDS(BlockMap);

    // A cell from "Prefabs/BlockMap" under parent (a bare cell, with a logged error, when
    // the template is missing).
    static BlockMap* Create(engine::GameObject* parent);

    virtual int CompareTo(const BlockMap* other) const;
    virtual void Init(Location loc);
    virtual void InitInJigsaw(Location loc);
    void Init();

    void SetBlockState(BlockState state) { SetState(state); }
    void ResetBlockState() { SetState(BlockState::unfilled); }
    BlockState GetBlockState() const { return blockState; }
    bool IsFilled() const { return blockState == BlockState::filled; }
    // The board's mirror that follows this cell's state at its location (none: no board).
    void AttachMirror(std::shared_ptr<BitBoard> mirror);

    void SetImage(std::shared_ptr<engine::Sprite> sprite);
    void SetColor(engine::Color color);
    void SetClearCount(int32_t count);
    void MiniusClearCount(int32_t count);
    void ShowMatchShadowImage(std::shared_ptr<engine::Sprite> sprite);
    void HideMatchingImage();
    void ShowMatchImage(std::shared_ptr<engine::Sprite> sprite);
    void ShowHighLight();
    void StopHighLight();
    void ShowHintImg();
    void HideHintImg();
    void PlayClearedAnim();
    void ObstacleClearAnim();
    void ShrinkClearAnim();
    void AnimReset();
    void Reset();

    // What the face currently shows (the model of the picture; the image follows it).
    bool FaceShown() const;
    const std::shared_ptr<engine::Sprite>& faceSprite() const { return faceSprite_; }
    engine::Color faceColor() const { return faceColor_; }
    bool HighLightShown() const;
    bool HintShown() const;
    bool HintPulsing() const;
    // Obstacle layer images currently shown (children of the obstacle parent).
    int VisibleObstacleLayers() const;

private:
    void SetState(BlockState state);
    void ResetVisuals();
    void ShowFace(std::shared_ptr<engine::Sprite> sprite, engine::Color color);
    void HideFace();
    void ApplyFace();
    // Obstacle layers follow clearCount: layer k is shown exactly when k < clearCount - 1.
    void SyncObstacleLayers();
    void KillHintTween();
    void KillShrinkTween();
    void KillFaceTween();

    std::shared_ptr<engine::Sprite> faceSprite_;
    engine::Color faceColor_ = engine::Color::White();
    engine::Ref<engine::Tween> hintTween_;
    engine::Ref<engine::Tween> faceTween_;
    std::shared_ptr<BitBoard> mirror_;
    // The face's Image, found once per face object: the shadow recolours faces on every
    // drag step and a lookup by type walks the components.
    engine::Ref<engine::Image> faceImage_;
};
