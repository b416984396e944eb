// The DrawList executor on the offscreen software renderer, checked at a few pixels.
#include <png.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/engine/DrawList.h"
#include "platform/headless/OffscreenTarget.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Builds small DrawLists, draws them into a 120 by 100 offscreen target and reads single pixels
// back. Quad, Clip, Pop and Label make the commands; At and Ink read the result in the same y-up
// coordinates. Commands take effect in list order, and a clip holds until its pop. The target
// keeps its renderer from one Draw to the next, so the tests of uploads and caches draw several
// frames and compare the renderer's counters. The pixel positions in the tests are tied to this
// size.
constexpr int kW = 120, kH = 100;

// Corners run bottom-left, top-left, top-right, bottom-right. The order matters with a texture,
// whose u grows from corners 0 and 1 towards corners 2 and 3. Without a texture the quad is plain
// colour.
DrawCommand Quad(Rect r, Color c, std::shared_ptr<Texture> tex = nullptr) {
    DrawCommand d;
    d.kind = DrawCommand::Quad;
    d.corners[0] = {r.x, r.y};
    d.corners[1] = {r.x, r.y + r.height};
    d.corners[2] = {r.x + r.width, r.y + r.height};
    d.corners[3] = {r.x + r.width, r.y};
    d.color = c;
    d.texture = std::move(tex);
    return d;
}

// The rectangle is y-up like the quads, and is intersected with the clips already open.
DrawCommand Clip(Rect r) {
    DrawCommand d;
    d.kind = DrawCommand::PushClip;
    d.clip = r;
    return d;
}

DrawCommand Pop() {
    DrawCommand d;
    d.kind = DrawCommand::PopClip;
    return d;
}

// Row y counted from the bottom, as the DrawList addresses pixels.
Color At(const OffscreenTarget& t, int x, int yUp) { return t.PixelAt(x, kH - 1 - yUp); }

// The tolerance of 0.02 is about 5 steps of 255, enough for rounding in blending and scaling.
// Alpha is not compared.
void ExpectColor(Color got, Color want, const char* where) {
    EXPECT_NEAR(got.r, want.r, 0.02f) << where;
    EXPECT_NEAR(got.g, want.g, 0.02f) << where;
    EXPECT_NEAR(got.b, want.b, 0.02f) << where;
}

const Color kRed{1, 0, 0}, kGreen{0, 1, 0}, kBlue{0, 0, 1}, kGrey{0.2f, 0.2f, 0.2f}, kWhite{1, 1, 1};

class RendererTest : public ::testing::Test {
protected:
    OffscreenTarget target{kW, kH};
    DrawList list;
    void SetUp() override {
        // A fatal failure here keeps the test body from running on a target that does not work.
        ASSERT_TRUE(target.ok());
        list.clearColor = kGrey;
    }
};

TEST_F(RendererTest, SolidQuadLandsWhereTheYUpCoordinatesSay) {
    list.commands.push_back(Quad({10, 10, 30, 20}, kRed));  // bottom-left area
    target.Draw(list);
    ExpectColor(At(target, 12, 12), kRed, "inside");
    // The quad covers x 10 to 39 and y 10 to 29, so this is one pixel in from the far corner.
    ExpectColor(At(target, 38, 28), kRed, "inside, top-right corner");
    ExpectColor(At(target, 12, 32), kGrey, "above");
    ExpectColor(At(target, 45, 12), kGrey, "right");
    // In the top-down picture the quad is near the bottom.
    ExpectColor(target.PixelAt(12, kH - 12), kRed, "top-down row");
    // Row 12 from the top is y 87 counted from below, far above the quad; a picture drawn upside
    // down would be red here.
    ExpectColor(target.PixelAt(12, 12), kGrey, "top-down row near the top");
}

TEST_F(RendererTest, TextureUvIsYUpAndTintMultiplies) {
    // 2x2 texture: bottom row green, top row blue (SetPixel rows count from the bottom).
    auto tex = std::make_shared<Texture>("t", 2, 2);
    tex->SetPixel(0, 0, kGreen);
    tex->SetPixel(1, 0, kGreen);
    tex->SetPixel(0, 1, kBlue);
    tex->SetPixel(1, 1, kBlue);
    // Each texel covers 20 by 20 pixels. The checks at y 5 and 35 keep clear of the seam at 20,
    // where filtering could mix the colours.
    list.commands.push_back(Quad({0, 0, 40, 40}, kWhite, tex));
    list.commands.push_back(Quad({60, 0, 40, 40}, Color{0.5f, 0.5f, 0.5f, 1}, tex));
    target.Draw(list);
    ExpectColor(At(target, 20, 5), kGreen, "bottom half");
    ExpectColor(At(target, 20, 35), kBlue, "top half");
    // Blue 1 times the tint's 0.5 gives 0.5; red and green stay 0.
    ExpectColor(At(target, 80, 35), Color{0, 0, 0.5f}, "tinted top half");
}

TEST_F(RendererTest, AlphaBlendsOverWhatIsBelow) {
    list.clearColor = Color{0, 0, 0, 1};
    list.commands.push_back(Quad({0, 0, 50, 50}, Color{1, 1, 1, 0.5f}));
    target.Draw(list);
    Color c = At(target, 25, 25);
    // Half of white over black: 1 * 0.5 + 0 * 0.5 = 0.5.
    EXPECT_NEAR(c.r, 0.5f, 0.03f);
}

TEST_F(RendererTest, ClipsNestAndIntersect) {
    // The outer clip spans 20 to 80 both ways.
    list.commands.push_back(Clip({20, 20, 60, 60}));
    list.commands.push_back(Clip({50, 0, 60, 40}));  // intersection: x 50..80, y 20..40
    list.commands.push_back(Quad({0, 0, kW, kH}, kRed));
    // The pop has to bring back the outer clip, not remove clipping: the blue quad that follows
    // must stay hidden and the green one must show.
    list.commands.push_back(Pop());
    list.commands.push_back(Quad({0, 0, 10, 10}, kBlue));  // outer clip only: fully outside it
    list.commands.push_back(Quad({20, 70, 5, 5}, kGreen)); // inside the outer clip
    list.commands.push_back(Pop());
    list.commands.push_back(Quad({100, 90, 10, 10}, kBlue));  // no clip any more
    target.Draw(list);
    ExpectColor(At(target, 60, 30), kRed, "inside both");
    ExpectColor(At(target, 30, 30), kGrey, "inside the outer only");
    ExpectColor(At(target, 60, 50), kGrey, "inside the outer, above the inner");
    ExpectColor(At(target, 90, 30), kGrey, "right of the outer");
    ExpectColor(At(target, 5, 5), kGrey, "outer clip keeps the blue out");
    ExpectColor(At(target, 22, 72), kGreen, "drawn after the inner pop");
    ExpectColor(At(target, 105, 95), kBlue, "after the last pop");
}

TEST_F(RendererTest, DisjointClipsDrawNothingAndUnbalancedPopsAreHarmless) {
    // A pop with no clip open has to be ignored, without upsetting the pushes after it.
    list.commands.push_back(Pop());
    list.commands.push_back(Clip({0, 0, 20, 20}));
    list.commands.push_back(Clip({50, 50, 20, 20}));
    // The two clips share no pixel. The empty intersection must hide the whole quad and not be
    // taken for "no clip".
    list.commands.push_back(Quad({0, 0, kW, kH}, kRed));
    target.Draw(list);
    ExpectColor(At(target, 10, 10), kGrey, "first clip");
    ExpectColor(At(target, 60, 60), kGrey, "second clip");
    // The next frame starts without the clips left open above.
    list.commands = {Quad({0, 0, kW, kH}, kRed)};
    target.Draw(list);
    ExpectColor(At(target, 100, 90), kRed, "next frame");
}

TEST_F(RendererTest, RotatedQuadCoversItsDiamond) {
    // A 40x40 square turned 45 degrees about (60, 50): a diamond of half-diagonal 28.3.
    DrawCommand d = Quad({0, 0, 1, 1}, kRed);
    float h = 20 * std::sqrt(2.0f);
    // From here the corners are bottom, left, top and right, the same order as an upright quad
    // turned as a whole.
    d.corners[0] = {60, 50 - h};
    d.corners[1] = {60 - h, 50};
    d.corners[2] = {60, 50 + h};
    d.corners[3] = {60 + h, 50};
    list.commands.push_back(d);
    // And a textured one (green left half, blue right half) turned the same way.
    auto tex = std::make_shared<Texture>("t", 16, 2);
    for (int x = 0; x < 16; ++x)
        for (int y = 0; y < 2; ++y) tex->SetPixel(x, y, x < 8 ? kGreen : kBlue);
    DrawCommand t = d;
    t.texture = tex;
    t.color = kWhite;
    // Halving the corners about the origin moves the centre as well as the size, so the two
    // diamonds lie apart.
    for (auto& c : t.corners) c = c * 0.5f;  // about (30, 25), half-diagonal 14.1
    list.commands.push_back(t);
    target.Draw(list);
    ExpectColor(At(target, 60, 50), kRed, "centre");
    ExpectColor(At(target, 60, 75), kRed, "near the top vertex");
    // A point is inside when its x and y distances from (60, 50) add up to less than 28.3. Here
    // they are 20 + 20 = 40, while (60, 75) above gives 25.
    ExpectColor(At(target, 80, 70), kGrey, "outside, where an unrotated square would be");
    ExpectColor(At(target, 42, 32), kGrey, "outside, bottom-left corner of the square");
    // Texture left half (green) runs along the bottom-left edge: u grows from corner 0/1 to 2/3.
    ExpectColor(At(target, 24, 25), kGreen, "left of the textured diamond");
    ExpectColor(At(target, 36, 25), kBlue, "right of the textured diamond");
}

TEST_F(RendererTest, ReuploadsChangedTexturesAndFreesDeadOnes) {
    auto tex = std::make_shared<Texture>("t", 1, 1);
    tex->SetPixel(0, 0, kRed);
    list.commands.push_back(Quad({0, 0, 20, 20}, kWhite, tex));
    target.Draw(list);
    ExpectColor(At(target, 10, 10), kRed, "first upload");
    EXPECT_EQ(target.renderer().textureCount(), 1u);
    // The renderer is not told of the change; the next Draw has to notice it from the texture.
    tex->SetPixel(0, 0, kBlue);
    target.Draw(list);
    ExpectColor(At(target, 10, 10), kBlue, "after SetPixel");
    // Still one: the new pixels replace the old upload instead of adding a second.
    EXPECT_EQ(target.renderer().textureCount(), 1u);
    // The command shares ownership of the texture, so both the list and tex must let go before it
    // can die. The Draw that follows is when the renderer's copy is expected to go.
    list.commands.clear();
    tex.reset();
    target.Draw(list);
    EXPECT_EQ(target.renderer().textureCount(), 0u);
}

class TextTest : public RendererTest {
protected:
    // Starts from a white quad, whose corners then give the text its box.
    DrawCommand Label(const std::string& s, Rect r, TextAnchor a = TextAnchor::MiddleCenter) {
        DrawCommand d = Quad(r, kWhite);
        d.kind = DrawCommand::Text;
        d.text = s;
        d.fontSize = 24;
        d.alignment = a;
        return d;
    }
    // Bounding box (y up) of pixels brighter than the background.
    Rect Ink() {
        // The box starts inside out, so the first bright pixel sets all four sides. If none is
        // found x1 stays -1 and the result is an empty Rect.
        int x0 = kW, y0 = kH, x1 = -1, y1 = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (At(target, x, y).r > 0.6f) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        // Both ends are inclusive, hence the + 1: ink from x 3 to 7 is 5 wide.
        return x1 < 0 ? Rect{} : Rect{float(x0), float(y0), float(x1 - x0 + 1), float(y1 - y0 + 1)};
    }
};

TEST_F(TextTest, LabelsAreDrawnInsideTheirRectByAlignment) {
    if (!target.fonts().ok()) GTEST_SKIP() << "DejaVu fonts not installed";
    list.commands = {Label("Hi", {0, 0, kW, kH}, TextAnchor::LowerLeft)};
    target.Draw(list);
    Rect ink = Ink();
    ASSERT_GT(ink.width, 5);
    // The bounds are loose because the space around the glyphs depends on the font. They show that
    // the text sits at the left and bottom and is not stretched across the 120 pixels.
    EXPECT_LT(ink.x, 6);
    EXPECT_LT(ink.y, 12);
    EXPECT_LT(ink.x + ink.width, 45);

    list.commands = {Label("Hi", {0, 0, kW, kH}, TextAnchor::UpperRight)};
    target.Draw(list);
    ink = Ink();
    EXPECT_GT(ink.x, 80);
    EXPECT_GT(ink.y + ink.height, 85);
}

TEST_F(TextTest, WrapsLongTextAtTheRectWidth) {
    if (!target.fonts().ok()) GTEST_SKIP() << "DejaVu fonts not installed";
    // The box runs from x 10 to 70; the checks below allow one pixel more on either side.
    list.commands = {Label("one two three four", {10, 0, 60, kH})};
    target.Draw(list);
    Rect ink = Ink();
    EXPECT_GE(ink.x, 9);
    EXPECT_LE(ink.x + ink.width, 71);
    EXPECT_GT(ink.height, 40) << "several lines";
}

TEST_F(TextTest, MeasureMatchesWhatIsDrawn) {
    if (!target.fonts().ok()) GTEST_SKIP() << "DejaVu fonts not installed";
    Vec2 wide = target.fonts().Measure("WWWW", 24, false);
    Vec2 narrow = target.fonts().Measure("iiii", 24, false);
    EXPECT_GT(wide.x, narrow.x * 2);
    EXPECT_GT(target.fonts().Measure("WWWW", 24, true).x, wide.x);
    list.commands = {Label("WWWW", {0, 0, kW, kH})};
    target.Draw(list);
    // The measured width may include blank space beside the glyphs, and Ink misses faint edge
    // pixels, so the two agree only within a few pixels.
    EXPECT_NEAR(Ink().width, wide.x, 4);
}

TEST_F(TextTest, LabelCacheStaysUnderItsCap) {
    if (!target.fonts().ok()) GTEST_SKIP() << "DejaVu fonts not installed";
    target.renderer().SetTextCacheLimits(3, 1u << 20);
    for (int i = 0; i < 20; ++i) {
        // The product differs for each i, so every frame brings a new string and presses against
        // the limit of 3.
        list.commands = {Label(std::to_string(i * 7919), {0, 0, kW, kH})};
        target.Draw(list);
        EXPECT_LE(target.renderer().textCount(), 3u);
    }
    // A colour change reuses the picture.
    list.commands = {Label("same", {0, 0, kW, kH})};
    target.Draw(list);
    size_t n = target.renderer().textCount();
    list.commands[0].color = kRed;
    target.Draw(list);
    EXPECT_EQ(target.renderer().textCount(), n);
    Rect ink = Ink();
    // Ink looks at the red channel, so it finds the red label as it does a white one.
    EXPECT_GT(ink.width, 0);
}

// A picture opened from a file: uploaded once per version, its engine copy dropped after the
// upload, and drawn the same at its own size, enlarged and shrunk (the software renderer
// resamples from its own copy then).
TEST_F(RendererTest, FilePictureIsUploadedOncePerVersionAndItsCopyDropped) {
    auto dir = std::filesystem::temp_directory_path() / ("nf_backend_pic_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string file = (dir / "pic.png").string();
    // 8 by 4 pixels of 4 bytes. The vector starts at zero, so green needs no assignment.
    std::vector<uint8_t> px(8 * 4 * 4);
    for (int i = 0; i < 8 * 4; ++i) {
        // All rows are alike, so the order in which the file stores them does not affect the
        // checks.
        bool left = i % 8 < 4;
        px[i * 4 + 0] = left ? 255 : 0;
        px[i * 4 + 2] = left ? 0 : 255;
        px[i * 4 + 3] = 255;
    }
    png_image img{};
    // libpng's simplified API needs the struct zeroed and its version set before the call.
    img.version = PNG_IMAGE_VERSION;
    img.width = 8;
    img.height = 4;
    img.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&img, file.c_str(), 0, px.data(), 0, nullptr));

    auto tex = Texture::OpenPng(file, "pic");
    ASSERT_NE(tex, nullptr);
    // The same picture at its own size, four times as large and half as large.
    list.commands.push_back(Quad({0, 0, 8, 4}, kWhite, tex));
    list.commands.push_back(Quad({20, 0, 32, 16}, kWhite, tex));
    list.commands.push_back(Quad({60, 0, 4, 2}, kWhite, tex));
    auto expectHalves = [&](const char* when) {
        SCOPED_TRACE(when);
        ExpectColor(At(target, 1, 1), kRed, "own size, left");
        ExpectColor(At(target, 6, 1), kBlue, "own size, right");
        ExpectColor(At(target, 24, 8), kRed, "enlarged, left");
        ExpectColor(At(target, 48, 8), kBlue, "enlarged, right");
        // The shrunk quad is four pixels wide, x 60 to 63, so the checks take its outermost
        // columns, away from the seam.
        ExpectColor(At(target, 60, 1), kRed, "shrunk, left");
        ExpectColor(At(target, 63, 1), kBlue, "shrunk, right");
    };
    target.Draw(list);
    expectHalves("first frame");
    // Three quads share the texture, yet it is uploaded once.
    EXPECT_EQ(target.renderer().uploadCount(), 1u);
    EXPECT_GE(target.renderer().scaledCount(), 2u);
    EXPECT_FALSE(tex->resident());

    target.Draw(list);
    expectHalves("second frame");
    EXPECT_EQ(target.renderer().uploadCount(), 1u);
    // Asked before rgba() is read on the next line, because reading the pixels loads them again.
    EXPECT_FALSE(tex->resident());
    EXPECT_EQ(tex->rgba(), px);  // read again from the file

    // Written at run time: uploaded again, and the engine keeps its pixels from then on.
    tex->SetPixel(0, 0, kGreen);
    target.Draw(list);
    EXPECT_EQ(target.renderer().uploadCount(), 2u);
    // The file no longer matches what was written, so dropping this copy would lose the green
    // pixel.
    EXPECT_TRUE(tex->resident());
    ExpectColor(At(target, 0, 0), kGreen, "written pixel");
    ExpectColor(At(target, 6, 1), kBlue, "unwritten pixel");
    target.Draw(list);
    // No write since the last frame, so no third upload.
    EXPECT_EQ(target.renderer().uploadCount(), 2u);
    std::filesystem::remove_all(dir);
}

TEST_F(RendererTest, WritesAReadablePng) {
    list.commands.push_back(Quad({0, 0, 10, 10}, kRed));
    target.Draw(list);
    auto dir = std::filesystem::temp_directory_path() / ("nf_backend_png_" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, so that the picture read back
    // is the one saved here.
    std::filesystem::remove_all(dir);
    std::string file = (dir / "sub" / "shot.png").string();
    // The folder "sub" does not exist yet, so saving has to create it.
    ASSERT_TRUE(target.SavePng(file));
    auto tex = Texture::LoadPng(file, "shot");
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex->width(), kW);
    EXPECT_EQ(tex->height(), kH);
    // GetPixel counts rows from the bottom, so red here shows that the file was saved the right
    // way up.
    ExpectColor(tex->GetPixel(5, 5), kRed, "png bottom-left");
    ExpectColor(tex->GetPixel(50, 50), kGrey, "png middle");
    std::filesystem::remove_all(dir);
}

}  // namespace
