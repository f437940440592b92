// The fixed level design: the four locations with their scenes and texts, and per level number the
// target enemy count, the enemy index range and the player's spawn point (the same in every location).
#pragma once

#include <optional>

namespace state {

constexpr int kLevelCount = 160;
constexpr int kLocationCount = 4;

struct LocationInfo {
    int code;                      // the value kept under "alllevelSelection" and written to "nextlvl"
    const char* name;              // "City"
    const char* buttonOperation;   // mainmenu's location button: "city"
    const char* progressKey;       // highest completed level: "citylvl"
    const char* routine;           // mainmenu's routine that loads the scene: "citylvl"
    const char* scene;             // mission scene: "Map_v1"
    const char* titleFromButton;   // "City Levels 160"
    const char* titleAtMenuStart;  // "City 160 Levels"
    const char* levelLabelPrefix;  // "City Level ", followed by the level number
    const char* briefingWord;      // "City"
};

// Both ends included; indexes into the mission controller's enemies.
struct EnemyRange {
    int first;
    int last;
    int count() const { return last - first + 1; }
    bool operator==(const EnemyRange&) const = default;
};

// The location of code 1..4; nothing for any other code.
std::optional<LocationInfo> location(int code);
// Kills that win the level, for 1..kLevelCount; nothing otherwise.
std::optional<int> targetEnemyCount(int level);
// Enemies the level activates, for 2..kLevelCount; level 1 (only enemy 0) and other numbers have none.
std::optional<EnemyRange> enemyIndexRange(int level);
// Child of the spawn-point parent where the player starts: 0 for even levels, 1 for odd multiples of 3,
// 2 for the other odd levels.
int spawnPoint(int level);

}  // namespace state
