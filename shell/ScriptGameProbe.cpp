#include "shell/ScriptGameProbe.h"

#include <algorithm>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "rules/GameLevelLogic.h"
#include "shell/UIControl.h"
#include "shell/UIGame.h"
#include "ui/CurrentTopDialog.h"
#include "ui/UIFloatDialog.h"
#include "ui/UITipHelp.h"
#include "rules/GameTutorial.h"

namespace {

UIGame* Game() {
    UIControl* control = UIControl::Existing();
    return control ? control->uiGame.Get() : nullptr;
}

// The centre of an object's rectangle on the screen (y up).
engine::Vec2 RectCentre(const engine::GameObject& obj) {
    const engine::RectTransform& rt = obj.transform();
    return engine::RectTransformUtility::LocalToScreen(rt, rt.rect().Center());
}

const char* StateName(GameState s) {
    switch (s) {
        case GameState::none: return "none";
        case GameState::start: return "start";
        case GameState::playing: return "playing";
        case GameState::complete: return "complete";
    }
    return "unknown";
}

const char* ModeName(GameMode m) {
    switch (m) {
        case GameMode::Classic: return "Classic";
        case GameMode::ScoreChallenge: return "ScoreChallenge";
        case GameMode::CollectChallenge: return "CollectChallenge";
        case GameMode::ClearChallenge: return "ClearChallenge";
        case GameMode::ObstacleChallenge: return "ObstacleChallenge";
        case GameMode::JigsawLevel: return "JigsawLevel";
        case GameMode::Tutorial: return "Tutorial";
        case GameMode::Test: return "Test";
        case GameMode::Count: break;
    }
    return "unknown";
}

std::string SlotName(int slot) { return slot == ScriptGameProbe::kHold ? "the hold slot" : "tray slot " + std::to_string(slot); }

}  // namespace

GameLevelLogic* ScriptGameProbe::Round() {
    // The guide's lesson is played over everything else while it is open.
    if (UIControl* control = UIControl::Existing())
        if (UITipHelp* guide = control->GetUITipHelp(); guide && guide->levelTutorial) return guide->levelTutorial.get();
    UIGame* game = Game();
    return game ? game->levelLogic.get() : nullptr;
}

int ScriptGameProbe::SlotOf(const BlockContainer& piece) {
    if (piece.blockArea == BlockArea::extraArea) return kHold;
    GameLevelLogic* round = Round();
    const engine::GameObject* parent = piece.gameObject()->parent();
    if (!round || !parent) return -2;
    const auto& spots = round->spawnLocationList;
    for (size_t i = 0; i < spots.size(); ++i)
        if (spots[i].Get() == parent) return static_cast<int>(i);
    return -2;
}

BlockContainer* ScriptGameProbe::PieceIn(int slot) {
    GameLevelLogic* round = Round();
    std::vector<BlockContainer*>* tray = round ? round->Tray() : nullptr;
    if (!tray) return nullptr;
    for (BlockContainer* piece : *tray)
        if (piece && SlotOf(*piece) == slot) return piece;
    return nullptr;
}

engine::Vec2 ScriptGameProbe::PressPointOf(const BlockContainer& piece) {
    // The touch area covers the whole tray position; a finger lands in its middle.
    const engine::GameObject* area = piece.triggerArea.Get();
    return RectCentre(area && area->activeInHierarchy() ? *area : *piece.gameObject());
}

std::optional<engine::Vec2> ScriptGameProbe::AimFor(int row, int column, engine::Vec2 pointer) {
    GameLevelLogic* round = Round();
    BlockContainer* piece = round ? round->movingContainer.Get() : nullptr;
    MainMap* map = round ? round->mainMap.Get() : nullptr;
    if (!piece || !piece->firstBlock || !map || !map->InBoard(row, column)) return std::nullopt;
    const BlockMap* cell = map->GetCell(row, column);
    if (!cell) return std::nullopt;
    // The anchor square follows the finger at a fixed offset: move the finger by what
    // separates the square's centre from the cell's.
    return pointer + (RectCentre(*cell->gameObject()) - RectCentre(*piece->firstBlock->gameObject()));
}

std::optional<engine::Vec2> ScriptGameProbe::AimForHold(engine::Vec2 pointer) {
    GameLevelLogic* round = Round();
    BlockContainer* piece = round ? round->movingContainer.Get() : nullptr;
    SaveBox* slot = round ? round->extraArea.Get() : nullptr;
    if (!piece || !slot || !slot->GetEmpty()) return std::nullopt;
    // The slot takes a piece whose own position is over its hit area.
    const engine::Vec2 at = engine::Camera::main().WorldToScreenPoint(piece->transform().position());
    return pointer + (RectCentre(*slot->gameObject()) - at);
}

std::optional<engine::Vec2> ScriptGameProbe::PressPoint(const std::string& slot, int row, int column,
                                                        std::string& error) {
    GameLevelLogic* round = Round();
    MainMap* map = round ? round->mainMap.Get() : nullptr;
    if (!round || !map) {
        error = "place: no game is being played";
        return std::nullopt;
    }
    if (!map->InBoard(row, column)) {
        const std::string n = std::to_string(map->maxRowCloumn);
        error = "place: cell (" + std::to_string(row) + ", " + std::to_string(column) + ") is off the " + n + " x " + n +
                " board";
        return std::nullopt;
    }
    const int s = slot == "hold" ? kHold : std::atoi(slot.c_str());
    BlockContainer* piece = PieceIn(s);
    if (!piece) {
        error = "place: " + SlotName(s) + " is empty";
        return std::nullopt;
    }
    return PressPointOf(*piece);
}

std::optional<engine::Vec2> ScriptGameProbe::DropPoint(int row, int column, engine::Vec2 pointer, std::string& error) {
    auto aim = AimFor(row, column, pointer);
    if (!aim) error = "place: the press picked up no piece (the round is paused or over, or the piece is disabled)";
    return aim;
}

nlohmann::ordered_json ScriptGameProbe::State() {
    using Json = nlohmann::ordered_json;
    Json j;
    j["frame"] = engine::Time::frameCount();

    // The screens: full-screen views that are shown, then the floating dialogs in the
    // order of the scene (the one opened last is drawn last).
    Json views = Json::array(), dialogs = Json::array();
    if (engine::Scene* scene = engine::Scene::Current()) {
        for (ZeltoView* v : scene->FindObjectsOfType<ZeltoView>()) {
            if (!v->IsShow()) continue;
            if (dynamic_cast<UIFloatDialog*>(v)) dialogs.push_back(v->TypeName());
            else views.push_back(v->TypeName());
        }
    }
    j["views"] = std::move(views);
    j["dialogs"] = std::move(dialogs);
    ZeltoView* top = CurrentTopDialog::Existing() ? CurrentTopDialog::Existing()->GetCurrentTopDialog() : nullptr;
    j["top"] = top ? Json(top->TypeName()) : Json(nullptr);
    j["missingDialogs"] = UIControl::missingDialogs;

    UIGame* game = Game();
    GameLevelLogic* round = Round();
    if (round) {
        Json r;
        r["mode"] = ModeName(round->gameMode);
        r["state"] = StateName(round->gameState);
        r["paused"] = round->GetPuase();
        r["rotation"] = round->enableRotation;
        r["moving"] = round->movingContainer.Get() != nullptr;
        j["round"] = std::move(r);
    } else {
        j["round"] = nullptr;
    }
    j["score"] = round ? round->GetCurrentScore() : 0;
    j["displayedScore"] = game ? game->DisplayedScore() : 0;

    // Clear counts row by row, row 0 at the top: 0 an empty cell, 1 a block, more an
    // obstacle that needs that many clears.
    MainMap* map = round && round->mainMap ? round->mainMap.Get() : game ? game->mainMap.Get() : nullptr;
    Json board = Json::array();
    if (map)
        for (int r = 0; r < map->maxRowCloumn; ++r) {
            Json line = Json::array();
            for (int c = 0; c < map->maxRowCloumn; ++c) {
                const BlockMap* cell = map->GetCell(r, c);
                line.push_back(cell ? cell->clearCount : 0);
            }
            board.push_back(std::move(line));
        }
    j["board"] = std::move(board);

    // Each waiting piece: its shape id, its squares (row, column within the shape, as it
    // is turned now) and which of them is the anchor that `place` puts on the cell.
    auto piece = [](const BlockContainer& p) {
        Json squares = Json::array();
        for (const Block* b : p.blocks) squares.push_back({b->location.rowIndex, b->location.cloumnIndex});
        Json anchor = p.firstBlock ? Json{p.firstBlock->location.rowIndex, p.firstBlock->location.cloumnIndex} : Json(nullptr);
        return Json{{"id", p.id}, {"anchor", std::move(anchor)}, {"squares", std::move(squares)}};
    };
    Json tray = Json::array();
    Json hold = nullptr;
    if (std::vector<BlockContainer*>* pieces = round ? round->Tray() : nullptr) {
        std::vector<std::pair<int, const BlockContainer*>> slots;
        for (const BlockContainer* p : *pieces) {
            if (!p) continue;
            const int s = SlotOf(*p);
            if (s == kHold) hold = piece(*p);
            else if (s >= 0) slots.emplace_back(s, p);
        }
        std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto [s, p] : slots) {
            Json entry{{"slot", s}};
            entry.update(piece(*p));
            tray.push_back(std::move(entry));
        }
    }
    j["tray"] = std::move(tray);
    j["hold"] = std::move(hold);
    return j;
}
