// Combat rules without a scene: enemy strength by level, what an enemy notices and how well it aims,
// the player's recovery out of fire, damage, ray tests against hit shapes, line of sight through the
// scene's boxes and the spread of a shot.
#pragma once

#include <optional>
#include <span>

#include "platform/engine/math.h"
#include "platform/kit/obstacle.h"

namespace kit {

// How dangerous one enemy is at a given level.
struct EnemyDifficulty {
    // Chance that one shot hits a standing, still, fully exposed player at kReferenceDistance. The
    // enemy's aim error is an angle, so the chance falls as the player's body looks smaller.
    float accuracy = 0;
    // Seconds between seeing the player and the first shot, again each time it regains sight.
    float reactionTime = 0;
    // Health taken from the player (100 health) per hit.
    float damagePerHit = 0;
    // Seconds between two shots.
    float fireInterval = 0;
    // Metres within which the enemy can spot the player.
    float sightRange = 0;
    // Metres per second when moving.
    float moveSpeed = 0;
    // Metres within which gunfire (the player's or another enemy's) alerts it.
    float hearingRange = 0;
};

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 160;
// The distance at which EnemyDifficulty::accuracy holds.
constexpr float kReferenceDistance = 15.0f;

// The whole angle in front of an enemy that has not noticed the player yet, within which it can.
constexpr float kUnawareFieldOfView = 150.0f;
// Closer than this an enemy notices the player whichever way it faces.
constexpr float kNoticeAnywayDistance = 3.0f;
// The player heals after this many seconds without being shot at, at kRegenPerSecond.
constexpr float kRegenDelay = 4.0f;
constexpr float kRegenPerSecond = 15.0f;

// Levels outside 1..160 are treated as the nearest of them. Every value moves by the same small step
// from one level to the next: no level is a jump.
EnemyDifficulty difficultyForLevel(int level);

// The player as an enemy's shot finds it.
struct ShotTarget {
    float distance = kReferenceDistance;
    bool crouching = false;
    // Metres per second over the ground; moving spoils the aim.
    float speed = 0;
    // Share of the body the enemy can see past cover, 0 to 1.
    float exposure = 1;
};

// Chance in [0, 0.9] that one enemy shot hits; 0 beyond the enemy's sight range or with nothing in view.
float hitChance(const EnemyDifficulty& difficulty, const ShotTarget& target);

// Whether an enemy at `eye` facing `yawDeg` can notice a point: within `range`, and, unless it is already
// alert, inside its field of view or very near. Walls are the caller's line-of-sight test.
bool canNotice(engine::Vec3 eye, float yawDeg, engine::Vec3 point, float range, bool alert);

// Share of `points` (the parts of a body) that `eye` sees past the boxes.
float visibleShare(engine::Vec3 eye, std::span<const engine::Vec3> points,
                   std::span<const Obstacle> obstacles);

// Health after `dt` seconds of recovery for a player who has gone `secondsOutOfFire` without being
// shot at; the dead stay dead and nobody heals past `maxHealth`.
float regeneratedHealth(float health, float maxHealth, float secondsOutOfFire, float dt);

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
