// Placing the pieces of a mission map.
#include "scenes/map_pieces.h"

#include <algorithm>
#include <cmath>

namespace scenes {

// Creates map objects under one parent and remembers which of them block. Solid boxes and
// invisible blockers leave footprints in a shared list that the placement queries read back, so a
// query knows only the pieces placed before it.
MapPieces::MapPieces(engine::Engine& e, engine::GameObject& parent, uint32_t seed)
    : e_(e), parent_(parent), rng_(seed) {}

// One factor scales red, green and blue together, so the hue holds unless a channel is clamped.
// Each call advances the shared random sequence and so shifts later draws.
Color MapPieces::vary(Color c, float by) {
    float k = 1 + uni(-by, by);
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f),
            c.a};
}

engine::GameObject& MapPieces::solid(const std::string& name, Vec3 center, Vec3 size, Color color,
                                     engine::Surface surface) {
    engine::GameObject& o = shape(name, engine::ShapeKind::Box, center, size, color, surface);
    o.addComponent<engine::Collider>().size = size;
    // The footprint keeps half extents, while the collider takes the full size.
    blockers_.push_back({center, size * 0.5f});
    return o;
}

engine::Renderable& addShape(engine::GameObject& o, ShapeKind kind, Vec3 size, Color color, Surface surface) {
    auto& r = o.addComponent<engine::Renderable>();
    r.shape = kind;
    r.size = size;
    r.color = color;
    r.surface = surface;
    return r;
}

engine::GameObject& MapPieces::shape(const std::string& name, engine::ShapeKind kind, Vec3 center, Vec3 size,
                                     Color color, engine::Surface surface, engine::Quat rotation) {
    engine::GameObject& o = e_.createObject(name, &parent_);
    o.transform().localPosition = center;
    o.transform().localRotation = rotation;
    addShape(o, kind, size, color, surface);
    return o;
}

void MapPieces::blocker(Vec3 center, Vec3 size) {
    engine::GameObject& o = e_.createObject("Blocker " + std::to_string(count_++), &parent_);
    o.transform().localPosition = center;
    o.addComponent<engine::Collider>().size = size;
    blockers_.push_back({center, size * 0.5f});
}

// Compares on x and z only; height plays no part. With margin 2, a box 6 wide may be centred at
// most 44 out, since 44 + 3 = 50 - 1 - 2.
bool MapPieces::fits(Vec3 center, Vec3 size, float margin) const {
    Vec3 half = size * 0.5f;
    if (std::fabs(center.x) + half.x > kHalf - 1 - margin ||
        std::fabs(center.z) + half.z > kHalf - 1 - margin)
        return false;
    auto clearOf = [&](const std::vector<Footprint>& list) {
        for (const Footprint& f : list)
            if (std::fabs(center.x - f.center.x) < half.x + f.half.x + margin &&
                std::fabs(center.z - f.center.z) < half.z + f.half.z + margin)
                return false;
        return true;
    };
    return clearOf(blockers_) && clearOf(reserved_);
}

Vec3 MapPieces::freeSpot(Vec3 p, float margin) const {
    // Leaving one box may enter another, so passes repeat until none moves the point; the cap
    // stops two close boxes from pushing it back and forth forever.
    for (int tries = 0; tries < 20; ++tries) {
        bool moved = false;
        for (const Footprint& b : blockers_) {
            if (std::fabs(p.x - b.center.x) < b.half.x + margin &&
                std::fabs(p.z - b.center.z) < b.half.z + margin) {
                // The extra 0.1 carries the point past the limit, so the same box does not catch
                // it again.
                float dz = b.half.z + margin + 0.1f;
                p.z = p.z < b.center.z ? b.center.z - dz : b.center.z + dz;
                moved = true;
            }
        }
        if (!moved) return p;
    }
    return p;
}

}  // namespace scenes
