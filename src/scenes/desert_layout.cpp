// Desert: dunes on the horizon and low sand mounds in the open, rocks, the broken walls of a ruined
// village, tents and sandbag posts.
#include <cmath>
#include <string>

#include "scenes/location_layouts.h"
#include "scenes/map_props.h"

namespace scenes {

namespace {

const Color kDesertSand{0.86f, 0.74f, 0.52f, 1};
const Color kMudBrick{0.74f, 0.6f, 0.42f, 1};
const Color kRock{0.6f, 0.5f, 0.4f, 1};
const Color kCanvas{0.7f, 0.62f, 0.46f, 1};
const Color kDesertSandbag{0.66f, 0.58f, 0.42f, 1};

// A low mound of sand, as high as a crouching man: drawn round, blocking as a box inside it.
void mound(MapPieces& m, Vec3 at, float length, float yaw) {
    float width = length * m.uni(0.45f, 0.6f), h = m.uni(1.0f, 1.3f);
    m.shape("Mound", ShapeKind::Sphere, {at.x, 0, at.z}, {length, h * 2, width}, m.vary(kDesertSand, 0.04f),
            Surface::Sand, Quat::euler(0, yaw, 0));
    // The box inside the mound's middle, turned with it as far as an axis-aligned box can.
    bool alongX = std::fabs(std::cos(yaw * engine::kDegToRad)) > 0.7f;
    float l = length * 0.62f, w = width * 0.55f;
    m.blocker({at.x, h * 0.4f, at.z}, alongX ? Vec3{l, h * 0.8f, w} : Vec3{w, h * 0.8f, l});
}

// A ruined house: three or four walls of uneven height with a doorway, some fallen blocks.
void ruin(MapPieces& m, Vec3 c, float w, float d) {
    Color brick = m.vary(kMudBrick, 0.05f);
    const float t = 0.6f;
    auto wall = [&](Vec3 from, Vec3 to) {
        Vec3 span = to - from;
        bool alongX = std::fabs(span.x) > std::fabs(span.z);
        float len = alongX ? std::fabs(span.x) : std::fabs(span.z);
        // Pieces of uneven height make the broken top.
        int pieces = std::max(1, int(len / 1.6f));
        for (int i = 0; i < pieces; ++i) {
            float a = float(i) / float(pieces), b = float(i + 1) / float(pieces);
            Vec3 mid = from + span * ((a + b) / 2);
            float h = m.uni(1.2f, 3.4f);
            float piece = len / float(pieces) + 0.02f;
            m.solid("Ruin wall", {mid.x, h / 2, mid.z}, alongX ? Vec3{piece, h, t} : Vec3{t, h, piece}, brick,
                    Surface::Sand);
        }
    };
    Vec3 a = c + Vec3{-w / 2, 0, -d / 2}, b = c + Vec3{w / 2, 0, -d / 2};
    Vec3 e = c + Vec3{w / 2, 0, d / 2}, f = c + Vec3{-w / 2, 0, d / 2};
    // The south wall has a doorway in its middle; one side may have fallen altogether.
    float door = 1.6f;
    wall(a, c + Vec3{-door / 2, 0, -d / 2});
    wall(c + Vec3{door / 2, 0, -d / 2}, b);
    if (m.chance(0.7f)) wall(b + Vec3{0, 0, t}, e);
    wall(e, f);
    if (m.chance(0.7f)) wall(f + Vec3{0, 0, -t}, a + Vec3{0, 0, t});
    for (int i = 0; i < 3; ++i) {
        Vec3 p = c + Vec3{m.uni(-w, w), 0.25f, m.uni(-d, d)};
        m.shape("Rubble", ShapeKind::Box, p, {m.uni(0.4f, 0.9f), 0.45f, m.uni(0.3f, 0.7f)}, brick,
                Surface::Sand, Quat::euler(m.uni(-15, 15), m.uni(0, 180), 0));
    }
}

void tent(MapPieces& m, Vec3 at, bool alongX) {
    Vec3 size = alongX ? Vec3{4.2f, 2.3f, 3.2f} : Vec3{3.2f, 2.3f, 4.2f};
    Quat q = alongX ? Quat{} : Quat::euler(0, 90, 0);
    m.shape("Tent", ShapeKind::Wedge, {at.x, 1.15f, at.z}, {4.2f, 2.3f, 3.2f}, m.vary(kCanvas, 0.05f),
            Surface::Ground, q);
    m.shape("Tent pole", ShapeKind::Cylinder, {at.x, 1.25f, at.z}, {0.08f, 2.5f, 0.08f},
            {0.35f, 0.26f, 0.16f, 1}, Surface::Wood);
    m.blocker({at.x, 0.9f, at.z}, size * 0.9f + Vec3{0, -0.5f, 0});
}

}  // namespace

void layDesert(MapPieces& m) {
    m.reserve({0, 0, -43}, {44, 1, 14});
    addHills(m, 14, 120, 14, kDesertSand, Surface::Sand);
    // Dunes close behind the arena's edge.
    for (int i = 0; i < 16; ++i) {
        float a = float(i) / 16 * 6.2831853f;
        float d = 64 + m.uni(0, 12);
        m.shape("Dune", ShapeKind::Sphere, {std::sin(a) * d, -2, std::cos(a) * d},
                {m.uni(24, 40), m.uni(9, 15), m.uni(14, 22)}, m.vary(kDesertSand, 0.05f), Surface::Sand,
                Quat::euler(0, a / engine::kDegToRad + 90, 0));
    }
    // A ruined village on one side of the middle, its place changing from level to level.
    const float villageX = m.chance(0.5f) ? m.uni(-30, -16) : m.uni(16, 30);
    for (int i = 0; i < 4; ++i) {
        Vec3 c{villageX + m.uni(-12, 12), 0, m.uni(-14, 40)};
        float w = m.uni(5, 8), d = m.uni(5, 7);
        if (m.fits(c, {w + 2, 1, d + 2}, 1.5f)) ruin(m, c, w, d);
    }
    for (int i = 0; i < 9; ++i) {
        Vec3 at{m.uni(-42, 42), 0, m.uni(-28, 44)};
        float len = m.uni(5, 9);
        if (m.fits(at, {len, 1, len}, 1.5f)) mound(m, at, len, m.uni(0, 180));
    }
    for (int i = 0; i < 10; ++i) {
        Vec3 at{m.uni(-44, 44), 0, m.uni(-32, 44)};
        float size = m.uni(1.2f, 2.4f);
        if (m.fits(at, {size * 1.3f, 1, size * 1.3f}, 1.2f)) addRock(m, at, size, kRock);
    }
    // A camp: tents with sandbag posts facing south.
    const float campX = -villageX * m.uni(0.6f, 1.0f), campZ = m.uni(18, 36);
    for (int i = 0; i < 3; ++i) {
        Vec3 at{campX + float(i - 1) * 6 + m.uni(-1, 1), 0, campZ + m.uni(-2, 2)};
        if (m.fits(at, {4.6f, 1, 4.6f}, 1.0f)) tent(m, at, m.chance(0.5f));
    }
    for (int i = 0; i < 6; ++i) {
        Vec3 at{m.uni(-36, 36), 0, m.uni(-20, 38)};
        bool alongZ = m.chance(0.3f);
        float len = m.uni(2.8f, 4.2f);
        if (m.fits(at, alongZ ? Vec3{0.6f, 1, len} : Vec3{len, 1, 0.6f}, 1.2f))
            addSandbags(m, at, len, alongZ, 3, kDesertSandbag);
    }
    for (int i = 0; i < 5; ++i) {
        Vec3 at{m.uni(-40, 40), 0, m.uni(-24, 44)};
        if (m.fits(at, {1.3f, 1, 1.3f}, 1.0f)) addCrate(m, at, m.uni(0.9f, 1.2f), {0.5f, 0.4f, 0.26f, 1});
    }
}

// A stretch of a mud-brick wall, broken along its top but everywhere higher than a man, with a short
// wall running back from one end and rubble at its foot.
void shelterDesert(MapPieces& m, Vec3 spawn) {
    Color brick = m.vary(kMudBrick, 0.05f);
    const float t = 0.7f, z = spawn.z + kShelterGap + t / 2;
    const int pieces = 6;
    const float piece = kShelterWidth / pieces;
    for (int i = 0; i < pieces; ++i) {
        float h = m.uni(kShelterHeight + 0.1f, 3.3f);
        float x = spawn.x - kShelterWidth / 2 + piece * (float(i) + 0.5f);
        m.solid("Ruin wall", {x, h / 2, z}, {piece + 0.02f, h, t}, brick, Surface::Sand);
    }
    float end = spawn.x + (m.chance(0.5f) ? -1.0f : 1.0f) * (kShelterWidth / 2 - t / 2);
    float back = m.uni(2.0f, 3.2f), h = m.uni(1.4f, 2.6f);
    m.solid("Ruin wall", {end, h / 2, z + t / 2 + back / 2}, {t, h, back}, brick, Surface::Sand);
    for (int i = 0; i < 3; ++i)
        m.shape("Rubble", ShapeKind::Box, {spawn.x + m.uni(-4, 4), 0.2f, z - t / 2 - m.uni(0.3f, 0.8f)},
                {m.uni(0.4f, 0.8f), 0.4f, m.uni(0.3f, 0.6f)}, brick, Surface::Sand,
                Quat::euler(m.uni(-15, 15), m.uni(0, 180), 0));
}

}  // namespace scenes
