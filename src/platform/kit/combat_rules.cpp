// Combat rules: difficulty curve, hit chance, damage and the geometric tests that shots rely on.
#include "platform/kit/combat_rules.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/physics.h"

namespace kit {

using engine::Vec3;

namespace {

constexpr float kMaxHitChance = 0.9f;
// Share of a standing body's outline that a crouching one shows.
constexpr float kCrouchArea = 0.6f;
// The aim error grows by this share for every metre per second the player moves: a walking player
// (about 4 m/s) is aimed at with about twice the error.
constexpr float kErrorPerSpeed = 0.25f;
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
    // A straight rise from a forgiving first level to a sharp last one.
    return EnemyDifficulty{
        .accuracy = lerpf(0.25f, 0.55f, t),
        .reactionTime = lerpf(1.2f, 0.45f, t),
        .damagePerHit = lerpf(5.0f, 8.0f, t),
        .fireInterval = lerpf(0.7f, 0.6f, t),
        .sightRange = lerpf(25.0f, 45.0f, t),
        .moveSpeed = lerpf(2.2f, 3.4f, t),
        .hearingRange = lerpf(20.0f, 30.0f, t),
    };
}

float hitChance(const EnemyDifficulty& difficulty, const ShotTarget& target) {
    float distance = target.distance >= 0 ? target.distance : 0;  // also catches NaN
    float exposure = std::isfinite(target.exposure) ? std::clamp(target.exposure, 0.0f, 1.0f) : 0.0f;
    float speed = std::isfinite(target.speed) ? std::max(target.speed, 0.0f) : 0.0f;
    if (distance > difficulty.sightRange || exposure <= 0) return 0;
    if (distance < 1e-3f) return kMaxHitChance;
    // With a round aim error of spread s, a target of angular size a is hit with chance
    // 1 - exp(-a^2 / 2s^2). Written against the reference chance, the visible area over the squared
    // error, relative to the reference case, is the power of the miss chance.
    float area = exposure * (target.crouching ? kCrouchArea : 1.0f);
    float range = kReferenceDistance / distance;
    float error = 1 + kErrorPerSpeed * speed;
    float power = area * range * range / (error * error);
    float miss = std::pow(1 - std::clamp(difficulty.accuracy, 0.0f, 0.99f), power);
    return std::clamp(1 - miss, 0.0f, kMaxHitChance);
}

bool canNotice(Vec3 eye, float yawDeg, Vec3 point, float range, bool alert) {
    Vec3 d = point - eye;
    float distance = d.length();
    if (!(distance <= range)) return false;
    if (alert || distance <= kNoticeAnywayDistance) return true;
    Vec3 flat = d.flat();
    if (flat.lengthSquared() < 1e-8f) return true;
    float off = std::remainder(std::atan2(flat.x, flat.z) * engine::kRadToDeg - yawDeg, 360.0f);
    return std::fabs(off) <= kUnawareFieldOfView / 2;
}

float visibleShare(Vec3 eye, std::span<const Vec3> points, std::span<const Obstacle> obstacles) {
    if (points.empty()) return 0;
    int seen = 0;
    for (Vec3 p : points)
        if (lineOfSight(eye, p, obstacles)) ++seen;
    return static_cast<float>(seen) / static_cast<float>(points.size());
}

float regeneratedHealth(float health, float maxHealth, float secondsOutOfFire, float dt) {
    if (!(health > 0) || !(health < maxHealth)) return health;
    if (!(secondsOutOfFire >= kRegenDelay) || !(dt > 0)) return health;
    return std::min(maxHealth, health + kRegenPerSecond * dt);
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
