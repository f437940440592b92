// The camera behind the player's shoulder: follows the look, pulls in rather than clip into walls,
// zooms while aiming, and switches to a first-person scope for weapons that have one.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace kit {

class ThirdPersonCamera : public engine::Component {
public:
    float distance = 3.2f;
    float aimDistance = 1.6f;
    engine::Vec3 shoulderOffset{0.55f, 1.6f, 0};  // right, up from the player's feet
    float fov = 60, aimFovFactor = 0.75f;
    bool inScope() const { return inScope_; }

    void lateUpdate() override;

private:
    bool inScope_ = false;
    // Eased towards the wanted values so aiming zooms smoothly; the wall pull-in is never eased.
    float currentDistance_ = -1, currentFov_ = -1;
};

}  // namespace kit
