// The skeleton of a pose and the blending of poses: bones keep their lengths whatever the blend, the
// hands hold the gun, the feet stand on the ground, and the drawn muzzle is the gun's own.
#include "platform/kit/soldier_pose.h"

#include <gtest/gtest.h>

#include "platform/kit/soldier_animator.h"
#include "platform/kit/weapon_catalog.h"

namespace {

using engine::Vec3;
using kit::SoldierPose;

// The legs swing opposite ways and aimFollow is 1, so the gun follows the aim pitch; the aiming
// test below relies on that.
SoldierPose striding() {
    SoldierPose p;
    p.thighL = 30, p.thighR = -25, p.kneeL = 45, p.kneeR = 10, p.lean = 10;
    p.gunAt = {-0.08f, -0.02f, 0.27f}, p.aimFollow = 1, p.twist = 16;
    return p;
}
// This differs strongly from striding() in hip height, knees and gun placement, so blends between
// the two pass through demanding in-between poses.
SoldierPose kneeling() {
    SoldierPose p;
    p.drop = 0.42f, p.thighL = 70, p.kneeL = 112, p.thighR = 6, p.kneeR = 98, p.lean = 12;
    p.gunAt = {-0.1f, -0.26f, 0.2f}, p.gunPitch = -25, p.gunYaw = -30;
    return p;
}

TEST(SoldierPose, BlendsRunFromOnePoseToTheOther) {
    SoldierPose a = striding(), b = kneeling();
    SoldierPose half = kit::blend(a, b, 0.5f);
    EXPECT_FLOAT_EQ(kit::blend(a, b, 0).thighL, a.thighL);
    EXPECT_FLOAT_EQ(kit::blend(a, b, 1).drop, b.drop);
    // For example, knees of 45 and 112 degrees must meet at 78.5.
    EXPECT_FLOAT_EQ(half.kneeL, (a.kneeL + b.kneeL) / 2);
    EXPECT_FLOAT_EQ(half.gunPitch, (a.gunPitch + b.gunPitch) / 2);
    EXPECT_FLOAT_EQ(half.gunAt.z, (a.gunAt.z + b.gunAt.z) / 2);
    // A flinch added on top and taken off again leaves the pose as it was.
    SoldierPose back = kit::addPose(kit::addPose(a, b, 0.7f), b, -0.7f);
    // Adding 0.7 of b puts 78.4 degrees on the knee and the second call takes them off again, so
    // only rounding error may remain.
    EXPECT_NEAR(back.kneeL, a.kneeL, 1e-4f);
    EXPECT_NEAR(back.gunAt.y, a.gunAt.y, 1e-5f);
}

TEST(SoldierPose, EveryBlendKeepsTheBonesWholeTheHandsOnTheGunAndAFootOnTheGround) {
    using namespace kit::body;
    for (int gun = 0; gun < kit::kWeaponCount; ++gun) {
        for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
            SCOPED_TRACE("gun " + std::to_string(gun) + " blend " + std::to_string(t));
            const kit::GunModel& g = kit::gunModel(gun);
            kit::SoldierSkeleton k = kit::solveSkeleton(kit::blend(striding(), kneeling(), t), g, 20);
            // Side 0 is the left and side 1 the right. Distances are measured between solved
            // joints, so a blend that shortened a limb would show up here.
            for (int s = 0; s < 2; ++s) {
                EXPECT_NEAR(engine::distance(k.hip[s], k.knee[s]), kThigh, 1e-4f);
                EXPECT_NEAR(engine::distance(k.knee[s], k.ankle[s]), kShin, 1e-4f);
                EXPECT_NEAR(engine::distance(k.shoulder[s], k.elbow[s]), kUpperArm, 1e-3f);
                EXPECT_NEAR(engine::distance(k.elbow[s], k.hand[s]), kForearm, 1e-3f);
            }
            EXPECT_LT(engine::distance(k.hand[1], k.gun.at), 1e-3f) << "the right hand on the grip";
            // The foregrip is given in the gun's own space, so it is turned with the gun and then
            // moved to where the gun is.
            Vec3 foregrip = k.gun.at + k.gun.turn.rotate(g.foregrip);
            EXPECT_LT(engine::distance(k.hand[0], foregrip), 0.01f) << "the left hand on the foregrip";
            // Only the lower ankle has to be at standing height, as the other foot may be lifted
            // in a stride.
            EXPECT_NEAR(std::min(k.ankle[0].y, k.ankle[1].y), kAnkle, 1e-4f) << "a foot on the ground";
        }
    }
}

TEST(SoldierPose, AnArmOutOfReachStretchesTowardsItsTarget) {
    Vec3 shoulder{0, 1.5f, 0}, hand{0, 1.5f, 2};
    // The target is 2 away but the arm is only 0.28 + 0.27 = 0.55 long. The call moves hand itself
    // back to that reach, along the line from the shoulder, so its height stays 1.5.
    Vec3 elbow = kit::reachElbow(shoulder, hand, 0.28f, 0.27f, {0, -1, 0});
    EXPECT_NEAR(engine::distance(shoulder, hand), 0.55f, 1e-3f);
    EXPECT_NEAR(hand.y, 1.5f, 1e-4f);
    EXPECT_NEAR(engine::distance(shoulder, elbow), 0.28f, 1e-3f);
    // Within reach the elbow bends towards the pole.
    Vec3 near{0, 1.5f, 0.3f};
    // At 0.3 the target is nearer than 0.55, so the arm has to bend, and the downward pole puts
    // the elbow below the shoulder.
    Vec3 bent = kit::reachElbow(shoulder, near, 0.28f, 0.27f, {0, -1, 0});
    EXPECT_LT(bent.y, 1.5f);
    EXPECT_NEAR(engine::distance(bent, near), 0.27f, 1e-3f);
}

TEST(SoldierPose, AimingRaisesTheBarrelWithTheAim) {
    SoldierPose p = striding();
    for (float pitch : {-30.0f, 0.0f, 25.0f}) {
        kit::SoldierSkeleton k = kit::solveSkeleton(p, kit::gunModel(4), pitch);
        Vec3 barrel = k.gun.turn.rotate(Vec3::forward());
        // The barrel direction has length 1, so its height is the sine of its pitch: at 25 degrees
        // y is about 0.42, and asin gives the angle back.
        EXPECT_NEAR(std::asin(barrel.y) * engine::kRadToDeg, pitch, 0.5f);
    }
}

}  // namespace
