// Surf on the beach.
#include "scenes/shore_waves.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/renderable.h"

namespace scenes {

void ShoreWaves::update() {
    float t = std::fmod(float(engine().time().time) + phase, period) / period;
    // Up the beach quickly, then a slow draining back.
    float run = t < 0.4f ? std::sin(t / 0.4f * engine::kPi / 2) : 1 - (t - 0.4f) / 0.6f;
    engine::Vec3 p = transform().localPosition;
    p.z = seaZ + (shoreZ - seaZ) * run;
    transform().localPosition = p;
    if (auto* r = gameObject().getComponent<engine::Renderable>())
        r->color.a = alpha * (t < 0.4f ? 1.0f : std::max(0.0f, 1 - (t - 0.4f) / 0.5f));
}

}  // namespace scenes
