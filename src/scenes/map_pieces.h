// The building blocks of a mission map: solid boxes that draw and block (movement, sight and the
// enemies' navigation all see the same box), shapes that only draw, invisible blockers under shapes
// that are not boxes, and a random sequence that a layout draws from in a fixed order.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/renderable.h"

namespace scenes {

// The engine's words that the builders of the 3D places speak in.
using engine::Color;
using engine::Quat;
using engine::ShapeKind;
using engine::Surface;
using engine::Vec3;

// A shape that draws on `o`, without blocking.
engine::Renderable& addShape(engine::GameObject& o, ShapeKind kind, Vec3 size, Color color,
                             Surface surface = Surface::Plain);

class MapPieces {
public:
    struct Footprint {
        engine::Vec3 center, half;
    };

    MapPieces(engine::Engine& e, engine::GameObject& parent, uint32_t seed);

    float uni(float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng_); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(float p) { return uni(0, 1) < p; }
    // A colour a little lighter or darker than `c`, so that a row of things is not one paint.
    engine::Color vary(engine::Color c, float by = 0.08f);

    // A box that draws and blocks, axis-aligned.
    engine::GameObject& solid(const std::string& name, engine::Vec3 center, engine::Vec3 size,
                              engine::Color color, engine::Surface surface = engine::Surface::Plain);
    // A shape that only draws, turned by `rotation`.
    engine::GameObject& shape(const std::string& name, engine::ShapeKind kind, engine::Vec3 center,
                              engine::Vec3 size, engine::Color color,
                              engine::Surface surface = engine::Surface::Plain, engine::Quat rotation = {});
    // A box that blocks and does not draw: the solid part of shapes that are not boxes.
    void blocker(engine::Vec3 center, engine::Vec3 size);
    // Keeps an area free of later pieces without putting anything there.
    void reserve(engine::Vec3 center, engine::Vec3 size) { reserved_.push_back({center, size * 0.5f}); }

    // Whether a box of `size` at `center` keeps `margin` from every blocker, reserved area and the
    // arena's edge.
    bool fits(engine::Vec3 center, engine::Vec3 size, float margin) const;
    // Moves a point out of every blocker (with a margin), along z first, then x.
    engine::Vec3 freeSpot(engine::Vec3 p, float margin) const;

    const std::vector<Footprint>& blockers() const { return blockers_; }
    engine::Engine& engine() { return e_; }
    static constexpr float kHalf = 50;  // the arena spans -50..50 on x and z

private:
    engine::Engine& e_;
    engine::GameObject& parent_;
    std::mt19937 rng_;
    std::vector<Footprint> blockers_, reserved_;
    int count_ = 0;
};

}  // namespace scenes
