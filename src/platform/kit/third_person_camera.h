// The camera over the player's right shoulder: it looks where the aim ray goes, so the aim point sits
// under the crosshair and the player stands aside and below it; it pulls in rather than pass through
// walls, eases back out once they are gone, fades the player when it comes very close, zooms while
// aiming, shakes a little with each shot and hit, and switches to a first-person scope for weapons
// that have one. After the player's death it backs off and looks down at the body.
#pragma once

#include <span>

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/kit/obstacle.h"

namespace kit {

class PlayerController;

class ThirdPersonCamera : public engine::Component {
public:
    float distance = 3.2f;
    float aimDistance = 1.6f;
    engine::Vec3 shoulderOffset{0.72f, 1.8f, 0};  // right, up from the player's feet
    float fov = 60, aimFovFactor = 0.75f;
    // The camera is kept this far from every wall, so the near plane never cuts into one.
    float radius = 0.22f;

    bool inScope() const { return inScope_; }
    // How much of the player to draw: 1, less when the camera is very close, 0 through a scope.
    float playerOpacity() const { return playerOpacity_; }

    void lateUpdate() override;

    // How far a ball of `radius` moves from `from` along `dir` (normalised) before it touches one of
    // the boxes, at most `maxDistance`; 0 when it starts touching one it would go into.
    static float clearDistance(engine::Vec3 from, engine::Vec3 dir, float maxDistance, float radius,
                               std::span<const Obstacle> boxes);

private:
    void follow(PlayerController& player, engine::Vec3& eye, engine::Quat& look);
    void watchDeath(PlayerController& player, engine::Vec3& eye, engine::Quat& look);
    void shake(PlayerController& player, engine::Quat& look);

    bool inScope_ = false;
    // Eased towards the wanted values so aiming zooms smoothly; a wall pulls in at once.
    float currentDistance_ = -1, currentFov_ = -1, shownDistance_ = -1, focus_ = -1;
    float playerOpacity_ = 1;
    float fireShake_ = 0, hitShake_ = 0, fireKick_ = 0, lastHealth_ = -1, deadSeconds_ = 0;
    int lastShots_ = -1;
};

}  // namespace kit
