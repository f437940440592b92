// A soldier's pose as a handful of joint angles and offsets, and the skeleton it makes. Poses blend
// by mixing these numbers; the skeleton is solved from one pose: the legs and the spine by their
// angles, the gun from the right shoulder, and both arms reaching for the gun's grips.
#pragma once

#include "platform/engine/math.h"
#include "platform/kit/gun_model.h"

namespace kit {

struct SoldierPose {
    // The whole body: the hips lowered, leaned forward (degrees), the chest turned, the head bowed.
    float drop = 0, lean = 0, twist = 0, headPitch = 0, sway = 0;
    // Legs: the thigh swung forward, the knee bent, the foot tipped (all degrees); thighs spread outwards.
    float thighL = 0, thighR = 0, kneeL = 0, kneeR = 0, footL = 0, footR = 0, spread = 0;
    // The gun's grip from the right shoulder (in the body's frame), its own pitch (muzzle up), yaw
    // (muzzle to the right) and roll, and how much of the aim's pitch it follows.
    engine::Vec3 gunAt;
    float gunPitch = 0, gunYaw = 0, gunRoll = 0, aimFollow = 0;
    // The left hand: from the foregrip to the magazine, then on to the belt pouch (reloading).
    float toMagazine = 0, toPouch = 0;
    // Falling: the body turned about the feet (forward positive), and lifted off the ground as it lies.
    float fall = 0, fallTurn = 0, lift = 0;
    // Feet kept on the ground: 1 standing, 0 falling or lying.
    float plant = 1;
};

// The pose between `a` (t = 0) and `b` (t = 1).
SoldierPose blend(const SoldierPose& a, const SoldierPose& b, float t);
// `base` with `delta` added `weight` times (a flinch on top of whatever the body is doing).
SoldierPose addPose(const SoldierPose& base, const SoldierPose& delta, float weight);

// A place and a turn, in the frame of the soldier's feet (+z forward, +y up).
struct Joint {
    engine::Vec3 at;
    engine::Quat turn;
};

// Bone lengths and rest offsets, in metres.
namespace body {
constexpr float kHipHeight = 0.9f;
constexpr float kSpine = 0.18f;  // hips to the chest's pivot
constexpr float kChestToNeck = 0.42f;
constexpr float kShoulderUp = 0.38f, kShoulderOut = 0.2f;
constexpr float kHipOut = 0.1f;
constexpr float kThigh = 0.42f, kShin = 0.4f, kAnkle = 0.07f;
constexpr float kUpperArm = 0.3f, kForearm = 0.3f;
}  // namespace body

struct SoldierSkeleton {
    Joint pelvis, chest, head, gun;
    // 0 left, 1 right.
    engine::Vec3 shoulder[2], elbow[2], hand[2];
    engine::Vec3 hip[2], knee[2], ankle[2];
    engine::Quat foot[2];
    engine::Vec3 magazineOffset;  // how far the gun's magazine has moved with the left hand
};

// The skeleton of a pose holding `gun`, with the aim raised `aimPitch` degrees and turned `aimYaw`
// degrees to the right of the body.
SoldierSkeleton solveSkeleton(const SoldierPose& pose, const GunModel& gun, float aimPitch, float aimYaw = 0);

// The elbow of an arm from `shoulder` to `hand` (the hand pulled in when out of reach), bending
// towards `pole`; `hand` is moved within reach.
engine::Vec3 reachElbow(engine::Vec3 shoulder, engine::Vec3& hand, float upper, float fore,
                        engine::Vec3 pole);

}  // namespace kit
