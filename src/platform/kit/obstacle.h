// The static collider shape that scenes use for walls, crates and buildings: an axis-aligned box.
#pragma once

#include "platform/engine/math.h"

namespace kit {

struct Obstacle {
    engine::Vec3 center;
    engine::Vec3 halfExtents;

    constexpr engine::Vec3 minCorner() const { return center - halfExtents; }
    constexpr engine::Vec3 maxCorner() const { return center + halfExtents; }
};

}  // namespace kit
