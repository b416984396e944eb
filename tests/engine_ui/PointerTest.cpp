// Pointer routing: raycast target choice, bubbling, drag threshold, clicks and controls.
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/engine/Input.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/EventSystem.h"
#include "platform/engine/ui/Mask.h"
#include "platform/engine/ui/ScrollRect.h"
#include "platform/engine/ui/Slider.h"
#include "platform/engine/ui/Toggle.h"
#include "platform/engine/ui/ToggleGroup.h"

using namespace engine;

namespace {

// Writes every pointer event it receives as "<object>:<event>" into a journal.
class Recorder : public ComponentT<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    static constexpr const char* kTypeName = "TestRecorder";
    // The journal may be null; events are then kept in last alone.
    explicit Recorder(std::vector<std::string>* j = nullptr) : journal(j) {}
    std::vector<std::string>* journal;
    PointerEventData last;
    void Note(const char* what, PointerEventData& e) {
        // A copy, so a test can still read the event after the frame that delivered it. Each new
        // event overwrites it: after a tap it holds the click, after a drag step the Drag.
        last = e;
        if (journal) journal->push_back(name() + ":" + what);
    }
    void OnPointerDown(PointerEventData& e) override { Note("Down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("Up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("Click", e); }
    void OnBeginDrag(PointerEventData& e) override { Note("BeginDrag", e); }
    void OnDrag(PointerEventData& e) override { Note("Drag", e); }
    void OnEndDrag(PointerEventData& e) override { Note("EndDrag", e); }
};

// Journals enter and exit in the same "<object>:<event>" form as Recorder, so one journal shows
// the order across several objects.
class Hover : public ComponentT<Hover>, public IPointerEnterHandler, public IPointerExitHandler {
public:
    static constexpr const char* kTypeName = "TestHover";
    explicit Hover(std::vector<std::string>* j = nullptr) : journal(j) {}
    std::vector<std::string>* journal;
    void OnPointerEnter(PointerEventData&) override { journal->push_back(name() + ":Enter"); }
    void OnPointerExit(PointerEventData&) override { journal->push_back(name() + ":Exit"); }
};

// Drives the event system the way the app does: Send queues one pointer event and ticks a frame,
// the event system routes it, and Recorder or Hover components on the hit objects write to the
// shared journal. Tests compare the whole journal, so both missing and extra events fail.
// Positions are screen pixels with y upwards on a 1080x1920 screen, and an image at canvas
// position (x, y) is centred on screen at (540 + x, 960 + y).
class PointerTest : public uitest::UITest {
protected:
    PointerTest() {
        canvas = MakeCanvas("Canvas");
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        es = EventSystem::current();
    }
    // One event per frame of 1/60 s, so the handlers have run by the time Send returns. The id
    // tells fingers apart; a Down should be followed by an Up or Cancel of the same id before that
    // finger presses again.
    void Send(PointerPhase phase, Vec2 p, int id = 0) {
        Input::QueuePointer({phase, id, p});
        app.Tick(1.0f / 60);
    }
    // Takes two frames and never moves, so no drag can begin between press and release.
    void Tap(Vec2 p) {
        Send(PointerPhase::Down, p);
        Send(PointerPhase::Up, p);
    }
    Recorder* Record(GameObject* g) { return g->AddComponent<Recorder>(&journal); }
    static Vec2 Centre() { return {540, 960}; }

    // Shared by all recorders of a test, which makes the order between objects visible. It is not
    // emptied between steps; tests clear it themselves.
    std::vector<std::string> journal;
    Canvas* canvas = nullptr;
    EventSystem* es = nullptr;
};

TEST_F(PointerTest, EventSystemRoutesTheAppsPointers) {
    ASSERT_NE(es, nullptr);
    // The app hands pointers to its router, so the queued events reach the tests' objects only if
    // the event system has registered itself there.
    EXPECT_EQ(app.pointerRouter(), es);
    Image* img = MakeImage(canvas->gameObject(), "Box", {0, 0}, {100, 100});
    Record(img->gameObject());
    Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Box:Down", "Box:Up", "Box:Click"}));
    // Outside the box nothing receives anything.
    journal.clear();
    Tap({10, 10});
    EXPECT_TRUE(journal.empty());
}

TEST_F(PointerTest, EventDataCarriesPositionsAndObjects) {
    Image* img = MakeImage(canvas->gameObject(), "Box", {0, 0}, {400, 400});
    Recorder* r = Record(img->gameObject());
    Send(PointerPhase::Down, {540, 960});
    EXPECT_EQ(r->last.pointerCurrentRaycast.gameObject, img->gameObject());
    EXPECT_EQ(r->last.pressPosition, Vec2(540, 960));
    // The move is about 36 px long, enough to pass the default threshold. BeginDrag and Drag both
    // arrive in this one frame, so last holds the Drag event with the full (20, 30) delta.
    Send(PointerPhase::Move, {560, 990});
    EXPECT_EQ(r->last.pointerDrag, img->gameObject());
    EXPECT_EQ(r->last.delta, Vec2(20, 30));
    EXPECT_EQ(r->last.position, Vec2(560, 990));
    EXPECT_EQ(r->last.pressPosition, Vec2(540, 960));
    EXPECT_TRUE(r->last.dragging);
    Send(PointerPhase::Up, {560, 990});
    // EndDrag comes after Up, so it is the last entry.
    EXPECT_EQ(journal.back(), "Box:EndDrag");
}

// One row of the table: a single move from the press and whether it must start a drag.
struct ThresholdCase {
    int threshold;
    Vec2 move;  // from the press
    bool drags;
};

class DragThresholdTest : public PointerTest, public ::testing::WithParamInterface<ThresholdCase> {};

// Runs press, one move and release, then compares the whole journal. A drag also cancels the
// click: the release is still over the 400 box in each row, yet the dragging rows end with Up and
// EndDrag and have no Click.
TEST_P(DragThresholdTest, DragBeginsOnlyPastTheThreshold) {
    const ThresholdCase& c = GetParam();
    es->pixelDragThreshold = c.threshold;
    Image* img = MakeImage(canvas->gameObject(), "Box", {0, 0}, {400, 400});
    Record(img->gameObject());
    Send(PointerPhase::Down, Centre());
    Send(PointerPhase::Move, Centre() + c.move);
    Send(PointerPhase::Up, Centre() + c.move);
    std::vector<std::string> expected = c.drags
        ? std::vector<std::string>{"Box:Down", "Box:BeginDrag", "Box:Drag", "Box:Up", "Box:EndDrag"}
        : std::vector<std::string>{"Box:Down", "Box:Up", "Box:Click"};
    EXPECT_EQ(journal, expected);
}

// The distance is the straight length of the move and must be greater than the threshold. (6, 8)
// is exactly 10 and stays a click, (6, 8.1) is about 10.08 and drags; (20, 20) is about 28.3,
// still under 30.
INSTANTIATE_TEST_SUITE_P(Table, DragThresholdTest,
                         ::testing::Values(ThresholdCase{10, {10, 0}, false},     // exactly at the threshold
                                           ThresholdCase{10, {10.5f, 0}, true},   // just over
                                           ThresholdCase{10, {6, 8}, false},      // diagonal, length 10
                                           ThresholdCase{10, {6, 8.1f}, true},
                                           ThresholdCase{30, {20, 20}, false},    // threshold scaled for 480 dpi
                                           ThresholdCase{30, {0, -31}, true}));

TEST_F(PointerTest, EventsBubbleToTheFirstParentWithAHandler) {
    Image* parent = MakeImage(canvas->gameObject(), "Parent", {0, 0}, {600, 600});
    Record(parent->gameObject());
    // Has neither a graphic nor a handler, so the search for a handler has to climb through it
    // rather than stop at the direct parent.
    GameObject* middle = GameObject::Create("Middle", parent->gameObject());
    Image* child = MakeImage(middle, "Child", {0, 0}, {100, 100});
    Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Parent:Down", "Parent:Up", "Parent:Click"}));
    auto* r = parent->gameObject()->GetComponent<Recorder>();
    // The three fields differ once an event has bubbled: the raycast result and rawPointerPress
    // name the object that was hit, pointerPress the one whose handler took the press.
    EXPECT_EQ(r->last.pointerCurrentRaycast.gameObject, child->gameObject());
    EXPECT_EQ(r->last.pointerPress, parent->gameObject());
    EXPECT_EQ(r->last.rawPointerPress, child->gameObject());
}

TEST_F(PointerTest, DisabledHandlerIsSkippedWhileBubbling) {
    Image* parent = MakeImage(canvas->gameObject(), "Parent", {0, 0}, {600, 600});
    Record(parent->gameObject());
    Image* child = MakeImage(parent->gameObject(), "Child", {0, 0}, {100, 100});
    // The child's image still takes the raycast; only its handler is off. The event must go on to
    // the parent instead of being lost at the child.
    Record(child->gameObject())->SetEnabled(false);
    Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Parent:Down", "Parent:Up", "Parent:Click"}));
}

TEST_F(PointerTest, TopmostTargetWins) {
    // Later siblings are drawn over earlier ones.
    Image* under = MakeImage(canvas->gameObject(), "Under", {0, 0}, {300, 300});
    Image* over = MakeImage(canvas->gameObject(), "Over", {0, 0}, {300, 300});
    Record(under->gameObject());
    Record(over->gameObject());
    Send(PointerPhase::Down, Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Over:Down"}));
    // Releases the finger so that the next Down starts a fresh press with the same id.
    Send(PointerPhase::Up, Centre());

    // A canvas of higher order wins though it comes first in the tree.
    journal.clear();
    // Order 5 against the first canvas's default. Moving it to the front of the tree below shows
    // that sorting order is compared before tree order.
    Canvas* high = MakeCanvas("High", RenderMode::ScreenSpaceOverlay, 5);
    high->gameObject()->SetAsFirstSibling();
    Record(MakeImage(high->gameObject(), "OnHigh", {0, 0}, {50, 50})->gameObject());
    Send(PointerPhase::Down, Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"OnHigh:Down"}));
    Send(PointerPhase::Up, Centre());

    // A nested canvas overriding sorting lifts its object above the higher canvas.
    journal.clear();
    // A child of Under, which lies beneath Over and the High canvas. Without its own canvas it
    // would sort along with Under; order 6 beats High's 5.
    Image* piece = MakeImage(under->gameObject(), "Piece", {0, 0}, {20, 20});
    auto* pc = piece->gameObject()->AddComponent<Canvas>();
    pc->overrideSorting = true;
    pc->sortingOrder = 6;
    Record(piece->gameObject());
    Send(PointerPhase::Down, Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Piece:Down"}));
}

TEST_F(PointerTest, NonTargetsAndNonBlockingGroupsLetThePointerThrough) {
    Image* back = MakeImage(canvas->gameObject(), "Back", {0, 0}, {300, 300});
    Record(back->gameObject());
    // A later sibling of the same size, so Glass covers Back fully and would take the tap if it
    // were a raycast target.
    Image* glass = MakeImage(canvas->gameObject(), "Glass", {0, 0}, {300, 300}, /*raycast=*/false);
    Record(glass->gameObject());
    Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Back:Down", "Back:Up", "Back:Click"}));

    journal.clear();
    glass->raycastTarget = true;
    // Glass is a raycast target again from here on, so the group's blocksRaycasts is now what
    // decides whether the tap passes through to Back.
    auto* group = glass->gameObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Back:Down", "Back:Up", "Back:Click"}));

    journal.clear();
    group->blocksRaycasts = true;
    Tap(Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Glass:Down", "Glass:Up", "Glass:Click"}));

    // Inactive objects are not hit either.
    journal.clear();
    glass->gameObject()->SetActive(false);
    Tap(Centre());
    EXPECT_EQ(journal.front(), "Back:Down");
}

TEST_F(PointerTest, MaskHidesChildrenFromThePointerOutsideItsRect) {
    Image* back = MakeImage(canvas->gameObject(), "Back", {0, 0}, {1000, 1000});
    Record(back->gameObject());
    // Not a raycast target itself, so the window never takes the touch; it only limits where its
    // children can be hit.
    Image* window = MakeImage(canvas->gameObject(), "Window", {0, 0}, {200, 200}, false);
    window->gameObject()->AddComponent<Mask>();
    Image* wide = MakeImage(window->gameObject(), "Wide", {0, 0}, {800, 100});
    Record(wide->gameObject());
    Send(PointerPhase::Down, {540 + 50, 960});  // inside the window
    Send(PointerPhase::Up, {540 + 50, 960});
    // x = 840 lies on Wide, which spans 140 to 940, but outside the window's 440 to 640. The touch
    // falls through to Back, which reaches from 40 to 1040.
    Send(PointerPhase::Down, {540 + 300, 960});  // on the child, outside the window
    Send(PointerPhase::Up, {540 + 300, 960});
    EXPECT_EQ(journal, (std::vector<std::string>{"Wide:Down", "Wide:Up", "Wide:Click", "Back:Down", "Back:Up",
                                                 "Back:Click"}));
}

// A canvas that overrides sorting leaves its parent's draw order, but must still obey the mask
// above it. At 50 the piece spans 10 to 90 inside the shelf's -100 to 100; at 300 it spans 260 to
// 340, so the touch goes to Back although the piece is sorted higher.
TEST_F(PointerTest, ALiftedCanvasScrolledOutOfItsMaskTakesNoTouch) {
    Image* back = MakeImage(canvas->gameObject(), "Back", {0, 0}, {1000, 1000});
    Record(back->gameObject());
    Image* shelf = MakeImage(canvas->gameObject(), "Shelf", {0, 0}, {200, 200}, false);
    shelf->gameObject()->AddComponent<Mask>();
    struct Case {
        const char* what;
        Vec2 at;  // the piece's place in the shelf
        std::string hit;
    } cases[] = {{"inside the shelf", {50, 0}, "Piece:Down"}, {"scrolled out of the shelf", {300, 0}, "Back:Down"}};
    Image* piece = MakeImage(shelf->gameObject(), "Piece", {0, 0}, {80, 80});
    auto* pc = piece->gameObject()->AddComponent<Canvas>();
    pc->overrideSorting = true;
    pc->sortingOrder = 5;
    Record(piece->gameObject());
    for (const Case& c : cases) {
        journal.clear();
        piece->gameObject()->transform().anchoredPosition = c.at;
        // The touch follows the piece to its new centre, so it is over the piece's rect in both
        // cases and the mask alone makes the difference.
        Send(PointerPhase::Down, {540 + c.at.x, 960});
        Send(PointerPhase::Up, {540 + c.at.x, 960});
        ASSERT_FALSE(journal.empty()) << c.what;
        EXPECT_EQ(journal.front(), c.hit) << c.what;
    }
}

// Enter and exit go to the object under the pointer and its parents, but parents shared by the old
// and new targets hear nothing. Entering starts at the child and climbs, and leaving does the
// same.
TEST_F(PointerTest, EnterAndExitFollowThePointerBelowTheCommonParent) {
    Image* panel = MakeImage(canvas->gameObject(), "Panel", {0, 0}, {600, 200});
    Image* a = MakeImage(panel->gameObject(), "A", {-200, 0}, {100, 100});
    Image* b = MakeImage(panel->gameObject(), "B", {200, 0}, {100, 100});
    for (Image* img : {panel, a, b}) img->gameObject()->AddComponent<Hover>(&journal);
    Send(PointerPhase::Down, {340, 960});
    EXPECT_TRUE(es->IsPointerOverGameObject(0));
    // A and the panel share the panel, so only A exits. The next move adds B:Enter without a
    // second Panel:Enter.
    Send(PointerPhase::Move, {540, 960});  // onto the panel itself
    Send(PointerPhase::Move, {740, 960});  // onto B
    // A lifted finger is over nothing, so release counts as leaving B and the panel.
    Send(PointerPhase::Up, {740, 960});    // the finger leaves
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Enter", "Panel:Enter", "A:Exit", "B:Enter", "B:Exit",
                                                 "Panel:Exit"}));
    EXPECT_FALSE(es->IsPointerOverGameObject());
}

TEST_F(PointerTest, ReleaseElsewhereIsNoClick) {
    Image* a = MakeImage(canvas->gameObject(), "A", {-200, 0}, {100, 100});
    Image* b = MakeImage(canvas->gameObject(), "B", {200, 0}, {100, 100});
    Record(a->gameObject());
    Record(b->gameObject());
    // The move is 400 px. With a lower threshold it could count as a drag, and the missing click
    // would no longer prove that the release position matters.
    es->pixelDragThreshold = 1000;  // no drag, only the release position matters
    Send(PointerPhase::Down, {340, 960});
    Send(PointerPhase::Move, {740, 960});
    // Up still goes to A, which took the press, though the finger is over B. B gets nothing, as it
    // was never pressed.
    Send(PointerPhase::Up, {740, 960});
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Down", "A:Up"}));
}

TEST_F(PointerTest, CancelReleasesWithoutClick) {
    Image* img = MakeImage(canvas->gameObject(), "Box", {0, 0}, {400, 400});
    Record(img->gameObject());
    Send(PointerPhase::Down, Centre());
    // Cancelled right on the box: a plain Up here would also click. The handler still gets its Up,
    // so pressed state can be undone.
    Send(PointerPhase::Cancel, Centre());
    EXPECT_EQ(journal, (std::vector<std::string>{"Box:Down", "Box:Up"}));
}

TEST_F(PointerTest, TwoFingersAreTrackedApart) {
    Image* a = MakeImage(canvas->gameObject(), "A", {-200, 0}, {100, 100});
    Image* b = MakeImage(canvas->gameObject(), "B", {200, 0}, {100, 100});
    Record(a->gameObject());
    Record(b->gameObject());
    // Each id keeps its own press. The fingers are released in reverse order, so a single shared
    // press would mix up the targets or lose a click.
    Send(PointerPhase::Down, {340, 960}, 0);
    Send(PointerPhase::Down, {740, 960}, 1);
    EXPECT_EQ(Input::touchCount(), 2);
    Send(PointerPhase::Up, {740, 960}, 1);
    Send(PointerPhase::Up, {340, 960}, 0);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:Down", "B:Down", "B:Up", "B:Click", "A:Up", "A:Click"}));
}

TEST_F(PointerTest, ButtonClicksOnlyWhileInteractable) {
    Image* img = MakeImage(canvas->gameObject(), "Btn", {0, 0}, {200, 100});
    auto* btn = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });
    Tap(Centre());
    EXPECT_EQ(clicks, 1);

    // Held down: tinted with the pressed colour; back to normal on release.
    Send(PointerPhase::Down, Centre());
    // Compared one frame after the press, so the colour has to change at once, without a fade.
    EXPECT_EQ(img->tint(), btn->pressedColor);
    Send(PointerPhase::Up, Centre());
    EXPECT_EQ(img->tint(), btn->normalColor);
    // The held press above ended on the button, so it counts as the second click.
    EXPECT_EQ(clicks, 2);

    btn->interactable = false;
    Tap(Centre());
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(img->tint(), btn->disabledColor);

    btn->interactable = true;
    // The group sits on the canvas, an ancestor of the button, and blocks it although the button's
    // own flag is on again. Both must allow interaction for a click.
    auto* group = canvas->gameObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(Centre());
    EXPECT_EQ(clicks, 2);
    group->interactable = true;
    Tap(Centre());
    EXPECT_EQ(clicks, 3);
}

TEST_F(PointerTest, DragFromAButtonScrollsInsteadOfClicking) {
    // Viewport 400x400 with a 400x1200 content column; a button on the content.
    Image* view = MakeImage(canvas->gameObject(), "View", {0, 0}, {400, 400});
    view->gameObject()->AddComponent<Mask>();
    GameObject* content = GameObject::Create("Content", view->gameObject());
    // Anchored to the view's top edge with the pivot at its own top: anchoredPosition.y is 0 at
    // the start and grows as the content scrolls up. Width follows the view, as sizeDelta.x is 0.
    content->transform().anchorMin = {0, 1};
    content->transform().anchorMax = {1, 1};
    content->transform().pivot = {0.5f, 1};
    content->transform().sizeDelta = {0, 1200};
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    Image* btnImg = MakeImage(content, "Btn", {0, -100}, {200, 100});
    btnImg->transform().anchorMin = btnImg->transform().anchorMax = {0.5f, 1};
    auto* btn = btnImg->gameObject()->AddComponent<Button>();
    int clicks = 0;
    btn->onClick.AddListener([&] { ++clicks; });

    // The view's top edge is at 960 + 200, and the button's centre is 100 below it.
    Vec2 onBtn{540, 960 + 200 - 100};
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);  // at the top
    Send(PointerPhase::Down, onBtn);
    EXPECT_TRUE(btn->IsPressed());
    // The button handles the press but not the drag, so the drag goes to the scroll rect above it.
    // Content is moved relative to this point, not to the press.
    Send(PointerPhase::Move, onBtn + Vec2{0, 50});   // the drag begins here
    Send(PointerPhase::Move, onBtn + Vec2{0, 150});  // and follows the finger from here
    EXPECT_FALSE(btn->IsPressed());                  // released by the drag
    // The finger is 150 from the press but 100 from where the drag began, so the content has moved
    // 100. The scrollable range is 1200 - 400 = 800, which gives 1 - 100/800 = 0.875.
    EXPECT_NEAR(content->transform().anchoredPosition.y, 100, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1 - 100.0f / 800.0f, 1e-3f);
    Send(PointerPhase::Up, onBtn + Vec2{0, 150});
    EXPECT_EQ(clicks, 0);
}

TEST_F(PointerTest, SwitchedOffScrollRectHandsTheDragToItsParent) {
    // Covers the whole screen behind the shelf and is the handler to which the drag should climb.
    Image* screen = MakeImage(canvas->gameObject(), "Game", {0, 0}, {1080, 1920});
    Record(screen->gameObject());
    Image* view = MakeImage(screen->gameObject(), "Shelf", {0, 0}, {400, 200});
    GameObject* content = GameObject::Create("Content", view->gameObject());
    content->transform().sizeDelta = {1200, 200};
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    Image* piece = MakeImage(content, "Piece", {0, 0}, {100, 100});

    // The game switches the shelf off when a piece is pressed (after the press routed).
    Send(PointerPhase::Down, Centre());
    // Done between press and first move, so the drag must look at which handlers are enabled when
    // it begins. The disabled scroll rect is passed over and the content stays at 0.
    scroll->SetEnabled(false);
    Send(PointerPhase::Move, Centre() + Vec2{40, 0});
    Send(PointerPhase::Up, Centre() + Vec2{40, 0});
    EXPECT_EQ(journal, (std::vector<std::string>{"Game:Down", "Game:BeginDrag", "Game:Drag", "Game:Up",
                                                 "Game:EndDrag"}));
    EXPECT_EQ(content->transform().anchoredPosition.x, 0);
    (void)piece;
}

TEST_F(PointerTest, ScrollRectKeepsMovingAfterReleaseAndSpringsBackAtTheEnd) {
    Image* view = MakeImage(canvas->gameObject(), "View", {0, 0}, {400, 200});
    GameObject* content = GameObject::Create("Content", view->gameObject());
    // Anchored and pivoted at the view's left edge, so x runs from 0 at the start to -(2000 - 400)
    // = -1600 at the end.
    content->transform().anchorMin = content->transform().anchorMax = {0, 0.5f};
    content->transform().pivot = {0, 0.5f};
    content->transform().sizeDelta = {2000, 200};
    content->transform().anchoredPosition = {0, 0};
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-4f);

    // A quick swipe to the left: content follows, then coasts on.
    Vec2 p = Centre();
    Send(PointerPhase::Down, p);
    // Five steps of 30 px to the left. The first only begins the drag, so the content has followed
    // 150 - 30 = 120 px by the release.
    for (int i = 1; i <= 5; ++i) Send(PointerPhase::Move, p - Vec2{30.0f * i, 0});
    float atRelease = content->transform().anchoredPosition.x;
    EXPECT_NEAR(atRelease, -120, 1e-3f);  // from where the drag began, 30 px in
    Send(PointerPhase::Up, p - Vec2{150, 0});
    EXPECT_LT(scroll->velocity.x, 0);
    // Ten frames without any pointer: further movement can come only from the velocity kept at
    // release.
    app.Run(10);
    EXPECT_LT(content->transform().anchoredPosition.x, atRelease);
    // Five seconds are enough to come to rest. The velocity must reach exactly 0, not merely
    // become small.
    app.Run(300);
    EXPECT_EQ(scroll->velocity.x, 0);

    // Pulled past the start: the content follows less than the finger, then springs back.
    scroll->SetHorizontalNormalizedPosition(0);
    Send(PointerPhase::Down, p);
    Send(PointerPhase::Move, p + Vec2{20, 0});
    // The finger has gone 200 px since the drag began at 20. Following in full would give 200; the
    // bounds of 50 and 150 check for resistance without fixing its formula.
    Send(PointerPhase::Move, p + Vec2{220, 0});
    float pulled = content->transform().anchoredPosition.x;
    EXPECT_GT(pulled, 50);
    EXPECT_LT(pulled, 150);
    Send(PointerPhase::Up, p + Vec2{220, 0});
    // Two seconds for the spring to bring the content back to the start.
    app.Run(120);
    EXPECT_NEAR(content->transform().anchoredPosition.x, 0, 0.5f);

    // Normalised position sets the content.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_NEAR(content->transform().anchoredPosition.x, -1600, 1e-2f);
    scroll->SetNormalizedPosition({0.5f, 0});
    EXPECT_NEAR(content->transform().anchoredPosition.x, -800, 1e-2f);
}

TEST_F(PointerTest, QuickSecondTapCountsAsADoubleClick) {
    Image* img = MakeImage(canvas->gameObject(), "Box", {0, 0}, {400, 400});
    Recorder* r = Record(img->gameObject());
    Tap(Centre());
    EXPECT_EQ(r->last.clickCount, 1);
    // The click count grows while taps follow each other quickly and starts again at 1 after a
    // pause, here half a second.
    Tap(Centre());  // two frames later
    EXPECT_EQ(r->last.clickCount, 2);
    app.Run(30);  // half a second
    Tap(Centre());
    EXPECT_EQ(r->last.clickCount, 1);
}

TEST_F(PointerTest, ClampedScrollNeverPassesItsEnds) {
    Image* view = MakeImage(canvas->gameObject(), "View", {0, 0}, {200, 400});
    GameObject* content = GameObject::Create("Content", view->gameObject());
    content->transform().anchorMin = content->transform().anchorMax = {0.5f, 1};
    content->transform().pivot = {0.5f, 1};
    // The range is 1000 - 400 = 600, so y must stay between 0 at the top and 600 at the bottom.
    content->transform().sizeDelta = {200, 1000};
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    scroll->movementType = ScrollRect::MovementType::Clamped;
    Send(PointerPhase::Down, Centre());
    Send(PointerPhase::Move, Centre() + Vec2{0, -20});
    // Unclamped, the content would be at -100 here, as the drag began 20 px below the press.
    Send(PointerPhase::Move, Centre() + Vec2{0, -120});  // pulling down at the top
    EXPECT_NEAR(content->transform().anchoredPosition.y, 0, 1e-3f);
    // 920 px above the start of the drag, well over the 600 that can be scrolled.
    Send(PointerPhase::Move, Centre() + Vec2{0, 900});  // far past the bottom end
    EXPECT_NEAR(content->transform().anchoredPosition.y, 600, 1e-3f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    Send(PointerPhase::Up, Centre() + Vec2{0, 900});
    // Any speed left from that large move must not carry the content past the end after the
    // release.
    app.Run(60);
    EXPECT_NEAR(content->transform().anchoredPosition.y, 600, 1e-3f);
}

// A toggle refers to its group by pointer, so copying the tree has to point each copied toggle at
// the group inside its own copy. Were the template's group kept, switching on a toggle in one copy
// would switch off those in the other.
TEST_F(PointerTest, CopiesOfAToggleTreeUseTheirOwnGroup) {
    // Owned by the test and never placed in the scene; it serves only as the source for
    // Instantiate. Adopt takes over ownership of each day.
    auto tmpl = std::make_unique<GameObject>("Days");
    auto* group = tmpl->AddComponent<ToggleGroup>();
    for (int i = 0; i < 2; ++i) {
        auto day = std::make_unique<GameObject>("Day" + std::to_string(i));
        day->AddComponent<Image>();
        auto* t = day->AddComponent<Toggle>();
        t->SetGroup(group);
        tmpl->Adopt(std::move(day));
    }
    GameObject* a = GameObject::Instantiate(*tmpl, canvas->gameObject());
    GameObject* b = GameObject::Instantiate(*tmpl, canvas->gameObject());
    auto* a0 = a->Find("Day0")->GetComponent<Toggle>();
    auto* a1 = a->Find("Day1")->GetComponent<Toggle>();
    auto* b0 = b->Find("Day0")->GetComponent<Toggle>();
    EXPECT_EQ(a0->group(), a->GetComponent<ToggleGroup>());
    EXPECT_EQ(b0->group(), b->GetComponent<ToggleGroup>());
    a0->SetIsOn(true);
    b0->SetIsOn(true);  // another copy: a0 stays on
    EXPECT_TRUE(a0->isOn());
    // Same copy and so same group: a0 goes off, while b0 in the other copy keeps its state.
    a1->SetIsOn(true);
    EXPECT_FALSE(a0->isOn());
    EXPECT_TRUE(b0->isOn());
}

TEST_F(PointerTest, ToggleGroupKeepsOneOn) {
    GameObject* groupObj = GameObject::Create("Group", canvas->gameObject());
    auto* group = groupObj->AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // Centres end up at screen x 240, 540 and 840, the places tapped below.
        Image* img = MakeImage(groupObj, ("T" + std::to_string(i)).c_str(), {-300.0f + 300 * i, 0}, {100, 100});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        // Not a raycast target, so a tap on the mark reaches the toggle's own image.
        Image* check = MakeImage(img->gameObject(), "Check", {0, 0}, {50, 50}, false);
        t->graphic = check;
        t->SetGroup(group);
        // Takes i by value, since the listener outlives the loop step. "0+" means toggle 0 went
        // on, "0-" that it went off.
        t->onValueChanged.AddListener([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(t);
    }
    Tap({240, 960});  // T0
    Tap({840, 960});  // T2
    EXPECT_FALSE(toggles[0]->isOn());
    EXPECT_TRUE(toggles[2]->isOn());
    // The toggle that loses its place reports before the new one does.
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(toggles[0]->graphic->enabled());
    EXPECT_TRUE(toggles[2]->graphic->enabled());
    // Clicking the one that is on leaves it on.
    Tap({840, 960});
    EXPECT_TRUE(toggles[2]->isOn());
    EXPECT_EQ(changes.size(), 3u);
    // Unless the group allows switching off.
    group->allowSwitchOff = true;
    Tap({840, 960});
    // This switch-off also notifies, which makes it the fourth change.
    EXPECT_FALSE(toggles[2]->isOn());
    EXPECT_EQ(group->ActiveToggles().size(), 0u);
    // Setting from code without notifying.
    toggles[1]->SetIsOnWithoutNotify(true);
    // Still four: the silent setter calls no listener, yet the group below already counts the
    // toggle as active.
    EXPECT_EQ(changes.size(), 4u);
    EXPECT_EQ(group->GetFirstActiveToggle(), toggles[1]);
}

TEST_F(PointerTest, SliderFollowsPressAndDrag) {
    Image* track = MakeImage(canvas->gameObject(), "Slider", {0, 0}, {800, 40});
    auto* slider = track->gameObject()->AddComponent<Slider>();
    GameObject* fill = GameObject::Create("Fill", track->gameObject());
    fill->transform().Stretch();
    slider->fillRect = fill;
    // Outside the slider's range, so a listener that was never called shows up.
    float seen = -1;
    slider->onValueChanged.AddListener([&](float v) { seen = v; });
    // The track spans x 140 to 940, so 740 gives 600/800 = 0.75. The press alone sets the value,
    // and the fill's right anchor follows it.
    Send(PointerPhase::Down, {540 + 200, 960});  // three quarters along
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    EXPECT_NEAR(seen, 0.75f, 1e-4f);
    EXPECT_NEAR(fill->transform().anchorMax.x, 0.75f, 1e-4f);
    // Follows at once, with no drag threshold, and clamps at the ends.
    Send(PointerPhase::Move, {540 + 204, 960});
    EXPECT_NEAR(slider->value(), 0.755f, 1e-4f);
    // 130 px past the right end of the track; the finger keeps control of the slider and the value
    // stops at 1.
    Send(PointerPhase::Move, {1070, 960});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    Send(PointerPhase::Up, {1070, 960});
    slider->minValue = 0;
    slider->maxValue = 99;
    slider->wholeNumbers = true;
    // 0.999 * 99 is about 98.9, so whole numbers must round to 99; cutting off the fraction would
    // give 98.
    slider->SetNormalizedValue(0.999f);
    EXPECT_FLOAT_EQ(slider->value(), 99);
}

}  // namespace
