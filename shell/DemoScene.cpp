#include "shell/DemoScene.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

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
#include "platform/engine/ui/Physics2D.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "platform/engine/ui/Text.h"

using namespace engine;

namespace {

constexpr int kSize = 9;
constexpr int kCellLayer = 9;
constexpr float kCell = 144, kPitch = 144 + 7.8f;
constexpr float kBoardScale = 0.68f;     // the board's cells on a 1080-wide canvas
constexpr float kTrayScale = 56.0f / 144;  // pieces wait in the tray at block size 56
constexpr float kLift = 230;             // a dragged piece floats above the finger

const char* const kColours[] = {"block_red_x144",  "block_orange_x144", "block_yellow_x144", "block_green_x144",
                                "block_cyan_x144", "block_blue_x144",   "block_purple_x144", "block_pink_x144"};

struct Shape {
    int id;
    std::vector<std::array<int, 2>> blocks;  // row, column; row 0 on top
};
const Shape kShapes[] = {
    {1, {{0, 0}}},
    {3, {{0, 0}, {0, 1}, {0, 2}}},
    {5, {{0, 0}, {1, 0}, {2, 0}}},
    {7, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
    {9, {{0, 0}, {1, 0}, {1, 1}}},
    {12, {{0, 1}, {1, 0}, {1, 1}, {1, 2}}},
    {15, {{0, 0}, {1, 0}, {2, 0}, {2, 1}}},
};

Image* AddImage(GameObject* obj, const std::string& sprite, Vec2 size) {
    auto* img = obj->AddComponent<Image>();
    if (!sprite.empty()) img->SetSprite(sprite);
    obj->transform().sizeDelta = size;
    return img;
}

// The 9x9 grid: empty cells show the two square colours, filled ones a block.
class DemoBoard : public ComponentT<DemoBoard> {
public:
    static constexpr const char* kTypeName = "DemoBoard";
    std::array<Image*, kSize * kSize> faces{};
    std::array<bool, kSize * kSize> filled{};
    std::vector<int> preview;
    Text* counter = nullptr;
    int placed = 0, cleared = 0;

    static int IndexOf(const GameObject* cell) {
        // Cells are named "BlockMap-<row>-<column>".
        int r = 0, c = 0;
        if (!cell || std::sscanf(cell->name.c_str(), "BlockMap-%d-%d", &r, &c) != 2) return -1;
        return r * kSize + c;
    }
    void ClearPreview() {
        for (int i : preview)
            if (!filled[i]) faces[i]->gameObject()->SetActive(false);
        preview.clear();
    }
    void Preview(const std::vector<int>& cells, const std::string& sprite) {
        ClearPreview();
        for (int i : cells) {
            faces[i]->SetSprite(sprite);
            faces[i]->SetColor({1, 1, 1, 0.35f});
            faces[i]->gameObject()->SetActive(true);
        }
        preview = cells;
    }
    void Fill(const std::vector<int>& cells, const std::string& sprite) {
        ClearPreview();
        for (int i : cells) {
            filled[i] = true;
            faces[i]->SetSprite(sprite);
            faces[i]->SetColor(Color::White());
            faces[i]->gameObject()->SetActive(true);
        }
        ++placed;
        ClearFullLines();
        if (counter) counter->text = "Placed " + std::to_string(placed) + "   Cleared " + std::to_string(cleared);
    }

private:
    void ClearFullLines() {
        std::vector<int> gone;
        auto full = [&](auto cellOf) {
            for (int k = 0; k < kSize; ++k)
                if (!filled[cellOf(k)]) return;
            for (int k = 0; k < kSize; ++k) gone.push_back(cellOf(k));
            ++cleared;
        };
        for (int r = 0; r < kSize; ++r) full([&](int k) { return r * kSize + k; });
        for (int c = 0; c < kSize; ++c) full([&](int k) { return k * kSize + c; });
        for (int s = 0; s < kSize; ++s)
            full([&](int k) { return (s / 3 * 3 + k / 3) * kSize + s % 3 * 3 + k % 3; });
        for (int i : gone) {
            filled[i] = false;
            faces[i]->gameObject()->SetActive(false);
        }
        if (!gone.empty()) AudioDevice::Current().PlayEffect("mCombos0");
    }
};

// A piece in the tray: follows the pointer while held and fills the cells under its
// blocks (found by the layer-9 hit test) when let go over free ones.
class DemoPiece : public ComponentT<DemoPiece>, public IPointerDownHandler, public IPointerUpHandler,
                  public IDragHandler {
public:
    static constexpr const char* kTypeName = "DemoPiece";
    DemoBoard* board = nullptr;
    Vec2 home;
    std::string sprite;

    void OnPointerDown(PointerEventData& e) override {
        transform().localScale = {kBoardScale, kBoardScale, 1};
        Follow(e.position);
    }
    void OnDrag(PointerEventData& e) override {
        Follow(e.position);
        auto cells = CellsUnder();
        if (cells.empty()) board->ClearPreview();
        else board->Preview(cells, sprite);
    }
    void OnPointerUp(PointerEventData& e) override {
        Follow(e.position);
        auto cells = CellsUnder();
        transform().localScale = {kTrayScale, kTrayScale, 1};
        transform().anchoredPosition = home;
        if (cells.empty()) {
            board->ClearPreview();
            AudioDevice::Current().PlayEffect("mBackBlock");
            return;
        }
        board->Fill(cells, sprite);
        AudioDevice::Current().PlayEffect("mPlaceBlock");
        gameObject()->SetActive(false);
        RefillWhenEmpty();
    }

private:
    void Follow(Vec2 screen) {
        RectTransform* tray = transform().parent();
        transform().anchoredPosition = RectTransformUtility::ScreenToLocal(*tray, screen) + Vec2{0, kLift};
    }
    // The cells under every block, or none when a block is off the board or on a filled cell.
    std::vector<int> CellsUnder() const {
        std::vector<int> cells;
        for (const auto& child : gameObject()->children()) {
            BoxCollider2D* hit = Physics2D::OverlapPoint(child->transform().position().xy(), 1 << kCellLayer);
            int i = hit ? DemoBoard::IndexOf(hit->gameObject()) : -1;
            if (i < 0 || board->filled[i]) return {};
            cells.push_back(i);
        }
        return cells;
    }
    void RefillWhenEmpty();
};

void MakePiece(GameObject* tray, DemoBoard* board, int slot);

void DemoPiece::RefillWhenEmpty() {
    GameObject* tray = gameObject()->parent();
    for (const auto& p : tray->children())
        if (p->activeSelf()) return;
    for (int s = 0; s < 3; ++s) MakePiece(tray, board, s);
}

void MakePiece(GameObject* tray, DemoBoard* board, int slot) {
    const Shape& shape = kShapes[Random::Range(0, static_cast<int>(std::size(kShapes)))];
    int rows = 0, cols = 0;
    for (auto [r, c] : shape.blocks) {
        rows = std::max(rows, r + 1);
        cols = std::max(cols, c + 1);
    }
    GameObject* piece = GameObject::Create("BlockStyle" + std::to_string(shape.id), tray);
    // An invisible hit area over the whole piece, so a press between blocks still takes it.
    AddImage(piece, "", {cols * kPitch + 60, rows * kPitch + 60})->SetColor(Color::Clear());
    auto* p = piece->AddComponent<DemoPiece>();
    p->board = board;
    p->home = {(slot - 1) * 330.0f, 0};
    p->sprite = kColours[Random::Range(0, static_cast<int>(std::size(kColours)))];
    piece->transform().anchoredPosition = p->home;
    piece->transform().localScale = {kTrayScale, kTrayScale, 1};
    for (size_t i = 0; i < shape.blocks.size(); ++i) {
        auto [r, c] = shape.blocks[i];
        GameObject* block = GameObject::Create("Block" + std::to_string(i), piece);
        AddImage(block, p->sprite, {kCell, kCell})->raycastTarget = false;
        block->transform().anchoredPosition = {(c - (cols - 1) * 0.5f) * kPitch, ((rows - 1) * 0.5f - r) * kPitch};
    }
}

}  // namespace

void BuildDemoScene(App& app) {
    GameObject* canvasObj = GameObject::Create("Canvas");
    canvasObj->AddComponent<Canvas>();
    auto* scaler = canvasObj->AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // Narrower than 9:16 fits between width and height, otherwise the height decides.
    scaler->matchWidthOrHeight = static_cast<float>(Screen::width()) / Screen::height() < 0.5625f ? 0.5f : 1.0f;

    GameObject* bg = GameObject::Create("Background", canvasObj);
    AddImage(bg, "bg_main", {0, 0})->raycastTarget = false;
    bg->transform().Stretch();

    GameObject* title = GameObject::Create("Title", canvasObj);
    title->transform().anchoredPosition = {0, 800};
    title->transform().sizeDelta = {1000, 120};
    auto* titleText = title->AddComponent<Text>();
    titleText->text = "Ninefold";
    titleText->fontSize = 84;
    titleText->bold = true;

    GameObject* counterObj = GameObject::Create("Counter", canvasObj);
    counterObj->transform().anchoredPosition = {0, 690};
    counterObj->transform().sizeDelta = {1000, 70};
    auto* counter = counterObj->AddComponent<Text>();
    counter->text = "Drag a piece onto the board";
    counter->fontSize = 40;
    counter->SetColor({0.85f, 0.88f, 1, 1});

    float boardSide = kSize * kPitch * kBoardScale + 40;
    GameObject* boardObj = GameObject::Create("Board", canvasObj);
    AddImage(boardObj, "board_panel", {boardSide, boardSide})->type = Image::Type::Sliced;
    boardObj->transform().anchoredPosition = {0, 110};
    auto* board = boardObj->AddComponent<DemoBoard>();
    board->counter = counter;
    GameObject* grid = GameObject::Create("ItemBoard", boardObj);
    grid->transform().localScale = {kBoardScale, kBoardScale, 1};
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < kSize; ++c) {
            GameObject* cell = GameObject::Create("BlockMap-" + std::to_string(r) + "-" + std::to_string(c), grid);
            bool even = (r / 3 + c / 3) % 2 == 0;
            AddImage(cell, even ? "block_bg_x144" : "block_bg2_x144", {kCell, kCell})->raycastTarget = false;
            cell->transform().anchoredPosition = {(c - 4) * kPitch, (4 - r) * kPitch};
            cell->layer = kCellLayer;
            cell->AddComponent<BoxCollider2D>();
            GameObject* face = GameObject::Create("Face", cell);
            Image* img = AddImage(face, kColours[0], {kCell * 0.97f, kCell * 0.97f});
            img->raycastTarget = false;
            face->SetActive(false);
            board->faces[r * kSize + c] = img;
        }
    }

    GameObject* tray = GameObject::Create("Tray", canvasObj);
    tray->transform().anchoredPosition = {0, -640};
    tray->transform().sizeDelta = {1000, 320};
    for (int s = 0; s < 3; ++s) MakePiece(tray, board, s);

    GameObject* events = GameObject::Create("EventSystem");
    events->AddComponent<EventSystem>();
    Canvas::ForceUpdateCanvases(&app.scene());
    AudioDevice::Current().PlayMusic("mBGM", true);
}
