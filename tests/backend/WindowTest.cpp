// Screen shapes: which part of a drawable the game gets.
#include <gtest/gtest.h>

#include "platform/sdl/SdlWindow.h"

using namespace engine;

namespace {

struct Case {
    int w, h;
    SDL_Rect want;
};

TEST(Letterbox, KeepsPhoneAndTabletShapesAndBarsTheRest) {
    const Case cases[] = {
        {540, 960, {0, 0, 540, 960}},      // 9:16
        {1080, 2340, {0, 0, 1080, 2340}},  // a tall phone, just inside 9:20
        {768, 1024, {0, 0, 768, 1024}},    // 3:4 tablet
        {1920, 1080, {555, 0, 810, 1080}}, // landscape: pillarbox to 3:4
        {1000, 1000, {125, 0, 750, 1000}},
        {400, 1600, {0, 355, 400, 889}},   // thinner than 9:20: letterbox
        {0, 0, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SDL_Rect r = SdlWindow::Letterbox(c.w, c.h);
        EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
        EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
        EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
        EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
    }
}

}  // namespace
