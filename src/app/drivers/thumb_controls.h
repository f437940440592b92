// A phone player's two thumbs on the touch controls, for the human-model bot: the left one holds the
// move stick, the right one drags the view, holds FIRE (and drags the view from there, as the controls
// allow) or taps AIM, R and CROUCH: one thing at a time, with a moment to lift it and put it down
// elsewhere. A drag goes at most kMaxDragPerSecond CSS px, a thumb never flicks, and one resting on the
// glass wanders by a few CSS px that turn the view as any drag does (which is what aim assist's slowing
// under the crosshair calms). What it does is written as the frame's touch events, so the game reads it
// the way it reads a finger's.
#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/input.h"
#include "platform/engine/math.h"

namespace app {

class ThumbControls {
public:
    // CSS px a thumb drags the view in a second: 40 in 100 ms.
    static constexpr float kMaxDragPerSecond = 400;
    // Lifting the right thumb and putting it down on another control.
    static constexpr float kShiftSeconds = 0.12f;
    // A tap of AIM is not repeated within this long (the game shows the aim a frame later).
    static constexpr float kAimTapSeconds = 0.3f;
    // The wander of a thumb down on the glass: CSS px (one standard deviation on each axis), and the
    // time it takes to change.
    static constexpr float kWanderPx = 2.5f;
    static constexpr float kWanderSeconds = 0.2f;

    explicit ThumbControls(uint32_t seed = 1) : rng_(seed) {}

    // What the player means to do this frame.
    struct Wish {
        engine::Vec2 move;  // the stick, x right, y forward, length up to 1
        bool run = false;
        engine::Vec2 lookDegrees;  // the turn wanted (x yaw right, y pitch up)
        bool fire = false;         // hold FIRE
        bool aim = false;          // be aiming
        bool reload = false, crouchToggle = false;
    };

    // The thumbs lift off and forget where they were (a new mission); the wander's chance goes on.
    void reset();
    // Appends this frame's touches for `wish` to `in`, on a screen of this reference size (CSS px on a
    // phone). `aiming`: the game aims now; `degreesPerPx`: how far a CSS px of drag turns the view now.
    void touch(const Wish& wish, bool aiming, float degreesPerPx, engine::Vec2 screen, float dt,
               engine::FrameInput& in);
    // Lifts every thumb that is down.
    void lift(engine::FrameInput& in);

    // Where the right thumb is, for tests: down on the look area, down on FIRE, tapping, or in the air.
    enum class Right { Up, Look, Fire, Tap };
    Right right() const { return right_; }

private:
    static constexpr int kLeftId = 1, kRightId = 2;
    enum class TapOn { None, Aim, Reload, Crouch };

    void moveStick(const Wish& wish, engine::Vec2 screen, engine::FrameInput& in);
    void drag(engine::Vec2 lookDegrees, float degreesPerPx, engine::Vec2 screen, float dt,
              engine::FrameInput& in);
    void putDown(Right where, engine::Vec2 screen, engine::FrameInput& in);
    void liftRight(engine::FrameInput& in);

    std::mt19937 rng_;
    bool leftDown_ = false;
    engine::Vec2 leftAt_;
    Right right_ = Right::Up;
    TapOn tapOn_ = TapOn::None;
    engine::Vec2 rightAt_;   // where the right thumb touches
    engine::Vec2 rightAim_;  // where it means to be: rightAt_ less the wander
    engine::Vec2 wander_;
    float busy_ = 0;  // seconds the right thumb is still in the air
    float sinceAimTap_ = 1;
    bool reloadWanted_ = false, crouchWanted_ = false;
};

}  // namespace app
