// Which shapes the still chunks draw: shapes that keep still settle into their cell's chunk, a moving
// one never does, a chunk missing a shape gives its others back at once and is gathered afresh once
// the gap has lasted, a new scene's shapes drop the old chunks, and a shape drawn twice in a frame is
// merged once.
#include "app/sdl_gl/still_chunks.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {

using app::StillChunks;
using Offers = std::vector<StillChunks::Offer>;
constexpr int kSettle = StillChunks::kSettleFrames;

struct StillChunksTest : ::testing::Test {
    StillChunks chunks;
    StillChunks::Plan plan;
    int64_t frame = 0;

    // Offers the same shapes for `n` frames; the plan is the last frame's.
    void offer(const Offers& shapes, int n = 1) {
        for (int i = 0; i < n; ++i) chunks.update(frame++, shapes, plan);
    }
    int covered() const { return std::accumulate(plan.covered.begin(), plan.covered.end(), 0); }
};

const Offers kTown = {{1, 0}, {2, 0}, {3, 0}, {4, 7}, {5, 7}};

TEST_F(StillChunksTest, StillShapesSettleIntoTheirCellsAndAMovingOneNever) {
    Offers shapes = kTown;
    shapes.push_back({100, 0});
    for (int i = 0; i < kSettle; ++i) {
        shapes.back().key = 100 + uint64_t(i);  // it moves: a new digest every frame
        offer(shapes);
        EXPECT_EQ(covered(), 0) << "frame " << i << ": nothing has settled yet";
    }
    shapes.back().key = 999;
    offer(shapes);
    EXPECT_EQ(plan.rebuilds.size(), 2u) << "one chunk for each cell";
    EXPECT_EQ(covered(), 5);
    EXPECT_FALSE(plan.covered[5]) << "the moving shape is drawn on its own";
    offer(shapes);
    EXPECT_TRUE(plan.rebuilds.empty()) << "an intact chunk is kept";
    EXPECT_EQ(covered(), 5);
}

TEST_F(StillChunksTest, AChunkMissingAShapeDrawsItsOthersAloneUntilGatheredAfresh) {
    offer(kTown, kSettle + 2);
    Offers gone = kTown;
    gone.erase(gone.begin() + 1);  // shot away, or fading by the camera
    offer(gone);
    EXPECT_EQ(covered(), 2) << "cell 0's other shapes are drawn on their own, cell 7 stays merged";
    offer(gone, kSettle - 1);
    EXPECT_EQ(covered(), 2);
    offer(gone);
    ASSERT_EQ(plan.rebuilds.size(), 1u);
    EXPECT_EQ(plan.rebuilds[0].cell, 0);
    EXPECT_EQ(plan.rebuilds[0].offers.size(), 2u);
    EXPECT_EQ(covered(), 4);

    // Back as it was: it settles again and joins the chunk.
    offer(kTown, kSettle);
    EXPECT_EQ(covered(), 4);
    offer(kTown);
    EXPECT_EQ(covered(), 5);
}

TEST_F(StillChunksTest, ANewScenesShapesDropTheOldChunks) {
    offer(kTown, kSettle + 1);
    offer({{50, 3}});
    EXPECT_EQ(plan.dropped.size(), 2u);
    EXPECT_EQ(chunks.chunkCount(), 0u);
}

TEST_F(StillChunksTest, AShapeDrawnTwiceInAFrameIsMergedOnceAndAFrameDrawnAgainKeepsItsChunks) {
    const Offers twice = {{1, 0}, {1, 0}, {2, 0}};
    offer(twice, kSettle + 1);
    EXPECT_EQ(plan.covered, (std::vector<char>{1, 0, 1}));
    chunks.update(frame - 1, twice, plan);
    EXPECT_TRUE(plan.rebuilds.empty());
    EXPECT_EQ(covered(), 2);
}

TEST_F(StillChunksTest, ManyCellsAreGatheredAFewAFrame) {
    Offers field;
    for (int c = 0; c < StillChunks::kRebuildsPerFrame * 2 + 1; ++c) field.push_back({uint64_t(c + 1), c});
    offer(field, kSettle + 1);
    EXPECT_EQ(plan.rebuilds.size(), size_t(StillChunks::kRebuildsPerFrame));
    offer(field, 2);
    EXPECT_EQ(covered(), int(field.size())) << "all merged after three frames";
}

}  // namespace
