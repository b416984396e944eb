/*
 * Lets a script watch and play the running game through screen positions. A move takes two steps:
 * PressPoint says where to press, and once that press has picked up a piece, DropPoint measures
 * the held piece and says where the pointer must go. Both start from Round(), which is looked up
 * afresh on each call, and they report failure as an empty result with a text in error. State()
 * describes screens, round, board and pieces as JSON, and BestMove() answers in the terms the two
 * steps accept. FillLinesFor and JigsawPressPoint also change the game: one rewrites the board,
 * the other scrolls the shelf.
 */
#include "shell/ScriptGameProbe.h"

#include "levels/GameChallenge.h"

#include "jigsaw/GameJigsaw.h"
#include "jigsaw/PieceContainer.h"
#include "jigsaw/UIJigsaw.h"
#include "platform/engine/ui/Canvas.h"

#include <algorithm>
#include <set>

#include "board/Block.h"
#include "board/BlockContainer.h"
#include "board/BlockMap.h"
#include "board/MainMap.h"
#include "board/SaveBox.h"
#include "platform/engine/ContentPacks.h"
#include "progress/DataConfig.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Time.h"
#include "platform/engine/ui/RectTransformUtility.h"
#include "rules/GameLevelLogic.h"
#include "rules/GameMode.h"
#include "levels/CalendarManager.h"
#include "levels/LevelManager.h"
#include "levels/UIDailyChallenge.h"
#include "shell/ClassicBot.h"
#include "shell/UIControl.h"
#include "shell/UIGame.h"
#include "ui/CurrentTopDialog.h"
#include "ui/UIFloatDialog.h"
#include "ui/UITipHelp.h"
#include "rules/GameTutorial.h"

namespace {

// Null while there is no UIControl or it has no game screen, so callers must check.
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
    // Reached only by a value outside the enum.
    return "unknown";
}

// Wording for error messages only; scripts themselves write "hold" or a number.
std::string SlotName(int slot) { return slot == ScriptGameProbe::kHold ? "the hold slot" : "tray slot " + std::to_string(slot); }

}  // namespace

// The pointer is borrowed from the guide or the game screen. Ask again on each call rather than
// keeping it, since a lesson that opens or closes changes which round is meant.
GameLevelLogic* ScriptGameProbe::Round() {
    // The guide's lesson is played over everything else while it is open.
    if (UIControl* control = UIControl::Existing())
        if (UITipHelp* guide = control->GetUITipHelp(); guide && guide->levelTutorial) return guide->levelTutorial.get();
    UIGame* game = Game();
    return game ? game->levelLogic.get() : nullptr;
}

// A tray slot is the index in spawnLocationList of the object the piece hangs under. -2 means no
// slot: there is no round, the piece has no parent, or its parent is not one of the spots.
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

// Null for an empty slot, a number outside the tray, or when no round or tray exists.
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
    // When the touch area is missing or inactive, the piece's own rectangle is used instead.
    return RectCentre(area && area->activeInHierarchy() ? *area : *piece.gameObject());
}

// Works only after the press, since it needs movingContainer, and pointer must be where the finger
// is now, because the piece is measured where it currently hangs. With the pointer at (100, 200),
// the anchor square at (100, 260) and the cell at (300, 500), the answer is (300, 440), which
// carries the square exactly onto the cell.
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
    // An occupied hold slot gives no aim, just as when nothing is being held.
    if (!piece || !slot || !slot->GetEmpty()) return std::nullopt;
    // The slot takes a piece whose own position is over its hit area.
    const engine::Vec2 at = engine::Camera::main().WorldToScreenPoint(piece->transform().position());
    // Measured from the piece's own position and not from its anchor square as in AimFor, because
    // that position is what the slot tests.
    return pointer + (RectCentre(*slot->gameObject()) - at);
}

// The target cell is checked along with the piece, so an impossible request fails before anything
// is pressed. Only the cell's range is checked here, not whether the piece fits there.
std::optional<engine::Vec2> ScriptGameProbe::PressPoint(const std::string& slot, int row, int column,
                                                        std::string& error) {
    GameLevelLogic* round = Round();
    MainMap* map = round ? round->mainMap.Get() : nullptr;
    if (!round || !map) {
        error = "place: no game is being played";
        return std::nullopt;
    }
    // The pair (kPark, kPark) stands for the hold slot and is the one target off the board that is
    // let through; DropPoint reads it the same way.
    if (!map->InBoard(row, column) && !(row == kPark && column == kPark)) {
        const std::string n = std::to_string(map->maxRowCloumn);
        error = "place: cell (" + std::to_string(row) + ", " + std::to_string(column) + ") is off the " + n + " x " + n +
                " board";
        return std::nullopt;
    }
    // Jigsaw pieces are not in the tray list, so their names must branch off before the text is
    // read as a slot number.
    if (slot.starts_with("shelf:") || slot.starts_with("piece:")) return JigsawPressPoint(slot, error);
    const int s = slot == "hold" ? kHold : std::atoi(slot.c_str());
    BlockContainer* piece = PieceIn(s);
    if (!piece) {
        error = "place: " + SlotName(s) + " is empty";
        return std::nullopt;
    }
    return PressPointOf(*piece);
}

// Prepares a board on which dropping the slot's piece with its anchor at (row, column) completes
// every row and column it touches, and returns how many lines that is. Two squares side by side at
// (4, 4) and (4, 5) touch row 4 and columns 4 and 5, so the answer is 3. The piece itself is not
// moved.
std::optional<int> ScriptGameProbe::FillLinesFor(const std::string& slot, int row, int column, std::string& error) {
    GameLevelLogic* round = Round();
    MainMap* map = round ? round->mainMap.Get() : nullptr;
    if (!round || !map || Jigsaw()) {
        error = "lines: no classic game is being played";
        return std::nullopt;
    }
    const int s = slot == "hold" ? kHold : std::atoi(slot.c_str());
    BlockContainer* piece = PieceIn(s);
    if (!piece || !piece->firstBlock) {
        error = "lines: " + SlotName(s) + " is empty";
        return std::nullopt;
    }
    const int n = map->maxRowCloumn;
    std::vector<std::pair<int, int>> cover;
    for (const Block* b : piece->blocks) {
        // Squares are stored by their place within the shape, so the anchor's place is subtracted
        // first. With the anchor at (0, 1) and the target (4, 4), the square (1, 0) lands on (5,
        // 3).
        const int r = row + b->location.rowIndex - piece->firstBlock->location.rowIndex;
        const int c = column + b->location.cloumnIndex - piece->firstBlock->location.cloumnIndex;
        // All squares are checked before the board is touched, so a piece that does not fit leaves
        // it as it was.
        if (!map->InBoard(r, c)) {
            error = "lines: the piece of " + SlotName(s) + " does not fit at (" + std::to_string(row) + ", " +
                    std::to_string(column) + ")";
            return std::nullopt;
        }
        cover.emplace_back(r, c);
    }
    DataMapInfo::Matrix m(n, std::vector<int32_t>(n, 0));
    std::set<int> rows, cols;
    for (auto [r, c] : cover) {
        rows.insert(r);
        cols.insert(c);
        // One pass over k fills both the row and the column through this square.
        for (int k = 0; k < n; ++k) m[r][k] = m[k][c] = 1;
    }
    // Needs a loop of its own: clearing inside the loop above would let a later square that shares
    // a row or column fill an earlier hole again.
    for (auto [r, c] : cover) m[r][c] = 0;
    LevelManager::DictionaryReader(*map, m, false);
    // The sets count a row or column shared by several squares once.
    return static_cast<int>(rows.size() + cols.size());
}

// Null both when there is no round and when the round is of another kind, as dynamic_cast passes a
// null pointer through.
GameJigsaw* ScriptGameProbe::Jigsaw() {
    GameLevelLogic* round = Round();
    return dynamic_cast<GameJigsaw*>(round);
}

// Accepts "shelf:N", the piece lying in shelf position N, and "piece:N", the piece with id N
// wherever it is. For a piece off the board the shelf is scrolled first, so the point returned
// holds for the shelf as this call leaves it.
std::optional<engine::Vec2> ScriptGameProbe::JigsawPressPoint(const std::string& slot, std::string& error) {
    GameJigsaw* jigsaw = Jigsaw();
    if (!jigsaw) {
        error = "place: " + slot + " names a jigsaw piece, and no jigsaw is being played";
        return std::nullopt;
    }
    // Both prefixes are six characters long, so the number starts at index 6 for either.
    const int n = std::atoi(slot.c_str() + 6);
    PieceContainer* piece = nullptr;
    if (slot.starts_with("piece:")) {
        piece = jigsaw->GetContainer(n);
    } else if (n < static_cast<int>(GameJigsaw::piecesContainerParent.size())) {
        // A piece lies in a shelf position as its first child; an inactive or childless position
        // leaves piece null and ends in the error below.
        if (engine::GameObject* s = GameJigsaw::piecesContainerParent[n].Get(); s && s->activeInHierarchy() && s->childCount() > 0)
            piece = s->GetChild(0)->GetComponent<PieceContainer>();
    }
    if (!piece || !piece->gameObject()->activeInHierarchy()) {
        error = "place: no jigsaw piece at " + slot + (jigsaw->IsCutting() ? " (the pieces are still being cut)" : "");
        return std::nullopt;
    }
    // A finger first swipes the shelf so the piece shows; the shelf follows the piece's slot.
    if (piece->blockArea != BlockArea::mainMapArea)
        if (UIGame* game = Game())
            if (engine::ScrollRect* shelf = game->mScrollRect.Get()) {
                engine::GameObject* content = shelf->content.Get();
                const engine::GameObject* viewport = shelf->gameObject();
                // Scrolling follows orgrinParent, the piece's place on the shelf; without it or
                // the content the shelf stays where it is.
                if (content && piece->orgrinParent) {
                    const float contentWidth = content->transform().rect().width;
                    const float viewWidth = viewport->transform().rect().width;
                    const engine::Vec2 inContent =
                        content->transform().InverseTransformPoint(piece->orgrinParent->transform().position().xy());
                    // The scroll distance that puts the piece in the middle of the view. If it
                    // lies 700 from the content's left edge and the view is 400 wide, left is 500;
                    // with content 1000 wide, room is 600 and the normalised position is about
                    // 0.83.
                    const float left = inContent.x - content->transform().rect().x - viewWidth / 2;
                    const float room = contentWidth - viewWidth;
                    // Clamping keeps pieces near either end from scrolling past it: at 100 from
                    // the edge left is -100, which becomes 0. Content no wider than the view has
                    // no room to scroll, and the test also avoids dividing by zero.
                    shelf->SetNormalizedPosition({room > 0 ? std::clamp(left / room, 0.0f, 1.0f) : 0.0f, 0});
                    // The layout has to be brought up to date now, or the rectangle read below
                    // could still be the one from before the scroll.
                    engine::Canvas::ForceUpdateCanvases(engine::Scene::Current());
                }
            }
    // On the board the piece is pressed at its anchor; elsewhere its touch area is used. If the
    // chosen object is missing, the piece's own rectangle serves.
    const engine::GameObject* area = piece->blockArea == BlockArea::mainMapArea ? piece->Anchor() : piece->triggerArea.Get();
    return RectCentre(area ? *area : *piece->gameObject());
}

// Call it after the press from PressPoint has been handled, with the pointer's present position.
// An empty result means nothing was picked up or the target cannot take it, and error then says
// so; on success error is left alone.
std::optional<engine::Vec2> ScriptGameProbe::DropPoint(int row, int column, engine::Vec2 pointer, std::string& error) {
    if (GameJigsaw* jigsaw = Jigsaw()) {
        PieceContainer* piece = jigsaw->movingPiece.Get();
        MainMap* map = jigsaw->mainMap.Get();
        const BlockMap* cell = map ? map->GetCell(row, column) : nullptr;
        if (!piece || !piece->Anchor() || !cell) {
            error = "place: the press picked up no jigsaw piece (the round is over, or a hint is flying)";
            return std::nullopt;
        }
        // The same shift as in AimFor, with the jigsaw piece's anchor in place of the first block.
        return pointer + (RectCentre(*cell->gameObject()) - RectCentre(*piece->Anchor()));
    }
    auto aim = row == kPark && column == kPark ? AimForHold(pointer) : AimFor(row, column, pointer);
    if (!aim) error = "place: the press picked up no piece (the round is paused or over, or the piece is disabled)";
    return aim;
}

// Every top-level key is written on each call, with null, 0 or an empty array where there is
// nothing to report, so a script can read a key without testing for it. The ordered JSON type
// keeps the keys in the order they are set here.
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
            // A floating dialog is a view too, so the cast decides which of the two lists gets its
            // name.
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
        r["mode"] = GameModeName(round->gameMode);
        r["state"] = StateName(round->gameState);
        r["paused"] = round->GetPuase();
        r["rotation"] = round->enableRotation;
        r["moving"] = round->movingContainer.Get() != nullptr;
        r["target"] = round->targetCount();
        r["progress"] = round->progressCount();
        // A daily challenge: the level and day it plays, and whether it has been won.
        if (const auto* challenge = dynamic_cast<const GameChallenge*>(round)) {
            r["level"] = challenge->levelIndex();
            r["date"] = challenge->date.ToDateString();
            r["won"] = challenge->IsWin();
        }
        j["round"] = std::move(r);
    } else {
        j["round"] = nullptr;
    }
    j["score"] = round ? round->GetCurrentScore() : 0;
    j["displayedScore"] = game ? game->DisplayedScore() : 0;

    // Clear counts row by row, row 0 at the top: 0 an empty cell, 1 a block, more an
    // obstacle that needs that many clears.
    MainMap* map = round && round->mainMap ? round->mainMap.Get() : game ? game->mainMap.Get() : nullptr;
    // Stays empty when neither the round nor the game screen has a map.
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
        // Two numbers in braces become a JSON array, so this reads [row, column]; it is null for a
        // piece without a first block.
        Json anchor = p.firstBlock ? Json{p.firstBlock->location.rowIndex, p.firstBlock->location.cloumnIndex} : Json(nullptr);
        return Json{{"id", p.id}, {"anchor", std::move(anchor)}, {"squares", std::move(squares)}};
    };
    Json tray = Json::array();
    Json hold = nullptr;
    if (std::vector<BlockContainer*>* pieces = round ? round->Tray() : nullptr) {
        std::vector<std::pair<int, const BlockContainer*>> slots;
        for (const BlockContainer* p : *pieces) {
            if (!p) continue;
            // A piece for which SlotOf finds no place, -2, is reported neither in the tray nor as
            // held in the hold slot.
            const int s = SlotOf(*p);
            if (s == kHold) hold = piece(*p);
            else if (s >= 0) slots.emplace_back(s, p);
        }
        // The list's own order need not be the slot order. Empty slots get no entry, so a script
        // must go by "slot" and not by the position in the array.
        std::sort(slots.begin(), slots.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (auto [s, p] : slots) {
            Json entry{{"slot", s}};
            // Adds id, anchor and squares after the slot number, giving one flat object.
            entry.update(piece(*p));
            tray.push_back(std::move(entry));
        }
    }
    j["tray"] = std::move(tray);
    j["hold"] = std::move(hold);
    // The daily screen: the page shown, its selected day and the marks that day wears.
    j["calendar"] = nullptr;
    if (UIControl* control = UIControl::Existing())
        if (UIDailyChallenge* daily = control->uiDailyChallenge.Get(); daily && daily->IsShow() && daily->calendarManager)
            if (CalendarPageManager* page = daily->calendarManager->Page(daily->currentPageIndex)) {
                // A cell shows one flag for its count of challenges won: flag i for i + 1.
                auto marksOf = [](const UIDayItem* day) {
                    // The last active flag decides: if only flag 2 is active the count is 3. A
                    // missing day or one with no active flag counts 0.
                    int n = 0;
                    if (day)
                        for (size_t i = 0; i < day->flagsCrown.size(); ++i)
                            if (const auto& m = day->flagsCrown[i]; m && m->activeInHierarchy()) n = int(i) + 1;
                    return n;
                };
                // Keyed by date and limited to days with at least one mark; a day not listed has
                // none.
                Json marked = Json::object();
                for (const auto& [id, ref] : page->dayItems)
                    if (const int n = marksOf(ref.Get())) marked[ref->behalfDate.ToDateString()] = n;
                const DateTime month = page->GetDate();
                // The month is packed into one number: March 2024 becomes 202403.
                j["calendar"] = Json{{"page", daily->currentPageIndex},
                                     {"month", month.Year() * 100 + month.Month()},
                                     {"selected", page->GetSelectedDate().ToDateString()},
                                     {"marks", marksOf(page->GetItem(page->selectedDayId))},
                                     {"marked", std::move(marked)},
                                     {"completedDays", page->GetMonthlyCompletedCount()}};
            }
    j["jigsaw"] = JigsawState();
    j["jigsawBrowser"] = nullptr;
    if (UIControl* control = UIControl::Existing())
        if (UIJigsaw* browser = control->uiJigsaw.Get(); browser && browser->IsShow()) {
            // Indexed by the numeric value of the card's state, so these names must keep the order
            // of that enum and grow with it.
            static const char* const kStates[] = {"locked", "toUnLock", "unSovle", "sovled"};
            Json cards = Json::array();
            // Levels count from 1 and pages from 0, so page 0 starts at level 1. The upper bound
            // is cut to totalLevelCount because the last page may be only partly filled.
            for (int level = browser->currentPage * UIJigsaw::kPerPage + 1;
                 level <= std::min(browser->totalLevelCount, (browser->currentPage + 1) * UIJigsaw::kPerPage); ++level)
                if (ItemJigsawLevel* card = browser->GetLevel(level))
                    cards.push_back(Json{{"level", level}, {"state", kStates[static_cast<int>(card->state)]},
                                         {"waiting", card->waitingForPictures}});
            // Indexed by the content pack's state, under the same rule as kStates.
            static const char* const kPictures[] = {"ready", "loading", "failed"};
            j["jigsawBrowser"] = Json{{"page", browser->currentPage}, {"pages", browser->pageCount},
                                      {"reached", browser->reachedLevel},
                                      {"pictures", kPictures[static_cast<int>(engine::ContentPacks::State(DataConfig::Pack_JigsawPictures))]},
                                      {"cards", std::move(cards)}};
        }
    return j;
}

// Null unless a jigsaw is being played, which is how a script can tell the two kinds of round
// apart.
nlohmann::ordered_json ScriptGameProbe::JigsawState() {
    using Json = nlohmann::ordered_json;
    GameJigsaw* jigsaw = Jigsaw();
    if (!jigsaw) return nullptr;
    Json j;
    j["level"] = jigsaw->levelId;
    j["playable"] = jigsaw->Playable();
    j["cutting"] = jigsaw->IsCutting();
    j["held"] = jigsaw->movingPiece ? Json(jigsaw->movingPiece->id) : Json(nullptr);
    Json pieces = Json::array();
    for (PieceContainer* p : jigsaw->Pieces()) {
        // The shelf position comes from orgrinParent and not from the present parent, so it does
        // not depend on where the piece hangs now. -1 means that no position matches.
        int slot = -1;
        for (size_t i = 0; i < GameJigsaw::piecesContainerParent.size(); ++i)
            if (GameJigsaw::piecesContainerParent[i].Get() == p->orgrinParent.Get()) slot = static_cast<int>(i);
        Json cells = Json::array();
        for (const BlockMap* c : jigsaw->GetIDMatchedBlocks(p->id)) cells.push_back({c->location.rowIndex, c->location.cloumnIndex});
        const bool onBoard = p->blockArea == BlockArea::mainMapArea;
        // Only a piece on the board is asked for the cell under its anchor; for the others "at" is
        // null.
        const BlockMap* at = onBoard ? p->CellUnderAnchor() : nullptr;
        Json squares = Json::array();
        // Columns are given relative to this one, so squares further left come out negative: with
        // first = 1, a square in column 0 is reported as -1.
        const int first = puzzle::FirstColumnOfTopRow(p->shape);
        for (size_t r = 0; r < p->shape.size(); ++r)
            for (size_t c = 0; c < p->shape[r].size(); ++c)
                if (p->shape[r][c] == 1) squares.push_back({static_cast<int>(r), static_cast<int>(c) - first});
        // "matched" looks for the id with count before calling at, because at throws for an id
        // that has no entry.
        pieces.push_back(Json{{"id", p->id},
                              {"slot", slot},
                              {"onBoard", onBoard},
                              {"at", at ? Json{at->location.rowIndex, at->location.cloumnIndex} : Json(nullptr)},
                              {"target", p->hasTarget ? Json{p->targetMatchedLoc.rowIndex, p->targetMatchedLoc.cloumnIndex} : Json(nullptr)},
                              {"matched", jigsaw->fullyMatchedContainerDic.count(p->id) && jigsaw->fullyMatchedContainerDic.at(p->id)},
                              {"squares", std::move(squares)},
                              {"cells", std::move(cells)}});
    }
    j["pieces"] = std::move(pieces);
    return j;
}

// Offers a move only while one can be made: the round must be starting or playing, not paused,
// with no piece in hand, and a challenge must not have begun its ending. An empty result can also
// mean that the bot found no move.
std::optional<std::pair<std::string, std::pair<int, int>>> ScriptGameProbe::BestMove() {
    GameLevelLogic* round = Round();
    if (!round || round->GetPuase() || round->movingContainer.Get()) return std::nullopt;
    if (round->gameState != GameState::start && round->gameState != GameState::playing) return std::nullopt;
    if (const auto* challenge = dynamic_cast<const GameChallenge*>(round); challenge && challenge->EndingStarted())
        return std::nullopt;
    // Ties go the same way every run.
    static ClassicBot bot(1, 1);
    // The bot is static, so it is built on the first call and the same one serves all later calls
    // and rounds.
    const auto move = bot.Choose();
    if (!move) return std::nullopt;
    // Written the way PressPoint and DropPoint take it: slot 2 to cell (4, 5) becomes "2" with (4,
    // 5), and a move into the hold slot carries the (kPark, kPark) pair.
    return std::make_pair(move->slot == kHold ? std::string("hold") : std::to_string(move->slot),
                          move->toHold ? std::make_pair(kPark, kPark) : std::make_pair(move->row, move->column));
}
