// The animation states, their poses and how they blend.
#include "platform/kit/soldier_animator.h"

#include <algorithm>
#include <cmath>

#include "platform/kit/movement.h"

namespace kit {

using engine::AnimState;
using engine::Vec3;

namespace {

constexpr float kTwoPi = 2 * engine::kPi;
// The speed that fills the walk pose's share in legsPose: at 0.65 m/s the legs are half idle, half
// walking, and above 1.3 m/s the share stays at 1.
constexpr float kWalkSpeed = 1.3f;  // full walking stride from here
constexpr float kRunSpeed = 2.4f;   // running from here when the controller says so
// Rates per second for ease, not durations: at rate 10 a frame of 1/60 s closes about 15% of the
// gap, at rate 6 about 10%.
constexpr float kLegEase = 10, kCrouchEase = 8, kRunEase = 6;
constexpr float kToAimSeconds = 0.12f, kArmsSeconds = 0.25f, kDeathBlendSeconds = 0.15f;

// Clamps first, so callers may pass a ratio that has run past its end. The slope is zero at both
// ends, which lets a blend start and stop without a jerk; 0.25 gives about 0.16.
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// Closes a share of the gap that depends on `dt` through the exponential, so two half steps
// towards the same target end where one whole step does. A `dt` of 0 returns `from` unchanged.
float ease(float from, float to, float rate, float dt) {
    return from + (to - from) * (1 - std::exp(-rate * dt));
}
// 0..1 over [a, b].
float span(float t, float a, float b) {
    // Needs b greater than a, since it divides by their difference; times outside the range hold
    // at 0 or 1.
    return std::clamp((t - a) / (b - a), 0.0f, 1.0f);
}

SoldierPose idlePose(float time) {
    SoldierPose p;
    p.spread = 4;
    p.thighL = 4, p.thighR = 2, p.kneeL = 7, p.kneeR = 5;
    p.lean = 2 + 0.8f * std::sin(time * 1.7f);  // breathing
    return p;
}

// One stride cycle: `w` runs over two steps; `reach` and `lift` are the thigh's swing and the knee's bend.
SoldierPose stridePose(float w, float reach, float lift, float bend) {
    // The legs run half a cycle apart. A knee bends only while its own thigh swings forward: in a
    // walk at w = 0 the left knee is at 6 + 38 = 44 and the right at 6, and at a quarter cycle
    // both are at 6 with the thighs at 24 and -24.
    SoldierPose p;
    float s = std::sin(w), c = std::cos(w);
    p.thighL = reach * s, p.thighR = -reach * s;
    p.kneeL = bend + lift * std::max(0.0f, c);
    p.kneeR = bend + lift * std::max(0.0f, -c);
    // The foot's angle follows its thigh, with different gains in front and behind: -8 at full
    // forward swing, 16 at full rear swing, 0 in between, so the two halves join without a step.
    auto foot = [](float sw) { return sw > 0 ? -8 * sw : -16 * sw; };
    p.footL = foot(s), p.footR = foot(-s);
    p.sway = 0.02f * s;
    p.spread = 2;
    return p;
}

SoldierPose walkPose(float w) {
    SoldierPose p = stridePose(w, 24, 38, 6);
    p.lean = 4;
    return p;
}

// A stride carried lower and further forward: the thighs raised by `raise` over the stride's swing.
SoldierPose bentStridePose(float w, float reach, float lift, float bend, float raise, float drop,
                           float lean) {
    // The raise comes after the swing and shifts its middle: in a run the thighs go from -32 to 48
    // instead of -40 to 40.
    SoldierPose p = stridePose(w, reach, lift, bend);
    p.thighL += raise, p.thighR += raise;
    p.drop = drop;
    p.lean = lean;
    return p;
}

SoldierPose runPose(float w) {
    return bentStridePose(w, 40, 75, 18, 8, 0.05f, 14);
}

// Down on the right knee, the left foot forward.
SoldierPose crouchPose() {
    SoldierPose p;
    p.drop = 0.42f;
    p.thighL = 70, p.kneeL = 112, p.footL = 0;
    p.thighR = 6, p.kneeR = 98, p.footR = 70;
    p.spread = 8;
    p.lean = 12;
    return p;
}

SoldierPose crouchWalkPose(float w) {
    return bentStridePose(w, 22, 30, 70, 45, 0.34f, 20);
}

SoldierPose lyingPose(bool backwards) {
    SoldierPose p;
    p.thighL = 14, p.kneeL = 22, p.thighR = 4, p.kneeR = 8;
    p.spread = 10;
    p.lean = backwards ? -6 : 4;
    p.headPitch = backwards ? -25 : 15;
    p.gunAt = {-0.26f, -0.32f, 0.22f};
    p.gunPitch = -5, p.gunYaw = -80, p.gunRoll = 10;
    p.plant = 0;
    return p;
}

}  // namespace

// Counts from death, not from the end of the fall: full until 1.1 + 6 = 7.1 s, half at 7.85 s,
// gone at 8.6 s and 0 from then on.
float SoldierAnimator::opacity() const {
    if (!dead_) return 1;
    float fadeFrom = kFallSeconds + kLieSeconds;
    return 1 - span(sinceDeath_, fadeFrom, fadeFrom + kFadeSeconds);
}

// Blends in layers: idle to walk by speed, that to run by the eased run share, and the result to
// the crouched pair by the eased crouch. The moving poses share one `w`, so the same foot leads in
// each and a change of gait does not cross the legs.
SoldierPose SoldierAnimator::legsPose() const {
    float w = stride_ * kTwoPi;
    float walk = std::clamp(speed_ / kWalkSpeed, 0.0f, 1.0f);
    SoldierPose standing = blend(blend(idlePose(time_), walkPose(w), walk), runPose(w), runShare_);
    SoldierPose crouching = blend(crouchPose(), crouchWalkPose(w), walk);
    return blend(standing, crouching, crouch_);
}

SoldierPose SoldierAnimator::armsPose(Arms a) const {
    const bool handgun = gun && gun->handgun;
    // Used by the aiming pose, which puts a long gun 0.8 of its stock length forward; without a
    // gun 0.34 gives 0.272.
    const float stock = gun ? gun->stockLength : 0.34f;
    SoldierPose p;
    switch (a) {
        case Arms::Carry:
            // The low ready: muzzle down and across the body.
            p.gunAt = handgun ? Vec3{-0.16f, -0.5f, 0.24f} : Vec3{-0.1f, -0.26f, 0.2f};
            p.gunPitch = handgun ? -50 : -25, p.gunYaw = handgun ? -18 : -30;
            p.aimFollow = 0.25f;
            break;
        case Arms::RunCarry:
            // Across the chest, muzzle up and to the left.
            p.gunAt = handgun ? Vec3{-0.1f, -0.45f, 0.2f} : Vec3{-0.2f, -0.22f, 0.26f};
            p.gunPitch = handgun ? -60 : 25, p.gunYaw = handgun ? 0 : -45, p.gunRoll = handgun ? 0 : -20;
            break;
        case Arms::Aim:
            // The butt against the shoulder and the cheek on the stock; a handgun at arm's length.
            p.gunAt = handgun ? Vec3{-0.2f, 0.0f, 0.42f} : Vec3{-0.08f, -0.02f, stock * 0.8f};
            p.aimFollow = 1;
            p.twist = handgun ? 0 : 16;
            p.headPitch = 8;
            p.lean = 3;
            break;
        case Arms::Reload: {
            p.gunAt = handgun ? Vec3{-0.14f, -0.28f, 0.32f} : Vec3{-0.1f, -0.2f, 0.28f};
            p.gunPitch = 12, p.gunYaw = -15, p.gunRoll = 28;
            p.aimFollow = 0.3f;
            p.headPitch = 22;
            // To the magazine, out and down to the pouch, back up, seated, back to the foregrip.
            float u = reloadShare_;
            // The hand reaches the magazine at 0.15 of the reload, stays with it until 0.82 and
            // lets go by 1. Within that, the trip to the pouch runs out from 0.15 to 0.4 and back
            // from 0.42 to 0.66, so the magazine is home before the hand leaves it.
            p.toMagazine = u < 0.15f ? smooth(u / 0.15f) : u < 0.82f ? 1 : 1 - smooth((u - 0.82f) / 0.18f);
            p.toPouch = u < 0.4f ? smooth(span(u, 0.15f, 0.4f)) : 1 - smooth(span(u, 0.42f, 0.66f));
            break;
        }
    }
    return p;
}

// An offset, not a whole pose: step adds it on top of the finished legs and arms with a fading
// weight. The same holds for flinch.
SoldierPose SoldierAnimator::recoil() const {
    SoldierPose d;
    d.gunAt = {0, 0.004f, -0.045f};
    d.gunPitch = 5;
    d.lean = -2, d.headPitch = -2;
    return d;
}

SoldierPose SoldierAnimator::flinch() const {
    SoldierPose d;
    d.lean = -14, d.twist = 12, d.headPitch = -18;
    d.drop = 0.04f, d.kneeL = 10, d.kneeR = 10;
    d.gunPitch = 12;
    d.gunAt = {0, 0.03f, -0.02f};
    return d;
}

SoldierPose SoldierAnimator::deathPose(float t) const {
    // Kneeling wins over `backwards`, which is true by default, so a kneeling death goes over
    // forwards.
    const bool back = death.backwards && !death.kneeling;
    SoldierPose lying = lyingPose(back);
    SoldierPose down;
    float fallFrom, fallTo;
    if (death.kneeling) {
        // Onto both knees, a moment there, then forward onto the face.
        down.drop = 0.45f;
        down.kneeL = down.kneeR = 92;
        down.footL = down.footR = 60;
        down.lean = 12, down.headPitch = 20;
        down.gunAt = {-0.12f, -0.4f, 0.28f};
        down.gunPitch = -45, down.gunYaw = -30;
        down.plant = 0;
        fallFrom = 0.7f, fallTo = 1.35f;
    } else {
        // The knees give, and the body goes over.
        down.drop = 0.28f;
        down.thighL = down.thighR = 30;
        down.kneeL = 72, down.kneeR = 60;
        down.lean = back ? -12 : 22, down.headPitch = back ? -20 : 20;
        down.gunAt = {-0.16f, -0.3f, 0.3f};
        down.gunPitch = -40, down.gunYaw = -35;
        down.plant = 0.5f;
        fallFrom = 0.12f, fallTo = 0.8f;
    }
    float buckle = death.kneeling ? 0.45f : 0.3f;
    SoldierPose p = t < buckle ? down : blend(down, lying, smooth(span(t, fallFrom, fallTo + 0.2f)));
    // The fall speeds up as gravity would have it, then settles with a small rebound.
    float u = span(t, fallFrom, fallTo);
    // The angle grows with the square of the time, so half way through the fall the body has
    // tipped only 22.5 of its 90 degrees.
    float angle = 90 * u * u;
    // The rebound is half a sine wave: back to 83 degrees 0.125 s after landing and flat again at
    // 0.25 s. The clamp in span then holds it there.
    if (t > fallTo) angle = 90 - 7 * std::sin(engine::kPi * span(t, fallTo, fallTo + 0.25f));
    p.fall = back ? -angle : angle;
    p.fallTurn = death.turn;
    // Raises the body as it tips, from 0 upright through 0.065 at 30 degrees to 0.13 when flat.
    p.lift = 0.13f * std::sin(std::min(std::fabs(angle), 90.0f) * engine::kDegToRad);
    return p;
}

void SoldierAnimator::setState(AnimState s) {
    // Only a change restarts the phase; step may therefore call this every frame with the same
    // state and let the phase run on.
    if (s != state_) phase_ = 0;
    state_ = s;
}

// Advances the clocks, takes in new shots and hits, then either plays the death and returns, or
// eases the legs, blends the arms, joins the two and adds recoil and flinch. Negative time counts
// as 0.
void SoldierAnimator::step(const SoldierSignals& in, float dt) {
    dt = std::max(dt, 0.0f);
    bool newShot = false;
    const bool first = !started_;
    if (first) {
        started_ = true;
        // Takes the counters as they stand, so shots and hits from before the first step do not
        // play as new ones. Speed and crouch also start at their values instead of easing up from
        // 0.
        shots_ = in.shots, hits_ = in.hits;
        speed_ = in.speed, crouch_ = in.crouching ? 1.0f : 0.0f;
    }
    time_ += dt;
    phase_ += dt;
    sinceShot_ += dt, sinceHit_ += dt;
    // Tested after the clocks advance, so a new event starts at exactly 0. A counter that rises by
    // several in one frame gives one recoil or flinch.
    if (in.shots != shots_) shots_ = in.shots, sinceShot_ = 0, newShot = true;
    if (in.hits != hits_) hits_ = in.hits, sinceHit_ = 0;

    // Death is final: once `dead_` is set, a later `in.dead` of false changes nothing.
    if (dead_ || in.dead) {
        if (!dead_) {
            dead_ = true;
            // `pose_` still holds the last frame's result here, recoil and flinch included. The
            // fall blends out of it over 0.15 s, starting with weight 0, so the body does not
            // snap.
            deathFrom_ = pose_;
            sinceDeath_ = 0;
        } else {
            sinceDeath_ += dt;
        }
        pose_ = blend(deathFrom_, deathPose(sinceDeath_), smooth(sinceDeath_ / kDeathBlendSeconds));
        setState(AnimState::Dead);
        return;
    }

    speed_ = ease(speed_, std::max(in.speed, 0.0f), kLegEase, dt);
    crouch_ = ease(crouch_, in.crouching ? 1.0f : 0.0f, kCrouchEase, dt);
    runShare_ = ease(runShare_, in.running && in.speed > kRunSpeed ? 1.0f : 0.0f, kRunEase, dt);
    // Metres covered by one cycle of two steps: 1.4 walking, 2.4 running, 1 crouched. Dividing the
    // distance by it ties the feet to the ground: 2.4 m/s at full run is one cycle a second.
    float cycle = (1.4f + runShare_) * (1 - crouch_) + 1.0f * crouch_;
    stride_ += speed_ * dt / cycle;
    stride_ -= std::floor(stride_);
    reloadShare_ = std::clamp(in.reloadShare, 0.0f, 1.0f);

    bool ready = in.aiming || sinceShot_ < readySeconds;
    Arms want = in.reloading                         ? Arms::Reload
                : ready                              ? Arms::Aim
                : runShare_ > 0.5f && crouch_ < 0.5f ? Arms::RunCarry
                                                     : Arms::Carry;
    if (first) {
        arms_ = want;
        lastArms_ = armsFrom_ = armsPose(want);
    } else if (want != arms_) {
        // Starts from the arms as last shown, not from the old target's pose, so a change in the
        // middle of a blend does not jump.
        armsFrom_ = lastArms_;
        armsBlend_ = 0;
        armsBlendSeconds_ = want == Arms::Aim ? kToAimSeconds : kArmsSeconds;
        arms_ = want;
    }
    armsBlend_ = std::min(1.0f, armsBlend_ + dt / armsBlendSeconds_);
    // The target pose is built anew each frame, so a reload's hand keeps moving while the blend
    // into it still runs. Recoil and flinch stay out of `lastArms_`, or a later blend would start
    // from a kick.
    lastArms_ = blend(armsFrom_, armsPose(arms_), smooth(armsBlend_));

    SoldierPose p = legsPose();
    const SoldierPose& a = lastArms_;
    // Legs and arms both lean the body, so the leans add up: 14 for a run and 3 for aiming make
    // 17. The other values taken from the arms replace those of the legs.
    p.lean += a.lean;
    p.twist = a.twist, p.headPitch = a.headPitch;
    p.gunAt = a.gunAt, p.gunPitch = a.gunPitch, p.gunYaw = a.gunYaw, p.gunRoll = a.gunRoll;
    p.aimFollow = a.aimFollow, p.toMagazine = a.toMagazine, p.toPouch = a.toPouch;
    if (sinceShot_ < kRecoilSeconds) {
        // The square makes the kick fall off quickly: at 0.07 s, half way, a quarter of it is
        // left.
        float k = 1 - sinceShot_ / kRecoilSeconds;
        p = addPose(p, recoil(), k * k);
    }
    bool flinching = sinceHit_ < kFlinchSeconds;
    // Grows from 0 at the hit to its full size at 0.175 s and back to 0 at 0.35 s, so it joins and
    // leaves the pose without a jump.
    if (flinching) p = addPose(p, flinch(), std::sin(engine::kPi * sinceHit_ / kFlinchSeconds));
    pose_ = p;

    AnimState s = flinching                     ? AnimState::Flinch
                  : in.reloading                ? AnimState::Reload
                  : sinceShot_ < kRecoilSeconds ? AnimState::Recoil
                  : arms_ == Arms::Aim          ? AnimState::Aim
                  : in.crouching                ? AnimState::Crouch
                  : runShare_ > 0.5f            ? AnimState::Run
                  : speed_ > kMovingSpeed       ? AnimState::Walk
                                                : AnimState::Idle;
    setState(s);
    // A second shot within 0.14 s leaves the state at Recoil, and setState would let the phase run
    // on; this restarts it for each shot.
    if (newShot && s == AnimState::Recoil) phase_ = 0;
}

}  // namespace kit
