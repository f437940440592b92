// Low quality's ground in pieces: every point of the ground is drawn once, by the sheet on top, and
// never under water; pieces overlap only along their seams and never over a sheet that lies on them;
// only flat sheets along the axes are cut; and how far the eye sees before the ground ends.
#include "app/sdl_gl/low_ground.h"

#include <gtest/gtest.h>

#include "platform/engine/mat4.h"

namespace {

using app::GroundPiece;
using app::GroundSheet;
using engine::Mat4;
using engine::Quat;
using engine::Vec3;

constexpr float kOverlap = 0.02f;

// A town: the ground, a main street, a cross street over it, and a river (water draws itself) under
// the cross street's end.
const std::vector<GroundSheet> kTown = {{-200, 200, -200, 200, 0},
                                        {-6, 6, -80, 80, 0.012f},
                                        {-80, 80, 2, 14, 0.024f},
                                        {60, 120, -10, 4, 0.03f, true}};

bool inside(const GroundPiece& p, float x, float z, float margin) {
    return x > p.x0 + margin && x < p.x1 - margin && z > p.z0 + margin && z < p.z1 - margin;
}

struct Probe {
    float x, z;
    int top;  // the sheet that shows there; -1 none (off the ground, or water)
};

TEST(LowGround, EveryPointIsDrawnOnceByTheSheetOnTopAndNeverUnderWater) {
    std::vector<GroundPiece> pieces;
    app::cutGround(kTown, kOverlap, pieces);
    const Probe probes[] = {
        {100, 100, 0},    {-150, -190, 0}, {0, -50, 1},  {0, 60, 1},  {-3, 8, 2}, {40, 8, 2},
        {5.9f, 13.9f, 2}, {-6.1f, -50, 0}, {90, -5, -1}, {70, 3, -1}, {70, 8, 2}, {300, 0, -1},
    };
    for (const Probe& p : probes) {
        int count = 0, sheet = -1;
        for (const GroundPiece& piece : pieces)
            if (inside(piece, p.x, p.z, 0)) ++count, sheet = piece.sheet;
        EXPECT_EQ(count, p.top < 0 ? 0 : 1) << p.x << ", " << p.z;
        EXPECT_EQ(sheet, p.top) << p.x << ", " << p.z;
    }
}

TEST(LowGround, PiecesOverlapOnlyUnderTheSheetThatLiesOverThem) {
    std::vector<GroundPiece> pieces;
    app::cutGround(kTown, kOverlap, pieces);
    // Just inside the main street's edge, the ground reaches under it; just outside, the street does
    // not reach over the ground. The same at the river's bank.
    auto sheetsAt = [&](float x, float z) {
        std::vector<int> found;
        for (const GroundPiece& piece : pieces)
            if (inside(piece, x, z, 0)) found.push_back(piece.sheet);
        std::sort(found.begin(), found.end());
        return found;
    };
    EXPECT_EQ(sheetsAt(5.99f, -50), (std::vector<int>{0, 1}));
    EXPECT_EQ(sheetsAt(6.01f, -50), (std::vector<int>{0}));
    EXPECT_EQ(sheetsAt(100, 4.01f), (std::vector<int>{0}));
    EXPECT_EQ(sheetsAt(100, 3.99f), (std::vector<int>{0}));
    EXPECT_TRUE(sheetsAt(100, 3.97f).empty());
    // A single sheet is one piece of itself, reaching nowhere.
    app::cutGround({kTown.front()}, kOverlap, pieces);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].x0, -200);
    EXPECT_EQ(pieces[0].z1, 200);
    app::cutGround({}, kOverlap, pieces);
    EXPECT_TRUE(pieces.empty());
}

TEST(LowGround, OnlyFlatSheetsAlongTheAxesAreCut) {
    struct Case {
        const char* what;
        Quat turn;
        bool cut;
    };
    const Case cases[] = {
        {"straight", Quat::euler(0, 0, 0), true},       {"a right angle", Quat::euler(0, 90, 0), true},
        {"a half turn", Quat::euler(0, 180, 0), true},  {"30 degrees", Quat::euler(0, 30, 0), false},
        {"upside down", Quat::euler(180, 0, 0), false}, {"tilted", Quat::euler(10, 0, 0), false},
    };
    for (const Case& c : cases) {
        GroundSheet sheet{};
        const bool cut = app::groundSheetOf(Mat4::trs({10, 0.5f, -4}, c.turn, {8, 0, 2}), sheet);
        EXPECT_EQ(cut, c.cut) << c.what;
        if (!cut) continue;
        const bool across = c.turn.rotate({1, 0, 0}).z * c.turn.rotate({1, 0, 0}).z > 0.5f;
        EXPECT_NEAR(sheet.x1 - sheet.x0, across ? 2 : 8, 1e-4f) << c.what;
        EXPECT_NEAR(sheet.z1 - sheet.z0, across ? 8 : 2, 1e-4f) << c.what;
        EXPECT_NEAR(sheet.x0 + sheet.x1, 20, 1e-4f) << c.what;
        EXPECT_NEAR(sheet.y, 0.5f, 1e-6f) << c.what;
    }
}

TEST(LowGround, TheReachIsTheRoomLeftOnTheSheetUnderTheEye) {
    float y = -1;
    EXPECT_FLOAT_EQ(app::groundReach(kTown, {0, 2, 150}, y), 50);  // the ground's edge at z = 200
    EXPECT_FLOAT_EQ(y, 0);
    EXPECT_FLOAT_EQ(app::groundReach(kTown, {250, 2, 0}, y), 0) << "off the ground";
    EXPECT_FLOAT_EQ(app::groundReach({{-10, 10, -10, 10, 5}}, {0, 2, 0}, y), 0) << "a sheet above the eye";
}

}  // namespace
