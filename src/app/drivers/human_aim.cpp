// The hand model: an eased, speed-limited turn towards the target plus a decaying overshoot plus a
// slowly wandering tremor.
#include "app/drivers/human_aim.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vec2;

namespace {
constexpr float kTremorSeconds = 0.25f;
// A flick has landed once the view is this near the point it was thrown at.
constexpr float kLandedDegrees = 1.0f;
// A flick also lands a little beside the line it was aimed along.
constexpr float kSideShare = 0.05f;

float clampf(float v, float limit) {
    return std::clamp(v, -limit, limit);
}
}  // namespace

void HumanAim::newTarget(Vec2 off) {
    if (!flicks_) {
        overshoot_ = {};
        return;
    }
    float along = std::uniform_real_distribution<float>(0.03f, kMaxOvershootShare)(rng_);
    Vec2 side{-off.y, off.x};
    overshoot_ = off * along + side * normal(kSideShare);
    landed_ = false;
}

Vec2 HumanAim::step(Vec2 off, float dt, bool moving) {
    if (!(dt > 0)) return {};
    // The overshoot fades once the flick has landed and the eye corrects it; the tremor wanders
    // around zero.
    if (!landed_ && (off + overshoot_).length() <= kLandedDegrees) landed_ = true;
    if (landed_) overshoot_ = overshoot_ * std::exp(-dt / kCorrectSeconds);
    float sigma = moving ? kTremorMoving : kTremorStill;
    float keep = std::exp(-dt / kTremorSeconds);
    float kick = sigma * std::sqrt(1 - keep * keep);
    tremor_ = flicks_ ? Vec2{tremor_.x * keep + normal(kick), tremor_.y * keep + normal(kick)} : Vec2{};

    Vec2 want = off + overshoot_ + tremor_;
    float ease = 1 - std::exp(-dt / kEaseSeconds);
    float limit = kMaxTurnSpeed * dt;
    return {clampf(want.x * ease, limit), clampf(want.y * ease, limit)};
}

bool HumanAim::believesOnTarget(Vec2 off, Vec2 turned, float tolerance) const {
    // What the person sees is the crosshair against the target, less the tremor the hand adds unnoticed.
    Vec2 seen = off - turned + tremor_;
    return seen.length() <= tolerance && overshoot_.length() <= tolerance;
}

}  // namespace app
