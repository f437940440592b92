// The shoulder camera's placement, wall pull-in, fade, shake and the view of the player's death.
#include "platform/kit/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderable.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"

namespace kit {

using engine::Quat;
using engine::Vec3;

namespace {
constexpr float kEaseRate = 12;
// A wall that stopped the camera lets it back out at this rate, so the view never jumps.
constexpr float kReleaseRate = 5;
constexpr float kGroundClearance = 0.2f;
constexpr float kMinDistance = 0.1f;
// The player's eyes drop this much when crouching.
constexpr float kCrouchDrop = 0.6f;
// The aim point the camera converges on is kept within these distances.
constexpr float kNearFocus = 4, kFarFocus = 40;
// The player fades from this distance between the camera and its body, and is nearly gone at the first.
constexpr float kFadeNear = 0.3f, kFadeFar = 0.9f;
// After death: the camera backs off to this distance, this many degrees above the body.
constexpr float kDeathDistance = 4.5f, kDeathElevation = 38;

std::span<const Obstacle> worldBoxes(const engine::Engine& e) {
    if (MissionWorld* world = MissionWorld::of(e)) return world->obstacles();
    return {};
}

float ease(float from, float to, float rate, float dt) {
    return from + (to - from) * (1 - std::exp(-rate * dt));
}

// The distance from a point to the player's upright body (its capsule's axis).
float distanceToBody(Vec3 p, Vec3 feet) {
    float y = std::clamp(p.y, feet.y + 0.3f, feet.y + 1.6f);
    return engine::distance(p, {feet.x, y, feet.z});
}
}  // namespace

float ThirdPersonCamera::clearDistance(Vec3 from, Vec3 dir, float maxDistance, float radius,
                                       std::span<const Obstacle> boxes) {
    float d = maxDistance;
    Vec3 margin{radius, radius, radius};
    for (const Obstacle& box : boxes) {
        Vec3 half = box.halfExtents + margin;
        auto t = engine::rayAabb(from, dir, box.center, half);
        if (!t || *t >= d) continue;
        if (*t > 0) {
            d = *t;
            continue;
        }
        // Starting inside the margin: only a move deeper into the box is stopped.
        Vec3 rel = from - box.center;
        Vec3 out{rel.x / half.x, rel.y / half.y, rel.z / half.z};
        float ax = std::fabs(out.x), ay = std::fabs(out.y), az = std::fabs(out.z);
        float along = ax >= ay && ax >= az ? dir.x * out.x : ay >= az ? dir.y * out.y : dir.z * out.z;
        if (along < 0) d = 0;
    }
    return std::max(d, 0.0f);
}

void ThirdPersonCamera::lateUpdate() {
    PlayerController* player = PlayerController::of(engine());
    if (!player) return;
    auto* camera = gameObject().getComponent<engine::Camera>();
    Vec3 eye;
    Quat look;
    if (player->isAlive()) {
        deadSeconds_ = 0;
        follow(*player, eye, look);
    } else {
        watchDeath(*player, eye, look);
    }
    shake(*player, look);
    transform().setPosition(eye);
    transform().setRotation(look);
    if (camera) camera->fovDegrees = currentFov_;
}

void ThirdPersonCamera::follow(PlayerController& player, Vec3& eye, Quat& look) {
    const WeaponStats* weapon = player.currentWeapon();
    const float dt = engine().time().unscaledDeltaTime;
    bool aiming = player.isAiming();
    Vec3 dir = player.aimDirection();

    inScope_ = aiming && weapon && weapon->scopeFirstPerson;
    if (inScope_) {
        eye = player.aimOrigin();
        look = Quat::lookRotation(dir);
        currentFov_ = fov * weapon->aimZoom;
        playerOpacity_ = 0;
        return;
    }

    float wantedDistance = aiming ? aimDistance : distance;
    float wantedFov = aiming ? fov * aimFovFactor : fov;
    Vec3 origin = player.aimOrigin();
    float wantedFocus = std::clamp(engine::distance(origin, player.aimPoint()), kNearFocus, kFarFocus);
    if (currentDistance_ < 0) {
        currentDistance_ = wantedDistance;
        currentFov_ = wantedFov;
        focus_ = wantedFocus;
    } else {
        // Real time, so the view settles also while the game is paused.
        currentDistance_ = ease(currentDistance_, wantedDistance, kEaseRate, dt);
        currentFov_ = ease(currentFov_, wantedFov, kEaseRate, dt);
        focus_ = ease(focus_, wantedFocus, kEaseRate * 0.5f, dt);
    }

    const float yaw = player.yawDegrees();
    const Vec3 feet = player.transform().position();
    Vec3 right = engine::flatRight(yaw), forward = engine::flatForward(yaw);
    float up = shoulderOffset.y - (player.isCrouching() ? kCrouchDrop : 0);
    Vec3 head = feet + Vec3{0, up, 0};
    Vec3 pivot = head + right * shoulderOffset.x + forward * shoulderOffset.z;
    std::span<const Obstacle> boxes = worldBoxes(engine());

    // Out from the head to the shoulder, then back along the aim: a wall on either way pulls in.
    Vec3 side = pivot - head;
    float sideLen = side.length();
    if (sideLen > 1e-4f) {
        Vec3 sideDir = side / sideLen;
        float clear = clearDistance(head, sideDir, sideLen, radius, boxes);
        // Stopped a little short of a wall, so that the way back does not start touching it.
        if (clear < sideLen) pivot = head + sideDir * std::max(0.0f, clear - 0.02f);
    }
    Vec3 back = -dir;
    float d = clearDistance(pivot, back, currentDistance_, radius, boxes);
    if (back.y < 0) d = std::min(d, std::max(0.0f, (pivot.y - kGroundClearance) / -back.y));
    d = std::max(d, kMinDistance);
    shownDistance_ = shownDistance_ < 0 || d < shownDistance_ ? d : ease(shownDistance_, d, kReleaseRate, dt);

    eye = pivot + back * shownDistance_;
    // Looking at the aim point from beside the aim ray keeps that point under the crosshair.
    look = Quat::lookRotation(origin + dir * focus_ - eye);
    float t = std::clamp((distanceToBody(eye, feet) - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
    playerOpacity_ = 0.15f + 0.85f * t * t * (3 - 2 * t);
}

void ThirdPersonCamera::watchDeath(PlayerController& player, Vec3& eye, Quat& look) {
    const float dt = engine().time().unscaledDeltaTime;
    inScope_ = false;
    playerOpacity_ = 1;
    deadSeconds_ += dt;
    if (currentFov_ < 0) currentFov_ = fov;
    currentFov_ = ease(currentFov_, fov, kEaseRate, dt);

    // The camera rises and backs off behind the body over a couple of seconds.
    const Vec3 body = player.transform().position() + Vec3{0, 0.4f, 0};
    float k = std::clamp(deadSeconds_ / 2.0f, 0.0f, 1.0f);
    k = k * k * (3 - 2 * k);
    float elevation = (10 + (kDeathElevation - 10) * k) * engine::kDegToRad;
    Vec3 back = -engine::flatForward(player.yawDegrees() + 25 * k) * std::cos(elevation) +
                Vec3{0, std::sin(elevation), 0};
    float want = std::max(currentDistance_, 0.0f) + (kDeathDistance - std::max(currentDistance_, 0.0f)) * k;
    float d = std::max(clearDistance(body, back, want, radius, worldBoxes(engine())), kMinDistance);
    eye = body + back * d;
    look = Quat::lookRotation(body - eye);
}

void ThirdPersonCamera::shake(PlayerController& player, Quat& look) {
    const float dt = engine().time().deltaTime;
    if (lastShots_ >= 0 && player.shotsFired() > lastShots_) {
        const WeaponStats* w = player.currentWeapon();
        fireShake_ = 1;
        // Heavier guns kick harder: a pistol about a third of a degree, the sniper rifle a degree and a half.
        fireKick_ = w ? std::clamp(w->damage * float(std::max(w->pellets, 1)) / 60.0f, 0.25f, 1.5f) : 0.4f;
    }
    if (lastHealth_ >= 0 && player.health() < lastHealth_) hitShake_ = 1;
    lastShots_ = player.shotsFired();
    lastHealth_ = player.health();
    fireShake_ *= std::exp(-18 * dt);
    hitShake_ *= std::exp(-6 * dt);
    if (fireShake_ < 1e-3f && hitShake_ < 1e-3f) return;
    float time = float(engine().time().time);
    float pitch = fireKick_ * fireShake_ + 1.1f * hitShake_ * std::sin(time * 41);
    float yaw = 0.8f * hitShake_ * std::cos(time * 33) + 0.15f * fireKick_ * fireShake_ * std::sin(time * 57);
    look = look * Quat::euler(-pitch, yaw, 0);
}

}  // namespace kit
