// Jungle: a river across the arena with two wooden bridges, tall trees with layered canopies, bushes,
// huts on the banks, and a dense tree line all round.
#include <cmath>
#include <string>

#include "scenes/location_layouts.h"
#include "scenes/map_props.h"

namespace scenes {

namespace {

// Builds the jungle out of drawn shapes and the boxes that block movement, all added to one
// MapPieces. The layout fixes the river and bridges first and reserves their ground, then scatters
// huts, trees and bushes, keeping a spot only if it passes the fits test; reserving later would
// let them land in the water or across a bridge. Much of the scenery is only drawn, with simpler
// blockers standing in for it. The shelter is built separately, placed relative to the spawn
// point.
const Color kTrunk{0.36f, 0.27f, 0.18f, 1};
// Trees and bushes choose with m.pick(3) and the reeds use entry 2, so the array's length and
// those numbers must change together.
const Color kLeaves[] = {{0.2f, 0.42f, 0.16f, 1}, {0.16f, 0.36f, 0.14f, 1}, {0.28f, 0.46f, 0.18f, 1}};
const Color kPlank{0.5f, 0.36f, 0.22f, 1};
const Color kMud{0.36f, 0.3f, 0.2f, 1};
const Color kThatch{0.66f, 0.56f, 0.32f, 1};
const Color kRiver{0.18f, 0.3f, 0.26f, 1};

void tree(MapPieces& m, Vec3 at, float height, bool solid) {
    float w = m.uni(0.45f, 0.75f);
    m.shape("Tree trunk", ShapeKind::Cylinder, {at.x, height / 2, at.z}, {w, height, w},
            m.vary(kTrunk, 0.06f), Surface::Wood);
    // Roots flare at the foot.
    m.shape("Tree roots", ShapeKind::Cone, {at.x, 0.5f, at.z}, {w * 2.2f, 1.0f, w * 2.2f},
            m.vary(kTrunk, 0.06f), Surface::Wood);
    int layers = 2 + m.pick(2);
    Color leaves = kLeaves[m.pick(3)];
    for (int i = 0; i < layers; ++i) {
        // Each layer is 18% of the base size smaller than the one below: a third layer gets 0.64
        // of its draw, about 2.9 to 4.5 across.
        float s = m.uni(4.5f, 7.0f) * (1 - 0.18f * float(i));
        Vec3 p{at.x + m.uni(-1, 1), height - 0.6f + float(i) * 1.5f, at.z + m.uni(-1, 1)};
        m.shape("Canopy", ShapeKind::Sphere, p, {s, s * 0.55f, s * m.uni(0.8f, 1.0f)}, m.vary(leaves, 0.08f),
                Surface::Foliage);
    }
    // Only the foot of the trunk blocks, up to a height of 3; roots and canopy can be passed
    // through.
    if (solid) m.blocker({at.x, 1.5f, at.z}, {w + 0.2f, 3, w + 0.2f});
}

// Three overlapping blobs share one blocker. Leaves can reach s from the centre but the box only
// 0.55 s, so the fringe of the bush does not block.
void bush(MapPieces& m, Vec3 at) {
    Color leaves = kLeaves[m.pick(3)];
    float s = m.uni(1.4f, 2.2f);
    for (int i = 0; i < 3; ++i)
        m.shape("Bush", ShapeKind::Sphere,
                at + Vec3{m.uni(-0.5f, 0.5f) * s, s * 0.3f, m.uni(-0.5f, 0.5f) * s}, {s, s * 0.8f, s},
                m.vary(leaves, 0.1f), Surface::Foliage);
    m.blocker({at.x, 0.6f, at.z}, {s * 1.1f, 1.2f, s * 1.1f});
}

// The hut is one closed box that cannot be entered; the door is a dark panel on its south face.
// The roof's base lies 0.1 below the top of the walls, so no gap shows.
void hut(MapPieces& m, Vec3 at) {
    const float w = m.uni(3.6f, 4.6f), d = m.uni(3.4f, 4.2f), h = 2.4f;
    m.solid("Hut", {at.x, h / 2, at.z}, {w, h, d}, m.vary(kPlank, 0.06f), Surface::Wood);
    m.shape("Hut roof", ShapeKind::Cone, {at.x, h + 1.0f, at.z},
            {std::max(w, d) * 1.5f, 2.2f, std::max(w, d) * 1.5f}, m.vary(kThatch, 0.05f), Surface::Ground);
    m.shape("Hut door", ShapeKind::Box, {at.x, 0.95f, at.z - d / 2 - 0.04f}, {1.0f, 1.9f, 0.1f},
            {0.12f, 0.08f, 0.05f, 1});
}

// A bridge of planks across the river at `x`, with rails along its sides.
void bridge(MapPieces& m, float x, float riverZ, float riverWidth) {
    // The deck overlaps each bank by 1.5.
    const float width = 3.6f, len = riverWidth + 3;
    m.shape("Bridge deck", ShapeKind::Box, {x, 0.2f, riverZ}, {width, 0.2f, len}, m.vary(kPlank, 0.04f),
            Surface::Wood);
    for (float s : {-1.0f, 1.0f}) {
        m.solid("Bridge rail", {x + s * (width / 2 + 0.1f), 0.55f, riverZ}, {0.16f, 1.1f, len},
                m.vary(kPlank, 0.04f), Surface::Wood);
        // Four posts a side; the 0.01 margin keeps rounding from dropping the last one.
        for (float z = -len / 2; z <= len / 2 + 0.01f; z += len / 3)
            m.shape("Bridge post", ShapeKind::Box, {x + s * (width / 2 + 0.1f), 0.4f, riverZ + z},
                    {0.3f, 1.3f, 0.3f}, kTrunk, Surface::Wood);
    }
}

}  // namespace

void layJungle(MapPieces& m) {
    m.reserve({0, 0, -43}, {44, 1, 14});
    const float riverZ = m.uni(14, 19), riverWidth = m.uni(6, 8);
    // The first bridge must lie west of the second, because the blockers below are laid from west
    // to east. These ranges guarantee it.
    const float bridges[2] = {m.uni(-32, -12), m.uni(12, 32)};

    // The river: water with muddy banks; it stops a man except at its bridges.
    m.shape("River", ShapeKind::Plane, {0, 0.03f, riverZ}, {2 * MapPieces::kHalf + 60, 0, riverWidth}, kRiver,
            Surface::Water);
    // The banks reach 0.2 under the water's edge and lie slightly lower than it, so the two planes
    // neither leave a gap nor flicker.
    for (float s : {-1.0f, 1.0f})
        m.shape("River bank", ShapeKind::Plane, {0, 0.015f, riverZ + s * (riverWidth / 2 + 0.9f)},
                {2 * MapPieces::kHalf + 60, 0, 2.2f}, kMud, Surface::Ground);
    // Blockers fill the river between the bridges, leaving a gap of 4 at each. With bridges at -20
    // and 20, the middle one runs from -18 to 18.
    float from = -MapPieces::kHalf;
    for (float bx : bridges) {
        float to = bx - 2.0f;
        m.blocker({(from + to) / 2, 0.25f, riverZ}, {to - from, 0.5f, riverWidth});
        from = bx + 2.0f;
    }
    m.blocker({(from + MapPieces::kHalf) / 2, 0.25f, riverZ}, {MapPieces::kHalf - from, 0.5f, riverWidth});
    for (float bx : bridges) {
        bridge(m, bx, riverZ, riverWidth);
        // The ways onto the bridges stay open.
        m.reserve({bx, 0, riverZ}, {5, 1, riverWidth + 9});
    }
    m.reserve({0, 0, riverZ}, {2 * MapPieces::kHalf, 1, riverWidth + 2});
    for (int i = 0; i < 14; ++i) {
        // Reeds grow along the waterline, largely inside the strip just reserved, so they are
        // placed without a fits test.
        Vec3 at{m.uni(-46, 46), 0.25f,
                riverZ + (m.chance(0.5f) ? -1 : 1) * (riverWidth / 2 + m.uni(0.2f, 1.2f))};
        m.shape("Reed", ShapeKind::Cone, at + Vec3{0, 0.4f, 0}, {0.5f, 1.3f, 0.5f}, kLeaves[2],
                Surface::Foliage);
    }

    // Huts on the banks, trees and bushes about them.
    for (int i = 0; i < 4; ++i) {
        // Odd huts go beyond the river and even ones on the near side, at least 9 from its middle
        // line.
        Vec3 at{m.uni(-40, 40), 0, i % 2 ? m.uni(riverZ + 9, 42) : m.uni(-20, riverZ - 9)};
        if (m.fits(at, {5, 1, 5}, 2.0f)) hut(m, at);
    }
    // These are 34 tries, not 34 trees: a spot that does not fit is dropped, not drawn again.
    for (int i = 0; i < 34; ++i) {
        Vec3 at{m.uni(-46, 46), 0, m.uni(-34, 46)};
        if (m.fits(at, {1, 1, 1}, 2.2f)) tree(m, at, m.uni(7, 12), true);
    }
    for (int i = 0; i < 16; ++i) {
        Vec3 at{m.uni(-44, 44), 0, m.uni(-30, 44)};
        if (m.fits(at, {2.4f, 1, 2.4f}, 1.6f)) bush(m, at);
    }
    // The tree line beyond the edge, two deep.
    for (int i = 0; i < 44; ++i) {
        // Odd trees stand 54 to 60 out and even ones 62 to 68, so the rows are staggered. They get
        // no blockers.
        float a = float(i) / 44 * 6.2831853f;
        float d = (i % 2 ? 56 : 64) + m.uni(-2, 4);
        tree(m, {std::sin(a) * d * 1.05f, 0, std::cos(a) * d}, m.uni(10, 16), false);
    }
    addHills(m, 12, 130, 22, {0.2f, 0.34f, 0.18f, 1}, engine::Surface::Foliage);
}

// A supply dump: crates stacked two high in a row under a tarp; the stack blocks as one box.
void shelterJungle(MapPieces& m, Vec3 spawn) {
    const int across = 8;
    // The crate size follows from the count, so the stack's height is a quarter of kShelterWidth;
    // changing across also changes how much cover it gives.
    const float crate = kShelterWidth / across, z = spawn.z + kShelterGap + crate / 2;
    const Color wood{0.46f, 0.36f, 0.22f, 1}, olive{0.3f, 0.34f, 0.2f, 1};
    for (int layer = 0; layer < 2; ++layer)
        for (int i = 0; i < across; ++i) {
            float x = spawn.x - kShelterWidth / 2 + crate * (float(i) + 0.5f);
            float y = crate * (float(layer) + 0.5f);
            m.shape("Crate", ShapeKind::Box, {x, y, z + m.uni(-0.05f, 0.05f)},
                    Vec3{crate, crate, crate} * 0.98f, m.vary(i % 3 ? wood : olive, 0.08f), Surface::Wood);
        }
    m.shape("Tarp", ShapeKind::Wedge, {spawn.x, 2 * crate + 0.25f, z},
            {kShelterWidth + 0.3f, 0.5f, crate + 0.5f}, m.vary(olive, 0.05f), Surface::Ground);
    // The blocker is a plain box over the full stack, closing the small gaps left by the shrunken,
    // shifted crates.
    m.blocker({spawn.x, crate, z}, {kShelterWidth, 2 * crate, crate});
}

}  // namespace scenes
