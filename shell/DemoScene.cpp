#include "shell/DemoScene.h"

#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/BlockSounds.h"
#include "board/BoardComponents.h"
#include "board/DataBlockStyles.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/App.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprites.h"
#include "platform/engine/ui/Text.h"
#include "ui/CoroutineController.h"
#include "ui/GameObjectPool.h"

using namespace engine;

namespace {

// The board is drawn at this scale; the tray at the scale where a picked-up piece
// (2.52 times its tray size) has the board's pitch, so its shadow lines up under it.
constexpr float kBoardScale = 0.68f;
constexpr float kPitch = BlockMap::kBlockMapSize + BlockMap::kBlockMapSpacing;
constexpr float kTrayScale = kPitch * kBoardScale / (BlockContainer::kTrayBlockSize * BlockContainer::kPickedScaleLarger);
constexpr int kTraySlots = 3;

const char* const kColours[] = {"block_red_x144",  "block_orange_x144", "block_yellow_x144", "block_green_x144",
                                "block_cyan_x144", "block_blue_x144",   "block_purple_x144", "block_pink_x144"};

class DemoSounds : public BlockSounds {
public:
    void PlayInPlaceBlock() override { AudioDevice::Current().PlayEffect("mPlaceBlock"); }
    void PlayInBackBlock() override { AudioDevice::Current().PlayEffect("mBackBlock"); }
    void PlayInRotation() override { AudioDevice::Current().PlayEffect("mRotate"); }
};
DemoSounds gSounds;

Image* AddImage(GameObject* obj, const std::string& sprite, Vec2 size) {
    auto* img = obj->AddComponent<Image>();
    if (!sprite.empty()) img->SetSprite(sprite);
    obj->transform().sizeDelta = size;
    return img;
}

class DemoRound;

// Sits on a piece's touch area and hands its pointer events to the round.
class DemoPieceInput : public ComponentT<DemoPieceInput>, public IPointerDownHandler, public IDragHandler,
                       public IPointerUpHandler {
public:
    static constexpr const char* kTypeName = "DemoPieceInput";
    DemoRound* round = nullptr;
    bool held = false;
    BlockContainer* Piece() const { return gameObject()->GetComponentInParent<BlockContainer>(); }
    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
};

// A pared-down round for the demo: deals pieces, follows the drag, places, clears and
// runs the fit test after every move.
class DemoRound : public ComponentT<DemoRound> {
public:
    static constexpr const char* kTypeName = "DemoRound";
    MainMap* map = nullptr;
    SaveBox* saveBox = nullptr;
    std::vector<GameObject*> slots;
    std::vector<BlockContainer*> tray;
    Text* counter = nullptr;
    int placed = 0, lines = 0;

    // Shape ids for the next deal; 0 draws one at random.
    std::vector<int> nextDeal;

    void Deal() {
        tray.clear();
        const auto& all = DataBlockStyles::Shared().GetAllStyles();
        for (size_t s = 0; s < slots.size(); ++s) {
            GameObject* slot = slots[s];
            int wanted = s < nextDeal.size() ? nextDeal[s] : 0;
            const BlockStyle* found = wanted ? DataBlockStyles::Shared().FindStyle(wanted, "demo deal") : nullptr;
            const BlockStyle& style = found ? *found : all[Random::Range(0, static_cast<int>(all.size()))];
            const std::string key = std::to_string(style.id);
            BlockContainer* piece = nullptr;
            if (GameObject* pooled = GameObjectPool::Instance()->FindGo(key)) {
                piece = pooled->GetComponent<BlockContainer>();
                piece->SetParent(slot, true);
                piece->ShowSpawnAnim();
            } else {
                piece = BlockContainer::Create(slot);
                if (!piece->Init(style)) continue;
                GameObjectPool::Instance()->Add(key, piece->gameObject());
            }
            if (GameObject* touch = piece->triggerArea.Get(); touch && !touch->GetComponent<DemoPieceInput>())
                touch->AddComponent<DemoPieceInput>()->round = this;
            auto sprite = Sprites::Get(kColours[Random::Range(0, static_cast<int>(std::size(kColours)))]);
            for (Block* b : piece->blocks) b->SetSprite(sprite);
            piece->ShowRotationIcon(true);
            tray.push_back(piece);
        }
        nextDeal.clear();
        FitTest();
    }

    void FitTest() {
        std::vector<BlockContainer*> waiting = tray;
        if (BlockContainer* parked = Parked()) waiting.push_back(parked);
        map->CheckAllContainersCanMatch(waiting);
        bool any = false;
        for (BlockContainer* p : waiting) any |= p->canPlace;
        if (!waiting.empty() && !any) {
            if (counter) counter->text = "No space - the board starts again";
            CoroutineController::DoWaitToDo(1.5f, [this] { Restart(); });
        }
    }

    BlockContainer* Parked() const {
        if (!saveBox || !saveBox->extraLocation) return nullptr;
        for (auto& ch : saveBox->extraLocation->children())
            if (auto* p = ch->GetComponent<BlockContainer>(); p && ch->activeSelf()) return p;
        return nullptr;
    }

    void Restart() {
        for (auto& row : map->mapBlockList)
            for (BlockMap* c : row) c->Init();
        placed = lines = 0;
        for (BlockContainer* p : tray) Recycle(p);
        if (BlockContainer* parked = Parked()) {
            parked->InOutExtraArea(false, saveBox);
            Recycle(parked);
        }
        saveBox->Init();
        Prefill();
        Deal();
        UpdateCounter();
    }

    // A board one dot away from clearing row 6 and column 4 at once (through an obstacle),
    // where no row has room for the 1 by 5 piece dealt beside it, so that one shows greyed.
    void Prefill() {
        auto base = Sprites::Get("block_base_x144");
        for (int c = 0; c < 9; ++c)
            if (c != 4) Fill(6, c, 1, base);
        for (int r = 0; r < 9; ++r)
            if (r != 6) Fill(r, 4, 1, base);
        Fill(6, 8, 3, base);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (r != 1 || c != 1) Fill(r, c, 1, base);
        nextDeal = {1, 0, 5};
    }

    void Fill(int r, int c, int count, const std::shared_ptr<Sprite>& sprite) {
        BlockMap* cell = map->mapBlockList[r][c];
        cell->SetClearCount(count);
        cell->SetImage(sprite);
    }

    void Recycle(BlockContainer* p) {
        p->Reset();
        GameObjectPool::Instance()->CollectObject(p->gameObject());
        std::erase(tray, p);
    }

    void UpdateCounter() {
        if (counter)
            counter->text = "Placed " + std::to_string(placed) + "   Lines " + std::to_string(lines);
    }

    // --- drag, as the round's input does it
    void Press(BlockContainer* p, Vec2 pos) {
        p->UpdateTouchPos(pos, true);
        p->ClickScale(true);
        p->UpdateYOffset();
        p->DragMove(pos);
        Move(p, pos);
    }
    void Move(BlockContainer* p, Vec2 pos) {
        p->UpdateTouchPos(pos, false);
        p->DragMove(pos);
        p->CheckInMoving();
        p->MatchingByFirstBlock(*map);
        map->CheckFullFilled(*p);
        // The piece's own squares light up where their cells are about to clear.
        for (size_t i = 0; i < p->blocks.size(); ++i) {
            bool lit = false;
            if (p->isMatch && i < p->matchingMapBlocks.size())
                for (const auto& l : map->canClearList)
                    lit = lit || std::find(l.begin(), l.end(), p->matchingMapBlocks[i]) != l.end();
            lit ? p->blocks[i]->ShowHighLight() : p->blocks[i]->StopHighLight();
        }
    }
    void Release(BlockContainer* p, Vec2 pos) {
        p->UpdateTouchPos(pos, false);
        p->CheckIsMoveOrRotate();
        if (p->canRotate) {
            // A tap turns the piece a quarter; it goes back to its place first.
            p->MatchingAtCell(*map, nullptr);
            map->CheckFullFilled(*p);
            p->StopShowTipMatchImage();
            p->SetScale(false, true);
            p->GoBackOriginPosition();
            p->ResetMovingState();
            p->RotateInClockWise();
            FitTest();
            return;
        }
        Move(p, pos);
        p->StopShowTipMatchImage();
        if (p->isMatch) {
            p->Match();
            ++placed;
            std::erase(tray, p);
            p->Reset();
            GameObjectPool::Instance()->CollectObject(p->gameObject());
            map->ClearBlocks();
            lines += map->GetClearCount();
            if (map->GetClearCount() > 0)
                AudioDevice::Current().PlayEffect("mCombos" + std::to_string(std::min(7, map->GetClearCount() - 1)));
            UpdateCounter();
            if (tray.empty()) Deal();
            else FitTest();
            return;
        }
        p->SetScale(false, true);
        if (p->canPlaceinExtraArea && p->blockArea == BlockArea::containerArea && saveBox->GetEmpty()) {
            std::erase(tray, p);
            p->MoveToTransferStation(saveBox->extraLocation.Get());
            if (tray.empty()) Deal();
            else FitTest();
        } else {
            p->GoBackOriginPosition();
            for (Block* b : p->blocks) b->StopHighLight();
        }
        p->ResetMovingState();
    }
};

void DemoPieceInput::OnPointerDown(PointerEventData& e) {
    if (auto* p = Piece()) {
        held = true;
        round->Press(p, e.position);
    }
}
void DemoPieceInput::OnDrag(PointerEventData& e) {
    if (auto* p = Piece(); p && held) round->Move(p, e.position);
}
void DemoPieceInput::OnPointerUp(PointerEventData& e) {
    if (auto* p = Piece(); p && held) {
        held = false;
        round->Release(p, e.position);
    }
}

}  // namespace

void BuildDemoScene(App& app) {
    RegisterBoardComponents();
    BlockSounds::Set(&gSounds);

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    auto* scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = static_cast<float>(Screen::width()) / Screen::height() < 0.5625f ? 0.5f : 1.0f;

    GameObject* bg = GameObject::Create("Background", canvasObj);
    AddImage(bg, "bg_main", {0, 0})->raycastTarget = false;
    bg->transform().Stretch();

    GameObject* title = GameObject::Create("Title", canvasObj);
    title->transform().anchoredPosition = {0, 820};
    title->transform().sizeDelta = {1000, 120};
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "Ninefold";
    titleText->fontSize = 84;
    titleText->bold = true;

    GameObject* counterObj = GameObject::Create("Counter", canvasObj);
    counterObj->transform().anchoredPosition = {0, 710};
    counterObj->transform().sizeDelta = {1000, 70};
    auto* counter = counterObj->AddComponent<Text>();
    counter->text = "Drag a piece onto the board, tap it to turn it";
    counter->fontSize = 40;
    counter->SetColor({0.85f, 0.88f, 1, 1});

    // The board area: panel, then the board component on "ItemBoard", cells under "Map".
    const float gridSide = 9 * kPitch - BlockMap::kBlockMapSpacing;
    GameObject* center = GameObject::Create("Center", canvasObj);
    AddImage(center, "board_panel", {gridSide * kBoardScale + 40, gridSide * kBoardScale + 40})->type =
        Image::Type::Sliced;
    center->GetComponent<Image>()->raycastTarget = false;
    center->transform().anchoredPosition = {0, 130};
    GameObject* itemBoard = GameObject::Create("ItemBoard", center);
    itemBoard->transform().sizeDelta = {gridSide, gridSide};
    itemBoard->transform().localScale = {kBoardScale, kBoardScale, 1};
    GameObject* mapObj = GameObject::Create("Map", itemBoard);
    mapObj->transform().sizeDelta = {gridSide, gridSide};
    auto* map = itemBoard->AddComponent<MainMap>();
    map->mapTransform = mapObj;
    map->mapBgTransform = mapObj;

    // Tray slots and the hold slot beside them.
    GameObject* trayObj = GameObject::Create("Tray", canvasObj);
    trayObj->transform().anchoredPosition = {-110, -660};
    trayObj->transform().sizeDelta = {780, 300};
    trayObj->transform().localScale = {1, 1, 1};
    auto* round = canvasObj->AddComponent<DemoRound>();
    round->map = map;
    round->counter = counter;
    for (int s = 0; s < kTraySlots; ++s) {
        GameObject* slot = GameObject::Create("Slot" + std::to_string(s), trayObj);
        slot->transform().anchoredPosition = {(s - 1) * 260.0f, 0};
        slot->transform().sizeDelta = {260 / kTrayScale, 300 / kTrayScale};
        slot->transform().localScale = {kTrayScale, kTrayScale, 1};
        round->slots.push_back(slot);
        map->spawnLocations.emplace_back(slot);
    }
    GameObject* boxObj = GameObject::Create("SaveBox", canvasObj);
    AddImage(boxObj, "panel_slot", {230, 230})->type = Image::Type::Sliced;
    boxObj->GetComponent<Image>()->raycastTarget = false;
    boxObj->transform().anchoredPosition = {400, -660};
    auto* box = boxObj->AddComponent<SaveBox>();
    box->boxCollider2d = boxObj->AddComponent<BoxCollider2D>();
    GameObject* extra = GameObject::Create("ExtraLocation", boxObj);
    extra->transform().sizeDelta = {230 / kTrayScale, 230 / kTrayScale};
    extra->transform().localScale = {kTrayScale * 0.85f, kTrayScale * 0.85f, 1};
    box->extraLocation = extra;
    map->extraArea = box;
    round->saveBox = box;

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EventSystem>();
    Canvas::ForceUpdateCanvases(&app.scene());

    map->CreateMap(9, true);
    box->Init();
    round->Prefill();
    round->Deal();
    AudioDevice::Current().PlayMusic("mBGM", true);
}
