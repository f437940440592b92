// Beach: the sea the player lands from, with surf running up the sand and the landing craft on the
// shore behind them; palm trees, concrete bunkers with sandbags, steel obstacles on the sand, and dunes
// with grass closing the north.
#include <cmath>
#include <string>

#include "scenes/location_layouts.h"
#include "scenes/map_props.h"
#include "scenes/shore_waves.h"

namespace scenes {

namespace {

const Color kSea{0.1f, 0.32f, 0.42f, 1};
const Color kWetSand{0.7f, 0.6f, 0.44f, 1};
const Color kBeachSand{0.9f, 0.82f, 0.62f, 1};
const Color kConcrete{0.66f, 0.65f, 0.6f, 1};
const Color kSteel{0.3f, 0.3f, 0.3f, 1};
const Color kHull{0.34f, 0.38f, 0.34f, 1};
const Color kPalmTrunk{0.5f, 0.4f, 0.28f, 1};
const Color kPalmLeaves{0.26f, 0.5f, 0.2f, 1};
const Color kBeachSandbag{0.7f, 0.62f, 0.46f, 1};
constexpr float kWaterline = -47;

// The landing craft the squad came ashore in: a flat hull, high sides, and its ramp down on the sand.
void landingCraft(MapPieces& m, float x) {
    const float z = kWaterline - 6.5f;
    m.shape("Landing craft hull", ShapeKind::Box, {x, 0.6f, z}, {5.2f, 1.4f, 11}, kHull, Surface::Metal);
    for (float s : {-1.0f, 1.0f})
        m.shape("Landing craft side", ShapeKind::Box, {x + s * 2.45f, 1.7f, z}, {0.3f, 1.6f, 11}, kHull,
                Surface::Metal);
    m.shape("Landing craft stern", ShapeKind::Box, {x, 2.1f, z - 5.2f}, {5.2f, 2.4f, 0.6f}, kHull,
            Surface::Metal);
    m.shape("Landing craft wheelhouse", ShapeKind::Box, {x + 1.2f, 3.3f, z - 4.4f}, {1.8f, 1.4f, 1.2f}, kHull,
            Surface::Metal);
    // The ramp lies from the bow down onto the sand.
    Quat q = Quat::euler(-16, 0, 0);
    m.shape("Landing craft ramp", ShapeKind::Box, {x, 0.55f, z + 6.9f}, {4.6f, 0.18f, 3.4f}, kHull,
            Surface::Metal, q);
    m.blocker({x, 0.3f, -49.5f}, {5.2f, 0.6f, 1.2f});
}

void bunker(MapPieces& m, Vec3 at) {
    const float w = m.uni(6, 8), d = m.uni(4.5f, 5.5f), h = m.uni(2.2f, 2.6f);
    Color c = m.vary(kConcrete, 0.04f);
    m.solid("Bunker", {at.x, h / 2, at.z}, {w, h, d}, c, Surface::Concrete);
    m.shape("Bunker roof", ShapeKind::Box, {at.x, h + 0.15f, at.z}, {w + 0.6f, 0.3f, d + 0.6f}, c,
            Surface::Concrete);
    // The firing slit looks south, over the beach.
    m.shape("Bunker slit", ShapeKind::Box, {at.x, h * 0.7f, at.z - d / 2 - 0.02f}, {w * 0.6f, 0.3f, 0.06f},
            {0.04f, 0.04f, 0.04f, 1});
    addSandbags(m, {at.x + m.uni(-1, 1), 0, at.z - d / 2 - 2.2f}, w * 0.8f, false, 2, kBeachSandbag);
}

// Three crossed steel beams that stop a boat coming in.
void hedgehog(MapPieces& m, Vec3 at) {
    float yaw = m.uni(0, 90);
    for (int i = 0; i < 3; ++i) {
        Quat q = Quat::euler(0, yaw + float(i) * 120, 0) * Quat::euler(55, 0, 0);
        m.shape("Hedgehog beam", ShapeKind::Box, at + Vec3{0, 0.6f, 0}, {0.16f, 1.9f, 0.16f}, kSteel,
                Surface::Metal, q);
    }
    m.blocker(at + Vec3{0, 0.6f, 0}, {1.2f, 1.2f, 1.2f});
}

}  // namespace

void layBeach(MapPieces& m) {
    m.reserve({0, 0, -43}, {44, 1, 14});
    // The sea to the south, a strip of wet sand and surf along the water line.
    m.shape("Sea", ShapeKind::Plane, {0, 0.03f, kWaterline - 150}, {700, 0, 300}, kSea, Surface::Water);
    m.shape("Wet sand", ShapeKind::Plane, {0, 0.012f, kWaterline + 2}, {700, 0, 5}, kWetSand, Surface::Sand);
    for (int i = 0; i < 3; ++i) {
        auto& foam = m.shape("Surf", ShapeKind::Plane, {0, 0.04f + 0.004f * float(i), kWaterline},
                             {700, 0, 0.9f + 0.3f * float(i)}, {0.94f, 0.96f, 0.95f, 0.6f});
        auto& waves = foam.addComponent<ShoreWaves>();
        waves.seaZ = kWaterline - 1.5f - float(i);
        waves.shoreZ = kWaterline + 2.2f - 0.6f * float(i);
        waves.period = 5.5f + float(i) * 1.3f;
        waves.phase = m.uni(0, 5);
    }
    // Beached either side of where the player comes ashore, clear of the view over their shoulder.
    for (float x : {-30.0f, -13.0f, 13.0f, 30.0f})
        if (std::fabs(x) > 20 || m.chance(0.5f)) landingCraft(m, x + m.uni(-2, 2));

    // Bunkers along the dunes' foot, steel obstacles on the sand below them.
    for (int i = 0; i < 4; ++i) {
        Vec3 at{-36 + float(i) * 24 + m.uni(-4, 4), 0, m.uni(20, 40)};
        if (m.fits(at, {8, 1, 8}, 2.0f)) bunker(m, at);
    }
    for (int i = 0; i < 12; ++i) {
        Vec3 at{m.uni(-44, 44), 0, m.uni(-32, 12)};
        if (m.fits(at, {1.4f, 1, 1.4f}, 1.6f)) hedgehog(m, at);
    }
    for (int i = 0; i < 6; ++i) {
        Vec3 at{m.uni(-40, 40), 0, m.uni(-20, 36)};
        bool alongZ = m.chance(0.25f);
        float len = m.uni(3, 4.5f);
        if (m.fits(at, alongZ ? Vec3{0.6f, 1, len} : Vec3{len, 1, 0.6f}, 1.2f))
            addSandbags(m, at, len, alongZ, 3, kBeachSandbag);
    }
    for (int i = 0; i < 14; ++i) {
        Vec3 at{m.uni(-46, 46), 0, m.uni(-30, 46)};
        if (m.fits(at, {1, 1, 1}, 2.5f)) addPalm(m, at, m.uni(6, 9), kPalmTrunk, kPalmLeaves);
    }
    for (int i = 0; i < 4; ++i) {
        Vec3 at{m.uni(-40, 40), 0, m.uni(-26, 40)};
        if (m.fits(at, {1.3f, 1, 1.3f}, 1.0f)) addCrate(m, at, m.uni(0.9f, 1.2f), {0.48f, 0.38f, 0.26f, 1});
    }
    // Dunes with grass behind the bunkers, and palms along the shore beyond the edge.
    for (int i = 0; i < 9; ++i) {
        float x = -80 + float(i) * 20 + m.uni(-4, 4);
        m.shape("Dune", ShapeKind::Sphere, {x, -1.5f, 60 + m.uni(0, 8)},
                {m.uni(24, 34), m.uni(8, 12), m.uni(14, 20)}, m.vary(kBeachSand, 0.04f), Surface::Sand);
        for (int k = 0; k < 3; ++k)
            m.shape("Dune grass", ShapeKind::Cone, {x + m.uni(-8, 8), m.uni(1.8f, 2.6f), 55 + m.uni(0, 4)},
                    {0.9f, 1.2f, 0.9f}, {0.5f, 0.56f, 0.28f, 1}, Surface::Grass);
    }
    for (int side : {-1, 1})
        for (int i = 0; i < 4; ++i)
            addPalm(m, {side * (56 + m.uni(0, 10)), 0, -40 + float(i) * 22 + m.uni(-4, 4)}, m.uni(7, 10),
                    kPalmTrunk, kPalmLeaves);
}

// A stretch of the concrete sea wall, capped, with sandbags piled against its ends.
void shelterBeach(MapPieces& m, Vec3 spawn) {
    const float t = 1.0f, h = m.uni(kShelterHeight + 0.1f, 2.7f), z = spawn.z + kShelterGap + t / 2;
    Color c = m.vary(kConcrete, 0.04f);
    m.solid("Sea wall", {spawn.x, h / 2, z}, {kShelterWidth, h, t}, c, Surface::Concrete);
    m.shape("Sea wall cap", ShapeKind::Box, {spawn.x, h + 0.1f, z}, {kShelterWidth + 0.2f, 0.2f, t + 0.3f}, c,
            Surface::Concrete);
    for (float s : {-1.0f, 1.0f})
        addSandbags(m, {spawn.x + s * (kShelterWidth / 2 - 0.6f), 0, z - t / 2 - 0.35f}, 1.4f, false, 3,
                    kBeachSandbag);
}

}  // namespace scenes
