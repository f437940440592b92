// Where the reference space sits on a window's drawable, headless: the layout extended to the
// screen's aspect with no bars, bars only past the aspects the layout serves, the pixel ratio of a
// drawable larger than its window, a phone's own CSS size, and points mapped back into reference space.
#include "app/sdl_gl/letterbox.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using app::Letterbox;

struct Case {
    const char* what;
    float surfaceW, surfaceH;
    engine::Vec2 css;  // the window's own size; zero: the drawable's
    // What the fit must give: the reference space, the scale and the canvas's place on the surface.
    float refW, refH, scale, x, y;
};

const Case kCases[] = {
    {"the 1280x720 window", 1280, 720, {}, 1280, 720, 1, 0, 0},
    {"a 16:9 window of another size", 1920, 1080, {}, 1280, 720, 1.5f, 0, 0},
    {"a 16:10 screen (the F11 case)", 1600, 1000, {}, 1280, 800, 1.25f, 0, 0},
    {"a 4:3 screen", 1024, 768, {}, 1280, 960, 0.8f, 0, 0},
    {"a drawable twice its window", 2560, 1440, {1280, 720}, 1280, 720, 2, 0, 0},
    {"wider than 22:9: bars left and right",
     3000,
     1000,
     {},
     1760,
     720,
     1000.0f / 720,
     (3000 - 1760 * 1000.0f / 720) / 2,
     0},
    {"squarer than 4:3: bars above and below",
     1000,
     1000,
     {},
     1280,
     960,
     1000.0f / 1280,
     0,
     (1000 - 960 * 1000.0f / 1280) / 2},
    {"a phone at pixel ratio 3", 2532, 1170, {844, 390}, 844, 390, 3, 0, 0},
};

TEST(Letterbox, FitsTheReferenceSpaceToTheSurface) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Letterbox lb = Letterbox::fit(c.surfaceW, c.surfaceH, c.css);
        EXPECT_FLOAT_EQ(lb.reference.x, c.refW);
        EXPECT_FLOAT_EQ(lb.reference.y, c.refH);
        EXPECT_FLOAT_EQ(lb.scale, c.scale);
        EXPECT_NEAR(lb.x, c.x, 1e-3);
        EXPECT_NEAR(lb.y, c.y, 1e-3);
        // The canvas is the reference space at that scale, centred, and never leaves the surface.
        EXPECT_FLOAT_EQ(lb.w, c.refW * c.scale);
        EXPECT_FLOAT_EQ(lb.h, c.refH * c.scale);
        EXPECT_NEAR(lb.x * 2 + lb.w, c.surfaceW, 1e-2);
        EXPECT_NEAR(lb.y * 2 + lb.h, c.surfaceH, 1e-2);
        EXPECT_FLOAT_EQ(lb.aspect(), c.refW / c.refH);
    }
}

TEST(Letterbox, MapsSurfacePointsIntoReferenceSpace) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        const Letterbox lb = Letterbox::fit(c.surfaceW, c.surfaceH, c.css);
        const engine::Vec2 topLeft = lb.toReference({lb.x, lb.y});
        const engine::Vec2 bottomRight = lb.toReference({lb.x + lb.w, lb.y + lb.h});
        const engine::Vec2 middle = lb.toReference({c.surfaceW / 2, c.surfaceH / 2});
        EXPECT_NEAR(topLeft.x, 0, 1e-3);
        EXPECT_NEAR(topLeft.y, 0, 1e-3);
        EXPECT_NEAR(bottomRight.x, c.refW, 1e-2);
        EXPECT_NEAR(bottomRight.y, c.refH, 1e-2);
        EXPECT_NEAR(middle.x, c.refW / 2, 1e-2);
        EXPECT_NEAR(middle.y, c.refH / 2, 1e-2);
    }
    // A click on a bar lies outside the reference space, so it reaches no button.
    const Letterbox wide = Letterbox::fit(3000, 1000);
    EXPECT_LT(wide.toReference({10, 500}).x, 0);
    EXPECT_GT(wide.toReference({2990, 500}).x, wide.reference.x);
}

TEST(Letterbox, ASurfaceWithNoSizeYetGivesFiniteValues) {
    for (const auto& [w, h] : {std::pair{0.0f, 0.0f}, std::pair{0.0f, 720.0f}, std::pair{1280.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const Letterbox lb = Letterbox::fit(w, h);
        EXPECT_GT(lb.scale, 0);
        for (float v : {lb.x, lb.y, lb.w, lb.h, lb.reference.x, lb.reference.y})
            EXPECT_TRUE(std::isfinite(v));
        const engine::Vec2 p = lb.toReference({1, 1});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
}

}  // namespace
