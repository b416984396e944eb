/*
 * Builds a playable board entirely in code and runs a round on it. BuildDemoScene creates the
 * canvas, the board, the tray and the hold slot, then joins board, sounds and effects to a
 * DemoRound through RoundConnections. DemoRoundDriver keeps that round alive, passes it the
 * pointer events, steps it in LateUpdate and starts its ending, which deals a new game. The cells
 * and the spawner must be ready before NewGame, which resets the cells and deals the first tray.
 */
#include "shell/DemoScene.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/BlockSounds.h"
#include "board/BoardComponents.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "levels/DataMapInfo.h"
#include "platform/engine/App.h"
#include "platform/engine/Audio.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Sequence.h"
#include "platform/engine/Tween.h"
#include "platform/engine/ui/BoxCollider2D.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasScaler.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Sprites.h"
#include "platform/engine/ui/Text.h"
#include "rules/BlockContainerSpawnManager.h"
#include "rules/GameLevelLogic.h"
#include "rules/RoundEffects.h"
#include "rules/RoundRandom.h"
#include "rules/RoundSounds.h"
#include "rules/ScoreHistory.h"

using namespace engine;

namespace {

// The board is drawn at this scale; the tray at the scale where a picked-up piece
// (2.4 times its tray size outside the classic game) has the board's pitch, so its
// shadow lines up under it.
constexpr float kBoardScale = 0.68f;
// The distance from one cell to the next: its side plus the gap.
constexpr float kPitch = BlockMap::kBlockMapSize + BlockMap::kBlockMapSpacing;
// Solved from tray scale * block size * picked scale = pitch * board scale, so a change to the
// board's scale or pitch carries over to the tray.
constexpr float kTrayScale = kPitch * kBoardScale / (BlockContainer::kTrayBlockSize * BlockContainer::kPickedScale);
constexpr int kTraySlots = 3;

const char* const kColours[] = {"block_red_x144",  "block_orange_x144", "block_yellow_x144", "block_green_x144",
                                "block_cyan_x144", "block_blue_x144",   "block_purple_x144", "block_pink_x144"};

// An empty sprite name leaves the image without a sprite. The image is returned so that the caller
// can set its type or take it out of raycasts.
Image* AddImage(GameObject* obj, const std::string& sprite, Vec2 size) {
    auto* img = obj->AddComponent<Image>();
    if (!sprite.empty()) img->SetSprite(sprite);
    obj->transform().sizeDelta = size;
    return img;
}

class DemoSounds : public RoundSounds {
public:
    void PlayInPlaceBlock() override { AudioDevice::Current().PlayEffect("mPlaceBlock"); }
    void PlayInBackBlock() override { AudioDevice::Current().PlayEffect("mBackBlock"); }
    void PlayInRotation() override { AudioDevice::Current().PlayEffect("mRotate"); }
    void PlayInCombo() override { AudioDevice::Current().PlayEffect("mCombo"); }
    // The clip number becomes part of the effect's name: clip 3 plays "mCombos3".
    void PlayInStrike(int clip) override { AudioDevice::Current().PlayEffect("mCombos" + std::to_string(clip)); }
    int ComboClipCount() const override { return 8; }
};

// Score numbers and combo banners as labels that float up and fade over the board.
class DemoEffects : public RoundEffects {
public:
    engine::Ref<GameObject> layer;  // gone with the demo's scene: then nothing floats
    void PlayScoreAnim(Vec3 position, int score) override { Float(position, "+" + std::to_string(score), 56); }
    void PlayStrikeAnim(Vec3 position, int score) override { Float(position, "Good +" + std::to_string(score), 60); }
    // A combo comes without a position, so its label starts at the layer itself, which
    // BuildDemoScene puts over the middle of the board.
    void PlayComBoAnim(int score, int comboCount) override {
        if (GameObject* l = layer.Get())
            Float(l->transform().position(), "x" + std::to_string(comboCount) + "  +" + std::to_string(score), 84);
    }

private:
    void Float(Vec3 world, const std::string& text, int size) {
        if (!layer) return;
        GameObject* go = GameObject::Create("Effect", layer.Get());
        go->transform().sizeDelta = {700, 120};
        auto* t = go->AddComponent<Text>();
        t->text = text;
        t->fontSize = size;
        t->bold = true;
        // A label floats over the board and must not catch the touches meant for what lies below
        // it.
        t->raycastTarget = false;
        t->SetColor({1, 0.92f, 0.45f, 1});
        // The position is set before the tween is made, because the tween's target is the local
        // height read at that moment plus 120.
        go->transform().SetPosition(world);
        Sequence& s = Sequence::Create();
        s.Append(Tween::LocalMoveY(go, go->transform().localPosition().y + 120, 1.0f));
        // Runs beside the move: half a second of delay and half a second of fading end together
        // with the one-second rise, and then the label is destroyed.
        s.Join(Tween::Fade(t, 0, 0.5f).SetDelay(0.5f));
        s.AppendCallback([go] { GameObject::Destroy(go); });
        // The callback above holds a plain pointer, so the sequence is tied to the label in case
        // the scene destroys the label first.
        s.SetLink(*go);
    }
};

// The demo deals the "easy" mix of a new player.
class NoHistory : public ScoreHistory {
public:
    bool HasTenRecords() const override { return false; }
    std::vector<int> GetScoreRecords() const override { return {}; }
};

// These three are static because the round and the spawner are given their addresses, which must
// stay valid after BuildDemoScene returns.
DemoSounds gSounds;
DemoEffects gEffects;
NoHistory gHistory;

// The demo's round: the shared round rules with rotation mode on and nothing charged or
// saved. A board where nothing fits says so and starts again.
class DemoRound : public GameLevelLogic {
public:
    // The label belongs to the scene, not to the round; it may be null, so it is checked before
    // use.
    Text* counter = nullptr;
    // Lines cleared since the last NewGame, shown beside the score.
    int lines = 0;
    // True from the start of the ending until NewGame. CheckGameOver answers false meanwhile,
    // which keeps the driver from starting a second ending in the next frame.
    bool ending = false;

    explicit DemoRound(const RoundConnections& connections) : GameLevelLogic(connections) {
        InitMainMapData(connections.board);
        // The callback is a member of the round itself, so the captured this lasts as long as the
        // callback does.
        afterMatchGameCB = [this] {
            lines += LastClear().lines;
        };
    }
    bool CheckGameOver() override { return GetOverState() && !ending; }
    Routine DoInGameOver() override {
        ending = true;
        if (counter) counter->text = "No space - the board starts again";
        AudioDevice::Current().PlayEffect("mGameOver");
        // Leaves the message readable for a moment; the driver does not write the score over it
        // while ending is true.
        co_await WaitSeconds(1.5f);
        NewGame();
    }
    void SaveData() override {}
    void UseProp(BlockContainer*) override {}  // turning is free here

    void NewGame() override {
        // Runs first, so that the mode, state and counters set below are the ones that stand.
        InitGame();
        gameMode = GameMode::Test;
        gameState = GameState::start;
        ending = false;
        lines = 0;
        MainMap* map = mainMap.Get();
        // Every cell is initialised again before Prefill, which touches only the cells it fills
        // and would leave the rest as the last game had them.
        for (auto& row : map->mapBlockList)
            for (BlockMap* c : row) c->Init();
        Prefill();
        // The first tray: the dot that clears row 6 and column 4, any shape, and the 1 by 5
        // piece that fits nowhere and shows greyed.
        DataMapInfo first;
        first.containersId = {1, RoundRandom::Range(1, 44), 5};
        containerManager->LoadContainers(first, spawnLocationList, extraArea.Get(), 1, GetCurrentScore());
        SetRotationOn(true);
        // Both checks look at the pieces now in the tray, so they come after it has been loaded.
        map->CheckAllContainersCanMatch(containerManager->GetExistContainers());
        CheckIsNoSpace(containerManager->GetExistContainers());
    }

    // A board one dot away from clearing row 6 and column 4 at once (through an obstacle),
    // where no row has room for the 1 by 5 piece.
    void Prefill() {
        auto base = Sprites::Get("block_base_x144");
        // Eight cells here and eight in the next loop leave (6, 4) as the only gap in both row 6
        // and column 4, so a single block there completes the two.
        for (int c = 0; c < 9; ++c)
            if (c != 4) Fill(6, c, 1, base);
        // The filled column also cuts each of these rows into two runs of at most four cells, too
        // short for five in a row; row 6 has one free cell.
        for (int r = 0; r < 9; ++r)
            if (r != 6) Fill(r, 4, 1, base);
        // Must follow the row loop, which gave this cell a count of 1; in the other order the 3
        // would be lost.
        Fill(6, 8, 3, base);
        // Rings the middle of the top left square: eight cells are filled and only (1, 1) stays
        // free, so one block there completes the square.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                if (r != 1 || c != 1) Fill(r, c, 1, base);
    }
    // The indices are not checked: r and c must lie between 0 and 8, and the map must already have
    // its cells.
    void Fill(int r, int c, int count, const std::shared_ptr<Sprite>& sprite) {
        BlockMap* cell = mainMap->mapBlockList[r][c];
        cell->SetClearCount(count);
        cell->SetImage(sprite);
    }
};

// Hands every pointer event under the canvas to the round and runs its per-frame step and
// ending, as the game screen does. New pieces get a colour of their own.
class DemoRoundDriver : public ComponentT<DemoRoundDriver>, public IPointerDownHandler, public IPointerUpHandler,
                        public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "DemoRoundDriver";
    // The owning reference once BuildDemoScene has returned; the refresh button keeps only a weak
    // one, so it does not hold the round when the driver goes.
    std::shared_ptr<DemoRound> round;

    void OnPointerDown(PointerEventData& e) override { round->OnPointerDown(e); }
    void OnPointerUp(PointerEventData& e) override { round->OnPointerUp(e); }
    void OnBeginDrag(PointerEventData& e) override { round->OnBeginDrag(e); }
    void OnDrag(PointerEventData& e) override { round->OnDrag(e); }
    void OnEndDrag(PointerEventData& e) override { round->OnEndDrag(e); }

protected:
    void LateUpdate() override {
        if (!round) return;
        const GameState s = round->gameState;
        // NewGame leaves the state at start, so Update is not called until the round has moved on
        // to playing.
        if (s == GameState::playing || s == GameState::complete) round->Update();
        if (auto* tray = round->Tray()) {
            // A piece that was not in the tray last frame has just been dealt.
            for (BlockContainer* p : *tray)
                if (std::find(last_.begin(), last_.end(), p) == last_.end()) Colour(p);
            // Saved after the comparison; saved before it, no piece would ever look new. A tray
            // going from A, B, C to A, C colours nothing, while a fresh D, E, F gets three
            // colours.
            last_ = *tray;
        }
        // During the ending the label keeps the message that there is no space.
        if (round->counter && !round->ending)
            round->counter->text = "Score " + std::to_string(round->GetCurrentScore()) + "   Lines " +
                                   std::to_string(round->lines);
        if (round->CheckGameOver()) round->StartRoundRoutine(round->DoInGameOver());
    }
    void OnDestroy() override {
        // The round is no component and is not told of the scene's end by the engine, so the
        // driver passes it on.
        if (round) round->QuitGame();
    }

private:
    static void Colour(BlockContainer* p) {
        // The upper bound is the number of names, so this relies on Range leaving that bound out.
        // The sprite is drawn once and shared by all blocks of the piece.
        auto sprite = Sprites::Get(kColours[RoundRandom::Range(0, static_cast<int>(std::size(kColours)))]);
        for (Block* b : p->blocks) b->SetSprite(sprite);
    }
    std::vector<BlockContainer*> last_;  // compared by address only
};

}  // namespace

void BuildDemoScene(App& app) {
    RegisterBoardComponents();

    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    auto* scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // The cast keeps the division from being done in whole numbers. The limit 0.5625 is 1080 /
    // 1920: a 1080 by 2400 screen has 0.45 and takes 0.5, a 3 by 4 screen has 0.75 and takes 1.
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
    // The panel itself is not scaled, unlike ItemBoard inside it, so its size takes the scaled
    // side of the grid plus a margin of 20 on each side.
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
    // One object serves as both parents, so whatever the map puts under either shares the same
    // scale and origin.
    map->mapTransform = mapObj;
    map->mapBgTransform = mapObj;

    // Tray slots and the hold slot beside them.
    GameObject* trayObj = GameObject::Create("Tray", canvasObj);
    trayObj->transform().anchoredPosition = {-110, -660};
    trayObj->transform().sizeDelta = {780, 300};
    trayObj->transform().localScale = {1, 1, 1};
    for (int s = 0; s < kTraySlots; ++s) {
        GameObject* slot = GameObject::Create("Slot" + std::to_string(s), trayObj);
        // s - 1 gives -260, 0 and 260, three slots side by side that fill the tray's width of 780.
        slot->transform().anchoredPosition = {(s - 1) * 260.0f, 0};
        // Divided by the scale set on the next line, so that the slot still covers 260 by 300 in
        // the tray's own units.
        slot->transform().sizeDelta = {260 / kTrayScale, 300 / kTrayScale};
        slot->transform().localScale = {kTrayScale, kTrayScale, 1};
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
    // A held piece is shown at 0.85 of its tray size; the area then measures 230 * 0.85 = 195.5
    // and leaves a rim inside the 230 panel.
    extra->transform().localScale = {kTrayScale * 0.85f, kTrayScale * 0.85f, 1};
    box->extraLocation = extra;
    map->extraArea = box;

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EventSystem>();
    // Brings the layout up to date now rather than in the first frame, before the cells are made
    // and pieces are placed by position.
    Canvas::ForceUpdateCanvases(&app.scene());

    // Makes the 9 by 9 cells that NewGame goes through and Prefill addresses by row and column.
    map->CreateMap(9, true);

    // Effects float over the board.
    GameObject* fx = GameObject::Create("Effects", canvasObj);
    // The layer needs no area of its own: it is only a point to hang labels on, at the same
    // anchored position as the board panel.
    fx->transform().sizeDelta = {0, 0};
    fx->transform().anchoredPosition = center->transform().anchoredPosition;
    // gEffects outlives the scene, so each build points it to the new layer.
    gEffects.layer = fx;

    // Refresh: a new tray by free space, free of charge here.
    GameObject* refreshObj = GameObject::Create("BtnRefresh", canvasObj);
    AddImage(refreshObj, "btn_round_orange", {130, 130});
    refreshObj->transform().anchoredPosition = {430, 820};
    GameObject* refreshIcon = GameObject::Create("Icon", refreshObj);
    AddImage(refreshIcon, "icon_shuffle", {80, 80})->raycastTarget = false;

    auto& spawner = BlockContainerSpawnManager::Instance();
    spawner.Init();
    // The spawner is one shared instance; the demo's empty history is set before the weights are
    // made and the first tray is dealt.
    spawner.SetScoreHistory(&gHistory);
    spawner.NewContainerWeight();
    RoundConnections links;
    links.board = map;
    links.sounds = &gSounds;
    links.effects = &gEffects;
    auto round = std::make_shared<DemoRound>(links);
    round->counter = counter;
    // A strong reference in the click handler would keep the round alive as long as the button.
    std::weak_ptr<DemoRound> weak = round;
    refreshObj->AddComponent<Button>()->onClick.AddListener([weak] {
        auto r = weak.lock();
        // A click does nothing once the round is gone, paused or over, so it cannot deal a tray in
        // the middle of the ending.
        if (!r || r->GetPuase() || r->GetOverState()) return;
        if (r->ReloadContainerList(2)) AudioDevice::Current().PlayEffect("mRefresh");
    });
    // Set in the same statement that adds the driver, because its pointer handlers use the round
    // without checking it.
    canvasObj->AddComponent<DemoRoundDriver>()->round = round;
    round->NewGame();
    AudioDevice::Current().PlayMusic("mBGM", true);
}
