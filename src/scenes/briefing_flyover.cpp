// The briefing camera's pass.
#include "scenes/briefing_flyover.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"

namespace scenes {

void BriefingFlyover::update() {
    elapsed_ += engine().time().deltaTime;
    place(elapsed_);
}

void BriefingFlyover::place(float t) {
    // The floor of 0.01 avoids dividing by zero when `seconds` is 0.
    float k = std::clamp(t / std::max(seconds, 0.01f), 0.0f, 1.0f);
    float ease = k * k * (3 - 2 * k);
    // The angle uses t, not the clamped k, so the camera keeps circling after distance and height
    // settle: with the defaults it stands at -115 degrees after 5 seconds.
    float a = (startDegrees + degreesPerSecond * t) * engine::kDegToRad;
    float d = startDistance + (endDistance - startDistance) * ease;
    float h = startHeight + (endHeight - startHeight) * ease;
    transform().localPosition = {std::sin(a) * d, h, std::cos(a) * d};
    transform().lookAt({0, 0, 8});
}

}  // namespace scenes
