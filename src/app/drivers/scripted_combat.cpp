// Scripted kills: a direct move to a clear spot, then the kit's aim and fire.
#include "app/drivers/scripted_combat.h"

#include <cmath>
#include <limits>

#include "platform/kit/character_body.h"
#include "platform/kit/combat_rules.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"

namespace app {
namespace {

// A spot to fire from: one can stand there, and a shot from the eyes reaches the target.
bool goodFiringSpot(const engine::Engine& e, engine::Vec3 feet, engine::Vec3 targetChest) {
    auto* world = kit::MissionWorld::of(e);
    if (world && !world->nav().walkable(feet)) return false;
    return kit::clearShot(world, feet + engine::Vec3{0, kit::kPlayerEyeHeight, 0}, targetChest);
}

// How many living enemies besides `target` would see some of a player standing at `feet`: within their
// sight range, whichever way they face now, its head, chest or hips past the boxes their sight looks
// through.
int watchersOf(engine::Engine& e, engine::Vec3 feet, const kit::EnemyController& target) {
    auto* world = kit::MissionWorld::of(e);
    if (!world) return 0;
    const engine::Vec3 body[] = {feet + engine::Vec3{0, kit::kPlayerEyeHeight, 0},
                                 feet + engine::Vec3{0, kit::kPlayerChestHeight, 0},
                                 feet + engine::Vec3{0, 0.8f, 0}};
    int n = 0;
    for (auto* enemy : e.findObjectsOfType<kit::EnemyController>()) {
        if (enemy == &target || !kit::isLivingEnemy(enemy)) continue;
        engine::Vec3 eye = enemy->transform().position() + engine::Vec3{0, kit::kEnemyEyeHeight, 0};
        if (engine::distance(eye, body[1]) > kit::difficultyForLevel(enemy->level).sightRange) continue;
        n += kit::visibleShare(eye, body, world->obstacles()) > 0;
    }
    return n;
}

struct FiringSpot {
    engine::Vec3 feet;
    int watchers = 0;
    bool found = false;
};

// Of the spots around `enemy` that see its chest, the first that no other enemy sees, else the one
// the fewest see: a kill in the open would bring the whole squad down on the player.
FiringSpot bestFiringSpot(engine::Engine& e, const kit::EnemyController& enemy) {
    engine::Vec3 at = enemy.transform().position();
    engine::Vec3 chest = at + engine::Vec3{0, kit::kEnemyChestHeight, 0};
    FiringSpot best;
    for (float range : {7.0f, 4.0f, 11.0f, 2.5f, 15.0f}) {
        for (int k = 0; k < 16; ++k) {
            float a = static_cast<float>(k) * engine::kPi / 8;
            engine::Vec3 spot = at + engine::Vec3{std::sin(a), 0, std::cos(a)} * range;
            spot.y = 0;
            if (!goodFiringSpot(e, spot, chest)) continue;
            int watchers = watchersOf(e, spot, enemy);
            if (!best.found || watchers < best.watchers) best = {spot, watchers, true};
            if (watchers == 0) return best;
        }
    }
    return best;
}
}  // namespace

kit::EnemyController* nearestLivingEnemy(engine::Engine& e) {
    auto* player = kit::PlayerController::of(e);
    engine::Vec3 from = player ? player->transform().position() : engine::Vec3{};
    kit::EnemyController* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (auto* enemy : e.findObjectsOfType<kit::EnemyController>()) {
        if (!kit::isLivingEnemy(enemy)) continue;
        float d = engine::distance(enemy->transform().position(), from);
        if (d < bestD) {
            bestD = d;
            best = enemy;
        }
    }
    return best;
}

engine::Vec3 firingSpot(engine::Engine& e, const kit::EnemyController& enemy) {
    FiringSpot spot = bestFiringSpot(e, enemy);
    return spot.found ? spot.feet : enemy.transform().position() + engine::Vec3{0, 0, 1.5f};
}

engine::Handle<engine::Component> beginKill(engine::Engine& e, std::string& why) {
    auto* player = kit::PlayerController::of(e);
    if (!player || !player->isAlive()) {
        why = player ? "the player is dead" : "no player in this scene";
        return {};
    }
    kit::EnemyController* enemy = nearestLivingEnemy(e);
    if (!enemy) {
        why = "no living active enemy";
        return {};
    }
    engine::Vec3 chest = enemy->transform().position() + engine::Vec3{0, kit::kEnemyChestHeight, 0};
    engine::Vec3 feet = player->transform().position();
    // Where the player stands will do if it sees the enemy from near enough and no spot around the
    // enemy is out of more of the others' sight.
    if (!goodFiringSpot(e, feet, chest) || engine::distance(feet, chest) > 25) {
        player->teleport(firingSpot(e, *enemy));
    } else if (int watched = watchersOf(e, feet, *enemy); watched > 0) {
        FiringSpot spot = bestFiringSpot(e, *enemy);
        if (spot.found && spot.watchers < watched) player->teleport(spot.feet);
    }
    return engine::Handle<engine::Component>(enemy);
}

bool continueKill(engine::Engine& e, engine::Handle<engine::Component>& target, int64_t& framesLeft) {
    auto* player = kit::PlayerController::of(e);
    auto* enemy = static_cast<kit::EnemyController*>(target.get());
    if (!player) {
        framesLeft = -1;
        return false;
    }
    if (!kit::isLivingEnemy(enemy)) {
        player->controls.fire = false;
        return false;
    }
    if (--framesLeft < 0 || !player->isAlive()) {
        player->controls.fire = false;
        framesLeft = -1;
        return false;
    }
    engine::Vec3 chest = enemy->transform().position() + engine::Vec3{0, kit::kEnemyChestHeight, 0};
    if (!goodFiringSpot(e, player->transform().position(), chest)) player->teleport(firingSpot(e, *enemy));
    player->aimAt(chest);
    player->controls.fire = true;
    return true;
}

std::string killFailure(engine::Engine& e) {
    auto* player = kit::PlayerController::of(e);
    if (!player) return "the player is gone";
    if (!player->isAlive()) return "the player died before the enemy";
    auto* enemy = nearestLivingEnemy(e);
    return enemy ? "the enemy still has " + std::to_string(static_cast<int>(enemy->health())) +
                       " health after 120 s"
                 : "no enemy left";
}

}  // namespace app
