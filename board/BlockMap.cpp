/*
 * Holds one board cell: its state, its count of clears left and the pictures that show them. State
 * changes here pass through SetState, which also copies them into an attached BitBoard. A drag
 * step marks the cell halfFilled with a faint face, a drop makes it filled, and a clear runs in
 * two steps: MiniusClearCount lowers the count first, then PlayClearedAnim brings the pictures in
 * line. Child objects and tweens may be absent, and the methods check for that.
 */
#include "board/BlockMap.h"

#include <algorithm>
#include <string_view>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "ui/UISpritePool.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprites.h"

using engine::Color;
using engine::GameObject;

namespace {
void SetActive(const engine::Ref<GameObject>& g, bool on) {
    if (GameObject* o = g.Get()) o->SetActive(on);
}
// The tag is a string; a view compares the lengths first, so other tags cost no string compare.
bool IsCollectItem(const GameObject& g) { return std::string_view(g.tag) == BlockMap::kTagCollectItem; }
bool IsActive(const engine::Ref<GameObject>& g) {
    GameObject* o = g.Get();
    return o && o->activeSelf();
}
}  // namespace

BlockMap* BlockMap::Create(GameObject* parent) {
    GameObject* go = engine::Prefabs::Instantiate("BlockMap", parent);
    BlockMap* cell = go ? go->GetComponent<BlockMap>() : nullptr;
    if (!cell) {
        engine::Log::Error("Prefabs/BlockMap has no BlockMap component; a bare cell is used");
        if (go) GameObject::Destroy(go);
        go = GameObject::Create("BlockMap", parent);
        cell = go->AddComponent<BlockMap>();
    }
    go->transform().SetLocalPosition({0, 0, 0});
    go->transform().localScale = {1, 1, 1};
    return cell;
}

void BlockMap::SetState(BlockState state) {
    blockState.value_ = state;
    if (mirror_) mirror_->Set(location.rowIndex, location.cloumnIndex, state);
}

// Attach after location is set: the current state is written at that row and column at once. Null
// detaches.
void BlockMap::AttachMirror(std::shared_ptr<BitBoard> mirror) {
    mirror_ = std::move(mirror);
    if (mirror_) mirror_->Set(location.rowIndex, location.cloumnIndex, blockState);
}

// Orders by row, then column, so (0, 5) comes before (1, 0); a null cell sorts first.
int BlockMap::CompareTo(const BlockMap* other) const {
    if (!other) return 1;
    if (location.rowIndex != other->location.rowIndex)
        return location.rowIndex < other->location.rowIndex ? -1 : 1;
    if (location.cloumnIndex != other->location.cloumnIndex)
        return location.cloumnIndex < other->location.cloumnIndex ? -1 : 1;
    return 0;
}

void BlockMap::Init(Location loc) {
    Init();
    location = loc;
    GameObject* go = gameObject();
    go->layer = kLayer;
    // Scales the holder between cell and face; when the face hangs directly on the cell nothing is
    // scaled, or the cell itself would change size.
    if (GameObject* face = mFaceImg.Get(); face && face->parent() && face->parent() != go)
        face->parent()->transform().localScale = {kScaleFactor, kScaleFactor, 1};
    auto& rt = go->transform();
    rt.SetSize({kBlockMapSize, kBlockMapSize});
    const float pitch = kBlockMapSize + kBlockMapSpacing;
    // Row numbers grow downwards while y grows upwards, hence the minus.
    rt.anchoredPosition = {loc.cloumnIndex * pitch, -loc.rowIndex * pitch};
    go->name = "BlockMap-" + std::to_string(loc.rowIndex) + "-" + std::to_string(loc.cloumnIndex);
}

void BlockMap::InitInJigsaw(Location loc) {
    Init();
    // Follows Init, which hides the face; an empty jigsaw cell still shows a picture.
    ShowFace(UISpritePool::Instance().SpriteOrLoad("block_bg_x144"), Color::White());
    location = loc;
    GameObject* go = gameObject();
    go->layer = kLayer;
    auto& rt = go->transform();
    rt.SetSize({kBlockMapSize, kBlockMapSize});
    rt.anchoredPosition = {loc.cloumnIndex * kBlockMapSize, -loc.rowIndex * kBlockMapSize};
    go->name = "JigsawMap-" + std::to_string(loc.rowIndex) + "-" + std::to_string(loc.cloumnIndex);
}

void BlockMap::Init() {
    // Zero before ResetVisuals, because SyncObstacleLayers reads it.
    clearCount = 0;
    ResetVisuals();
    gameObject()->tag = kTagUntagged;
    SetState(BlockState::unfilled);
}

void BlockMap::ResetVisuals() {
    KillFaceTween();
    KillHintTween();
    KillShrinkTween();
    HideFace();
    SetActive(mHintImg, false);
    SetActive(mFailImg, false);
    SetActive(mHightLightImg, false);
    SyncObstacleLayers();
}

void BlockMap::SetImage(std::shared_ptr<engine::Sprite> sprite) { ShowFace(std::move(sprite), Color::White()); }

void BlockMap::SetColor(Color color) {
    faceColor_ = color;
    ApplyFace();
}

// A count of 1 is a plain filled cell, 3 is a filled cell with two obstacle layers, and 0 or less
// empties it. The face is not touched.
void BlockMap::SetClearCount(int32_t count) {
    clearCount = std::max(0, count);
    SetState(count <= 0 ? BlockState::unfilled : BlockState::filled);
    SyncObstacleLayers();
}

// From 3, a drop of 2 leaves 1 and the cell stays filled; another 1 empties it. The count never
// goes below zero.
void BlockMap::MiniusClearCount(int32_t count) {
    // The model clears now; the face and the layers follow in PlayClearedAnim.
    if (clearCount - count <= 0) SetState(BlockState::unfilled);
    clearCount = std::max(0, clearCount - count);
}

void BlockMap::ShowMatchShadowImage(std::shared_ptr<engine::Sprite> sprite) {
    ShowFace(std::move(sprite), Color(1, 1, 1, 0.3f));
    SetState(BlockState::halfFilled);
}

// Empties the cell whatever its state, so callers check for halfFilled first.
void BlockMap::HideMatchingImage() {
    HideFace();
    SetState(BlockState::unfilled);
}

void BlockMap::ShowMatchImage(std::shared_ptr<engine::Sprite> sprite) {
    ShowFace(std::move(sprite), Color::White());
    SetState(BlockState::filled);
    if (GameObject* face = mFaceImg.Get()) {
        // Puts the scale back to 1 before the new pop from 0.8 starts.
        KillFaceTween();
        faceTween_ = &engine::Tween::Scale(face, 1.0f, 0.2f).From(0.8f);
    }
}

void BlockMap::ShowHighLight() {
    if (IsCollectItem(*gameObject())) return;
    SetActive(mHightLightImg, true);
}

void BlockMap::StopHighLight() {
    if (IsCollectItem(*gameObject())) return;
    SetActive(mHightLightImg, false);
}

void BlockMap::ShowHintImg() {
    if (HintShown()) return;
    SetActive(mHintImg, true);
    auto* img = mHintImg ? mHintImg->GetComponent<engine::Image>() : nullptr;
    if (!img) return;
    // One pulse per cell: a second hint must not stack another endless tween on the image.
    KillHintTween();
    hintTween_ = &engine::Tween::Fade(img, 0.4f, 1.0f).From(1.0f).SetEase(engine::Ease::InSine).SetLoops(-1, engine::LoopType::Yoyo);
}

// The pulse can stop anywhere between 0.4 and 1, so alpha is restored after the tween is killed.
void BlockMap::HideHintImg() {
    KillHintTween();
    if (auto* img = mHintImg ? mHintImg->GetComponent<engine::Image>() : nullptr) img->SetAlpha(1);
    SetActive(mHintImg, false);
}

// Expects the count already lowered by MiniusClearCount. Above zero, layers come off and the
// highlight ends at once; at zero the highlight is left on because it is the image ShrinkClearAnim
// shrinks.
void BlockMap::PlayClearedAnim() {
    if (clearCount > 0) {
        ObstacleClearAnim();
        StopHighLight();
    } else {
        HideFace();
        SetActive(effectObstacle, false);
        SyncObstacleLayers();
        ShrinkClearAnim();
    }
}

void BlockMap::ObstacleClearAnim() {
    SetActive(effectObstacle, true);
    if (auto* fx = effectObstacle ? effectObstacle->GetComponent<engine::ParticleEffect>() : nullptr) fx->Play();
    // A drop of several counts at once (the revive lowers by two) hides every layer it owes.
    SyncObstacleLayers();
}

// The cell keeps its tag until AnimReset, 0.6 seconds later; without a highlight image that
// happens at once.
void BlockMap::ShrinkClearAnim() {
    KillShrinkTween();
    GameObject* h = mHightLightImg.Get();
    if (!h) {
        AnimReset();
        return;
    }
    shrinkTween = &engine::Tween::Scale(h, 0.0f, 0.6f).From(1.0f).OnComplete([this] { AnimReset(); });
}

void BlockMap::AnimReset() {
    gameObject()->tag = kTagUntagged;
    SetActive(mHightLightImg, false);
    if (GameObject* h = mHightLightImg.Get()) {
        h->transform().localScale = {1, 1, 1};
        h->transform().rotationZ = 0;
    }
}

// Leaves hint, fail image and highlight as they are; ResetVisuals handles those.
void BlockMap::Reset() {
    clearCount = 0;
    SetState(BlockState::unfilled);
    gameObject()->tag = kTagUntagged;
    KillFaceTween();
    HideFace();
    SyncObstacleLayers();
}

bool BlockMap::FaceShown() const { return IsActive(mFaceImg); }
bool BlockMap::HighLightShown() const { return IsActive(mHightLightImg); }
bool BlockMap::HintShown() const { return IsActive(mHintImg); }

int BlockMap::VisibleObstacleLayers() const {
    GameObject* parent = imgObstacleParent.Get();
    // Children keep their own active flag under a hidden parent, so they must not be counted then.
    if (!parent || !parent->activeSelf()) return 0;
    int n = 0;
    for (auto& ch : parent->children()) n += ch->activeSelf();
    return n;
}

void BlockMap::ShowFace(std::shared_ptr<engine::Sprite> sprite, Color color) {
    faceSprite_ = std::move(sprite);
    faceColor_ = color;
    SetActive(mFaceImg, true);
    ApplyFace();
}

void BlockMap::HideFace() { SetActive(mFaceImg, false); }

void BlockMap::ApplyFace() {
    GameObject* face = mFaceImg.Get();
    if (!face) return;
    engine::Image* img = faceImage_.Get();
    if (!img || img->gameObject() != face) {
        img = face->GetComponent<engine::Image>();
        faceImage_ = img;
    }
    if (!img) return;
    // A null sprite keeps the picture already on the Image and changes only the colour.
    if (faceSprite_) img->sprite = faceSprite_;
    img->SetColor(faceColor_);
}

void BlockMap::SyncObstacleLayers() {
    GameObject* parent = imgObstacleParent.Get();
    if (!parent) return;
    // The first count is the block itself: a count of 3 shows children 0 and 1, a count of 1 shows
    // none.
    const int layers = std::max(0, clearCount - 1);
    parent->SetActive(layers > 0);
    for (size_t k = 0; k < parent->childCount(); ++k) parent->GetChild(k)->SetActive(int(k) < layers);
    if (layers == 0) SetActive(effectObstacle, false);
}

void BlockMap::KillHintTween() {
    if (engine::Tween* t = hintTween_.Get()) t->Kill();
    hintTween_.Reset();
}

// Killing can leave the highlight at a size between 0 and 1, so the scale is restored for the next
// use.
void BlockMap::KillShrinkTween() {
    if (engine::Tween* t = shrinkTween.Get()) t->Kill();
    shrinkTween.Reset();
    if (GameObject* h = mHightLightImg.Get()) h->transform().localScale = {1, 1, 1};
}

void BlockMap::KillFaceTween() {
    if (engine::Tween* t = faceTween_.Get()) t->Kill();
    faceTween_.Reset();
    if (GameObject* f = mFaceImg.Get()) f->transform().localScale = {1, 1, 1};
}

bool BlockMap::HintPulsing() const {
    engine::Tween* t = hintTween_.Get();
    return t && t->IsActive();
}

NF_LISTED_FIELDS_DEFINE(BlockMap)
