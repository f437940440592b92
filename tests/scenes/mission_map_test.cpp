// The mission maps: each location's layout is the same every time its level is built and differs
// from level to level, and its cover is real: the navigation grid is built from the same boxes, every
// enemy stands where the player can walk to, every piece of cover can be reached, and cover hides
// part of the enemy line from the player's start.
#include "scenes/mission_map.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/physics.h"
#include "platform/engine/renderable.h"
#include "platform/kit/mission_world.h"

namespace {

using engine::Vec3;

const char* const kLocations[] = {"", "city", "desert", "jungle", "beach"};

// Everything placed, as text: name, place, size and colour of every shape and collider.
std::string layoutOf(int location, int level) {
    engine::Engine e(3);
    scenes::buildMissionMap(e, location, level);
    std::ostringstream out;
    for (const auto& o : e.objects()) {
        Vec3 p = o->transform().position();
        out << o->name() << ' ' << p.x << ' ' << p.y << ' ' << p.z;
        if (auto* r = o->getComponent<engine::Renderable>())
            out << " shape " << int(r->shape) << ' ' << r->size.x << ' ' << r->size.y << ' ' << r->size.z
                << ' ' << r->color.r << ' ' << int(r->surface);
        if (auto* c = o->getComponent<engine::Collider>())
            out << " collider " << c->size.x << ' ' << c->size.z;
        out << '\n';
    }
    return out.str();
}

TEST(MissionMapTest, ALevelAlwaysHasTheSameLayoutAndTheNextLevelAnother) {
    engine::Log::setEcho(false);
    for (int location = 1; location <= 4; ++location) {
        SCOPED_TRACE(kLocations[location]);
        const std::string first = layoutOf(location, 12);
        EXPECT_EQ(first, layoutOf(location, 12));
        EXPECT_NE(first, layoutOf(location, 13));
        EXPECT_NE(first, layoutOf(location % 4 + 1, 12)) << "two locations share a layout";
    }
}

struct BuiltMap {
    engine::Engine e{5};
    scenes::MissionMap map;
    kit::MissionWorld* world = nullptr;
    BuiltMap(int location, int level) {
        map = scenes::buildMissionMap(e, location, level);
        e.runFrame(1.0f / 60);
        world = kit::MissionWorld::of(e);
    }
    Vec3 spawn() const { return map.spawnParent->transform().child(0).position(); }
    // Whether the player can walk from the spawn to `p`.
    bool reachable(Vec3 p) const {
        std::vector<Vec3> path = world->nav().findPath(spawn(), p);
        return !path.empty() && engine::distance(path.back(), Vec3{p.x, path.back().y, p.z}) < 0.75f;
    }
};

// Obstacles that stand inside the arena (not its edge) and stop a man.
std::vector<kit::Obstacle> coverOf(const kit::MissionWorld& world) {
    std::vector<kit::Obstacle> cover;
    for (const kit::Obstacle& o : world.obstacles()) {
        bool edge = o.halfExtents.x > 40 || o.halfExtents.z > 40;
        bool inside = std::fabs(o.center.x) < 49 && std::fabs(o.center.z) < 49;
        if (!edge && inside && o.maxCorner().y > 0.35f) cover.push_back(o);
    }
    return cover;
}

TEST(MissionMapTest, EnemiesAndCoverAreWithinTheReachOfThePlayer) {
    engine::Log::setEcho(false);
    for (int location = 1; location <= 4; ++location)
        for (int level : {1, 2, 77, 160}) {
            SCOPED_TRACE(std::string(kLocations[location]) + " level " + std::to_string(level));
            BuiltMap m(location, level);
            ASSERT_NE(m.world, nullptr);
            for (int i = 0; i < 3; ++i)
                EXPECT_TRUE(m.world->nav().walkable(m.map.spawnParent->transform().child(i).position()))
                    << "spawn " << i;
            for (engine::GameObject* enemy : m.map.enemies)
                EXPECT_TRUE(m.reachable(enemy->transform().position())) << enemy->name();

            std::vector<kit::Obstacle> cover = coverOf(*m.world);
            EXPECT_GE(cover.size(), 20u) << "too little cover to fight from";
            // Every piece of cover has ground beside it that the player can walk to.
            int unreachable = 0;
            for (const kit::Obstacle& o : cover) {
                bool any = false;
                for (float x = o.minCorner().x - 1.5f; x <= o.maxCorner().x + 1.5f && !any; x += 0.5f)
                    for (float z = o.minCorner().z - 1.5f; z <= o.maxCorner().z + 1.5f && !any; z += 0.5f) {
                        Vec3 beside{x, 0, z};
                        any = m.world->nav().walkable(beside) && m.reachable(beside);
                    }
                unreachable += !any;
            }
            EXPECT_EQ(unreachable, 0) << "cover that no one can get to";
            // From the start, some of the enemy line is out of sight behind cover.
            Vec3 eye = m.spawn() + Vec3{0, 1.5f, 0};
            int hidden = 0;
            for (engine::GameObject* enemy : m.map.enemies)
                hidden += !kit::clearShot(m.world, eye, enemy->transform().position() + Vec3{0, 1.3f, 0});
            EXPECT_GE(hidden, 2) << "the cover hides no one";
        }
}

}  // namespace
