// The human-model bot's sight: the camera's picture, a clear line from the camera, a reaction time,
// and a memory of where each enemy was.
#include "app/drivers/human_eyes.h"

#include "platform/kit/character_body.h"
#include "platform/kit/mission_world.h"

namespace app {

using engine::Vec3;

// Keeps one belief and one timing track per enemy, both matched by index to the list given to
// look(). Clearing them makes the next look() start again from where the enemies then stand.
// belief() does no range check, so look() has to come first.
void HumanEyes::reset() {
    beliefs_.clear();
    tracks_.clear();
}

bool HumanEyes::inPicture(const engine::CameraView& view, Vec3 point) {
    engine::Vec2 at;
    if (!view.valid || !view.project(point, at)) return false;
    return at.x >= 0 && at.x <= view.screen.x && at.y >= 0 && at.y <= view.screen.y;
}

bool HumanEyes::shows(const engine::CameraView& view, const kit::EnemyController& enemy) {
    Vec3 feet = enemy.transform().position();
    if (engine::distance(feet, view.eye) > kSpotRange) return false;
    const kit::MissionWorld* world = kit::MissionWorld::of(enemy.engine());
    // One visible point is enough: an enemy with its chest behind cover but its eyes in the clear
    // is seen.
    for (float height : {kit::kEnemyChestHeight, kit::kEnemyEyeHeight}) {
        Vec3 p = feet + Vec3{0, height, 0};
        if (inPicture(view, p) && kit::clearShot(world, view.eye, p)) return true;
    }
    return false;
}

void HumanEyes::look(engine::Engine& e, const engine::CameraView& view,
                     const std::vector<engine::Handle<kit::EnemyController>>& enemies) {
    const double now = e.time().time;
    const double unscaledNow = e.time().unscaledTime;
    // Only a change of length rebuilds the beliefs, so a different list of equal length needs
    // reset() first.
    if (beliefs_.size() != enemies.size()) {
        beliefs_.assign(enemies.size(), {});
        tracks_.assign(enemies.size(), {});
        for (size_t i = 0; i < enemies.size(); ++i)
            if (const kit::EnemyController* enemy = enemies[i].get())
                beliefs_[i].where = enemy->transform().position();
    }
    std::uniform_real_distribution<float> spread(0, kReactionSpread);
    for (size_t i = 0; i < enemies.size(); ++i) {
        const kit::EnemyController* enemy = enemies[i].get();
        Belief& b = beliefs_[i];
        Track& t = tracks_[i];
        if (!kit::isLivingEnemy(enemy)) {
            b.inView = b.noticed = b.heard = false;
            continue;
        }
        b.inView = shows(view, *enemy);
        if (b.inView) {
            // A gap of 0.3 s keeps the running clock and its reaction time; one of 0.6 s exceeds
            // kLoseSeconds and draws a new reaction.
            if (t.inViewSince < 0 || now - t.lastInView > kLoseSeconds) {
                t.inViewSince = now;
                t.reaction = reaction_ + spread(rng_);
            }
            t.lastInView = now;
        }
        b.noticed = b.inView && now - t.inViewSince >= t.reaction;
        if (now - t.lastInView > kLoseSeconds) t.inViewSince = -1;
        // Shots are timed on the unscaled clock, sight on the scaled one, so the two must not be
        // mixed.
        b.heard = enemy->lastShotTime() >= 0 && unscaledNow - enemy->lastShotTime() <= kHeardSeconds;
        // An enemy in view but not yet noticed leaves the old position standing.
        if (b.noticed || b.heard) b.where = enemy->transform().position();
        if (b.noticed) b.seenAt = now;
    }
}

void HumanEyes::searchFor(size_t i, Vec3 found) {
    if (i < beliefs_.size()) beliefs_[i].where = found;
}

}  // namespace app
