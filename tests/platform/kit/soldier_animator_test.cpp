// The soldier's animation states: which state each signal leads to, that the newest event wins where
// it should, that death ends everything with a fall to the ground and a fade, and that a blend from
// one state to the next is smooth.
#include "platform/kit/soldier_animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::AnimState;
using kit::SoldierAnimator;
using kit::SoldierSignals;

// run() turns seconds into whole steps of this length, so the tests' times come out as frame
// counts: 0.5 s is 30 steps and 0.05 s is 3.
constexpr float kFrame = 1.0f / 60;

// The signals stay in `in` between calls to run(), so a flag holds until a test clears it. Shots
// and hits are counters: a test raises one to report a new event and never sets it back.
struct Animated {
    SoldierAnimator anim;
    SoldierSignals in;
    void run(float seconds) {
        // Rounding rather than truncating keeps a frame from being lost when the float quotient
        // lands just under a whole number.
        for (int i = 0; i < int(std::lround(seconds / kFrame)); ++i) anim.step(in, kFrame);
    }
};

// One signal change from standing still, and the state it shows a little later.
struct Case {
    const char* name;
    void (*change)(SoldierSignals&);
    // Kept short for the passing states: the recoil is looked for after 3 frames, since it gives
    // way to another state by itself.
    float after;
    AnimState expected;
};

TEST(SoldierAnimator, EachSignalLeadsToItsState) {
    // Some rows set two signals to pin down which wins: aiming over crouching, a hit over
    // reloading. Speed 5 appears with and without the running flag, so it is the flag that
    // separates Run from Walk at that speed.
    const Case cases[] = {
        {"standing", [](SoldierSignals&) {}, 0.5f, AnimState::Idle},
        {"walking", [](SoldierSignals& s) { s.speed = 1.5f; }, 0.5f, AnimState::Walk},
        {"running", [](SoldierSignals& s) { s.speed = 5, s.running = true; }, 0.8f, AnimState::Run},
        {"fast but not running", [](SoldierSignals& s) { s.speed = 5; }, 0.8f, AnimState::Walk},
        {"crouching", [](SoldierSignals& s) { s.crouching = true; }, 0.5f, AnimState::Crouch},
        {"aiming", [](SoldierSignals& s) { s.aiming = true; }, 0.5f, AnimState::Aim},
        {"aiming while crouched", [](SoldierSignals& s) { s.aiming = s.crouching = true; }, 0.5f,
         AnimState::Aim},
        {"reloading", [](SoldierSignals& s) { s.reloading = true, s.reloadShare = 0.3f; }, 0.5f,
         AnimState::Reload},
        {"a shot", [](SoldierSignals& s) { ++s.shots; }, 0.05f, AnimState::Recoil},
        {"a hit", [](SoldierSignals& s) { ++s.hits; }, 0.1f, AnimState::Flinch},
        {"a hit while reloading", [](SoldierSignals& s) { ++s.hits, s.reloading = true; }, 0.1f,
         AnimState::Flinch},
        {"death", [](SoldierSignals& s) { s.dead = true; }, 0.1f, AnimState::Dead},
    };
    for (const Case& c : cases) {
        // A new animator for each row, settled for 30 frames, so no state or counter carries over
        // from the row before.
        Animated a;
        a.run(0.5f);
        c.change(a.in);
        a.run(c.after);
        EXPECT_EQ(a.anim.state(), c.expected) << c.name;
    }
}

TEST(SoldierAnimator, EventsPassAndLeaveTheStateThatFollows) {
    Animated a;
    a.run(0.3f);
    ++a.in.shots;
    a.run(0.05f);
    EXPECT_EQ(a.anim.state(), AnimState::Recoil);
    // Taken 3 frames into the first recoil. One frame after the second shot the phase can only be
    // lower if the recoil started over.
    float phase = a.anim.phase();
    ++a.in.shots;
    a.run(kFrame);
    EXPECT_LT(a.anim.phase(), phase) << "a new shot starts the recoil again";
    a.run(0.3f);
    EXPECT_EQ(a.anim.state(), AnimState::Aim) << "the gun stays up after firing";
    // The second shot is already more than 0.3 s old here, so this run ends well past readySeconds
    // counted from it.
    a.run(a.anim.readySeconds);
    EXPECT_EQ(a.anim.state(), AnimState::Idle) << "and comes down when the firing is over";

    ++a.in.hits;
    // The walk starts together with the hit, so the flinch has to win over it first and then hand
    // over to it.
    a.in.speed = 1.5f;
    a.run(0.1f);
    EXPECT_EQ(a.anim.state(), AnimState::Flinch);
    a.run(SoldierAnimator::kFlinchSeconds);
    EXPECT_EQ(a.anim.state(), AnimState::Walk) << "the flinch passes, the walk goes on";
}

TEST(SoldierAnimator, DeathFallsToTheGroundStaysThereAndFades) {
    Animated a;
    a.in.aiming = true;
    a.run(0.5f);
    a.in.dead = true;
    a.run(0.1f);
    EXPECT_EQ(a.anim.state(), AnimState::Dead);
    // Nothing brings a dead soldier back.
    a.in.dead = false, a.in.aiming = false;
    // New events as well as cleared flags: a raised counter would otherwise start a recoil or a
    // flinch.
    ++a.in.shots, ++a.in.hits;
    a.run(SoldierAnimator::kFallSeconds + 0.5f);
    EXPECT_EQ(a.anim.state(), AnimState::Dead);
    // The sign of the angle is left open here; the kneeling death below checks that it is
    // positive.
    EXPECT_NEAR(std::fabs(a.anim.pose().fall), 90, 1) << "lies on the ground";
    EXPECT_FLOAT_EQ(a.anim.opacity(), 1) << "a body lies a while before it fades";
    // With the 0.6 s of slack from the runs above, this ends 0.6 s after the fall and lying times
    // together, when the fade has begun but is not over.
    a.run(SoldierAnimator::kLieSeconds);
    EXPECT_LT(a.anim.opacity(), 1);
    a.run(SoldierAnimator::kFadeSeconds);
    EXPECT_FLOAT_EQ(a.anim.opacity(), 0);

    // The lying body is on the ground: its hips and head are low, neither under it.
    kit::SoldierSkeleton k = kit::solveSkeleton(a.anim.pose(), kit::gunModel(3), 0);
    for (engine::Vec3 p : {k.pelvis.at, k.head.at, k.chest.at}) {
        EXPECT_LT(p.y, 0.35f);
        EXPECT_GT(p.y, 0.0f);
    }
}

TEST(SoldierAnimator, ThePlayersDeathGoesDownOnTheKneesFirst) {
    Animated a;
    a.anim.death.kneeling = true;
    a.run(0.3f);
    a.in.dead = true;
    // Stops partway through the death, when the knees are down but the body has not yet tipped
    // over.
    a.run(0.5f);
    kit::SoldierSkeleton k = kit::solveSkeleton(a.anim.pose(), kit::gunModel(1), 0);
    EXPECT_NEAR(std::fabs(a.anim.pose().fall), 0, 5) << "still upright";
    EXPECT_LT(k.knee[0].y, 0.15f) << "on the knees";
    a.run(SoldierAnimator::kFallSeconds + 1);
    EXPECT_GT(a.anim.pose().fall, 85) << "then forward onto the ground";
}

TEST(SoldierAnimator, ChangingStateMovesTheGunSmoothly) {
    // Whatever the change, no frame jumps the gun far: the states blend.
    const std::vector<void (*)(SoldierSignals&)> changes = {
        [](SoldierSignals& s) { s.aiming = true; },
        [](SoldierSignals& s) { s.speed = 5, s.running = true; },
        [](SoldierSignals& s) { s.reloading = true; },
        [](SoldierSignals& s) { s.crouching = true; },
        [](SoldierSignals& s) { s.dead = true; },
    };
    for (size_t c = 0; c < changes.size(); ++c) {
        Animated a;
        a.run(0.5f);
        changes[c](a.in);
        // The signal is already changed but no step has run since, so this is still the gun's
        // place when standing idle, and the first frame of the blend is measured too.
        engine::Vec3 last = kit::solveSkeleton(a.anim.pose(), kit::gunModel(3), 0).gun.at;
        float worst = 0;
        for (int i = 0; i < 40; ++i) {
            a.run(kFrame);
            engine::Vec3 now = kit::solveSkeleton(a.anim.pose(), kit::gunModel(3), 0).gun.at;
            worst = std::max(worst, engine::distance(now, last));
            last = now;
        }
        // The limit is per frame: 0.12 in 1/60 s allows a speed of 7.2 units a second, while a
        // jump straight to the new pose would show as one large step.
        EXPECT_LT(worst, 0.12f) << "change " << c;
    }
}

}  // namespace
