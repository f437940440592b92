// Combat rules: difficulty curve, hit chance, damage and the geometric tests that shots rely on.
#include "platform/kit/combat_rules.h"

#include "platform/engine/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {

using engine::Vec3;

namespace {

constexpr float kMaxHitChance = 0.9f;
// Closing in helps an enemy only up to this factor, so point-blank fights stay survivable.
constexpr float kMaxCloseRangeFactor = 1.6f;
constexpr float kCrouchFactor = 0.6f;
constexpr float kMovingFactor = 0.75f;
// Grazing contacts shorter than this fraction of the segment do not block sight.
constexpr float kSightEpsilon = 1e-5f;

float lerpf(float a, float b, float t) {
    return a + (b - a) * t;
}

// Slab test of a ray against an axis-aligned box; on a hit gives the entry and exit distances along
// the ray (the entry may be negative when the origin is inside). With `openFaces`, a ray running
// within a face's plane counts as outside the box.
bool slabs(Vec3 origin, Vec3 dir, Vec3 boxMin, Vec3 boxMax, float& tEnter, float& tExit,
           bool openFaces = false) {
    const float o[3] = {origin.x, origin.y, origin.z};
    const float d[3] = {dir.x, dir.y, dir.z};
    const float lo[3] = {boxMin.x, boxMin.y, boxMin.z};
    const float hi[3] = {boxMax.x, boxMax.y, boxMax.z};
    tEnter = -std::numeric_limits<float>::infinity();
    tExit = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            bool outside = openFaces ? (o[i] <= lo[i] || o[i] >= hi[i]) : (o[i] < lo[i] || o[i] > hi[i]);
            if (outside) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t0 = (lo[i] - o[i]) * inv;
        float t1 = (hi[i] - o[i]) * inv;
        if (t0 > t1) std::swap(t0, t1);
        tEnter = std::max(tEnter, t0);
        tExit = std::min(tExit, t1);
        if (tEnter > tExit) return false;
    }
    return true;
}

std::optional<float> frontHit(float tEnter, float tExit) {
    if (tExit < 0) return std::nullopt;
    return std::max(tEnter, 0.0f);
}

bool validDir(Vec3 dir) {
    return dir.lengthSquared() > 1e-12f;
}

}  // namespace

EnemyDifficulty difficultyForLevel(int level) {
    int clamped = std::clamp(level, kFirstLevel, kLastLevel);
    float t = static_cast<float>(clamped - kFirstLevel) / static_cast<float>(kLastLevel - kFirstLevel);
    // A straight rise: about 1.8 health per second from one enemy at level 1, 6 at level 160.
    return EnemyDifficulty{
        .accuracy = lerpf(0.25f, 0.45f, t),
        .reactionTime = lerpf(1.2f, 0.5f, t),
        .damagePerHit = lerpf(5.0f, 8.0f, t),
        .fireInterval = lerpf(0.7f, 0.6f, t),
        .sightRange = lerpf(25.0f, 45.0f, t),
        .moveSpeed = lerpf(2.2f, 3.4f, t),
    };
}

float hitChance(const EnemyDifficulty& difficulty, float distance, bool targetCrouching, bool targetMoving) {
    if (!(distance >= 0)) distance = 0;  // also catches NaN
    if (distance > difficulty.sightRange) return 0;
    float rangeFactor =
        distance > 0 ? std::min(kReferenceDistance / distance, kMaxCloseRangeFactor) : kMaxCloseRangeFactor;
    float chance = difficulty.accuracy * rangeFactor;
    if (targetCrouching) chance *= kCrouchFactor;
    if (targetMoving) chance *= kMovingFactor;
    return std::clamp(chance, 0.0f, kMaxHitChance);
}

float applyDamage(float health, float damage) {
    if (!(damage > 0)) return std::max(health, 0.0f);
    return std::max(health - damage, 0.0f);
}

bool isDead(float health) {
    return !(health > 0);
}

std::optional<float> rayBox(Vec3 origin, Vec3 dir, Vec3 boxCenter, Vec3 boxHalfExtents,
                            float boxRotationYawDeg) {
    if (!validDir(dir)) return std::nullopt;
    // Test in the box's own frame, where it is axis-aligned.
    engine::Quat toLocal = engine::Quat::angleAxis(boxRotationYawDeg, Vec3::up()).inverse();
    Vec3 localOrigin = toLocal.rotate(origin - boxCenter);
    Vec3 localDir = toLocal.rotate(dir);
    float tEnter = 0, tExit = 0;
    if (!slabs(localOrigin, localDir, -boxHalfExtents, boxHalfExtents, tEnter, tExit)) return std::nullopt;
    return frontHit(tEnter, tExit);
}

std::optional<float> raySphere(Vec3 origin, Vec3 dir, Vec3 center, float radius) {
    return engine::raySphere(origin, dir, center, radius);
}

std::optional<float> rayCapsule(Vec3 origin, Vec3 dir, Vec3 capsuleBottom, Vec3 capsuleTop, float radius) {
    return engine::rayCapsule(origin, dir, capsuleBottom, capsuleTop, radius);
}

bool lineOfSight(Vec3 from, Vec3 to, std::span<const Obstacle> obstacles) {
    Vec3 seg = to - from;
    for (const Obstacle& box : obstacles) {
        float tEnter = 0, tExit = 0;
        if (!slabs(from, seg, box.minCorner(), box.maxCorner(), tEnter, tExit, true)) continue;
        float lo = std::max(tEnter, 0.0f);
        float hi = std::min(tExit, 1.0f);
        if (hi - lo > kSightEpsilon) return false;
    }
    return true;
}

Vec3 spreadDirection(Vec3 aimDir, float spreadDegrees, float u, float v) {
    Vec3 aim = aimDir.normalized();
    if (aim.lengthSquared() == 0) return aim;
    float spread = std::clamp(std::isfinite(spreadDegrees) ? spreadDegrees : 0.0f, 0.0f, 180.0f);
    if (spread == 0) return aim;
    u = std::clamp(std::isfinite(u) ? u : 0.0f, 0.0f, 1.0f);
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, 1.0f);

    // Uniform over the cap of the unit sphere within `spread` of the aim.
    float cosMax = std::cos(spread * engine::kDegToRad);
    float cosTheta = 1.0f - u * (1.0f - cosMax);
    float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
    float phi = 2.0f * engine::kPi * v;

    Vec3 helper = std::fabs(aim.y) < 0.9f ? Vec3::up() : Vec3::right();
    Vec3 side = helper.cross(aim).normalized();
    Vec3 lift = aim.cross(side);
    Vec3 dir = aim * cosTheta + side * (sinTheta * std::cos(phi)) + lift * (sinTheta * std::sin(phi));
    return dir.normalized();
}

}  // namespace kit
