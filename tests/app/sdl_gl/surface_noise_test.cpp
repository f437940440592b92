// The renderer's procedural texture, headless: it tiles without a seam, each channel spans its range, the
// coarse ones are soft, and it is the same on every run (the pictures the window tests compare depend on it).
#include "app/sdl_gl/surface_noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kSize = 128;

int texel(const std::vector<uint8_t>& px, int x, int y, int channel) {
    return px[(size_t((y + kSize) % kSize) * kSize + size_t((x + kSize) % kSize)) * 4 + size_t(channel)];
}

TEST(SurfaceNoise, TilesWithoutASeamAndSpansEachChannel) {
    const std::vector<uint8_t> px = app::surfaceNoise(kSize);
    ASSERT_EQ(px.size(), size_t(kSize) * kSize * 4);
    EXPECT_EQ(px, app::surfaceNoise(kSize)) << "the texture differs between runs";
    // The smooth channels (red, green, blue): a step across the texture's edge is no bigger than the
    // biggest step inside it, so a tiled surface shows no seam.
    for (int channel = 0; channel < 3; ++channel) {
        SCOPED_TRACE("channel " + std::to_string(channel));
        int inside = 0, acrossEdge = 0, lo = 255, hi = 0;
        for (int a = 0; a < kSize; ++a) {
            for (int b = 0; b + 1 < kSize; ++b) {
                inside = std::max(inside, std::abs(texel(px, b, a, channel) - texel(px, b + 1, a, channel)));
                inside = std::max(inside, std::abs(texel(px, a, b, channel) - texel(px, a, b + 1, channel)));
            }
            acrossEdge =
                std::max(acrossEdge, std::abs(texel(px, kSize - 1, a, channel) - texel(px, 0, a, channel)));
            acrossEdge =
                std::max(acrossEdge, std::abs(texel(px, a, kSize - 1, channel) - texel(px, a, 0, channel)));
            for (int b = 0; b < kSize; ++b)
                lo = std::min(lo, texel(px, a, b, channel)), hi = std::max(hi, texel(px, a, b, channel));
        }
        EXPECT_LE(acrossEdge, inside);
        if (channel < 2) {
            EXPECT_LT(inside, 64) << "the coarse noise is not soft";
        }
        EXPECT_LT(lo, 40);
        EXPECT_GT(hi, 215);
    }
}

}  // namespace
