// The mission world gathers only active, static, solid boxes, and its grid routes around them.
#include "platform/kit/mission_world.h"

#include <gtest/gtest.h>

#include "support/kit_fixture.h"

namespace {

using engine::Vec3;

using MissionWorldTest = KitFixture;

// Places one plain solid box, a low plate and five boxes that each break a single condition, then
// checks which of them became obstacles and which block the grid. The flags are changed before the
// frame runs, so the world is checked against their final values.
TEST_F(MissionWorldTest, TakesOnlyActiveStaticSolidBoxes) {
    auto& w = world(10);
    wall({0, 1, 0}, {2, 2, 2}, "solid");
    wall({5, 1, 5}, {1, 2, 1}, "trigger").getComponent<engine::Collider>()->isTrigger = true;
    wall({-5, 1, 5}, {1, 2, 1}, "moving").getComponent<engine::Collider>()->isStatic = false;
    wall({5, 1, -5}, {1, 2, 1}, "inactive").setActive(false);
    auto& off = wall({-5, 1, -5}, {1, 2, 1}, "disabled");
    off.getComponent<engine::Collider>()->setEnabled(false);
    auto& ball = wall({3, 1, -3}, {1, 1, 1}, "sphere");
    ball.getComponent<engine::Collider>()->shape = engine::ColliderShape::Sphere;
    // The plate's top is at 0.1 + 0.2 / 2 = 0.2 m: it counts as the second obstacle, yet its cells
    // stay walkable.
    wall({-3, 0.1f, 3}, {2, 0.2f, 2}, "floor plate");
    frames(1);

    ASSERT_EQ(w.obstacles().size(), 2u);
    EXPECT_EQ(w.obstacles()[0].center, (Vec3{0, 1, 0}));
    EXPECT_EQ(w.obstacles()[0].halfExtents, (Vec3{1, 1, 1}));
    EXPECT_FALSE(w.nav().walkable({0, 0, 0}));
    EXPECT_TRUE(w.nav().walkable({-3, 0, 3})) << "a plate you step over does not block the way";
    EXPECT_TRUE(w.nav().walkable({5, 0, 5}));
    EXPECT_EQ(kit::MissionWorld::of(e()), &w);
    e().destroy(w.gameObject());
    frames(1);
    EXPECT_EQ(kit::MissionWorld::of(e()), nullptr);
}

}  // namespace
