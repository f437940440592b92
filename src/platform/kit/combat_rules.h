// Combat rules without a scene: enemy strength by level, hit chances, damage, ray tests against
// hit shapes, line of sight through the scene's boxes and the spread of a shot.
#pragma once

#include <optional>
#include <span>

#include "platform/engine/math.h"
#include "platform/kit/obstacle.h"

namespace kit {

// How dangerous one enemy is at a given level.
struct EnemyDifficulty {
    // Chance that one shot hits a standing, still player at kReferenceDistance.
    float accuracy = 0;
    // Seconds between spotting the player and the first shot.
    float reactionTime = 0;
    // Health taken from the player (100 health) per hit.
    float damagePerHit = 0;
    // Seconds between two shots.
    float fireInterval = 0;
    // Metres within which the enemy can spot the player.
    float sightRange = 0;
    // Metres per second when moving.
    float moveSpeed = 0;
};

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 160;
// The distance at which EnemyDifficulty::accuracy holds.
constexpr float kReferenceDistance = 15.0f;

// Levels outside 1..160 are treated as the nearest of them.
EnemyDifficulty difficultyForLevel(int level);

// Chance in [0, 0.9] that one enemy shot hits; 0 beyond the enemy's sight range.
float hitChance(const EnemyDifficulty& difficulty, float distance, bool targetCrouching, bool targetMoving);

// Health after taking `damage`, never below 0; negative or invalid damage changes nothing.
float applyDamage(float health, float damage);
bool isDead(float health);

// Ray tests return the distance along `dir` (normalized) to where the ray enters the shape, 0 when the
// origin is already inside it, and nothing when the shape is missed or lies behind the origin.
// The box is turned by `boxRotationYawDeg` about the vertical axis through its centre.
std::optional<float> rayBox(engine::Vec3 origin, engine::Vec3 dir, engine::Vec3 boxCenter,
                            engine::Vec3 boxHalfExtents, float boxRotationYawDeg = 0);
std::optional<float> raySphere(engine::Vec3 origin, engine::Vec3 dir, engine::Vec3 center, float radius);
// `capsuleBottom` and `capsuleTop` are the centres of the capsule's two end spheres.
std::optional<float> rayCapsule(engine::Vec3 origin, engine::Vec3 dir, engine::Vec3 capsuleBottom,
                                engine::Vec3 capsuleTop, float radius);

// True when the segment from `from` to `to` passes through none of the boxes. Grazing a box's face
// does not block.
bool lineOfSight(engine::Vec3 from, engine::Vec3 to, std::span<const Obstacle> obstacles);

// A shot direction within `spreadDegrees` of `aimDir`, spread evenly over that cone. `u` and `v` are
// random numbers in [0, 1) from the caller, so the game's seeded random source decides every shot.
engine::Vec3 spreadDirection(engine::Vec3 aimDir, float spreadDegrees, float u, float v);

}  // namespace kit
