// The location table and the two per-level tables. Every level from 2 on activates exactly as many enemies
// as it needs killed; level 1 is the lone enemy 0.
#include "state/level_catalog.h"

#include <array>
#include <cstddef>

namespace state {
namespace {

// Holds the level design as constant tables and answers lookups by location code or level number.
// The location functions read kLocations, where the entry for code n sits at n - 1, so the entries
// must stay in code order. targetEnemyCount and enemyIndexRange read two tables that describe the
// same levels with offsets of 1 and 2: level 11 finds 3 kills at kTargets[10] and enemies 12 to
// 14, also 3, at kRanges[9]. Changing the count in one means changing its partner. spawnPoint uses
// no table and computes its answer from the level number.
constexpr std::array<LocationInfo, kLocationCount> kLocations = {{
    {.code = 1,
     .name = "City",
     .buttonOperation = "city",
     .progressKey = "citylvl",
     .routine = "citylvl",
     .scene = "Map_v1",
     .titleFromButton = "City Levels 160",
     .titleAtMenuStart = "City 160 Levels",
     .levelLabelPrefix = "City Level ",
     .briefingWord = "City",
     // An overcast morning between the blocks.
     .palette = {.horizon = {0.76f, 0.8f, 0.84f, 1},
                 .skyTop = {0.4f, 0.52f, 0.7f, 1},
                 .fog = {0.7f, 0.73f, 0.76f, 1},
                 .fogDensity = 0.0065f,
                 .sunDirection = {-0.5f, -0.85f, 0.3f},
                 .sun = {1.0f, 0.92f, 0.8f, 1},
                 .ambient = {0.5f, 0.52f, 0.56f, 1},
                 .ground = {0.56f, 0.55f, 0.53f, 1},
                 .groundSurface = engine::Surface::Concrete,
                 .cloud = {0.94f, 0.95f, 0.97f, 1},
                 .clouds = 8},
     .mapStyle = MapStyle::Streets,
     .ambienceBed = "ambience_city",
     .footsteps = "footstep_concrete",
     // Urban grey.
     .uniform = {.shirt = {0.45f, 0.46f, 0.48f, 1},
                 .trousers = {0.33f, 0.34f, 0.37f, 1},
                 .vest = {0.2f, 0.21f, 0.23f, 1},
                 .hat = {0.3f, 0.31f, 0.33f, 1},
                 .variety = 1},
     .briefingStartDegrees = -150},
    {.code = 2,
     .name = "Desert",
     .buttonOperation = "desertlevels",
     .progressKey = "desertlvl",
     .routine = "desertlvl",
     .scene = "Map_desert",
     .titleFromButton = "Desert Levels 160",
     .titleAtMenuStart = "Desert 160 Levels",
     .levelLabelPrefix = "Desert Level ",
     .briefingWord = "Desert",
     // Hot and hazy, the sun high.
     .palette = {.horizon = {0.9f, 0.84f, 0.72f, 1},
                 .skyTop = {0.42f, 0.6f, 0.84f, 1},
                 .fog = {0.9f, 0.82f, 0.68f, 1},
                 .fogDensity = 0.0075f,
                 .sunDirection = {-0.3f, -1.0f, 0.35f},
                 .sun = {1.0f, 0.93f, 0.8f, 1},
                 .ambient = {0.62f, 0.6f, 0.58f, 1},
                 .ground = {0.86f, 0.74f, 0.52f, 1},
                 .groundSurface = engine::Surface::Sand,
                 .cloud = {1, 0.98f, 0.94f, 1},
                 .clouds = 4},
     .mapStyle = MapStyle::Dunes,
     .ambienceBed = "ambience_desert",
     .footsteps = "footstep_sand",
     // Desert tan.
     .uniform = {.shirt = {0.7f, 0.6f, 0.43f, 1},
                 .trousers = {0.62f, 0.52f, 0.37f, 1},
                 .vest = {0.5f, 0.42f, 0.3f, 1},
                 .hat = {0.74f, 0.64f, 0.47f, 1},
                 .variety = 2},
     .briefingStartDegrees = -150},
    {.code = 3,
     .name = "Jungle",
     .buttonOperation = "jungle",
     .progressKey = "junglelvl",
     .routine = "junglelvl",
     .scene = "Map_jungle",
     .titleFromButton = "Jungle Levels 160",
     .titleAtMenuStart = "Jungle 160 Levels",
     .levelLabelPrefix = "Jungle Level ",
     .briefingWord = "Jungle",
     // Damp green air, the light through cloud.
     .palette = {.horizon = {0.66f, 0.74f, 0.68f, 1},
                 .skyTop = {0.42f, 0.56f, 0.62f, 1},
                 .fog = {0.56f, 0.64f, 0.56f, 1},
                 .fogDensity = 0.016f,
                 .sunDirection = {-0.45f, -0.8f, 0.4f},
                 .sun = {0.9f, 0.92f, 0.8f, 1},
                 .ambient = {0.46f, 0.54f, 0.48f, 1},
                 .ground = {0.24f, 0.38f, 0.18f, 1},
                 .groundSurface = engine::Surface::Grass,
                 .cloud = {0.92f, 0.94f, 0.92f, 1},
                 .clouds = 10},
     .mapStyle = MapStyle::Forest,
     .ambienceBed = "ambience_jungle",
     .footsteps = "footstep_leaves",
     // Jungle green.
     .uniform = {.shirt = {0.24f, 0.33f, 0.17f, 1},
                 .trousers = {0.2f, 0.27f, 0.15f, 1},
                 .vest = {0.16f, 0.2f, 0.12f, 1},
                 .hat = {0.22f, 0.3f, 0.16f, 1},
                 .variety = 3},
     .briefingStartDegrees = -150},
    {.code = 4,
     .name = "Beach",
     .buttonOperation = "water",
     .progressKey = "waterlvl",
     .routine = "waterlvl",
     .scene = "Map_Navi",
     .titleFromButton = "Beach Levels 160",
     .titleAtMenuStart = "Beach 160 Levels",
     .levelLabelPrefix = "Beach Level ",
     .briefingWord = "Beach",
     // Clear sea air, the sun low over the water behind the player.
     .palette = {.horizon = {0.74f, 0.86f, 0.94f, 1},
                 .skyTop = {0.24f, 0.5f, 0.86f, 1},
                 .fog = {0.76f, 0.86f, 0.92f, 1},
                 .fogDensity = 0.0045f,
                 .sunDirection = {0.25f, -0.6f, 0.75f},
                 .sun = {1.0f, 0.95f, 0.84f, 1},
                 .ambient = {0.5f, 0.58f, 0.66f, 1},
                 .ground = {0.9f, 0.82f, 0.62f, 1},
                 .groundSurface = engine::Surface::Sand,
                 .cloud = {1, 1, 1, 1},
                 .clouds = 7},
     .mapStyle = MapStyle::Shore,
     .ambienceBed = "ambience_beach",
     .footsteps = "footstep_wet_sand",
     // Navy blue.
     .uniform = {.shirt = {0.15f, 0.2f, 0.36f, 1},
                 .trousers = {0.12f, 0.15f, 0.27f, 1},
                 .vest = {0.1f, 0.12f, 0.18f, 1},
                 .hat = {0.14f, 0.17f, 0.3f, 1},
                 .variety = 4},
     // The pass comes in from inland, so that the sea the player lands from is in view.
     .briefingStartDegrees = 20},
}};

// clang-format off
// Index: level - 1.
constexpr std::array<int, kLevelCount> kTargets = {
     1,  2,  3,  2,  3,  2,  3,  2,  3,  2,  // 1-10
     3,  4,  3,  4,  3,  4,  3,  4,  3,  4,  // 11-20
     5,  4,  5,  4,  5,  4,  5,  4,  5,  4,  // 21-30
     5,  6,  5,  6,  5,  6,  5,  6,  5,  6,  // 31-40
     7,  6,  7,  6,  7,  6,  7,  6,  7,  6,  // 41-50
     7,  8,  7,  8,  7,  8,  7,  8,  7,  8,  // 51-60
     9,  8,  9,  8,  9,  8,  9,  8,  9,  8,  // 61-70
     9, 10,  9, 10,  9, 10,  9, 10,  9, 10,  // 71-80
    11, 10, 11, 10, 11, 10, 11, 10, 11, 10,  // 81-90
    11, 12, 11, 12, 11, 12, 11, 12, 11, 12,  // 91-100
    13, 12, 13, 12, 13, 12, 13, 12, 13, 12,  // 101-110
    13, 14, 13, 14, 13, 14, 13, 14, 13, 14,  // 111-120
    15, 14, 15, 14, 15, 14, 15, 14, 15, 14,  // 121-130
    15, 16, 15, 16, 15, 16, 15, 16, 15, 16,  // 131-140
    17, 16, 17, 16, 17, 16, 17, 16, 17, 16,  // 141-150
    17, 18, 19, 20, 21, 22, 23, 24, 25, 26,  // 151-160
};

// Index: level - 2 (level 1 has no range). Ten levels a row, ending at 10, 20, ... 160.
constexpr std::array<EnemyRange, kLevelCount - 1> kRanges = {{
              {22, 23}, {23, 25}, {11, 12}, { 3,  5}, { 7,  8}, { 9, 11}, {21, 22}, {10, 12}, { 6,  7},
    {12, 14}, { 0,  3}, { 5,  7}, { 9, 12}, {18, 20}, { 7, 10}, {13, 15}, {15, 18}, { 9, 11}, { 3,  6},
    {10, 14}, {13, 16}, {13, 17}, {11, 14}, { 5,  9}, { 8, 11}, {16, 20}, {18, 21}, { 2,  6}, { 7, 10},
    {10, 14}, { 3,  8}, {10, 14}, { 4,  9}, { 1,  5}, { 6, 11}, {10, 14}, {13, 18}, {14, 18}, {12, 17},
    {15, 21}, {13, 18}, {11, 17}, {17, 22}, { 4, 10}, {14, 19}, { 8, 14}, {13, 18}, { 9, 15}, { 7, 12},
    {10, 16}, {13, 20}, {15, 21}, { 2,  9}, { 9, 15}, {15, 22}, { 0,  6}, { 6, 13}, {13, 19}, { 2,  9},
    { 2, 10}, { 3, 10}, { 4, 12}, { 5, 12}, { 6, 14}, { 7, 14}, { 8, 16}, { 9, 16}, {10, 18}, {11, 18},
    {12, 20}, {12, 21}, {13, 21}, {10, 19}, { 2, 10}, { 3, 12}, { 6, 14}, { 8, 17}, { 4, 12}, { 5, 14},
    { 6, 16}, { 7, 16}, { 4, 14}, { 5, 14}, { 7, 17}, { 6, 15}, { 2, 12}, { 7, 16}, {10, 20}, { 7, 16},
    { 8, 18}, {10, 21}, { 8, 18}, { 7, 18}, { 6, 16}, { 4, 15}, { 6, 16}, { 1, 12}, {13, 23}, {10, 21},
    { 8, 20}, { 6, 17}, { 4, 16}, { 2, 13}, { 4, 16}, { 5, 16}, { 9, 21}, { 4, 15}, {10, 22}, { 8, 19},
    { 6, 18}, { 3, 16}, { 4, 16}, { 6, 19}, { 9, 21}, { 5, 18}, { 7, 19}, { 4, 17}, { 9, 21}, { 3, 16},
    { 2, 16}, { 4, 17}, { 7, 21}, { 8, 21}, { 3, 17}, { 8, 21}, { 5, 19}, { 6, 19}, { 4, 18}, { 1, 14},
    { 3, 17}, { 4, 19}, { 6, 20}, { 5, 20}, { 3, 17}, { 7, 22}, { 2, 16}, { 4, 19}, { 5, 19}, { 6, 21},
    { 5, 21}, { 2, 17}, { 3, 19}, { 4, 19}, { 5, 21}, { 4, 19}, { 3, 19}, { 2, 17}, { 4, 20}, { 3, 18},
    { 5, 21}, { 4, 21}, { 2, 20}, { 0, 19}, { 5, 25}, { 4, 25}, { 0, 22}, { 0, 23}, { 0, 24}, { 0, 25},
}};
// clang-format on

}  // namespace

// The entry is handed out as a copy, so a caller may alter its own without touching the table; the
// texts inside are pointers to string literals, which live as long as the program.
std::optional<LocationInfo> location(int code) {
    // The bounds are tested while the code is still signed: code 0 would otherwise become -1 and
    // then a huge index in the cast below.
    if (code < 1 || code > kLocationCount) return std::nullopt;
    // Code 4, the Beach, reads entry 3. The code field plays no part in the lookup, so an entry's
    // position and its field have to agree.
    return kLocations[static_cast<std::size_t>(code - 1)];
}

// Codes 1 to 4 give the same entry as location; 0, 5 or a negative code falls back to entry 0. The
// caller gets no sign that this happened, so code that must tell a bad code from the City has to
// call location instead.
LocationInfo locationOrCity(int code) {
    return location(code).value_or(kLocations[0]);
}

// The counts do not climb steadily. Up to level 150 they go up or down by one from level to level,
// for example 3 at level 3 and 2 at level 4; from 151 on they rise by one each time, from 17 to
// 26.
std::optional<int> targetEnemyCount(int level) {
    if (level < 1 || level > kLevelCount) return std::nullopt;
    // A table with too few numbers would still compile, with zeros filling its end, so level 160
    // reading 26 from kTargets[159] is a quick check after an edit.
    return kTargets[static_cast<std::size_t>(level - 1)];
}

// The indexes in the table run from 0 to 25, so a mission needs 26 enemies for all the ranges to
// fit; level 160 uses the whole set, {0, 25}. Ranges of different levels may overlap, as each is
// looked up on its own.
std::optional<EnemyRange> enemyIndexRange(int level) {
    // Level 1 is a valid level without an entry: it gives nothing here, although targetEnemyCount
    // gives it 1, so a caller has to treat that level's lone enemy 0 separately.
    if (level < 2 || level > kLevelCount) return std::nullopt;
    // Level 2 reads the first entry, {22, 23}, and level 160 the last, at index 158.
    return kRanges[static_cast<std::size_t>(level - 2)];
}

// The answers repeat every six levels: 2, 0, 1, 0, 2, 0 for levels 1 to 6. The level is not
// range-checked, yet any int gives 0, 1 or 2, so the spawn-point parent needs three children.
int spawnPoint(int level) {
    // The even test comes first, so level 6, which is also a multiple of 3, starts at point 0.
    if (level % 2 == 0) return 0;
    // Only odd levels get here: 9 gives 1, while 1, 5 and 7 give 2.
    return level % 3 == 0 ? 1 : 2;
}

}  // namespace state
