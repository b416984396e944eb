// Layout groups place their children; a switched-off layout leaves them in place.
#include <vector>

#include "UITestSupport.h"
#include "platform/engine/ui/ContentSizeFitter.h"
#include "platform/engine/ui/GridLayoutGroup.h"
#include "platform/engine/ui/HorizontalLayoutGroup.h"
#include "platform/engine/ui/LayoutElement.h"
#include "platform/engine/ui/VerticalLayoutGroup.h"

using namespace engine;

namespace {

// Each test fills a 600 x 400 panel with children, adds a layout group to it and forces a layout
// pass before measuring. The expected numbers follow from that panel size.
class LayoutTest : public uitest::UITest {
protected:
    LayoutTest() {
        canvas = MakeCanvas("Canvas");
        panel = GameObject::Create("Panel", canvas->gameObject());
        panel->transform().sizeDelta = {600, 400};
    }
    // Creates the children in sibling order, which is the order the layout groups place them in.
    // Names start again at C0 on each call.
    std::vector<GameObject*> AddChildren(int n, Vec2 size = {100, 50}) {
        std::vector<GameObject*> out;
        for (int i = 0; i < n; ++i) {
            GameObject* g = GameObject::Create("C" + std::to_string(i), panel);
            g->transform().sizeDelta = size;
            out.push_back(g);
        }
        return out;
    }
    // A child's rect in "right and down from the panel's top-left corner" terms.
    Rect FromTopLeft(GameObject* g) {
        Rect pr = panel->transform().rect();
        Vec3 corners[4];
        g->transform().GetWorldCorners(corners);
        Vec2 tl = panel->transform().InverseTransformPoint(corners[1].xy());
        Vec2 br = panel->transform().InverseTransformPoint(corners[3].xy());
        return {tl.x - pr.x, (pr.y + pr.height) - tl.y, br.x - tl.x, tl.y - br.y};
    }
    Canvas* canvas;
    GameObject* panel;
};

TEST_F(LayoutTest, GridFillsRowsOfFixedColumnCount) {
    auto kids = AddChildren(7);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    // The order is left, right, top, bottom, so the first cell starts at (20, 30).
    grid->padding = {20, 0, 30, 0};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 7; ++i) {
        Rect r = FromTopLeft(kids[i]);
        // A step is cell plus spacing, 110 across and 55 down. Child 4 is in column 1 of row 1 and
        // so sits at (130, 85).
        EXPECT_NEAR(r.x, 20 + 110 * (i % 3), 1e-3f) << i;
        EXPECT_NEAR(r.y, 30 + 55 * (i / 3), 1e-3f) << i;
        EXPECT_NEAR(r.width, 100, 1e-3f);
        EXPECT_NEAR(r.height, 50, 1e-3f);
    }
    // Seven children in three columns need three rows. Spacing counts only between cells, giving
    // 340 x 190.
    EXPECT_NEAR(grid->PreferredSize().x, 20 + 3 * 100 + 2 * 10, 1e-3f);
    EXPECT_NEAR(grid->PreferredSize().y, 30 + 3 * 50 + 2 * 5, 1e-3f);
    // No layout pass follows, so PreferredSize() has to work from the children that are active at
    // the time of the call.
    for (auto* k : kids) k->SetActive(false);
    EXPECT_EQ(grid->PreferredSize(), Vec2(20, 30));  // only the padding is left
}

TEST_F(LayoutTest, GridCentresAndSkipsInactiveChildren) {
    auto kids = AddChildren(3);
    // The inactive child must leave no gap: the third one takes the second cell, at x 300. Down
    // the panel, (400 - 100) / 2 = 150.
    kids[1]->SetActive(false);
    auto* grid = panel->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 100};
    grid->childAlignment = TextAnchor::MiddleCenter;
    Canvas::ForceUpdateCanvases();
    // Flexible: 6 columns fit 600; two cells used, centred: 200 wide at x 200.
    EXPECT_NEAR(FromTopLeft(kids[0]).x, 200, 1e-3f);
    EXPECT_NEAR(FromTopLeft(kids[2]).x, 300, 1e-3f);
    EXPECT_NEAR(FromTopLeft(kids[2]).y, 150, 1e-3f);
}

TEST_F(LayoutTest, HorizontalRowWithSpacingPaddingAndAlignment) {
    auto kids = AddChildren(3);
    auto* row = panel->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 20;
    row->padding = {10, 10, 5, 5};
    // Expansion is on unless switched off, and would spread the children over equal slots instead
    // of keeping them together as one centred block.
    row->childForceExpandWidth = false;
    row->childForceExpandHeight = false;
    row->childAlignment = TextAnchor::MiddleCenter;
    Canvas::ForceUpdateCanvases();
    // Content 3*100 + 2*20 = 340 wide in 580: starts at 10 + 120.
    for (int i = 0; i < 3; ++i) {
        Rect r = FromTopLeft(kids[i]);
        EXPECT_NEAR(r.x, 130 + 120 * i, 1e-3f) << i;
        // Padding leaves 390 of the 400 height, so each child sits at 5 + 170 = 175.
        EXPECT_NEAR(r.y, 5 + (390 - 50) / 2.0f, 1e-3f) << i;
        EXPECT_NEAR(r.width, 100, 1e-3f);
    }
}

TEST_F(LayoutTest, ForceExpandSpreadsSlotsAndControlSizesChildren) {
    auto kids = AddChildren(3);
    auto* row = panel->AddComponent<HorizontalLayoutGroup>();
    // Slots of 200 each, children keep their 100 and sit at the slot's left.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(FromTopLeft(kids[1]).x, 200, 1e-3f);
    EXPECT_NEAR(FromTopLeft(kids[1]).width, 100, 1e-3f);
    // Controlling the width: the children fill their slots.
    row->childControlWidth = true;
    row->childControlHeight = true;
    row->spacing = 30;
    Canvas::ForceUpdateCanvases();
    // Two gaps of 30 leave 540, or 180 for each slot, so the second child starts at 180 + 30 =
    // 210. The height, now controlled too, fills the panel's 400.
    EXPECT_NEAR(FromTopLeft(kids[1]).x, 210, 1e-3f);
    EXPECT_NEAR(FromTopLeft(kids[1]).width, 180, 1e-3f);
    EXPECT_NEAR(FromTopLeft(kids[1]).height, 400, 1e-3f);
    // A preferred width from a LayoutElement, no expansion.
    row->childForceExpandWidth = false;
    kids[0]->AddComponent<LayoutElement>()->preferredWidth = 60;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(FromTopLeft(kids[0]).width, 60, 1e-3f);
    // The first child now takes 60 and the gap 30, so the second starts at 90.
    EXPECT_NEAR(FromTopLeft(kids[1]).x, 90, 1e-3f);
}

TEST_F(LayoutTest, VerticalColumnTopDown) {
    auto kids = AddChildren(3, {80, 40});
    auto* col = panel->AddComponent<VerticalLayoutGroup>();
    col->spacing = 10;
    col->padding = {0, 0, 15, 0};
    col->childForceExpandHeight = false;
    col->childForceExpandWidth = false;
    col->childAlignment = TextAnchor::UpperRight;
    Canvas::ForceUpdateCanvases();
    for (int i = 0; i < 3; ++i) {
        Rect r = FromTopLeft(kids[i]);
        // The top padding is 15 and each step is 40 + 10 = 50. The right alignment puts the
        // 80-wide children at 600 - 80 = 520.
        EXPECT_NEAR(r.y, 15 + 50 * i, 1e-3f) << i;
        EXPECT_NEAR(r.x, 600 - 80, 1e-3f) << i;
    }
    // Reversing changes the order of placement and not the direction, so the last child now takes
    // the top place.
    col->reverseArrangement = true;
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(FromTopLeft(kids[2]).y, 15, 1e-3f);
}

TEST_F(LayoutTest, SwitchedOffLayoutKeepsPlaces) {
    auto kids = AddChildren(3);
    auto* row = panel->AddComponent<HorizontalLayoutGroup>();
    row->childForceExpandWidth = false;
    row->spacing = 10;
    // An ordinary frame does the layout here, without a forced pass.
    app.Run(1);
    std::vector<Vec2> placed;
    for (auto* k : kids) placed.push_back(k->transform().anchoredPosition);
    EXPECT_NEAR(FromTopLeft(kids[2]).x, 220, 1e-3f);

    row->SetEnabled(false);
    // Pieces move out and in; a new sibling arrives; the layout no longer moves anyone.
    kids[0]->SetActive(false);
    kids[1]->transform().anchoredPosition += Vec2{0, 300};
    AddChildren(1);
    app.Run(3);
    Canvas::ForceUpdateCanvases();
    // Back on before the row is switched on again; otherwise the second child would move up into
    // the first slot. The sibling added above comes last and shifts no one.
    kids[0]->SetActive(true);
    EXPECT_EQ(kids[0]->transform().anchoredPosition, placed[0]);
    EXPECT_EQ(kids[1]->transform().anchoredPosition, placed[1] + Vec2(0, 300));
    EXPECT_EQ(kids[2]->transform().anchoredPosition, placed[2]);

    // Switched back on, it takes over again.
    row->SetEnabled(true);
    // Checked with no frame or forced update in between, so enabling the group must lay out the
    // children at once.
    EXPECT_EQ(kids[1]->transform().anchoredPosition, placed[1]);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithTheColumn) {
    auto kids = AddChildren(4, {100, 50});
    auto* col = panel->AddComponent<VerticalLayoutGroup>();
    col->spacing = 10;
    col->padding = {0, 0, 20, 20};
    col->childForceExpandHeight = false;
    auto* fit = panel->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Canvas::ForceUpdateCanvases();
    // Padding 40, four children of 50 and three gaps of 10 make 270. With one child inactive, its
    // height and one gap go, leaving 210.
    EXPECT_NEAR(panel->transform().size().y, 40 + 4 * 50 + 3 * 10, 1e-3f);
    EXPECT_NEAR(panel->transform().size().x, 600, 1e-3f);  // width not fitted
    kids[3]->SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(panel->transform().size().y, 40 + 3 * 50 + 2 * 10, 1e-3f);
}

}  // namespace
