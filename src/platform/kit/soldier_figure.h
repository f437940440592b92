// What a soldier looks like on screen: a body of parts on a skeleton, dressed by its look and holding
// the model of its gun, animated from what its controller (the player's or an enemy's) is doing. Only
// the drawing changes: the character's collider and the kit's sight and aim heights stay as they are.
#pragma once

#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/frame_output.h"
#include "platform/kit/soldier_animator.h"
#include "platform/kit/soldier_uniforms.h"

namespace kit {

// One part as drawn: a unit mesh, its world matrix and its colour.
struct FigurePart {
    engine::MeshKind mesh = engine::MeshKind::Box;
    engine::Mat4 model;
    engine::Color color;
};

class SoldierFigure : public engine::Cloneable<SoldierFigure> {
public:
    SoldierLook look;
    // Varies an enemy's fall by its number; the player falls to its knees whatever this says.
    int variant = 0;

    void lateUpdate() override;

    // False until the figure has been posed once.
    bool posed() const { return posed_; }
    // Detail 0 is every part; 1 leaves out the small ones (pouches, pads, joints, the gun's fittings),
    // for soldiers a little way off; 2 keeps the body's main shapes, for the distance; 3, the least that
    // still reads as a soldier (body, head and helmet, straight legs, the gun's largest part), for the
    // distance on low quality, where each part costs a software renderer more than its pixels.
    void appendParts(std::vector<FigurePart>& out, int detail = 0) const;
    // The end of the drawn barrel and the way it points, in the world.
    engine::Vec3 muzzle() const;
    engine::Vec3 barrel() const;
    // Where the feet are, and the way the body lies (for its shadow).
    engine::Vec3 feet() const { return rootAt_; }
    engine::Vec3 bodyCenter() const;
    // 1, fading to 0 some seconds after an enemy's death.
    float opacity() const;
    engine::AnimState animState() const { return animator_.state(); }
    float animPhase() const { return animator_.phase(); }
    const SoldierAnimator& animator() const { return animator_; }

private:
    void sense(SoldierSignals& in, float dt);
    engine::Vec3 toWorld(engine::Vec3 body) const;

    SoldierAnimator animator_;
    SoldierSkeleton skeleton_;
    const GunModel* gun_ = nullptr;
    bool posed_ = false, isPlayer_ = false;
    engine::Vec3 rootAt_, rootScale_{1, 1, 1};
    engine::Quat rootTurn_;
    float yaw_ = 0, aimPitch_ = 0, aimYaw_ = 0;
    // What the controllers report as times and totals, turned into counters of events.
    engine::Vec3 lastFeet_;
    double lastShotTime_ = -1, lastHitTime_ = -1;
    float lastHealth_ = -1;
    int shots_ = 0, hits_ = 0;
};

}  // namespace kit
