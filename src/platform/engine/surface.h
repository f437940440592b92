// What a shape is made of: the renderer draws its surface detail from it, and effects can tell what a
// shot hit. `Facade` is a wall with rows of windows, `Foliage` leaves and bushes.
#pragma once

#include <cstdint>

namespace engine {

enum class Surface : uint8_t { Plain, Ground, Sand, Grass, Concrete, Water, Metal, Wood, Facade, Foliage };

}  // namespace engine
