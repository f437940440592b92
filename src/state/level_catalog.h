// The fixed level design: the four locations with their scenes, texts, light, sounds and uniforms, and
// per level number the target enemy count, the enemy index range and the player's spawn point (the same
// in every location).
#pragma once

#include <optional>

#include "platform/engine/math.h"
#include "platform/engine/surface.h"
#include "platform/engine/ui.h"
#include "platform/kit/soldier_uniforms.h"

namespace state {

constexpr int kLevelCount = 160;
constexpr int kLocationCount = 4;

// A location's light and colours: the sky from its horizon up, the sun, the fog, the ground, the clouds.
struct LocationPalette {
    engine::Color horizon, skyTop, fog;
    float fogDensity;
    engine::Vec3 sunDirection;
    engine::Color sun, ambient, ground;
    engine::Surface groundSurface;
    engine::Color cloud;
    int clouds;
};

// Which kind of ground the mission map lays out: blocks and streets, dunes, forest, a shore.
enum class MapStyle { Streets, Dunes, Forest, Shore };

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
    LocationPalette palette;
    MapStyle mapStyle;
    const char* ambienceBed;     // the clip looping under the mission: "ambience_city"
    const char* footsteps;       // the player's step on the location's ground: "footstep_concrete"
    kit::Uniform uniform;        // what the location's enemies wear
    float briefingStartDegrees;  // where the briefing's pass over the ground starts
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
// The location of code 1..4, the City for any other code (a place built without a choice behind it).
LocationInfo locationOrCity(int code);
// Kills that win the level, for 1..kLevelCount; nothing otherwise.
std::optional<int> targetEnemyCount(int level);
// Enemies the level activates, for 2..kLevelCount; level 1 (only enemy 0) and other numbers have none.
std::optional<EnemyRange> enemyIndexRange(int level);
// Child of the spawn-point parent where the player starts: 0 for even levels, 1 for odd multiples of 3,
// 2 for the other odd levels.
int spawnPoint(int level);

}  // namespace state
