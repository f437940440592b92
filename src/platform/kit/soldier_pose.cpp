// Pose arithmetic and the skeleton solve.
#include "platform/kit/soldier_pose.h"

#include <algorithm>
#include <cmath>

namespace kit {

using engine::Quat;
using engine::Vec3;

namespace {

// Every number of a pose, so that blending cannot forget one.
constexpr float SoldierPose::*kScalars[] = {
    &SoldierPose::drop,       &SoldierPose::lean,    &SoldierPose::twist,   &SoldierPose::headPitch,
    &SoldierPose::sway,       &SoldierPose::thighL,  &SoldierPose::thighR,  &SoldierPose::kneeL,
    &SoldierPose::kneeR,      &SoldierPose::footL,   &SoldierPose::footR,   &SoldierPose::spread,
    &SoldierPose::gunPitch,   &SoldierPose::gunYaw,  &SoldierPose::gunRoll, &SoldierPose::aimFollow,
    &SoldierPose::toMagazine, &SoldierPose::toPouch, &SoldierPose::fall,    &SoldierPose::fallTurn,
    &SoldierPose::lift,       &SoldierPose::plant,
};
// The 22 listed numbers and the three of gunAt must fill the struct exactly, so a float added to
// SoldierPose without being listed stops the build.
static_assert(sizeof(SoldierPose) == sizeof(float) * (std::size(kScalars) + 3),
              "a pose field is not blended");

// A unit vector: no swing and no spread point straight down, a swing of 90 degrees points straight
// ahead, and `side` (-1 left, 1 right) sends the spread outwards.
Vec3 legDirection(float swingDeg, float spreadDeg, float side) {
    float s = swingDeg * engine::kDegToRad, p = spreadDeg * engine::kDegToRad;
    return {side * std::sin(p), -std::cos(s) * std::cos(p), std::sin(s) * std::cos(p)};
}

Vec3 rotateAbout(Vec3 p, Vec3 pivot, Quat q) {
    return pivot + q.rotate(p - pivot);
}

}  // namespace

// Angles mix as plain numbers, not by the shorter way round, and `t` is not clamped.
SoldierPose blend(const SoldierPose& a, const SoldierPose& b, float t) {
    SoldierPose r = a;
    for (auto f : kScalars) r.*f = a.*f + (b.*f - a.*f) * t;
    r.gunAt = engine::lerp(a.gunAt, b.gunAt, t);
    return r;
}

// `plant` is added like the rest, and its default is 1, so a delta leaves it alone only if it sets
// it to 0.
SoldierPose addPose(const SoldierPose& base, const SoldierPose& delta, float weight) {
    SoldierPose r = base;
    for (auto f : kScalars) r.*f += delta.*f * weight;
    r.gunAt += delta.gunAt * weight;
    return r;
}

Vec3 reachElbow(Vec3 shoulder, Vec3& hand, float upper, float fore, Vec3 pole) {
    Vec3 d = hand - shoulder;
    float len = d.length();
    // Slightly short of full stretch, so the elbow keeps a little bend. Two bones of 0.3 m reach
    // 0.5994 m.
    float reach = (upper + fore) * 0.999f;
    Vec3 dir = len > 1e-5f ? d / len : Vec3{0, -1, 0};
    if (len > reach) {
        hand = shoulder + dir * reach;
        len = reach;
    }
    // Keeps the triangle possible and the division below away from zero when the hand is on the
    // shoulder.
    len = std::max(len, std::fabs(upper - fore) + 1e-3f);
    // By the law of cosines, `a` is how far along the shoulder-hand line the elbow sits and `h`
    // how far off it. Bones of 0.3 m with the hand 0.4 m away give a = 0.2 and h = 0.22.
    float a = (upper * upper - fore * fore + len * len) / (2 * len);
    float h = std::sqrt(std::max(upper * upper - a * a, 0.0f));
    Vec3 side = pole - dir * pole.dot(dir);
    // A pole along the arm gives no side to bend to, so straight down, squared to the arm,
    // replaces it.
    if (side.lengthSquared() < 1e-8f) side = Vec3{0, -1, 0} - dir * -dir.y;
    return shoulder + dir * a + side.normalized() * h;
}

SoldierSkeleton solveSkeleton(const SoldierPose& pose, const GunModel& gun, float aimPitch, float aimYaw) {
    using namespace body;
    SoldierSkeleton k;
    const Vec3 right = Vec3::right(), up = Vec3::up();

    // Legs first, so that the body can be set down with its lower foot on the ground.
    Vec3 pelvis{pose.sway, kHipHeight - pose.drop, 0};
    const float thigh[2] = {pose.thighL, pose.thighR}, knee[2] = {pose.kneeL, pose.kneeR};
    const float foot[2] = {pose.footL, pose.footR};
    float lowest = 1e9f;
    for (int s = 0; s < 2; ++s) {
        float side = s == 0 ? -1.0f : 1.0f;
        k.hip[s] = pelvis + Vec3{side * kHipOut, -0.02f, 0};
        k.knee[s] = k.hip[s] + legDirection(thigh[s], pose.spread, side) * kThigh;
        // The knee's bend swings the shin back from the thigh: a thigh at 30 with a knee of 50
        // puts the shin at -20.
        k.ankle[s] = k.knee[s] + legDirection(thigh[s] - knee[s], pose.spread * 0.5f, side) * kShin;
        k.foot[s] = Quat::angleAxis(foot[s], right);
        lowest = std::min(lowest, k.ankle[s].y);
    }
    // Moves the lower ankle to its height above the ground: straight legs end at 0.06, so all
    // rises by 0.01. At full plant this cancels `drop`, and it is the bent legs that lower the
    // hips.
    float shift = (kAnkle - lowest) * std::clamp(pose.plant, 0.0f, 1.0f);
    pelvis.y += shift;
    for (int s = 0; s < 2; ++s) k.hip[s].y += shift, k.knee[s].y += shift, k.ankle[s].y += shift;

    k.pelvis = {pelvis, {}};
    // The lean applies first and the twist then turns the leaning chest about the vertical.
    k.chest = {pelvis + Vec3{0, kSpine, 0},
               Quat::angleAxis(pose.twist, up) * Quat::angleAxis(pose.lean, right)};
    k.head = {k.chest.at + k.chest.turn.rotate({0, kChestToNeck, 0}),
              k.chest.turn * Quat::angleAxis(pose.headPitch, right)};
    for (int s = 0; s < 2; ++s) {
        float side = s == 0 ? -1.0f : 1.0f;
        k.shoulder[s] = k.chest.at + k.chest.turn.rotate({side * kShoulderOut, kShoulderUp, 0});
    }

    // The gun hangs from the right shoulder and rises with the aim.
    Quat aim =
        Quat::angleAxis(aimYaw * pose.aimFollow, up) * Quat::angleAxis(-aimPitch * pose.aimFollow, right);
    // The aim swings the gun about the shoulder. The chest's lean and twist move that shoulder but
    // do not tilt the gun.
    k.gun.at = k.shoulder[1] + aim.rotate(pose.gunAt);
    k.gun.turn = aim * Quat::euler(-pose.gunPitch, pose.gunYaw, pose.gunRoll);

    Vec3 gunPoint[2] = {k.gun.at + k.gun.turn.rotate(gun.foregrip), k.gun.at};
    Vec3 magazine = k.gun.at + k.gun.turn.rotate(gun.magazine);
    Vec3 pouch = pelvis + Vec3{-0.15f, 0.1f, 0.14f};
    // `toPouch` is applied last, so at 1 the hand is at the pouch whatever `toMagazine` says.
    k.hand[0] = engine::lerp(engine::lerp(gunPoint[0], magazine, pose.toMagazine), pouch, pose.toPouch);
    k.hand[1] = gunPoint[1];
    const Vec3 pole[2] = {{-0.5f, -1, -0.1f}, {0.7f, -1, -0.5f}};
    for (int s = 0; s < 2; ++s)
        k.elbow[s] = reachElbow(k.shoulder[s], k.hand[s], kUpperArm, kForearm, pole[s]);
    // Comes after the arms are solved, since reachElbow may pull the hand in. `toMagazine` should
    // be 1 before `toPouch` starts, or the magazine jumps to the hand.
    k.magazineOffset = pose.toPouch > 1e-3f ? k.hand[0] - magazine : Vec3{};

    // Falling turns everything about the feet.
    if (std::fabs(pose.fall) > 1e-4f || std::fabs(pose.lift) > 1e-5f) {
        // The body tips about the x axis first, then the tipped body turns about the vertical.
        Quat q = Quat::angleAxis(pose.fallTurn, up) * Quat::angleAxis(pose.fall, right);
        Vec3 lift{0, pose.lift, 0};
        auto move = [&](Vec3& p) { p = rotateAbout(p, {}, q) + lift; };
        auto turn = [&](Joint& j) {
            move(j.at);
            j.turn = q * j.turn;
        };
        // Every place in the skeleton has to pass through here; one left out would stay standing
        // while the rest falls.
        turn(k.pelvis), turn(k.chest), turn(k.head), turn(k.gun);
        for (int s = 0; s < 2; ++s) {
            move(k.shoulder[s]), move(k.elbow[s]), move(k.hand[s]);
            move(k.hip[s]), move(k.knee[s]), move(k.ankle[s]);
            k.foot[s] = q * k.foot[s];
        }
        // A difference between two places, so it turns with the body but takes no lift.
        k.magazineOffset = q.rotate(k.magazineOffset);
    }
    return k;
}

}  // namespace kit
