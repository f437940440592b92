// The renderer's one procedural texture: tiling value noise, four kinds in the four channels, from
// which the shaders draw ground, sand, grass, walls, water and clouds.
#pragma once

#include <cstdint>
#include <vector>

namespace app {

// `size` x `size` RGBA texels, tiling seamlessly: red and green are soft fractal noise (four and eight
// cells across at the coarsest octave), blue a finer fractal, alpha grain of one texel's size.
std::vector<uint8_t> surfaceNoise(int size);

}  // namespace app
