// The location table and the two per-level tables. Every level from 2 on activates exactly as many enemies
// as it needs killed; level 1 is the lone enemy 0.
#include "state/level_catalog.h"

#include <array>
#include <cstddef>

namespace state {
namespace {

// Answers questions about the level design from constant tables. Each table lookup checks its
// number first, returns nothing when it is out of bounds, and otherwise turns the code or level
// into an index. The range table starts at level 2, so its offset is one larger than that of the
// target table. The spawn point is computed from the level number instead of being looked up.
constexpr std::array<LocationInfo, kLocationCount> kLocations = {{
    {1, "City", "city", "citylvl", "citylvl", "Map_v1", "City Levels 160", "City 160 Levels", "City Level ",
     "City"},
    {2, "Desert", "desertlevels", "desertlvl", "desertlvl", "Map_desert", "Desert Levels 160",
     "Desert 160 Levels", "Desert Level ", "Desert"},
    {3, "Jungle", "jungle", "junglelvl", "junglelvl", "Map_jungle", "Jungle Levels 160", "Jungle 160 Levels",
     "Jungle Level ", "Jungle"},
    {4, "Beach", "water", "waterlvl", "waterlvl", "Map_Navi", "Beach Levels 160", "Beach 160 Levels",
     "Beach Level ", "Beach"},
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

// The lookup goes by position and does not compare the code field, so the table must stay ordered
// by code without gaps. Code 3 reads index 2, the Jungle entry; 0 and 5 give nothing. The caller
// gets a copy whose texts are string literals, valid for the whole run.
std::optional<LocationInfo> location(int code) {
    if (code < 1 || code > kLocationCount) return std::nullopt;
    return kLocations[static_cast<std::size_t>(code - 1)];
}

// The bounds check must come before the cast, which would turn level 0 into a huge unsigned index.
// Level 1 reads index 0 and needs 1 kill; level 160 reads index 159 and needs 26.
std::optional<int> targetEnemyCount(int level) {
    if (level < 1 || level > kLevelCount) return std::nullopt;
    return kTargets[static_cast<std::size_t>(level - 1)];
}

// Level 2 reads index 0, {22, 23}: two enemies for its target of 2. Level 160 reads index 158, {0,
// 25}: 26 enemies for its target of 26. Changing a range means changing the matching target too,
// or the two counts part.
std::optional<EnemyRange> enemyIndexRange(int level) {
    if (level < 2 || level > kLevelCount) return std::nullopt;
    return kRanges[static_cast<std::size_t>(level - 2)];
}

int spawnPoint(int level) {
    // Even levels are settled first, so 6 gives 0 although it is also a multiple of 3. Of the odd
    // levels, 9 gives 1 and 5 gives 2.
    if (level % 2 == 0) return 0;
    return level % 3 == 0 ? 1 : 2;
}

}  // namespace state
