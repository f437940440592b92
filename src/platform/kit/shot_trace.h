// What a front end shows of one shot, the player's or an enemy's: the tracer from the muzzle to where
// it went, and where each of its pellets landed.
#pragma once

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/engine/physics.h"

namespace kit {

// Where one pellet of a shot landed, for the impact shown there.
struct ShotImpact {
    engine::Vec3 point, normal{0, 1, 0};
    engine::Handle<engine::GameObject> object;  // what it hit; none for the ground
    bool soldier = false;                       // a living soldier, who shows a puff
};

// What the front end shows of a shot: muzzle flash and tracer to the impact, and the impacts of its
// pellets. The ground, which no collider covers, stops what the shot shows (not what it hits).
struct ShotTrace {
    engine::Vec3 from, to;
    double unscaledTime = -1;
    bool hitEnemy = false;  // a player's shot that hit an enemy, an enemy's that hit the player
    std::vector<ShotImpact> impacts;
};

// The face of the collider a ray along `dir` hit: the box side nearest the point, or straight out of
// a round shape.
engine::Vec3 surfaceNormal(const engine::RaycastHit& hit, engine::Vec3 dir);

}  // namespace kit
