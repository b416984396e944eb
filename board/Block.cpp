/*
 * Builds one square of a piece, places it inside the piece, and draws its face and highlight. Init
 * sets the start position and angle; a later turn changes the location and the angle through
 * RedealLocation and Rotate90. During a drag MatchingByRay stores the board cell under the centre,
 * which the piece then reads. Sprite and colour changes both end in ApplyColor.
 */
#include "board/Block.h"

#include <string>

#include <nlohmann/json.hpp>

#include "board/BlockMap.h"
#include "progress/DataConfig.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Physics2D.h"

using engine::GameObject;

Block* Block::Create(GameObject* parent) {
    GameObject* go = engine::Prefabs::Instantiate("ItemBlock", parent);
    Block* block = go ? go->GetComponent<Block>() : nullptr;
    if (!block) {
        engine::Log::Error("Prefabs/ItemBlock has no Block component; a bare square is used");
        if (go) GameObject::Destroy(go);
        go = GameObject::Create("ItemBlock", parent);
        block = go->AddComponent<Block>();
    }
    go->transform().SetPosition({0, 0, 0});
    go->transform().localScale = {1, 1, 1};
    return block;
}

// Stores the current angle as originRotation for ResetRotation, so a reused square must be set to
// its upright angle before this call.
void Block::Init(Location loc, float xAnchorPos, float yAnchorPos) {
    location = loc;
    auto& rt = transform();
    rt.SetSize({DataConfig::blockSize, DataConfig::blockSize});
    rt.anchoredPosition = {xAnchorPos, yAnchorPos};
    rt.localZ = 0;
    if (GameObject* f = mFaceImg.Get()) f->SetActive(true);
    StopHighLight();
    originRotation = rt.rotationZ;
    Rename();
}

void Block::Rename() {
    gameObject()->name = "Block-" + std::to_string(location.rowIndex) + "-" + std::to_string(location.cloumnIndex);
}

void Block::MatchingByRay() {
    // Cleared first, so a miss leaves null instead of the cell from the previous step.
    matchingMapBlock_.Reset();
    BlockMap* cell = HitCell();
    // A halfFilled cell is accepted: it may carry this piece's own shadow from the step before.
    if (cell && cell->blockState != BlockState::filled) matchingMapBlock_ = cell;
}

BlockMap* Block::HitCell() const {
    engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint(transform().position().xy(), BlockMap::kLayerMask);
    return hit ? hit->gameObject()->GetComponent<BlockMap>() : nullptr;
}

void Block::RedealLocation(Location loc) {
    location = loc;
    Rename();
}

void Block::ShowHighLight() {
    if (GameObject* h = mHighLightImg.Get()) h->SetActive(true);
}

void Block::StopHighLight() {
    if (GameObject* h = mHighLightImg.Get()) h->SetActive(false);
}

bool Block::HighLightShown() const {
    GameObject* h = mHighLightImg.Get();
    return h && h->activeSelf();
}

void Block::SetImageSize(float size) { transform().SetSize({size, size}); }

void Block::SetColor(engine::Color color) {
    color_ = color;
    ApplyColor();
}

// Cancels the piece's own -90 degree turn, so the picture ends upright.
void Block::Rotate90() { transform().rotationZ += 90.0f; }

void Block::ResetRotation() { transform().rotationZ = originRotation; }

engine::Image* Block::FaceImage() const {
    const GameObject* face = mFaceImg.Get();
    if (!face) return nullptr;
    // A different face object or a lost Image causes a fresh lookup.
    if (face != faceImageOf_ || !faceImage_) {
        faceImage_ = face->GetComponent<engine::Image>();
        faceImageOf_ = face;
    }
    return faceImage_.Get();
}

std::shared_ptr<engine::Sprite> Block::GetSprite() const {
    if (auto* img = FaceImage()) return img->sprite;
    return sprite_;
}

void Block::SetSprite(std::shared_ptr<engine::Sprite> sprite) {
    sprite_ = std::move(sprite);
    ApplyColor();
}

void Block::ApplyColor() {
    if (auto* img = FaceImage()) {
        // A null sprite_ keeps whatever picture the Image already has.
        if (sprite_ && img->sprite != sprite_) img->sprite = sprite_;
        img->SetColor(color_);
    }
}

NF_LISTED_FIELDS_DEFINE(Block)
