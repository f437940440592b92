// A person's hand on the mouse, for the human-model bot: the view turns at a bounded speed and eases in
// on the point it wants, a flick to a new target overshoots and is corrected, and a tremor that the
// person does not notice keeps the crosshair from resting exactly where it is meant to.
#pragma once

#include <cstdint>
#include <random>

#include "platform/engine/math.h"

namespace app {

class HumanAim {
public:
    // Fastest turn of the view, degrees per second.
    static constexpr float kMaxTurnSpeed = 360;
    // How quickly the view closes on where it is meant to point: the time for the gap to shrink to 37 %.
    static constexpr float kEaseSeconds = 0.07f;
    // A flick carries past the target by this share of its length, at most; once it has landed, the
    // eye corrects it within about kCorrectSeconds.
    static constexpr float kMaxOvershootShare = 0.2f;
    static constexpr float kCorrectSeconds = 0.15f;
    // The tremor's size (degrees, one standard deviation on each axis) standing and moving.
    static constexpr float kTremorStill = 0.3f;
    static constexpr float kTremorMoving = 0.6f;

    explicit HumanAim(uint32_t seed = 1) : rng_(seed) {}
    // A thumb on a touch screen drags the view and never throws it: no flick, so no overshoot; its
    // tremor is the thumb's own wander on the glass (see ThumbControls), not the hand's.
    void asThumb() { flicks_ = false; }

    // A new target `offDegrees` (yaw, pitch) away from the crosshair: picks this flick's overshoot.
    void newTarget(engine::Vec2 offDegrees);
    // One frame: `offDegrees` is how far the target lies from the crosshair now; returns the change of
    // yaw and pitch this frame.
    engine::Vec2 step(engine::Vec2 offDegrees, float dt, bool moving);
    // Whether the person believes the crosshair rests on the target after the turn `turned` that
    // `step` gave: the flick has settled within `toleranceDegrees`, tremor unseen.
    bool believesOnTarget(engine::Vec2 offDegrees, engine::Vec2 turned, float toleranceDegrees) const;

    engine::Vec2 overshoot() const { return overshoot_; }
    engine::Vec2 tremor() const { return tremor_; }

private:
    float normal(float sigma) { return std::normal_distribution<float>(0, sigma)(rng_); }

    std::mt19937 rng_;
    engine::Vec2 overshoot_, tremor_;
    bool landed_ = true;
    bool flicks_ = true;
};

}  // namespace app
