// The rasterised art as the game will load it: sizes, content, block colours, 9-slice borders.
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "assets/AssetPaths.h"
#include "platform/engine/Texture.h"

namespace fs = std::filesystem;
using asset_paths::SvgSources;
using asset_paths::TextureDir;

namespace {

struct Size {
    int w = 0, h = 0;
};

Size SvgPixelSize(const fs::path& svg) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(svg.c_str(), &error);
    if (!handle) {
        if (error) g_error_free(error);
        return {};
    }
    double w = 0, h = 0;
    Size size;
    if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h))
        size = {static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    g_object_unref(handle);
    return size;
}

std::shared_ptr<engine::Texture> LoadSprite(const std::string& stem) {
    return engine::Texture::LoadPng((TextureDir() / (stem + ".png")).string(), stem);
}

// Mean colour and minimum alpha over a square around the centre (top-down pixel rows).
struct Patch {
    double r = 0, g = 0, b = 0;
    int minAlpha = 255;
};
Patch CentrePatch(const engine::Texture& tex, int half) {
    Patch p;
    int n = 0;
    const auto& px = tex.rgba();
    for (int y = tex.height() / 2 - half; y < tex.height() / 2 + half; ++y)
        for (int x = tex.width() / 2 - half; x < tex.width() / 2 + half; ++x) {
            const uint8_t* q = &px[(static_cast<size_t>(y) * tex.width() + x) * 4];
            p.r += q[0];
            p.g += q[1];
            p.b += q[2];
            p.minAlpha = std::min<int>(p.minAlpha, q[3]);
            ++n;
        }
    p.r /= n;
    p.g /= n;
    p.b /= n;
    return p;
}

const char* const kBlockColours[] = {"red", "orange", "yellow", "green", "cyan", "blue", "purple", "pink"};

}  // namespace

TEST(Art, EverySvgRasterisesToItsStatedSizeWithVisibleContent) {
    auto sources = SvgSources();
    ASSERT_GT(sources.size(), 50u) << "art folder looks empty: " << asset_paths::ArtDir();
    std::set<std::string> stems;
    for (const auto& svg : sources) {
        const std::string stem = svg.stem().string();
        SCOPED_TRACE(svg.string());
        EXPECT_TRUE(stems.insert(stem).second) << "sprite name used twice: " << stem;
        Size stated = SvgPixelSize(svg);
        ASSERT_GT(stated.w, 0) << "root <svg> must give width and height in pixels";
        auto tex = LoadSprite(stem);
        ASSERT_TRUE(tex) << "no loadable Texture/" << stem << ".png";
        EXPECT_EQ(tex->width(), stated.w);
        EXPECT_EQ(tex->height(), stated.h);
        size_t visible = 0;
        const auto& px = tex->rgba();
        for (size_t i = 3; i < px.size(); i += 4) visible += px[i] >= 16;
        // A sprite that is nearly all transparent means a broken reference or an empty group.
        EXPECT_GT(visible, px.size() / 4 / 20) << stem << " is (almost) fully transparent";
    }
}

TEST(Art, NamedSpritesThatTheGameAsksForExist) {
    std::vector<std::string> names = {"block_bg_x144", "block_base_x144", "block_cherry_x144", "block_score",
                                      "coin_x128", "icon_rotation", "icon_shuffle", "white"};
    for (int m = 1; m <= 12; ++m) names.push_back("img_trophy_medium_" + std::to_string(m));
    for (int r = 1; r <= 9; ++r) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "1x-trophy_%03d", r);
        names.push_back(buf);
    }
    for (const auto& n : names) EXPECT_TRUE(fs::exists(TextureDir() / (n + ".png"))) << n;
}

TEST(Art, BlocksAreOpaqueInTheCentreAndClearlyDifferentInColour) {
    std::map<std::string, Patch> patches;
    for (const char* colour : kBlockColours) {
        const std::string stem = std::string("block_") + colour + "_x144";
        auto tex = LoadSprite(stem);
        ASSERT_TRUE(tex) << stem;
        EXPECT_EQ(tex->width(), 144);
        Patch p = CentrePatch(*tex, 24);
        EXPECT_EQ(p.minAlpha, 255) << stem << " lets the board show through its face";
        patches[colour] = p;
    }
    // Players tell pieces apart by colour alone: every pair must differ noticeably.
    for (auto a = patches.begin(); a != patches.end(); ++a)
        for (auto b = std::next(a); b != patches.end(); ++b) {
            double d = std::sqrt(std::pow(a->second.r - b->second.r, 2) + std::pow(a->second.g - b->second.g, 2) +
                                 std::pow(a->second.b - b->second.b, 2));
            EXPECT_GT(d, 45.0) << a->first << " and " << b->first << " look alike";
        }
}

TEST(Art, BoardSquaresAlternateVisiblyAndBaseBlockStaysPaleForTinting) {
    auto a = LoadSprite("block_bg_x144"), b = LoadSprite("block_bg2_x144"), base = LoadSprite("block_base_x144");
    ASSERT_TRUE(a && b && base);
    Patch pa = CentrePatch(*a, 30), pb = CentrePatch(*b, 30), pbase = CentrePatch(*base, 30);
    double la = pa.r + pa.g + pa.b, lb = pb.r + pb.g + pb.b;
    EXPECT_GT(std::fabs(la - lb), 24.0) << "3x3 squares of the board would not stand apart";
    // The obstacle levels tint this block blue or red; a dark or saturated base would muddy both.
    EXPECT_GT(std::min({pbase.r, pbase.g, pbase.b}), 170.0);
}

TEST(Art, SpriteBordersNameExistingSlicesWithRoomInTheMiddle) {
    const fs::path file = fs::path(NF_SOURCE_DIR) / "assets" / "Config" / "SpriteBorders.json";
    std::ifstream in(file);
    ASSERT_TRUE(in) << file;
    nlohmann::json borders = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(borders.is_discarded()) << "SpriteBorders.json does not parse";
    ASSERT_TRUE(borders.is_object());
    EXPECT_GE(borders.size(), 10u);
    for (const auto& [stem, b] : borders.items()) {
        SCOPED_TRACE(stem);
        auto tex = LoadSprite(stem);
        ASSERT_TRUE(tex) << "border for a sprite that does not exist";
        ASSERT_TRUE(b.is_array() && b.size() == 4) << "expected [left, bottom, right, top]";
        for (const auto& v : b) ASSERT_TRUE(v.is_number_integer() && v.get<int>() >= 0);
        int left = b[0], bottom = b[1], right = b[2], top = b[3];
        EXPECT_LT(left, tex->width() / 2.0);
        EXPECT_LT(right, tex->width() / 2.0);
        EXPECT_LT(bottom, tex->height() / 2.0);
        EXPECT_LT(top, tex->height() / 2.0);
        // What 9-slicing stretches must hold no detail in the stretch direction, or it would
        // smear: along each row the middle column changes only smoothly (a gradient is fine, an
        // edge is not), and likewise the middle row down each column. A direction whose two
        // borders are both 0 is not sliced: it scales as a whole and may hold anything.
        const auto& px = tex->rgba();
        const int w = tex->width(), h = tex->height();
        auto at = [&](int x, int y, int c) { return static_cast<int>(px[(static_cast<size_t>(y) * w + x) * 4 + c]); };
        for (int y = 0; y < h && left + right > 0; ++y)
            for (int x = left + 1; x < w - right; ++x)
                for (int c = 0; c < 4; ++c)
                    ASSERT_LE(std::abs(at(x, y, c) - at(x - 1, y, c)), 3)
                        << "middle column varies across at row " << y << ", column " << x;
        for (int x = 0; x < w && top + bottom > 0; ++x)
            for (int y = top + 1; y < h - bottom; ++y)
                for (int c = 0; c < 4; ++c)
                    ASSERT_LE(std::abs(at(x, y, c) - at(x, y - 1, c)), 3)
                        << "middle row varies down at column " << x << ", row " << y;
    }
}

// A jigsaw piece is cut from the finished picture over the cells the silhouette shows; a hole in
// the finished picture where the silhouette is solid would leave a gap in the solved puzzle.
TEST(Art, EveryJigsawPictureIsSolidWhereverItsSilhouetteIs) {
    int pictures = 0;
    for (int id = 1; fs::exists(TextureDir() / ("jigsaw_img_" + std::to_string(id) + ".png")); ++id) {
        auto silhouette = LoadSprite("jigsaw_img_" + std::to_string(id));
        ASSERT_TRUE(silhouette);
        SCOPED_TRACE("picture " + std::to_string(id));
        ++pictures;
        auto finished = LoadSprite("jigsaw_img_c" + std::to_string(id));
        ASSERT_TRUE(finished) << "a silhouette without its finished picture";
        ASSERT_EQ(finished->width(), silhouette->width());
        ASSERT_EQ(finished->height(), silhouette->height());
        const auto& s = silhouette->rgba();
        const auto& f = finished->rgba();
        size_t body = 0, holes = 0;
        int firstX = -1, firstY = -1;
        for (size_t i = 3; i < s.size(); i += 4) {
            if (s[i] != 255) continue;  // the body, not its soft rim
            ++body;
            if (f[i] < 250) {
                if (!holes++) firstX = static_cast<int>(i / 4 % silhouette->width()), firstY = static_cast<int>(i / 4 / silhouette->width());
            }
        }
        EXPECT_GT(body, s.size() / 4 / 5) << "the silhouette is (almost) empty";
        EXPECT_EQ(holes, 0u) << "the finished picture is see-through inside the silhouette, first at (" << firstX << ", " << firstY << ")";
    }
    EXPECT_GE(pictures, 30);
}
