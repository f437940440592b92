// Tests of character movement: falling and landing, walls and sliding, stepping onto low crates,
// jumping, head room, and no passing through thin walls at long frames.
#include "platform/kit/movement.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {
namespace {

using engine::Vec3;

constexpr float kFrame = 1.0f / 60.0f;

class MovementTest : public ::testing::Test {
protected:
    MoveParams params;
    std::vector<Obstacle> boxes;

    CharacterState standingAt(Vec3 feet) {
        CharacterState s{feet, {}, true, false};
        return s;
    }
    void run(CharacterState& s, Vec3 wish, float seconds, float dt = kFrame, bool running = false) {
        for (float t = 0; t < seconds - 1e-6f; t += dt)
            stepCharacter(s, params, wish, running, false, dt, boxes);
    }
};

TEST_F(MovementTest, FallsAndLandsOnTheGround) {
    CharacterState s{{0, 3, 0}, {}, false, false};
    run(s, {}, 0.2f);
    EXPECT_LT(s.position.y, 3.0f);
    EXPECT_LT(s.velocity.y, 0.0f);
    EXPECT_FALSE(s.grounded);
    run(s, {}, 1.0f);
    EXPECT_FLOAT_EQ(s.position.y, 0.0f);
    EXPECT_EQ(s.velocity.y, 0.0f);
    EXPECT_TRUE(s.grounded);

    // A raised ground plane works the same way.
    CharacterState high{{0, 5, 0}, {}, false, false};
    for (int i = 0; i < 120; ++i) stepCharacter(high, params, {}, false, false, kFrame, boxes, 2.5f);
    EXPECT_FLOAT_EQ(high.position.y, 2.5f);
    EXPECT_TRUE(high.grounded);
}

TEST_F(MovementTest, LandsOnACrateAndWalksOffItsEdge) {
    boxes = {{{0, 0.5f, 0}, {1, 0.5f, 1}}};
    CharacterState s{{0.2f, 4, 0}, {}, false, false};
    run(s, {}, 1.5f);
    EXPECT_FLOAT_EQ(s.position.y, 1.0f);
    EXPECT_TRUE(s.grounded);
    run(s, {1, 0, 0}, 1.0f);  // 3.5 m along x: off the crate
    EXPECT_GT(s.position.x, 2.0f);
    run(s, {}, 1.0f);
    EXPECT_FLOAT_EQ(s.position.y, 0.0f);
}

TEST_F(MovementTest, SpeedsByGait) {
    struct Row {
        const char* name;
        bool running, crouching;
        float speed;
    };
    for (Row row :
         {Row{"walk", false, false, 3.5f}, Row{"run", true, false, 6.5f}, Row{"crouch", true, true, 1.8f}}) {
        SCOPED_TRACE(row.name);
        CharacterState s = standingAt({});
        s.crouching = row.crouching;
        run(s, {0, 0, 1}, 1.0f, kFrame, row.running);
        EXPECT_NEAR(s.position.z, row.speed, 0.02f);
        EXPECT_FLOAT_EQ(s.position.y, 0.0f);
    }
    // A wish longer than one does not speed the character up; its vertical part is ignored.
    CharacterState s = standingAt({});
    run(s, {0, 5, 3}, 1.0f);
    EXPECT_NEAR(s.position.z, 3.5f, 0.02f);
}

TEST_F(MovementTest, WallStopsAndSlides) {
    for (bool crowded : {false, true}) {
        SCOPED_TRACE(crowded ? "among many buried stones" : "alone");
        boxes.clear();
        // Stones sunk below the ground are near enough to be considered but never touched; there are
        // more of them than a step keeps apart, so every box must still be tested.
        for (int i = 0; crowded && i < 400; ++i) {
            boxes.push_back({{0.1f * static_cast<float>(i % 20), -0.6f, 0.3f * static_cast<float>(i / 20)},
                             {0.05f, 0.05f, 0.05f}});
        }
        boxes.push_back({{2, 1.5f, 0}, {0.2f, 1.5f, 10}});  // wall along z at x = 2
        CharacterState s = standingAt({0, 0, 0});
        Vec3 diagonal = Vec3{1, 0, 1}.normalized();
        run(s, diagonal, 2.0f);
        EXPECT_NEAR(s.position.x, 2 - 0.2f - params.radius, 1e-3f);
        // Along the wall it keeps the share of its walk that does not push into it.
        EXPECT_NEAR(s.position.z, 3.5f * diagonal.z * 2.0f, 0.1f);
        EXPECT_NEAR(s.velocity.x, 0.0f, 1e-4f);
        EXPECT_GT(s.velocity.z, 0.0f);
    }
}

TEST_F(MovementTest, CornerOfTwoWallsHolds) {
    boxes = {{{2, 1.5f, 0}, {0.2f, 1.5f, 3}}, {{0, 1.5f, 2}, {3, 1.5f, 0.2f}}};
    CharacterState s = standingAt({0, 0, 0});
    run(s, Vec3{1, 0, 1}.normalized(), 2.0f, kFrame, true);
    EXPECT_NEAR(s.position.x, 2 - 0.2f - params.radius, 1e-3f);
    EXPECT_NEAR(s.position.z, 2 - 0.2f - params.radius, 1e-3f);
}

TEST_F(MovementTest, StepsOntoLowCratesOnly) {
    struct Row {
        float height;
        bool climbs;
    };
    for (Row row : {Row{0.2f, true}, Row{0.35f, true}, Row{0.36f, false}, Row{0.5f, false}}) {
        SCOPED_TRACE(row.height);
        boxes = {{{2, row.height / 2, 0}, {0.5f, row.height / 2, 2}}};
        CharacterState s = standingAt({0, 0, 0});
        run(s, {1, 0, 0}, 0.8f);
        if (row.climbs) {
            EXPECT_FLOAT_EQ(s.position.y, row.height);
            EXPECT_GT(s.position.x, 1.5f);
            EXPECT_TRUE(s.grounded);
        } else {
            EXPECT_FLOAT_EQ(s.position.y, 0.0f);
            EXPECT_NEAR(s.position.x, 1.5f - params.radius, 1e-3f);
        }
    }
}

TEST_F(MovementTest, NoStepUpWithoutHeadroom) {
    // A low step under a beam too low to stand beneath.
    boxes = {{{2, 0.15f, 0}, {0.5f, 0.15f, 2}}, {{2, 1.8f, 0}, {0.5f, 0.1f, 2}}};
    CharacterState s = standingAt({0, 0, 0});
    run(s, {1, 0, 0}, 0.8f);
    EXPECT_FLOAT_EQ(s.position.y, 0.0f);
    EXPECT_LT(s.position.x, 1.5f);
}

TEST_F(MovementTest, JumpsOnlyFromTheGround) {
    CharacterState s = standingAt({0, 0, 0});
    stepCharacter(s, params, {}, false, true, kFrame, boxes);
    EXPECT_FALSE(s.grounded);
    EXPECT_GT(s.velocity.y, 5.0f);
    float peak = 0;
    float vyAfterFirstJump = s.velocity.y;
    // Pressing jump again in the air does nothing.
    stepCharacter(s, params, {}, false, true, kFrame, boxes);
    EXPECT_LT(s.velocity.y, vyAfterFirstJump);
    for (int i = 0; i < 120; ++i) {
        stepCharacter(s, params, {}, false, true, kFrame, boxes);
        peak = std::max(peak, s.position.y);
        if (s.grounded) break;
    }
    float expectedPeak = params.jumpSpeed * params.jumpSpeed / (-2 * params.gravity);
    EXPECT_NEAR(peak, expectedPeak, 0.05f);
    EXPECT_TRUE(s.grounded);

    CharacterState falling{{0, 2, 0}, {0, -1, 0}, false, false};
    stepCharacter(falling, params, {}, false, true, kFrame, boxes);
    EXPECT_LT(falling.velocity.y, -1.0f);
}

TEST_F(MovementTest, JumpsOntoACrate) {
    boxes = {{{2, 0.3f, 0}, {0.5f, 0.3f, 2}}};  // 0.6 m: too high to step, low enough to jump
    CharacterState s = standingAt({0.2f, 0, 0});
    stepCharacter(s, params, {1, 0, 0}, false, true, kFrame, boxes);
    run(s, {1, 0, 0}, 0.6f);
    EXPECT_FLOAT_EQ(s.position.y, 0.6f);
    EXPECT_GT(s.position.x, 1.5f);
    EXPECT_TRUE(s.grounded);
}

TEST_F(MovementTest, HeadBumpsOnABeam) {
    boxes = {{{0, 2.3f, 0}, {2, 0.1f, 2}}};  // underside at 2.2, 0.4 m above the head
    CharacterState s = standingAt({0, 0, 0});
    float peak = 0;
    stepCharacter(s, params, {}, false, true, kFrame, boxes);
    for (int i = 0; i < 120 && !s.grounded; ++i) {
        stepCharacter(s, params, {}, false, false, kFrame, boxes);
        peak = std::max(peak, s.position.y);
    }
    EXPECT_NEAR(peak, 2.2f - params.height, 1e-3f);
    EXPECT_TRUE(s.grounded);
    EXPECT_FLOAT_EQ(s.position.y, 0.0f);
}

TEST_F(MovementTest, StaysCrouchedUnderALowCeiling) {
    boxes = {{{0, 1.6f, 0}, {2, 0.2f, 2}}};  // underside at 1.4: room to crouch, not to stand
    CharacterState s = standingAt({0, 0, 0});
    s.crouching = true;
    stepCharacter(s, params, {}, false, false, kFrame, boxes);
    s.crouching = false;
    stepCharacter(s, params, {1, 0, 0}, true, false, kFrame, boxes);
    EXPECT_TRUE(s.crouching);
    run(s, {1, 0, 0}, 2.0f);  // crouch-walks out from under it
    s.crouching = false;
    stepCharacter(s, params, {}, false, false, kFrame, boxes);
    EXPECT_FALSE(s.crouching);
}

TEST_F(MovementTest, NoTunnellingThroughThinWallsAtLongFrames) {
    boxes = {{{1, 1.5f, 0}, {0.05f, 1.5f, 10}}};  // 10 cm wall at x = 1
    for (float dt : {0.1f, 0.05f, 0.2f}) {
        SCOPED_TRACE(dt);
        CharacterState s = standingAt({0, 0, 0});
        run(s, {1, 0, 0}, 2.0f, dt, true);
        EXPECT_NEAR(s.position.x, 1 - 0.05f - params.radius, 1e-3f);
    }
    // Nor through a thin floor when falling fast.
    boxes = {{{0, 5, 0}, {2, 0.02f, 2}}};
    CharacterState s{{0, 30, 0}, {0, -40, 0}, false, false};
    for (int i = 0; i < 20; ++i) stepCharacter(s, params, {}, false, false, 0.1f, boxes);
    EXPECT_FLOAT_EQ(s.position.y, 5.02f);
    EXPECT_TRUE(s.grounded);
}

TEST_F(MovementTest, NoTimePassingChangesNothing) {
    CharacterState s{{1, 2, 3}, {0, -1, 0}, false, false};
    for (float dt : {0.0f, -0.1f, NAN}) {
        stepCharacter(s, params, {1, 0, 0}, true, true, dt, boxes);
        EXPECT_EQ(s.position, (Vec3{1, 2, 3}));
        EXPECT_EQ(s.velocity, (Vec3{0, -1, 0}));
    }
}

TEST(ResolveCapsuleTest, PushesOutSidewaysAndIgnoresBoxesAboveOrBelow) {
    const std::vector<Obstacle> boxes = {{{0, 1, 0}, {1, 1, 1}}};
    struct Row {
        const char* name;
        Vec3 feet, expected;
    };
    const Row rows[] = {
        {"overlapping the +x face", {1.2f, 0, 0}, {1.35f, 0, 0}},
        {"centre inside, nearest -z", {0.2f, 0, -0.8f}, {0.2f, 0, -1.35f}},
        {"clear of it", {2, 0, 0}, {2, 0, 0}},
        {"standing on top", {0.5f, 2, 0}, {0.5f, 2, 0}},
        {"head below it", {1.2f, -2, 0}, {1.2f, -2, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Vec3 got = resolveCapsule(row.feet, 0.35f, 1.8f, boxes);
        EXPECT_NEAR(got.x, row.expected.x, 1e-4f);
        EXPECT_NEAR(got.y, row.expected.y, 1e-4f);
        EXPECT_NEAR(got.z, row.expected.z, 1e-4f);
    }
}

}  // namespace
}  // namespace kit
