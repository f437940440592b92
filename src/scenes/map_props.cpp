// Shared props of the mission maps.
#include "scenes/map_props.h"

#include <cmath>
#include <string>

namespace scenes {

// Builds each prop from several drawn shapes, varied by the map's random sequence, so an added or
// removed draw changes everything laid out after it. Where a prop stands in the way, one upright
// box blocks for the whole of it, while clouds and hills only draw. The blocking boxes rest on y =
// 0 whatever height is passed in, so props that block belong on ground at that level.
void addCloud(MapPieces& m, Vec3 at, float size, Color color) {
    int puffs = 3 + m.pick(3);
    for (int i = 0; i < puffs; ++i) {
        float s = size * m.uni(0.5f, 1.0f);
        Vec3 p = at + Vec3{m.uni(-0.8f, 0.8f) * size, m.uni(0, 0.2f) * size, m.uni(-0.4f, 0.4f) * size};
        m.shape("Cloud", ShapeKind::Sphere, p, {s * 1.6f, s * 0.55f, s}, m.vary(color, 0.03f));
    }
}

void addSandbags(MapPieces& m, Vec3 at, float length, bool alongZ, int layers, Color color) {
    const float bag = 0.7f, high = 0.28f;
    // Whole bags only, and at least one: a length of 6 gives 8 bags.
    int n = std::max(1, int(length / bag));
    for (int layer = 0; layer < layers; ++layer) {
        // Odd layers shift by half a bag and hold one bag fewer, so the joints alternate and no
        // bag overhangs the end.
        float shift = layer % 2 ? bag / 2 : 0;
        for (int i = 0; i < n - (layer % 2); ++i) {
            float along = -length / 2 + bag / 2 + float(i) * bag + shift;
            Vec3 p = at + (alongZ ? Vec3{0, 0, along} : Vec3{along, 0, 0});
            // Layers rise by 0.92 of a bag's height, so each sinks a little into the one below.
            p.y = high / 2 + float(layer) * high * 0.92f;
            Vec3 size = alongZ ? Vec3{0.45f, high, bag * 0.96f} : Vec3{bag * 0.96f, high, 0.45f};
            m.shape("Sandbag", ShapeKind::Box, p, size, m.vary(color, 0.06f), Surface::Ground);
        }
    }
    // Ends just above the top bags: two layers reach about 0.54 and the box about 0.57.
    float h = float(layers) * high * 0.92f + 0.05f;
    m.blocker({at.x, h / 2, at.z}, alongZ ? Vec3{0.5f, h, length} : Vec3{length, h, 0.5f});
}

void addRock(MapPieces& m, Vec3 at, float size, Color color) {
    int parts = 2 + m.pick(2);
    for (int i = 0; i < parts; ++i) {
        float s = size * m.uni(0.55f, 1.0f);
        Vec3 p = at + Vec3{m.uni(-0.3f, 0.3f) * size, s * 0.3f, m.uni(-0.3f, 0.3f) * size};
        Quat q = Quat::euler(m.uni(-25, 25), m.uni(0, 360), m.uni(-25, 25));
        m.shape("Rock", ShapeKind::Box, p, {s, s * m.uni(0.55f, 0.85f), s * m.uni(0.7f, 1.0f)},
                m.vary(color, 0.1f), Surface::Ground, q);
    }
    // The box ignores the blocks' tilt: size 2 blocks 2.2 wide and 1.6 high.
    m.blocker({at.x, size * 0.4f, at.z}, {size * 1.1f, size * 0.8f, size * 1.1f});
}

void addPalm(MapPieces& m, Vec3 at, float height, Color trunk, Color leaves) {
    // The trunk bends away from its foot in a few straight pieces.
    const float lean = m.uni(0, 360), bend = m.uni(6, 14);
    Vec3 dir{std::sin(lean * engine::kDegToRad), 0, std::cos(lean * engine::kDegToRad)};
    const int pieces = 5;
    Vec3 p = at;
    for (int i = 0; i < pieces; ++i) {
        // The tilt grows with each piece: a bend of 10 gives 6, 12, 18, 24 and 30 degrees.
        float tilt = bend * float(i + 1) * 0.6f;
        // The axis is level and at right angles to dir, so the trunk leans towards dir.
        Quat q = Quat::angleAxis(tilt, Vec3{dir.z, 0, -dir.x});
        float len = height / pieces;
        Vec3 up = q.rotate({0, 1, 0});
        float w = 0.42f - 0.05f * float(i);
        m.shape("Palm trunk", ShapeKind::Cylinder, p + up * (len / 2), {w, len * 1.06f, w},
                m.vary(trunk, 0.05f), Surface::Wood, q);
        // Each piece starts where the last one ended; after the loop p is the trunk's top, where
        // the crown is attached.
        p = p + up * len;
    }
    // Each frond droops in two pieces, folded along its rib: a low wedge turned over, its ridge (the
    // wedge's x) running along the frond underneath, so that a player looking up sees the two sides of
    // the fold catch the light differently.
    const Quat alongFrond = Quat::euler(0, 90, 0) * Quat::angleAxis(180, Vec3::right());
    int fronds = 7 + m.pick(3);
    for (int i = 0; i < fronds; ++i) {
        // Nine fronds stand 40 degrees apart, so even opposite shifts of 12 leave 16 between
        // neighbours.
        float yaw = 360.0f * float(i) / float(fronds) + m.uni(-12, 12);
        Quat q = Quat::euler(0, yaw, 0) * Quat::euler(m.uni(18, 38), 0, 0);
        Vec3 out = q.rotate({0, 0, 1});
        m.shape("Palm frond", ShapeKind::Wedge, p + out * 1.5f, {3.2f, 0.2f, 0.9f}, m.vary(leaves, 0.1f),
                Surface::Foliage, q * alongFrond);
        Quat tip = Quat::euler(0, yaw, 0) * Quat::euler(m.uni(50, 70), 0, 0);
        // The tip starts just inside the frond's outer end, which lies 3.1 along it, so the
        // steeper piece leaves no gap.
        m.shape("Palm frond tip", ShapeKind::Wedge, p + out * 2.9f + tip.rotate({0, 0, 1}) * 0.8f,
                {1.8f, 0.14f, 0.6f}, m.vary(leaves, 0.1f), Surface::Foliage, tip * alongFrond);
    }
    for (int i = 0; i < 3; ++i)
        m.shape("Coconut", ShapeKind::Sphere, p + Vec3{m.uni(-0.3f, 0.3f), -0.25f, m.uni(-0.3f, 0.3f)},
                {0.28f, 0.28f, 0.28f}, {0.36f, 0.26f, 0.14f, 1});
    // Only the lowest 3 units above the foot block, whatever the palm's height or lean.
    m.blocker({at.x, 1.5f, at.z}, {0.6f, 3, 0.6f});
}

void addCrate(MapPieces& m, Vec3 at, float size, Color color) {
    m.solid("Crate", {at.x, size / 2, at.z}, {size, size, size}, m.vary(color), Surface::Wood);
    // Dark bands along its edges.
    Color band{color.r * 0.6f, color.g * 0.6f, color.b * 0.6f, 1};
    // Slightly wider than the crate, so the band's sides stand out from the crate's faces instead
    // of coinciding with them.
    m.shape("Crate band", ShapeKind::Box, {at.x, size * 0.92f, at.z},
            {size * 1.02f, size * 0.1f, size * 1.02f}, band, Surface::Wood);
    m.shape("Crate band", ShapeKind::Box, {at.x, size * 0.08f, at.z},
            {size * 1.02f, size * 0.1f, size * 1.02f}, band, Surface::Wood);
}

void addHills(MapPieces& m, int count, float distance, float height, Color color, Surface surface) {
    for (int i = 0; i < count; ++i) {
        // Each hill stays near its own share of the circle: with 12 hills, 30 degrees apart, the
        // shift is at most 9 either way.
        float a = 360.0f * (float(i) + m.uni(-0.3f, 0.3f)) / float(count) * engine::kDegToRad;
        float d = distance * m.uni(0.9f, 1.25f);
        float w = m.uni(40, 80), h = height * m.uni(0.6f, 1.3f);
        // The centre lies a quarter of h below ground, so a hill with h = 20 shows 15 above it.
        m.shape("Hill", ShapeKind::Sphere, {std::sin(a) * d, -h * 0.25f, std::cos(a) * d},
                {w, h * 2, w * m.uni(0.6f, 1.0f)}, m.vary(color, 0.06f), surface,
                Quat::euler(0, a / engine::kDegToRad, 0));
    }
}

}  // namespace scenes
