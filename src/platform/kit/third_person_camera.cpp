// Places the camera behind the player's right shoulder along the aim, pulled in before walls and the
// ground, zoomed while aiming, and at the eyes for scoped weapons.
#include "platform/kit/third_person_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderable.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"

namespace kit {

using engine::Vec3;

namespace {
constexpr float kEaseRate = 12;
// Room kept between the camera and a wall, so the near plane does not cut into it.
constexpr float kWallMargin = 0.2f;
constexpr float kGroundClearance = 0.2f;
constexpr float kMinDistance = 0.3f;
// The player's eyes drop this much when crouching.
constexpr float kCrouchDrop = 0.6f;
}  // namespace

void ThirdPersonCamera::lateUpdate() {
    PlayerController* player = PlayerController::of(engine());
    if (!player) return;
    auto* camera = gameObject().getComponent<engine::Camera>();
    const WeaponStats* weapon = player->currentWeapon();
    bool aiming = player->isAiming() && player->isAlive();
    Vec3 dir = player->aimDirection();
    engine::Quat look = engine::Quat::lookRotation(dir);

    inScope_ = aiming && weapon && weapon->scopeFirstPerson;
    if (inScope_) {
        transform().setPosition(player->aimOrigin());
        transform().setRotation(look);
        currentFov_ = fov * weapon->aimZoom;
        if (camera) camera->fovDegrees = currentFov_;
        return;
    }

    float wantedDistance = aiming ? aimDistance : distance;
    float wantedFov = aiming ? fov * aimFovFactor : fov;
    if (currentDistance_ < 0) {
        currentDistance_ = wantedDistance;
        currentFov_ = wantedFov;
    } else {
        // Real time, so the view settles also while the game is paused.
        float k = 1 - std::exp(-kEaseRate * engine().time().unscaledDeltaTime);
        currentDistance_ += (wantedDistance - currentDistance_) * k;
        currentFov_ += (wantedFov - currentFov_) * k;
    }

    const float yaw = player->yawDegrees();
    Vec3 right = engine::flatRight(yaw), forward = engine::flatForward(yaw);
    float up = shoulderOffset.y - (player->isCrouching() ? kCrouchDrop : 0);
    Vec3 pivot = player->transform().position() + right * shoulderOffset.x + Vec3{0, up, 0} +
                 forward * shoulderOffset.z;

    Vec3 back = -dir;
    float d = currentDistance_;
    if (MissionWorld* world = MissionWorld::of(engine())) {
        Vec3 margin{kWallMargin, kWallMargin, kWallMargin};
        for (const Obstacle& box : world->obstacles()) {
            auto t = engine::rayAabb(pivot, back, box.center, box.halfExtents + margin);
            // A pivot already inside a box's margin (hugging a wall) is not pulled by that box.
            if (t && *t > 0 && *t < d) d = *t;
        }
    }
    if (back.y < 0) d = std::min(d, (pivot.y - kGroundClearance) / -back.y);
    d = std::max(d, kMinDistance);

    transform().setPosition(pivot + back * d);
    transform().setRotation(look);
    if (camera) camera->fovDegrees = currentFov_;
}

}  // namespace kit
