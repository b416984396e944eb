#pragma once
// One square of a piece. During a drag it remembers the board cell under it.
#include <memory>

#include "board/BlockMap.h"
#include "board/Location.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"
#include "platform/engine/ui/Image.h"

class Block : public engine::FieldsT<Block> {
public:
    static constexpr const char* kTypeName = "Block";

    engine::Ref<engine::GameObject> mFaceImg;
    engine::Ref<engine::GameObject> mHighLightImg;
    Location location;
    float originRotation = 0;  // local z angle when initialised

    template <class V, class... S>
    static void Fields(V&& v, S&... s) {
        v("mFaceImg", s.mFaceImg...);
        v("mHighLightImg", s.mHighLightImg...);
    }

    Block() = default;
    NF_LISTED_FIELDS(Block);

    // A square from "Prefabs/ItemBlock" under parent (bare, with a logged error, when missing).
    static Block* Create(engine::GameObject* parent);

    void Init(Location loc, float xAnchorPos, float yAnchorPos);
    // The cell under the square's centre on the cells' hit layer, unless it is filled.
    void MatchingByRay();
    void RedealLocation(Location loc);
    void ShowHighLight();
    void StopHighLight();
    bool HighLightShown() const;
    void SetImageSize(float size);
    void SetColor(engine::Color color);
    engine::Color color() const { return color_; }
    void Rotate90();
    void ResetRotation();

    BlockMap* matchingMapBlock() const { return matchingMapBlock_.Get(); }
    void SetMatchingMapBlock(BlockMap* cell) { matchingMapBlock_ = cell; }

    // The square's picture (also the shadow it casts on the board).
    std::shared_ptr<engine::Sprite> GetSprite() const;
    void SetSprite(std::shared_ptr<engine::Sprite> sprite);

private:
    void Rename();
    BlockMap* HitCell() const;
    void ApplyColor();
    // The face's Image, looked up once per face object: the fit tests recolour every tray
    // piece after each move, and a component lookup by type costs more than the rest.
    engine::Image* FaceImage() const;
    engine::Ref<BlockMap> matchingMapBlock_;
    mutable engine::Ref<engine::Image> faceImage_;
    mutable const engine::GameObject* faceImageOf_ = nullptr;
    engine::Color color_ = engine::Color::White();
    std::shared_ptr<engine::Sprite> sprite_;
};
