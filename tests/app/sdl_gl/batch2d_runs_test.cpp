// The 2D batch's runs for its two shaders: plain shapes move ahead of the text before them, so a
// panel's label still shows over it, but a panel laid over earlier text (a dialog over the HUD) draws
// after that text, and each triangle is drawn once.
#include <gtest/gtest.h>

#include "app/sdl_gl/batch2d.h"

namespace {

using app::Batch2D;
using V = Batch2D::Vertex;

constexpr engine::Vec2 kWhite{0.5f, 0.5f};

// A rectangle as two triangles, plain or textured, tagged by its red channel.
void rect(std::vector<V>& out, float x0, float y0, float x1, float y1, float tag, bool plain) {
    const float u = plain ? kWhite.x : 0.1f, v = plain ? kWhite.y : 0.1f;
    const V a{x0, y0, u, v, tag, 0, 0, 1}, b{x1, y0, u, v, tag, 0, 0, 1}, c{x1, y1, u, v, tag, 0, 0, 1},
        d{x0, y1, u, v, tag, 0, 0, 1};
    out.insert(out.end(), {a, b, c, a, c, d});
}

// The tags in the order they are drawn, one per triangle, and whether each run is plain.
std::vector<float> drawnTags(const std::vector<V>& in, std::string& kinds) {
    std::vector<V> out;
    std::vector<Batch2D::Run> runs;
    Batch2D::splitRuns(in, kWhite, out, runs);
    std::vector<float> tags;
    kinds.clear();
    GLsizei next = 0;
    for (const Batch2D::Run& r : runs) {
        EXPECT_EQ(r.first, next) << "runs follow one another";
        next = r.first + r.count;
        kinds += r.plain ? 'P' : 'T';
        for (GLsizei i = r.first; i < r.first + r.count; i += 3) {
            for (GLsizei k = 0; k < 3; ++k) EXPECT_EQ(out[size_t(i + k)].u == kWhite.x, r.plain);
            tags.push_back(out[size_t(i)].r);
        }
    }
    EXPECT_EQ(size_t(next), in.size());
    return tags;
}

TEST(Batch2DRuns, PanelsGoAheadOfEarlierTextUnlessTheyCoverIt) {
    std::vector<V> hud;
    rect(hud, 0, 0, 100, 40, 1, true);      // a panel
    rect(hud, 10, 10, 90, 30, 2, false);    // its label
    rect(hud, 200, 0, 300, 40, 3, true);    // another panel, clear of the first label
    rect(hud, 210, 10, 290, 30, 4, false);  // its label
    std::string kinds;
    EXPECT_EQ(drawnTags(hud, kinds), (std::vector<float>{1, 1, 3, 3, 2, 2, 4, 4}));
    EXPECT_EQ(kinds, "PT");

    rect(hud, 50, 0, 250, 100, 5, true);   // a dialog over both labels
    rect(hud, 60, 40, 240, 60, 6, false);  // its text
    EXPECT_EQ(drawnTags(hud, kinds), (std::vector<float>{1, 1, 3, 3, 2, 2, 4, 4, 5, 5, 6, 6}));
    EXPECT_EQ(kinds, "PTPT");
}

TEST(Batch2DRuns, OneKindOfTriangleIsOneRun) {
    std::vector<V> plain, text;
    for (int i = 0; i < 3; ++i) rect(plain, float(i) * 10, 0, float(i) * 10 + 20, 20, float(i), true);
    for (int i = 0; i < 3; ++i) rect(text, float(i) * 10, 0, float(i) * 10 + 20, 20, float(i), false);
    std::string kinds;
    EXPECT_EQ(drawnTags(plain, kinds).size(), 6u);
    EXPECT_EQ(kinds, "P");
    EXPECT_EQ(drawnTags(text, kinds), (std::vector<float>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(kinds, "T");
    EXPECT_TRUE(drawnTags({}, kinds).empty());
}

}  // namespace
