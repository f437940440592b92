// A soldier's animation: which state it is in, from what its controller says it is doing, and the
// blended pose of that moment. The legs walk, run or crouch by their own speed while the arms carry,
// aim, fire or reload; a hit flinches on top of both; death takes over everything, falls, lies and
// fades. Driven by game time, so that every run of the same input animates alike.
#pragma once

#include <cstdint>

#include "platform/engine/frame_output.h"
#include "platform/kit/soldier_pose.h"

namespace kit {

// What the soldier's controller reports each frame. Shots and hits are counters: a rise is an event.
struct SoldierSignals {
    float speed = 0;  // metres per second over the ground
    bool running = false, crouching = false, aiming = false;
    bool reloading = false;
    float reloadShare = 0;  // 0..1 through the reload
    int shots = 0, hits = 0;
    bool dead = false;
};

class SoldierAnimator {
public:
    // How a soldier falls; `backwards` and `turn` vary the enemies' deaths, `kneeling` is the
    // player's own: down on the knees first, then over.
    struct Death {
        bool backwards = true, kneeling = false;
        float turn = 0;
    };
    static constexpr float kFallSeconds = 1.1f;
    static constexpr float kLieSeconds = 6;  // lying before the body fades
    static constexpr float kFadeSeconds = 1.5f;
    static constexpr float kFlinchSeconds = 0.35f;
    static constexpr float kRecoilSeconds = 0.14f;

    Death death;
    // The gun in the hands, for where the arms hold it; null holds an AK47.
    const GunModel* gun = nullptr;
    // Arms held up for this long after a shot, even without aiming.
    float readySeconds = 1.2f;

    void step(const SoldierSignals& in, float dt);

    // The state shown: death, then a flinch, a reload, a shot, aiming, then what the legs do.
    engine::AnimState state() const { return state_; }
    // Seconds since the state began.
    float phase() const { return phase_; }
    const SoldierPose& pose() const { return pose_; }
    // 1 until a dead body has lain for a while, then down to 0.
    float opacity() const;

private:
    enum class Arms : uint8_t { Carry, RunCarry, Aim, Reload };
    SoldierPose legsPose() const;
    SoldierPose armsPose(Arms a) const;
    SoldierPose deathPose(float t) const;
    SoldierPose recoil() const;
    SoldierPose flinch() const;
    void setState(engine::AnimState s);

    bool started_ = false;
    engine::AnimState state_ = engine::AnimState::Idle;
    float phase_ = 0;
    // The legs: eased speed and crouch, and the stride's phase (0..1 a cycle of two steps).
    float speed_ = 0, crouch_ = 0, stride_ = 0, time_ = 0;
    float runShare_ = 0;
    // The arms: the current target, the pose they blend from and how far along.
    Arms arms_ = Arms::Carry;
    SoldierPose armsFrom_;
    float armsBlend_ = 1, armsBlendSeconds_ = 0.2f;
    SoldierPose lastArms_;
    float reloadShare_ = 0;
    int shots_ = 0, hits_ = 0;
    float sinceShot_ = 1e3f, sinceHit_ = 1e3f;
    // Death: the pose at the moment of death and the seconds since.
    bool dead_ = false;
    SoldierPose deathFrom_;
    float sinceDeath_ = 0;
    SoldierPose pose_;
};

}  // namespace kit
