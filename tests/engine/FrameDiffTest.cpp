// What counts as a new picture for the window, and where it differs.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/engine/FrameDiff.h"
#include "platform/engine/Texture.h"

using namespace engine;

namespace {

// Corners run from (x, y) along the height first: Quad(100, 100, 50, 50) gives (100,100),
// (100,150), (150,150), (150,100). Callers that need another kind of command set it on the result.
DrawCommand Quad(float x, float y, float w, float h) {
    DrawCommand c;
    c.corners[0] = {x, y};
    c.corners[1] = {x, y + h};
    c.corners[2] = {x + w, y + h};
    c.corners[3] = {x + w, y};
    return c;
}

// A screen of a background, a sprite, a label inside a clip.
DrawList Screen(const std::shared_ptr<Texture>& sprite) {
    // The order is fixed, since the edits in the cases below reach commands by index: 0
    // background, 1 sprite, 2 clip start, 3 label, 4 clip end.
    DrawList l;
    l.commands.push_back(Quad(0, 0, 540, 960));
    DrawCommand s = Quad(100, 100, 50, 50);
    s.texture = sprite;
    l.commands.push_back(s);
    DrawCommand clip;
    clip.kind = DrawCommand::PushClip;
    clip.clip = {0, 500, 540, 200};
    l.commands.push_back(clip);
    DrawCommand label = Quad(20, 600, 200, 40);
    label.kind = DrawCommand::Text;
    label.text = "Score";
    label.fontSize = 30;
    l.commands.push_back(label);
    DrawCommand pop;
    pop.kind = DrawCommand::PopClip;
    l.commands.push_back(pop);
    return l;
}

// Changed takes the list over and leaves the caller's empty, so the list is built again before
// each call. After Forget there is nothing to compare with, and even an identical screen counts as
// new and full.
TEST(FrameDiff, TheFirstFrameAndAForgottenOneAreNew) {
    auto tex = std::make_shared<Texture>("t", 4, 4);
    FrameDiff diff;
    DrawList l = Screen(tex);
    EXPECT_TRUE(diff.Changed(l));
    EXPECT_TRUE(diff.full());
    EXPECT_TRUE(l.commands.empty()) << "the caller gets an empty list to build into";
    EXPECT_EQ(diff.kept().commands.size(), 5u);
    l = Screen(tex);
    EXPECT_FALSE(diff.Changed(l));
    diff.Forget();
    l = Screen(tex);
    EXPECT_TRUE(diff.Changed(l));
    EXPECT_TRUE(diff.full());
}

// Each case records a plain screen, applies one edit to a second copy and checks the verdict.
// Edits to a quad or label give a limited area; a changed clip, command count, command kind or
// clear colour makes the whole picture new.
TEST(FrameDiff, EachVisibleDifferenceIsAChangeWithItsArea) {
    struct Case {
        const char* what;
        std::function<void(DrawList&, const std::shared_ptr<Texture>&)> edit;
        bool changed, full;
        Rect area;  // when neither full nor unchanged
    };
    const Case cases[] = {
        {"nothing", [](DrawList&, auto&) {}, false, false, {}},
        {"a moved sprite",
         [](DrawList& l, auto&) {
             // The area has to cover the old place and the new one, so that the old pixels get
             // redrawn too: x from 100 to 150 and from 110 to 160 join into 100 to 160, a width of
             // 60.
             for (auto& p : l.commands[1].corners) p.x += 10;
         },
         true, false, {100, 100, 60, 50}},
        {"a sprite's colour", [](DrawList& l, auto&) { l.commands[1].color.a = 0.5f; }, true, false, {100, 100, 50, 50}},
        {"a sprite's uv", [](DrawList& l, auto&) { l.commands[1].uv[2] = {0.5f, 0.5f}; }, true, false, {100, 100, 50, 50}},
        {"another texture",
         [](DrawList& l, auto&) { l.commands[1].texture = std::make_shared<Texture>("t", 4, 4); },
         true, false, {100, 100, 50, 50}},
        {"the same texture written to",
         [](DrawList&, const std::shared_ptr<Texture>& t) { t->SetPixel(0, 0, Color::Black()); },
         true, false, {100, 100, 50, 50}},
        {"a label's text", [](DrawList& l, auto&) { l.commands[3].text = "Score!"; }, true, false, {20, 600, 200, 40}},
        {"a label's size", [](DrawList& l, auto&) { l.commands[3].fontSize = 31; }, true, false, {20, 600, 200, 40}},
        {"a label turned bold", [](DrawList& l, auto&) { l.commands[3].bold = true; }, true, false, {20, 600, 200, 40}},
        {"two far apart",
         [](DrawList& l, auto&) {
             // Two changes are joined into one rectangle: the sprite at 100..150 by 100..150 and
             // the label at 20..220 by 600..640 give x 20, y 100, width 200, height 540.
             l.commands[1].color.r = 0;
             l.commands[3].text = "";
         },
         true, false, {20, 100, 200, 540}},
        {"a clip", [](DrawList& l, auto&) { l.commands[2].clip.height = 100; }, true, true, {}},
        {"one more command", [](DrawList& l, auto&) { l.commands.push_back(Quad(1, 1, 1, 1)); }, true, true, {}},
        {"the clear colour", [](DrawList& l, auto&) { l.clearColor = Color::White(); }, true, true, {}},
        {"a quad turned into a clip",
         [](DrawList& l, auto&) { l.commands[1].kind = DrawCommand::PopClip; },
         true, true, {}},
    };
    for (const Case& k : cases) {
        // Texture and diff are made anew per case, because one edit writes into the texture and
        // would otherwise carry over into the next case.
        auto tex = std::make_shared<Texture>("t", 4, 4);
        FrameDiff diff;
        DrawList l = Screen(tex);
        // The result is ignored: a first list is new in any case, and this call only gives the
        // next one something to compare with.
        diff.Changed(l);
        l = Screen(tex);
        k.edit(l, tex);
        EXPECT_EQ(diff.Changed(l), k.changed) << k.what;
        if (!k.changed) continue;
        EXPECT_EQ(diff.full(), k.full) << k.what;
        if (!k.full) {
            EXPECT_EQ(diff.area(), k.area) << k.what << ": " << diff.area().x << "," << diff.area().y << " "
                                           << diff.area().width << "x" << diff.area().height;
        }
        // The new list is the one kept: the same again is no change.
        l = diff.kept();
        EXPECT_FALSE(diff.Changed(l)) << k.what;
    }
}

}  // namespace
