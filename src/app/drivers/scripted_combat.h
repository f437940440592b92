// The combat steps of scripted runs: bring the player to a clear line of fire on the nearest living
// enemy and fire the equipped gun through the kit's own firing path until that enemy is dead.
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/kit/enemy_controller.h"

namespace app {

kit::EnemyController* nearestLivingEnemy(engine::Engine& e);
// Picks the target and places the player; an empty handle (with `why`) when there is nothing to kill.
engine::Handle<engine::Component> beginKill(engine::Engine& e, std::string& why);
// One frame of the kill; false once the target is dead, or when time ran out (framesLeft < 0).
bool continueKill(engine::Engine& e, engine::Handle<engine::Component>& target, int64_t& framesLeft);
std::string killFailure(engine::Engine& e);
// A spot near `enemy` from which the player's eyes see its chest, out of the other enemies' sight where
// one is; the enemy's own spot when none sees it.
engine::Vec3 firingSpot(engine::Engine& e, const kit::EnemyController& enemy);

}  // namespace app
