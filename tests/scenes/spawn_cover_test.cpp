// The player starts every level in cover: when the mission starts, few of the level's enemies have a
// clear line from their eyes to the player's at the level's spawn point, in every location.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/kit/character_body.h"
#include "platform/kit/mission_world.h"
#include "scenes/mission_map.h"
#include "state/level_catalog.h"

namespace {

using engine::Vec3;

// Indexes of the enemies a level activates, as the mission controller applies the catalog.
std::vector<int> activeEnemies(int level) {
    std::optional<state::EnemyRange> range = state::enemyIndexRange(level);
    if (!range) return {0};
    std::vector<int> out;
    for (int i = range->first; i <= range->last; ++i) out.push_back(i);
    return out;
}

struct SpawnView {
    int inSight = 0;       // enemies with a clear line from their eyes to the player's
    float nearest = 1e9f;  // metres from the spawn to the nearest of them
};

// The level's enemies as they stand when the mission starts, seen from the level's spawn point, eyes to
// eyes, through the same boxes the enemies' own sight looks past.
SpawnView viewFromSpawn(int location, int level) {
    engine::Engine e(1);
    scenes::MissionMap map = scenes::buildMissionMap(e, location, level);
    e.runFrame(1.0f / 60);
    const kit::MissionWorld* world = kit::MissionWorld::of(e);
    Vec3 spawn = map.spawnParent->transform().child(state::spawnPoint(level)).position();
    Vec3 playerEye = spawn + Vec3{0, kit::kPlayerEyeHeight, 0};
    SpawnView view;
    for (int i : activeEnemies(level)) {
        Vec3 enemyEye = map.enemies[size_t(i)]->transform().position() + Vec3{0, kit::kEnemyEyeHeight, 0};
        view.inSight += kit::clearShot(world, enemyEye, playerEye);
        view.nearest = std::min(view.nearest, engine::distance(enemyEye, playerEye));
    }
    return view;
}

TEST(SpawnCoverTest, AtMostThreeEnemiesSeeTheSpawnOnEveryLevel) {
    engine::Log::setEcho(false);
    const char* const names[] = {"", "City", "Desert", "Jungle", "Beach"};
    for (int location = 1; location <= state::kLocationCount; ++location) {
        int worst = 0, worstLevel = 1;
        for (int level = 1; level <= state::kLevelCount; ++level) {
            SpawnView view = viewFromSpawn(location, level);
            EXPECT_LE(view.inSight, 3) << names[location] << " level " << level;
            // Cover by standing the enemies at the player's start would be no start at all.
            EXPECT_GE(view.nearest, 30.0f) << names[location] << " level " << level;
            if (view.inSight > worst) {
                worst = view.inSight;
                worstLevel = level;
            }
        }
        std::string where = worst ? " (first at level " + std::to_string(worstLevel) + ")" : "";
        std::printf("%s: at most %d enemies see the spawn when the mission starts%s\n", names[location],
                    worst, where.c_str());
    }
}

}  // namespace
