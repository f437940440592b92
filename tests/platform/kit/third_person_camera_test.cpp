// The shoulder camera: behind the player along the aim, pulled in before a wall (behind the player or
// beside it), never inside one, fading the player close up, looking at the aim point, zoomed while
// aiming, and at the eyes through a scope.
#include "platform/kit/third_person_camera.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/renderable.h"
#include "support/kit_fixture.h"

namespace {

using engine::Vec3;

struct CameraTest : KitFixture {
    kit::ThirdPersonCamera* rig = nullptr;
    engine::Camera* camera = nullptr;
    void SetUp() override {
        KitFixture::SetUp();
        world();
        auto& o = e().createObject("Main Camera");
        camera = &o.addComponent<engine::Camera>();
        rig = &o.addComponent<kit::ThirdPersonCamera>();
    }
    Vec3 at() const { return rig->transform().position(); }
};

TEST_F(CameraTest, SitsBehindTheShoulderAndPullsInBeforeAWall) {
    auto& p = player();
    frames(2);
    EXPECT_NEAR(at().z, -rig->distance, 1e-3f);
    EXPECT_NEAR(at().x, rig->shoulderOffset.x, 1e-3f);
    EXPECT_NEAR(rig->transform().forward().z, 1, 1e-3f);

    wall({0, 1.5f, -1.5f}, {6, 3, 0.4f});
    kit::MissionWorld::of(e())->rebuild();
    frames(1);
    EXPECT_GT(at().z, -1.3f) << "the camera went into the wall behind the player";
    EXPECT_LT(at().z, p.transform().position().z);
}

TEST_F(CameraTest, AimingZoomsAndAScopeLooksFromTheEyes) {
    e().prefs().setString("Weapon", "Sniper");
    auto& p = player();
    frames(1);
    p.controls.aim = true;
    frames(1);
    EXPECT_TRUE(rig->inScope());
    EXPECT_EQ(at(), p.eyePosition());
    EXPECT_FLOAT_EQ(camera->fovDegrees, rig->fov * p.currentWeapon()->aimZoom);

    p.swapWeapon(1);  // the first gun after the sniper in chooser order, without a scope
    p.controls.aim = true;
    frames(60);
    EXPECT_FALSE(rig->inScope());
    EXPECT_NEAR(camera->fovDegrees, rig->fov * rig->aimFovFactor, 0.1f);
    EXPECT_NEAR(at().z, -rig->aimDistance, 0.05f);
}

TEST(CameraPullIn, ABallStopsAtTheFirstWallItWouldTouch) {
    const kit::Obstacle wall{{0, 1, -2}, {3, 1, 0.2f}};  // its near face at z = -1.8
    const kit::Obstacle pillar{{0, 1, -1}, {0.1f, 1, 0.1f}};
    struct Case {
        const char* name;
        Vec3 from, dir;
        std::vector<kit::Obstacle> boxes;
        float expected;
    };
    const Case cases[] = {
        {"open ground", {0, 1.6f, 0}, {0, 0, -1}, {}, 3.2f},
        {"a wall behind", {0, 1.6f, 0}, {0, 0, -1}, {wall}, 1.8f - 0.22f},
        {"the nearer of two", {0, 1.6f, 0}, {0, 0, -1}, {wall, pillar}, 0.9f - 0.22f},
        {"a wall off to the side", {5, 1.6f, 0}, {0, 0, -1}, {wall}, 3.2f},
        {"over the top of it", {0, 2.5f, 0}, {0, 0, -1}, {wall}, 3.2f},
        {"starting at it, going in", {0, 1.6f, -1.7f}, {0, 0, -1}, {wall}, 0},
        {"starting at it, going away", {0, 1.6f, -1.7f}, {0, 0, 1}, {wall}, 3.2f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(kit::ThirdPersonCamera::clearDistance(c.from, c.dir, 3.2f, 0.22f, c.boxes), c.expected,
                    1e-3f)
            << c.name;
}

TEST_F(CameraTest, AWallBesideThePlayerKeepsTheCameraOutOfItAndFadesThePlayer) {
    // The wall's face is 0.4 m right of the player, nearer than the shoulder the camera sits over.
    player();
    wall({1.4f, 1.5f, 0}, {2, 3, 6});
    kit::MissionWorld::of(e())->rebuild();
    frames(2);
    EXPECT_LT(at().x, 0.4f - rig->radius + 1e-3f) << "the camera went into the wall beside the player";
    EXPECT_FLOAT_EQ(rig->playerOpacity(), 1) << "still well behind the player";

    // Backed against a wall, the camera comes right up to the player, who fades.
    wall({0, 1.5f, -0.8f}, {6, 3, 0.4f});
    kit::MissionWorld::of(e())->rebuild();
    frames(2);
    EXPECT_GT(at().z, -0.6f + rig->radius - 1e-3f);
    EXPECT_LT(rig->playerOpacity(), 0.6f);
    EXPECT_GT(rig->playerOpacity(), 0);
}

TEST_F(CameraTest, TheCrosshairShowsWhatTheAimRayHits) {
    auto& p = player();
    wall({0, 1.5f, 12}, {6, 3, 0.4f});
    kit::MissionWorld::of(e())->rebuild();
    p.setLook(8, 3);
    seconds(1);
    // The screen's centre ray passes through the aim point though the camera sits beside the aim ray.
    Vec3 toAim = (p.aimPoint() - at()).normalized();
    EXPECT_GT(toAim.dot(rig->transform().forward()), 0.99995f);
    EXPECT_GT(engine::distance(at() + rig->transform().forward() * 3.2f, p.aimOrigin()), 0.1f)
        << "the camera is not on the aim ray: the player stands aside of the crosshair";
}

}  // namespace
