// Gathers a mission scene's static boxes into the obstacle list and the enemies' navigation grid.
#include "platform/kit/mission_world.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/combat_rules.h"

namespace kit {

namespace {
// The engine's record of its scene's world.
struct SceneWorld {
    engine::Handle<MissionWorld> world;
};

// Boxes no taller than a step are walked over, and boxes above head height are walked under.
constexpr float kWalkOverHeight = 0.35f;
constexpr float kHeadroom = 2.0f;
}  // namespace

MissionWorld* MissionWorld::of(const engine::Engine& e) {
    const SceneWorld* scene = e.findService<SceneWorld>();
    return scene ? scene->world.get() : nullptr;
}

bool clearShot(const MissionWorld* world, engine::Vec3 from, engine::Vec3 to) {
    return !world || lineOfSight(from, to, world->obstacles());
}

void MissionWorld::rebuild() {
    obstacles_.clear();
    for (const auto& o : engine().objects()) {
        if (o->isDestroyed() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* col = dynamic_cast<engine::Collider*>(c.get());
            if (!col || !col->enabled() || col->shape != engine::ColliderShape::Box) continue;
            if (col->isTrigger || !col->isStatic || col->dynamicBody) continue;
            const engine::Collider::Bounds b = col->worldBounds();
            obstacles_.push_back({b.center, b.halfExtents});
        }
    }
    float cell = cellSize > 0 ? cellSize : 1.0f;
    int width = std::max(1, static_cast<int>(std::ceil((maxCorner.x - minCorner.x) / cell)));
    int depth = std::max(1, static_cast<int>(std::ceil((maxCorner.z - minCorner.z) / cell)));
    nav_ = std::make_unique<NavGrid>(engine::Vec3{minCorner.x, 0, minCorner.z}, cell, width, depth);
    for (const Obstacle& box : obstacles_) {
        if (box.maxCorner().y <= kWalkOverHeight || box.minCorner().y >= kHeadroom) continue;
        nav_->blockBox(box.center, box.halfExtents, agentRadius);
    }
}

void MissionWorld::awake() {
    engine().service<SceneWorld>().world = this;
    // Ready at once for anything that starts before this world does; start gathers the finished scene.
    rebuild();
}

void MissionWorld::start() {
    rebuild();
}

void MissionWorld::onDestroy() {
    if (auto* scene = engine().findService<SceneWorld>(); scene && scene->world.get() == this)
        scene->world.reset();
}

}  // namespace kit
