// Tiling value noise for the surface texture.
#include "app/sdl_gl/surface_noise.h"

#include <algorithm>
#include <cmath>

namespace app {

namespace {

// Unsigned products wrap by definition, so overflow is harmless here and a lattice point gets the
// same value on every run.
uint32_t hash(uint32_t x, uint32_t y, uint32_t seed) {
    uint32_t h = x * 374761393u + y * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

float lattice(int x, int y, int period, uint32_t seed) {
    // Wraps into 0 to period - 1, negatives too, as % keeps their sign: with period 4, 4 becomes 0
    // and -1 becomes 3. This joins the opposite edges of the tile.
    uint32_t px = uint32_t(((x % period) + period) % period), py = uint32_t(((y % period) + period) % period);
    return float(hash(px, py, seed) & 0xffff) / 65535.0f;
}

// Smoothly interpolated value noise with `period` cells across the unit square, so it tiles.
float valueNoise(float u, float v, int period, uint32_t seed) {
    float x = u * float(period), y = v * float(period);
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // The weights flatten out at both ends, so that no crease shows between cells: 0.25 becomes
    // 0.15625.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    float a = lattice(ix, iy, period, seed), b = lattice(ix + 1, iy, period, seed);
    float c = lattice(ix, iy + 1, period, seed), d = lattice(ix + 1, iy + 1, period, seed);
    return (a + (b - a) * fx) + ((c + (d - c) * fx) - (a + (b - a) * fx)) * fy;
}

float fractal(float u, float v, int period, int octaves, uint32_t seed) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        // Doubling keeps a whole number of cells in the tile, so every octave still wraps; five
        // octaves from 4 use 4, 8, 16, 32 and 64.
        sum += amp * valueNoise(u, v, period << o, seed + uint32_t(o) * 17u);
        norm += amp;
        amp *= 0.5f;
    }
    // Four octaves weigh 0.9375 together; dividing brings the sum back to 0 to 1. At least one
    // octave is needed.
    return sum / norm;
}

uint8_t byte(float v) {
    return uint8_t(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Spreads a fractal's values, which gather about the middle, over the whole range.
float stretch(float v) {
    // Values below about 0.237 end at 0 and those above about 0.763 at 1.
    return std::clamp((v - 0.5f) * 1.9f + 0.5f, 0.0f, 1.0f);
}

}  // namespace

std::vector<uint8_t> surfaceNoise(int size) {
    std::vector<uint8_t> px(size_t(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float u = (float(x) + 0.5f) / float(size), v = (float(y) + 0.5f) / float(size);
            uint8_t* p = &px[(size_t(y) * size + x) * 4];
            p[0] = byte(stretch(fractal(u, v, 4, 5, 1)));
            p[1] = byte(stretch(fractal(u, v, 8, 4, 2)));
            p[2] = byte(stretch(fractal(u, v, 32, 3, 3)));
            p[3] = byte(float(hash(uint32_t(x), uint32_t(y), 4) & 0xff) / 255.0f);
        }
    return px;
}

}  // namespace app
