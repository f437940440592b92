// Crosshair subscriptions and the per-frame choice of crosshair.
#include "mission/player_crosshair.h"

#include "events/events.h"
#include "platform/kit/enemy_controller.h"

void PlayerCrosshair::follow(bool on) {
    Events::SceneLoaded.follow(on, this, &PlayerCrosshair::show);
    Events::GamePaused.follow(on, this, &PlayerCrosshair::hide);
    Events::GameResumed.follow(on, this, &PlayerCrosshair::show);
    Events::PlayerDied.follow(on, this, &PlayerCrosshair::hide);
}

// The player is looked up once and kept as a handle; update() resolves the handle again each frame
// and skips the aim when it gives null.
void PlayerCrosshair::start() {
    _player = kit::PlayerController::of(engine());
}

void PlayerCrosshair::update() {
    CanvasElement::update();
    // After the player's death the crosshairs keep the state they had.
    if (const kit::PlayerController* p = _player.get(); p && p->isAlive()) updateAim(*p);
}

// The hiding conditions are tested before the aim, so they win even over an enemy. Running counts
// only while showCrosshairWhileRunning is off, and a null weapon just skips the scope test.
void PlayerCrosshair::updateAim(const kit::PlayerController& p) {
    const kit::WeaponStats* weapon = p.currentWeapon();
    const bool hidden = (!showCrosshairWhileRunning && p.isRunning()) || p.isUnarmed() ||
                        p.isThrowingGrenade() || p.isDriving() ||
                        (p.isAiming() && weapon && weapon->scopeFirstPerson);
    if (hidden) {
        draw(false, false);
        return;
    }
    // One of the two is on: a hit below an enemy gives draw(false, true), no hit at all gives
    // draw(true, false).
    const bool onEnemy = isHostile(p.aimHitObject());
    draw(!onEnemy, onEnemy);
}

bool PlayerCrosshair::isHostile(const engine::GameObject* aimHit) {
    if (!aimHit) return false;
    if (aimHit->getComponentInParent<kit::EnemyController>()) return true;
    // The kit has no zombies; their controller would be tested here, after the enemy's.
    return false;
}

// Each image is checked separately, so a missing one does not stop the other.
void PlayerCrosshair::draw(bool peaceful, bool enemy) {
    if (engine::Image* i = peacefulCrosshair.get()) i->enabledImage = peaceful;
    if (engine::Image* i = enemyCrosshair.get()) i->enabledImage = enemy;
}
