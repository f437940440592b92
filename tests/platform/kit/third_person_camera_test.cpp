// The shoulder camera: behind the player along the aim, pulled in before a wall, zoomed while aiming,
// and at the eyes through a scope.
#include "platform/kit/third_person_camera.h"

#include <gtest/gtest.h>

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

}  // namespace
