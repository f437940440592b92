// City: a main street from the player's end to the north, a cross street, blocks of buildings with
// windows and doors along them, parked cars, barriers and lamp posts; taller blocks close the view.
#include <cmath>
#include <string>

#include "scenes/location_layouts.h"
#include "scenes/map_props.h"

namespace scenes {

namespace {

// Lays out the city from random choices drawn through MapPieces. layCity fixes the position of the
// cross street first, because street marks, building plots, cars and lamps are all measured from
// it. It then reserves the player's end and works from large things to small. Ground pieces are
// tested with fits before they are placed, and one that fails is dropped, not tried again, so the
// loop counts are upper limits. shelterCity separately builds the cover in front of a given spawn
// point.
const Color kAsphalt{0.24f, 0.245f, 0.26f, 1};
const Color kMarking{0.86f, 0.84f, 0.74f, 1};
// building picks from these with a literal 5, so the count there has to change along with the
// list.
const Color kWalls[] = {{0.72f, 0.66f, 0.58f, 1},
                        {0.62f, 0.6f, 0.58f, 1},
                        {0.66f, 0.52f, 0.44f, 1},
                        {0.56f, 0.6f, 0.64f, 1},
                        {0.78f, 0.74f, 0.66f, 1}};
// Both car and shelterCity pick from these with a literal 6.
const Color kCars[] = {{0.62f, 0.12f, 0.1f, 1}, {0.16f, 0.26f, 0.46f, 1}, {0.82f, 0.8f, 0.74f, 1},
                       {0.2f, 0.22f, 0.22f, 1}, {0.74f, 0.6f, 0.18f, 1},  {0.3f, 0.42f, 0.34f, 1}};

// A building: its block, a parapet, and doors with awnings on the side that faces `front` (a unit
// vector along x or z).
void building(MapPieces& m, Vec3 c, Vec3 size, Vec3 front, bool solid) {
    Color wall = m.vary(kWalls[m.pick(5)], 0.05f);
    Vec3 centre{c.x, size.y / 2, c.z};
    if (solid)
        m.solid("Building", centre, size, wall, Surface::Facade);
    else
        m.shape("Building", ShapeKind::Box, centre, size, wall, Surface::Facade);
    Color trim{wall.r * 0.8f, wall.g * 0.8f, wall.b * 0.8f, 1};
    m.shape("Parapet", ShapeKind::Box, {c.x, size.y + 0.25f, c.z}, {size.x + 0.3f, 0.5f, size.z + 0.3f}, trim,
            Surface::Concrete);
    // A plinth along the street side.
    bool alongX = std::fabs(front.z) > 0.5f;
    // A front along z means the wall itself runs along x, so its length is size.x and its distance
    // from the centre is half of size.z; a front along x swaps the two.
    float faceLength = alongX ? size.x : size.z;
    float faceOffset = (alongX ? size.z : size.x) / 2;
    Vec3 face = Vec3{c.x, 0, c.z} + front * faceOffset;
    // Centred 0.06 out and 0.14 thick, the plinth sinks 0.01 into the wall and stands 0.13 proud.
    // The doors reach 0.14, so they still show in front of it.
    m.shape("Plinth", ShapeKind::Box, face + Vec3{0, 0.4f, 0} + front * 0.06f,
            alongX ? Vec3{size.x, 0.8f, 0.14f} : Vec3{0.14f, 0.8f, size.z}, trim, Surface::Concrete);
    // One door for each full 7 m of wall, but at least one: 16 m gives two, 6.5 m gives one.
    int doors = std::max(1, int(faceLength / 7));
    for (int i = 0; i < doors; ++i) {
        // Each door sits in the middle of an equal share of the wall, then shifts by up to 1 m.
        // Two doors on 14 m start from -3.5 and 3.5, so they stay at least 5 m apart and their 2.2
        // m awnings can't meet.
        float along = -faceLength / 2 + faceLength * (float(i) + 0.5f) / float(doors) + m.uni(-1, 1);
        Vec3 at = face + (alongX ? Vec3{along, 0, 0} : Vec3{0, 0, along});
        Vec3 thin = alongX ? Vec3{1.3f, 2.3f, 0.12f} : Vec3{0.12f, 2.3f, 1.3f};
        m.shape("Door", ShapeKind::Box, at + Vec3{0, 1.15f, 0} + front * 0.08f, thin, {0.2f, 0.14f, 0.1f, 1},
                Surface::Wood);
        Color awning = i % 2 ? Color{0.55f, 0.16f, 0.14f, 1} : Color{0.18f, 0.36f, 0.3f, 1};
        Vec3 awn = alongX ? Vec3{2.2f, 0.12f, 1.2f} : Vec3{1.2f, 0.12f, 2.2f};
        m.shape("Awning", ShapeKind::Box, at + Vec3{0, 2.7f, 0} + front * 0.6f, awn, awning);
    }
}

// A parked car, its long side along the kerb: body, cabin, windows and wheels; blocks as one box.
void car(MapPieces& m, Vec3 at, bool alongZ) {
    Color paint = m.vary(kCars[m.pick(6)], 0.05f);
    Quat q = alongZ ? Quat{} : Quat::euler(0, 90, 0);
    // Takes a point in the car's own axes, where z is its length, to the world, so the parts below
    // are written once for both directions.
    auto local = [&](Vec3 v) { return at + q.rotate(v); };
    m.shape("Car body", ShapeKind::Box, local({0, 0.6f, 0}), {1.8f, 0.7f, 4.3f}, paint, Surface::Metal, q);
    m.shape("Car cabin", ShapeKind::Box, local({0, 1.18f, -0.2f}), {1.62f, 0.5f, 2.2f}, paint, Surface::Metal,
            q);
    // Slightly wider than the cabin but shorter, so the glass shows 0.02 m proud on the two long
    // sides and stays hidden inside at the front and back.
    m.shape("Car windows", ShapeKind::Box, local({0, 1.17f, -0.2f}), {1.66f, 0.36f, 2.0f},
            {0.12f, 0.16f, 0.2f, 1}, Surface::Metal, q);
    for (float sx : {-0.82f, 0.82f})
        for (float sz : {-1.35f, 1.35f})
            m.shape("Car wheel", ShapeKind::Cylinder, local({sx, 0.34f, sz}), {0.68f, 0.26f, 0.68f},
                    {0.08f, 0.08f, 0.08f, 1}, Surface::Plain, q * Quat::euler(0, 0, 90));
    // The blocker is given no rotation, so its length and width are swapped by hand for a car
    // parked along x.
    m.blocker({at.x, 0.75f, at.z}, alongZ ? Vec3{1.9f, 1.5f, 4.4f} : Vec3{4.4f, 1.5f, 1.9f});
}

// towardsStreet must be a unit vector along x or z, since the arm's box is chosen by axis and not
// rotated. Only the post blocks; the arm and lamp hang about 5 m up and are just drawn.
void lampPost(MapPieces& m, Vec3 at, Vec3 towardsStreet) {
    Color metal{0.2f, 0.22f, 0.22f, 1};
    m.shape("Lamp post", ShapeKind::Cylinder, at + Vec3{0, 2.6f, 0}, {0.16f, 5.2f, 0.16f}, metal,
            Surface::Metal);
    m.shape("Lamp arm", ShapeKind::Box, at + Vec3{0, 5.15f, 0} + towardsStreet * 0.6f,
            std::fabs(towardsStreet.x) > 0.5f ? Vec3{1.3f, 0.1f, 0.1f} : Vec3{0.1f, 0.1f, 1.3f}, metal,
            Surface::Metal);
    auto& lamp = m.shape("Lamp", ShapeKind::Box, at + Vec3{0, 5.02f, 0} + towardsStreet * 1.15f,
                         {0.34f, 0.14f, 0.34f}, {1, 0.94f, 0.76f, 1});
    lamp.getComponent<engine::Renderable>()->emissive = true;
    m.blocker(at + Vec3{0, 2.5f, 0}, {0.3f, 5, 0.3f});
}

void barrier(MapPieces& m, Vec3 at, bool alongZ) {
    Color concrete{0.7f, 0.69f, 0.66f, 1};
    Vec3 size = alongZ ? Vec3{0.6f, 0.9f, 2.6f} : Vec3{2.6f, 0.9f, 0.6f};
    m.solid("Barrier", at + Vec3{0, 0.45f, 0}, size, m.vary(concrete, 0.04f), Surface::Concrete);
    // The 1.01 factor lifts the stripe just clear of the concrete on all four sides, while the
    // subtraction cuts its height to about 0.13 (0.9 * 1.01 - 0.78).
    m.shape("Barrier stripe", ShapeKind::Box, at + Vec3{0, 0.72f, 0}, size * 1.01f + Vec3{0, -0.78f, 0},
            {0.8f, 0.2f, 0.14f, 1});
}

}  // namespace

void layCity(MapPieces& m) {
    const float crossZ = m.uni(6, 16);
    const float streetHalf = 6;
    // The streets: asphalt with lane marks, pavements either side.
    m.shape("Main street", ShapeKind::Plane, {0, 0.012f, 0}, {2 * streetHalf, 0, 2 * MapPieces::kHalf + 60},
            kAsphalt, Surface::Ground);
    // Drawn a little higher than the main street so that the two planes don't flicker where they
    // overlap.
    m.shape("Cross street", ShapeKind::Plane, {0, 0.024f, crossZ},
            {2 * MapPieces::kHalf + 60, 0, 2 * streetHalf}, kAsphalt, Surface::Ground);
    // Marks centred within 7 m of the cross street's middle are left out. With crossZ at 10, those
    // at 6 and 12 go, while 0 and 18 stay.
    for (float z = -48; z < 50; z += 6)
        if (std::fabs(z - crossZ) > streetHalf + 1)
            m.shape("Lane mark", ShapeKind::Box, {0, 0.035f, z}, {0.18f, 0.02f, 2.8f}, kMarking);
    for (float x = -48; x < 50; x += 6)
        if (std::fabs(x) > streetHalf + 1)
            m.shape("Lane mark", ShapeKind::Box, {x, 0.045f, crossZ}, {2.8f, 0.02f, 0.18f}, kMarking);
    for (float x = -4.5f; x <= 4.6f; x += 1.5f)
        m.shape("Crossing", ShapeKind::Box, {x, 0.035f, crossZ - streetHalf - 1.4f}, {0.8f, 0.02f, 2.2f},
                kMarking);
    // The player's end of the street stays open.
    m.reserve({0, 0, -43}, {44, 1, 14});

    // Blocks of buildings in the four corners between the streets, their fronts on the street.
    for (int side : {-1, 1}) {
        for (int half : {-1, 1}) {
            // The southern plots end, and the northern ones begin, 9 m from the cross street's
            // middle: with crossZ at 10 they run from -36 to 1 and from 19 to 46.
            float zFrom = half < 0 ? -36.0f : crossZ + streetHalf + 3,
                  zTo = half < 0 ? crossZ - streetHalf - 3 : 46.0f;
            float z = zFrom;
            // Stopping 6 m short of the end keeps the last building from becoming a sliver, as its
            // depth is cut to what remains.
            while (z < zTo - 6) {
                float depth = std::min(zTo - z, m.uni(8, 14));
                float width = m.uni(10, 16);
                float height = m.uni(7, 17);
                // Keeps the street front 9.5 m from the middle whatever the width: a 10 m building
                // is centred at 14.5, a 16 m one at 17.5.
                float x = side * (streetHalf + 3.5f + width / 2);
                Vec3 c{x, 0, z + depth / 2};
                Vec3 size{width, height, depth};
                if (m.fits(c, size, 0.5f)) building(m, c, size, {-float(side), 0, 0}, true);
                // Moves on even when the building did not fit, which leaves an empty plot and lets
                // the loop end.
                z += depth + m.uni(3.5f, 6);  // an alley
            }
        }
    }
    // Taller blocks beyond the edge close the view on every side.
    for (int i = 0; i < 28; ++i) {
        // Seven places along each of four edges, 23 m apart; i / 7 gives the edge in the order
        // north, south, east, west.
        float along = -70 + float(i % 7) * 23 + m.uni(-3, 3);
        int edge = i / 7;
        float h = m.uni(14, 34);
        Vec3 size{m.uni(14, 20), h, m.uni(14, 20)};
        Vec3 c = edge == 0   ? Vec3{along, 0, 62}
                 : edge == 1 ? Vec3{along, 0, -64}
                 : edge == 2 ? Vec3{62, 0, along}
                             : Vec3{-62, 0, along};
        // On the north and south edges this drops just the middle place, near x = -1; the next
        // ones, at 19 or more from the middle, clear the largest limit of 17.
        if (std::fabs(edge < 2 ? c.x : c.z) < streetHalf + size.x / 2 + 1) continue;  // the streets run on
        if (edge >= 2 && std::fabs(c.z - crossZ) < streetHalf + size.z / 2 + 1) continue;
        Vec3 front = edge == 0   ? Vec3{0, 0, -1}
                     : edge == 1 ? Vec3{0, 0, 1}
                     : edge == 2 ? Vec3{-1, 0, 0}
                                 : Vec3{1, 0, 0};
        building(m, c, size, front, false);
    }

    // Cars along the kerbs, barriers across the street, lamp posts on the pavements.
    for (int i = 0; i < 9; ++i) {
        int side = m.chance(0.5f) ? -1 : 1;
        Vec3 at{side * (streetHalf - 1.4f), 0, m.uni(-30, 44)};
        // Keeps parked cars out of the junction: at 9 m from its middle, half a car's length still
        // leaves the crossing street free.
        if (std::fabs(at.z - crossZ) < streetHalf + 3) continue;
        if (m.fits(at, {2, 1, 4.5f}, 0.6f)) car(m, at, true);
    }
    for (int i = 0; i < 6; ++i) {
        int side = m.chance(0.5f) ? -1 : 1;
        Vec3 at{side * m.uni(14, 44), 0, crossZ + (m.chance(0.5f) ? -1 : 1) * (streetHalf - 1.4f)};
        if (m.fits(at, {4.5f, 1, 2}, 0.6f)) car(m, at, false);
    }
    for (int i = 0; i < 5; ++i) {
        Vec3 at{m.uni(-4, 4), 0, m.uni(-26, 42)};
        bool alongZ = m.chance(0.3f);
        // Tests a square as wide as the barrier is long, so the answer holds for either direction.
        if (m.fits(at, {2.8f, 1, 2.8f}, 1.2f)) barrier(m, at, alongZ);
    }
    for (float z = -34; z < 46; z += 12)
        for (int side : {-1, 1}) {
            // The post stands 0.6 m outside the asphalt, and its lamp, 1.15 m further in, hangs
            // over the street.
            Vec3 at{side * (streetHalf + 0.6f), 0, z + m.uni(-1, 1)};
            if (std::fabs(at.z - crossZ) > streetHalf + 1 && m.fits(at, {0.4f, 1, 0.4f}, 0.3f))
                lampPost(m, at, {-float(side), 0, 0});
        }
    // Crates and bins in the alleys and at the corners.
    for (int i = 0; i < 10; ++i) {
        Vec3 at{m.uni(-44, 44), 0, m.uni(-30, 44)};
        if (std::fabs(at.x) < streetHalf + 1) continue;
        if (m.fits(at, {1.3f, 1, 1.3f}, 1.0f)) addCrate(m, at, m.uni(1.0f, 1.3f), {0.46f, 0.36f, 0.24f, 1});
    }
}

// A box truck parked across the street's end: the cargo box and the cab block, the wheels only draw.
void shelterCity(MapPieces& m, Vec3 spawn) {
    const float depth = 2.5f, cab = 2.4f, box = kShelterWidth - cab;
    const float side = m.chance(0.5f) ? -1.0f : 1.0f;  // the end the cab is at
    const float z = spawn.z + kShelterGap + depth / 2;
    // Cab and box meet without a gap and together fill the shelter's width. If that width were 7,
    // the box would be 4.6 long; with side 1 it would span -3.5 to 1.1 about the spawn's x, and
    // the cab 1.1 to 3.5.
    const float boxX = spawn.x - side * cab / 2, cabX = spawn.x + side * box / 2;
    Color paint = m.vary(kCars[m.pick(6)], 0.05f);
    m.shape("Truck chassis", ShapeKind::Box, {spawn.x, 0.55f, z}, {kShelterWidth - 0.2f, 0.3f, depth - 0.3f},
            {0.12f, 0.12f, 0.12f, 1}, Surface::Metal);
    m.solid("Truck box", {boxX, 0.7f + 1.4f, z}, {box, 2.8f, depth}, m.vary({0.84f, 0.84f, 0.8f, 1}, 0.04f),
            Surface::Metal);
    m.solid("Truck cab", {cabX, 0.6f + 1.0f, z}, {cab, 2.0f, depth - 0.1f}, paint, Surface::Metal);
    m.shape("Truck windscreen", ShapeKind::Box, {cabX + side * (cab / 2 - 0.02f), 1.95f, z},
            {0.06f, 0.7f, depth - 0.5f}, {0.12f, 0.16f, 0.2f, 1}, Surface::Metal);
    // Three axles: two under the box, measured from its ends, and one under the cab. The quarter
    // turn about x lays each wheel's axis across the truck.
    for (float along : {boxX - side * (box / 2 - 1.2f), boxX + side * (box / 2 - 1.6f), cabX})
        for (float s : {-1.0f, 1.0f})
            m.shape("Truck wheel", ShapeKind::Cylinder, {along, 0.48f, z + s * (depth / 2 - 0.2f)},
                    {0.96f, 0.32f, 0.96f}, {0.08f, 0.08f, 0.08f, 1}, Surface::Plain, Quat::euler(90, 0, 0));
}

}  // namespace scenes
