// The player's knowledge of the enemies, from what the camera shows.
#include "app/session/enemy_sight.h"

#include <algorithm>

#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"

namespace app {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kChestHeight = 1.3f, kHeadHeight = 1.9f;

bool onScreen(Vec2 p, Vec2 screen) {
    return p.x >= 0 && p.y >= 0 && p.x <= screen.x && p.y <= screen.y;
}

// On screen and not hidden behind the mission's walls: the chest or the head can be seen from the eye.
bool inView(const engine::CameraView& view, const kit::EnemyController& e) {
    const Vec3 feet = e.transform().position();
    const kit::MissionWorld* world = kit::MissionWorld::of(e.engine());
    // One visible point is enough: behind a low wall the chest may be blocked while the head still
    // counts.
    for (float h : {kChestHeight, kHeadHeight}) {
        Vec2 p;
        Vec3 at = feet + Vec3{0, h, 0};
        // The point is read only once project has succeeded, and the wall test runs last, only for
        // points that are on the screen and within the far plane.
        if (view.project(at, p) && onScreen(p, view.screen) &&
            engine::distance(view.eye, at) <= view.farPlane && kit::clearShot(world, view.eye, at))
            return true;
    }
    return false;
}

}  // namespace

void EnemySight::update(engine::Engine& engine, const engine::CameraView& view) {
    // The stored number starts at -1 and is compared on each update, so a newly loaded scene
    // starts with nobody known.
    if (engine.scenesLoaded() != scene_) {
        known_.clear();
        scene_ = engine.scenesLoaded();
    }
    ++frame_;
    std::erase_if(known_, [](const Known& k) { return !kit::isLivingEnemy(k.enemy.get()); });
    // Cleared before the early return below, so without a valid camera or a player the known
    // enemies stay known but none counts as in sight.
    for (Known& k : known_) k.inSight = false;
    if (!view.valid || !kit::PlayerController::of(engine)) return;
    const double now = engine.time().unscaledTime;
    for (kit::EnemyController* e : engine.findObjectsOfType<kit::EnemyController>()) {
        if (!kit::isLivingEnemy(e)) continue;
        // A shot at 10.0 s counts as firing up to and including 11.5 s. A negative time never
        // does.
        const bool firing = e->lastShotTime() >= 0 && now - e->lastShotTime() <= kFiringSeconds;
        const bool sight = inView(view, *e);
        // An enemy already known keeps its old frame number here, which is what orders the arrows.
        if (!sight && !firing) continue;
        auto it =
            std::find_if(known_.begin(), known_.end(), [e](const Known& k) { return k.enemy.get() == e; });
        if (it == known_.end())
            it = known_.insert(known_.end(), Known{engine::Handle<kit::EnemyController>(e)});
        // Firing refreshes this as well, so a shooter off the screen moves to the front of the
        // arrows.
        it->lastSeenFrame = frame_;
        // One that fires from off the screen is known, but its marker is an arrow.
        Vec2 p;
        // A firing enemy needs only its head point on the screen, even with a wall between.
        it->inSight = sight || (view.project(e->transform().position() + Vec3{0, kHeadHeight, 0}, p) &&
                                onScreen(p, view.screen));
    }
}

std::vector<EnemySight::Marked> EnemySight::marked() const {
    std::vector<Marked> out;
    std::vector<const Known*> away;
    for (const Known& k : known_) {
        kit::EnemyController* e = k.enemy.get();
        if (!kit::isLivingEnemy(e)) continue;
        if (k.inSight)
            out.push_back({e, true});
        else
            away.push_back(&k);
    }
    // Latest first, and ties keep the order in which the enemies became known. Last seen in frames
    // 90, 120, 100 and 120, the two from 120 and the one from 100 get arrows and the one from 90
    // gets none.
    std::stable_sort(away.begin(), away.end(),
                     [](const Known* a, const Known* b) { return a->lastSeenFrame > b->lastSeenFrame; });
    for (size_t i = 0; i < away.size() && i < kArrows; ++i) out.push_back({away[i]->enemy.get(), false});
    return out;
}

// Stays true while the enemy is out of sight, until an update drops it as no longer living or a
// new scene clears the list.
bool EnemySight::seen(const kit::EnemyController* enemy) const {
    return std::any_of(known_.begin(), known_.end(),
                       [enemy](const Known& k) { return k.enemy.get() == enemy; });
}

bool EnemySight::inSight(const kit::EnemyController* enemy) const {
    return std::any_of(known_.begin(), known_.end(),
                       [enemy](const Known& k) { return k.enemy.get() == enemy && k.inSight; });
}

}  // namespace app
