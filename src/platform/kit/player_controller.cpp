// The player character: look, movement against the scene's boxes, aim, fire, reload, weapon slots,
// health and death, with the kit's events for each of them.
#include "platform/kit/player_controller.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "events/events.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/character_body.h"
#include "platform/kit/combat_rules.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/soldier_figure.h"

namespace kit {

using engine::Vec3;

namespace {
// Preference entry holding the tag of the saved weapon; buildLoadout looks the tag up in the
// weapon table.
constexpr const char* kWeaponKey = "Weapon";
// Degrees up or down. Stopping short of 90 keeps cos(pitch) above zero, so aimDirection always has
// a horizontal part and the heading stays defined.
constexpr float kMaxPitch = 70;
// The aim ray starts over the right shoulder, where the third-person camera's centre line runs.
constexpr float kShoulderRight = 0.55f;
constexpr float kAimRayLength = 200;
constexpr float kAimMoveFactor = 0.6f;
constexpr float kAimSpreadFactor = 0.5f;
constexpr float kSwapSeconds = 0.25f;
constexpr float kWalkStepSeconds = 0.45f;
constexpr float kRunStepSeconds = 0.32f;
// A long frame fires at most this many shots, so a stall never empties a magazine at once.
constexpr int kMaxShotsPerFrame = 4;
// Shots kept for the impacts they leave; a second's worth of the fastest gun.
constexpr size_t kRecentShots = 14;

using engine::flatForward;
using engine::flatRight;
using engine::wrapDegrees;

// Exact comparison is enough because syncFromTransform compares against a value read back from the
// same transform, not one computed afresh.
bool sameRotation(engine::Quat a, engine::Quat b) {
    return a.w == b.w && a.x == b.x && a.y == b.y && a.z == b.z;
}

// Without a mission world the span is empty, and movement then meets only the ground plane.
std::span<const Obstacle> worldObstacles(const engine::Engine& e) {
    if (MissionWorld* world = MissionWorld::of(e)) return world->obstacles();
    return {};
}

// The engine's record of its scene's player.
struct ScenePlayer {
    engine::Handle<PlayerController> player;
};

// The subtraction gives a table index only for pointers into weapons(); loadout_ holds such
// pointers or null, and null maps to -1.
int chooserIndex(const WeaponStats* w) {
    return w ? static_cast<int>(w - weapons().data()) : -1;
}
}  // namespace

PlayerController* PlayerController::of(const engine::Engine& e) {
    const ScenePlayer* scene = e.findService<ScenePlayer>();
    return scene ? scene->player.get() : nullptr;
}

// ---------------------------------------------------------------- queries

const WeaponStats* PlayerController::currentWeapon() const {
    // Slots fill from the front and the rest stay null, so a valid index can still yield no
    // weapon; callers must test for null.
    if (currentSlot_ < 0 || currentSlot_ >= static_cast<int>(loadout_.size())) return nullptr;
    return loadout_[static_cast<size_t>(currentSlot_)];
}

// Share of the reload already done: with a reload time of 2 s and 0.5 s left it is 1 - 0.25 =
// 0.75. It is 0 when no reload runs, and the 1e-3 floor matches startReload and avoids a division
// by zero.
float PlayerController::reloadShare() const {
    const WeaponStats* w = currentWeapon();
    if (!w || reloadLeft_ <= 0) return 0;
    return std::clamp(1 - reloadLeft_ / std::max(w->reloadTime, 1e-3f), 0.0f, 1.0f);
}

int PlayerController::ammoInMagazine() const {
    return currentWeapon() ? ammo_[static_cast<size_t>(currentSlot_)] : 0;
}

Vec3 PlayerController::eyePosition() const {
    return transform().position() + Vec3{0, state_.crouching ? kPlayerCrouchEyeHeight : kPlayerEyeHeight, 0};
}

Vec3 PlayerController::aimOrigin() const {
    const WeaponStats* w = currentWeapon();
    // Through a scope the shot leaves from the eyes, where the scoped camera sits.
    if (aiming_ && w && w->scopeFirstPerson) return eyePosition();
    return eyePosition() + flatRight(yaw_) * kShoulderRight;
}

// Unit vector from yaw and pitch: yaw 0 looks along +z, yaw 90 along +x, and a positive pitch
// looks up.
Vec3 PlayerController::aimDirection() const {
    float y = yaw_ * engine::kDegToRad, p = pitch_ * engine::kDegToRad;
    return {std::sin(y) * std::cos(p), std::sin(p), std::cos(y) * std::cos(p)};
}

// ---------------------------------------------------------------- life cycle

void PlayerController::awake() {
    // The latest player to wake becomes the one that of() returns.
    engine().service<ScenePlayer>().player = this;
    Events::SwapWeaponRequested.subscribe(this, &PlayerController::onSwapWeaponRequested);
    for (size_t i = 0; i < gunshotClips_.size(); ++i) gunshotClips_[i].name = "gunshot_" + std::to_string(i);
    buildLoadout();
    state_.position = transform().position();
    state_.grounded = state_.position.y <= 1e-3f;
    yaw_ = transform().rotation().yawDegrees();
    // Recording the starting transform as already written keeps the first syncFromTransform from
    // mistaking it for an outside move.
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
    audio_ = gameObject().getComponent<engine::AudioSource>();
}

void PlayerController::start() {
    // Second lookup, for an audio source that was not there yet during awake.
    if (!audio_) audio_ = gameObject().getComponent<engine::AudioSource>();
    syncFromTransform();
}

void PlayerController::onDestroy() {
    Events::SwapWeaponRequested.unsubscribe(this, &PlayerController::onSwapWeaponRequested);
    // Clears the record only while it still names this player, so destroying an old player does
    // not unregister its replacement.
    if (auto* scene = engine().findService<ScenePlayer>(); scene && scene->player.get() == this)
        scene->player.reset();
}

void PlayerController::buildLoadout() {
    auto allowed = [this](int i) {
        return allowedWeapons.empty() ||
               std::find(allowedWeapons.begin(), allowedWeapons.end(), i) != allowedWeapons.end();
    };
    // The saved choice when the player may carry it, else the free gun; then the rest it may carry.
    const WeaponStats* saved = weaponByTag(engine().prefs().getString(kWeaponKey, ""));
    // The fallback gun is not checked against allowedWeapons, so slot 0 is filled even when the
    // saved weapon is missing or refused.
    int first = saved && allowed(chooserIndex(saved)) ? chooserIndex(saved) : defaultWeaponIndex();
    loadout_.fill(nullptr);
    size_t slot = 0;
    loadout_[slot++] = &weapons()[static_cast<size_t>(first)];
    // The other weapons follow in table order until the slots run out; skipping `first` keeps it
    // from appearing twice.
    for (int i = 0; i < kWeaponCount && slot < loadout_.size(); ++i)
        if (i != first && allowed(i)) loadout_[slot++] = &weapons()[static_cast<size_t>(i)];
    // ammo_ runs parallel to loadout_. Each slot keeps its own count, so a half-empty magazine is
    // still half empty after swapping away and back.
    for (size_t i = 0; i < loadout_.size(); ++i) ammo_[i] = loadout_[i] ? loadout_[i]->magazineSize : 0;
    currentSlot_ = 0;
    reloadLeft_ = 0;
    fireCooldown_ = 0;
}

// Adopts changes that other code made to the transform, found by comparing it with what was last
// written. A changed position also drops the velocity, so a moved character does not carry on its
// old fall; a changed rotation supplies only the yaw and leaves pitch_ alone.
void PlayerController::syncFromTransform() {
    Vec3 p = transform().position();
    if (!(p == writtenPosition_)) {
        state_.position = p;
        state_.velocity = {};
        state_.grounded = p.y <= 1e-3f;
        writtenPosition_ = p;
    }
    engine::Quat r = transform().rotation();
    if (!sameRotation(r, writtenRotation_)) {
        yaw_ = r.yawDegrees();
        writtenRotation_ = r;
    }
}

// Every change to state_.position or yaw_ has to end here, or the next syncFromTransform works
// from stale values. The transform is read back after the write, so any rounding inside it is not
// taken for an outside move.
void PlayerController::writeTransform() {
    transform().setPosition(state_.position);
    transform().setRotation(engine::Quat::euler(0, yaw_, 0));
    writtenPosition_ = transform().position();
    writtenRotation_ = transform().rotation();
}

// ---------------------------------------------------------------- the frame

void PlayerController::update() {
    syncFromTransform();
    // Sent before the dt and life checks, so the request also gets through while time stands still
    // or after death.
    if (controls.pause) Events::GamePauseRequested.call();
    float dt = engine().time().deltaTime;
    if (isAlive() && dt > 0) {
        // The order matters: aiming slows the walk and rules out running, the look sets the
        // heading that movement follows, and shots leave from the position reached this frame.
        if (controls.weaponSlot >= 0) swapWeapon(controls.weaponSlot);
        setAiming(controls.aim);
        updateLook();
        updateMovement();
        updateWeapon();
        updateHealing();
    } else if (!isAlive()) {
        running_ = moving_ = false;
    }
    // Also runs at dt 0, so the aim point stays current while paused, and comes after movement and
    // look so that it matches the final pose.
    if (isAlive()) updateAim();
    // What was pressed this frame has been acted on (or dropped while paused).
    controls.look = {};
    // Only one-time presses are cleared; move, run, aim and fire describe held controls and keep
    // their values.
    controls.reload = controls.jump = controls.crouchToggle = controls.pause = false;
    controls.weaponSlot = -1;
}

void PlayerController::updateLook() {
    setLook(yaw_ + controls.look.x, pitch_ + controls.look.y);
}

void PlayerController::updateMovement() {
    float dt = engine().time().deltaTime;
    if (controls.crouchToggle) {
        state_.crouching = !state_.crouching;
        (state_.crouching ? Events::PlayerCrouch : Events::PlayerStand).call();
    }
    engine::Vec2 m = controls.move;
    float len = m.length();
    // Input longer than 1 is scaled back, so (3, 4) becomes (0.6, 0.8) and diagonals are no
    // faster; shorter input keeps its length for slow walking. The negated test also catches NaN,
    // which like infinity becomes no movement.
    if (!(len <= 1)) m = len > 0 && std::isfinite(len) ? m * (1 / len) : engine::Vec2{};
    Vec3 wish = flatForward(yaw_) * m.y + flatRight(yaw_) * m.x;
    if (aiming_) wish *= kAimMoveFactor;
    // Holding fire stops the run even when no shot can leave, for instance during a reload.
    running_ = controls.run && m.length() > 0.1f && !aiming_ && !controls.fire && !state_.crouching;

    // Taken after the toggle, so when low cover refuses to let the character stand, PlayerStand is
    // followed by PlayerCrouch in the same frame.
    bool wasCrouching = state_.crouching;
    stepCharacter(state_, moveParams, wish, running_, controls.jump, dt, worldObstacles(engine()), 0);
    // Movement crouches the character under low cover by itself.
    if (state_.crouching != wasCrouching)
        (state_.crouching ? Events::PlayerCrouch : Events::PlayerStand).call();
    writeTransform();

    moving_ = state_.grounded && state_.velocity.flat().length() > kMovingSpeed;
    if (moving_) {
        footstepIn_ -= dt;
        if (footstepIn_ <= 0) {
            playSound(footstepClip_);
            footstepIn_ = running_ ? kRunStepSeconds : kWalkStepSeconds;
        }
    } else {
        // Capping the wait while standing or airborne makes the first footstep follow within 0.15
        // s of moving again, without a sound at every tiny stop.
        footstepIn_ = std::min(footstepIn_, 0.15f);
    }
}

void PlayerController::updateWeapon() {
    const WeaponStats* w = currentWeapon();
    if (!w) return;
    float dt = engine().time().deltaTime;
    size_t slot = static_cast<size_t>(currentSlot_);
    // The magazine fills only when the timer runs out, so a swap that zeroes the timer forfeits
    // the reload. An empty magazine reloads without a key press; a full one ignores the key.
    if (reloadLeft_ > 0) {
        reloadLeft_ -= dt;
        if (reloadLeft_ <= 0) {
            reloadLeft_ = 0;
            ammo_[slot] = w->magazineSize;
            Events::PlayerReloaded.call();
        }
    } else if (ammo_[slot] <= 0 || (controls.reload && ammo_[slot] < w->magazineSize)) {
        startReload();
    }

    // The cooldown may go below zero so that a late shot shortens the next wait: at 0.02 left, a
    // 0.05 s frame gives -0.03, and firing with a 0.1 s interval leaves 0.07. The rate of fire
    // thus does not depend on the frame rate.
    fireCooldown_ -= dt;
    if (controls.fire && reloadLeft_ <= 0) {
        for (int shots = 0; shots < kMaxShotsPerFrame && fireCooldown_ <= 0 && ammo_[slot] > 0; ++shots) {
            fireOnce();
            fireCooldown_ += w->fireInterval;
        }
        if (ammo_[slot] <= 0) startReload();
    }
    // No shots are stored up while the trigger rests.
    if (fireCooldown_ < 0) fireCooldown_ = 0;
}

void PlayerController::startReload() {
    const WeaponStats* w = currentWeapon();
    if (!w || reloadLeft_ > 0) return;
    // A positive timer is what marks a reload as running, so even a weapon with no reload time
    // gets a tiny one and finishes through updateWeapon.
    reloadLeft_ = std::max(w->reloadTime, 1e-3f);
    playSound(reloadClip_);
}

// Needs a weapon in the current slot and at least one round; updateWeapon checks both before
// calling.
void PlayerController::fireOnce() {
    size_t slot = static_cast<size_t>(currentSlot_);
    const WeaponStats& w = *loadout_[slot];
    --ammo_[slot];
    ++shotsFired_;

    engine::Engine& e = engine();
    Vec3 origin = aimOrigin();
    Vec3 aim = aimDirection();
    float spread = w.spreadDegrees * (aiming_ ? kAimSpreadFactor : 1.0f);
    Vec3 tracerEnd = origin + aim * w.range;
    bool hitEnemy = false, killed = false;
    ShotTrace trace;
    for (int pellet = 0; pellet < std::max(1, w.pellets); ++pellet) {
        float u = e.randomValue(), v = e.randomValue();
        Vec3 dir = spreadDirection(aim, spread, u, v);
        auto hit = e.physics().raycast(origin, dir, w.range, &gameObject());
        Vec3 end = hit ? hit->point : origin + dir * w.range;
        // Shown on the ground when the pellet would go into it first.
        float toGround = dir.y < -1e-4f ? -origin.y / dir.y : w.range + 1;
        auto* enemy = hit ? hit->object->getComponentInParent<EnemyController>() : nullptr;
        // The ground is the plane y = 0: from height 1.5 with dir.y = -0.1 it is reached after 15
        // units, ahead of a wall at 20. Level or rising pellets get range + 1 and so never count
        // as ground. A living enemy that was hit takes precedence over the ground.
        bool ground = toGround < (hit ? hit->distance : w.range) && !isLivingEnemy(enemy);
        if (ground) end = origin + dir * toGround;
        if (pellet == 0) tracerEnd = end;
        if (ground) {
            trace.impacts.push_back({end, {0, 1, 0}, {}, false});
        } else if (hit) {
            trace.impacts.push_back({end, surfaceNormal(*hit, dir), hit->object, isLivingEnemy(enemy)});
        }
        if (!hit || !isLivingEnemy(enemy)) continue;
        // The tracer follows the first pellet unless a later one is the first to hit an enemy.
        if (!hitEnemy) tracerEnd = end;
        hitEnemy = true;
        // Each pellet deals the full damage by itself. Life is tested again per pellet, so those
        // arriving after the kill only leave impacts.
        enemy->takeDamage(w.damage, transform().position());
        killed = killed || enemy->isDead();
    }
    // The shot shows from the end of the drawn barrel.
    const SoldierFigure* figure = gameObject().getComponent<SoldierFigure>();
    // The muzzle affects only the drawn trace; hits were already decided from the aim origin.
    // Without a posed figure, a point 0.7 ahead of and 0.3 below that origin stands in.
    Vec3 muzzle = figure && figure->posed() ? figure->muzzle() : origin + aim * 0.7f - Vec3{0, 0.3f, 0};
    trace.from = muzzle, trace.to = tracerEnd;
    trace.unscaledTime = e.time().unscaledTime;
    trace.hitEnemy = hitEnemy;
    // Copied before the trace is moved into recentShots_ below, which would leave it emptied.
    lastShot_ = trace;
    if (recentShots_.size() >= kRecentShots) recentShots_.erase(recentShots_.begin());
    recentShots_.push_back(std::move(trace));
    alertByGunfire(e, transform().position(), transform().position());
    int gun = chooserIndex(&w);
    if (gun >= 0 && gun < kWeaponCount) playSound(gunshotClips_[static_cast<size_t>(gun)]);
    if (hitEnemy) playSound(killed ? killConfirmClip_ : hitConfirmClip_);
    // Called last, so listeners find the ammunition, lastShot_ and recentShots_ already up to
    // date.
    Events::PlayerFire.call();
}

float PlayerController::secondsOutOfFire() const {
    return static_cast<float>(engine().time().time - lastShotAt_);
}

void PlayerController::updateHealing() {
    float healed = regeneratedHealth(health_, maxHealth_, secondsOutOfFire(), engine().time().deltaTime);
    // Unchanged health returns early, so the event does not fire every frame at full health.
    if (healed == health_) return;
    health_ = healed;
    Events::PlayerChangedHP.call();
}

void PlayerController::updateAim() {
    Vec3 origin = aimOrigin(), dir = aimDirection();
    // Uses its own fixed length rather than the weapon's range, so the aim point can lie farther
    // away than a shot reaches.
    auto hit = engine().physics().raycast(origin, dir, kAimRayLength, &gameObject());
    aimHit_ = hit ? hit->object : nullptr;
    aimPoint_ = hit ? hit->point : origin + dir * kAimRayLength;
}

void PlayerController::setAiming(bool on) {
    if (on == aiming_) return;
    aiming_ = on;
    (on ? Events::PlayerAimActivated : Events::PlayerAimDeactivated).call();
}

void PlayerController::playSound(const engine::AudioClip& clip) {
    if (engine::AudioSource* a = audio_.get()) a->playOneShot(clip);
}

// ---------------------------------------------------------------- actions

void PlayerController::noteShotAt() {
    lastShotAt_ = engine().time().time;
}

void PlayerController::takeDamage(float amount) {
    if (!isAlive()) return;
    float before = health_;
    health_ = applyDamage(health_, amount);
    // A hit that takes no health neither restarts the wait for healing nor sends an event.
    if (health_ == before) return;
    noteShotAt();
    Events::PlayerChangedHP.call();
    if (health_ > 0) return;
    health_ = 0;
    running_ = moving_ = false;
    reloadLeft_ = 0;
    setAiming(false);
    Events::PlayerDied.call();
}

void PlayerController::takeDamage(float amount, engine::Vec3 fromPosition) {
    if (!isAlive()) return;
    // Stored before the damage is applied, so handlers of the health and death events can already
    // read where the hit came from.
    lastDamageFrom_ = fromPosition;
    lastDamageTime_ = engine().time().unscaledTime;
    takeDamage(amount);
}

void PlayerController::swapWeapon(int slot) {
    if (slot < 0 || slot >= static_cast<int>(loadout_.size()) || !loadout_[static_cast<size_t>(slot)]) return;
    if (!isAlive() || slot == currentSlot_) return;
    currentSlot_ = slot;
    reloadLeft_ = 0;
    // Taking the larger value means a swap cannot shorten a slow gun's wait: 0.8 s left stays 0.8,
    // while 0.1 becomes 0.25.
    fireCooldown_ = std::max(fireCooldown_, kSwapSeconds);
    Events::PlayerChangedWeapon.call();
}

void PlayerController::onSwapWeaponRequested(int slot) {
    swapWeapon(slot);
}

void PlayerController::setLook(float yawDeg, float pitchDeg) {
    // Keep a move that another script gave the transform; only the heading changes here.
    syncFromTransform();
    // Each angle is checked separately, so a non-finite yaw or pitch leaves that one unchanged and
    // still lets the other through.
    if (std::isfinite(yawDeg)) yaw_ = wrapDegrees(yawDeg);
    if (std::isfinite(pitchDeg)) pitch_ = std::clamp(pitchDeg, -kMaxPitch, kMaxPitch);
    writeTransform();
}

void PlayerController::aimAt(Vec3 worldPoint) {
    // The origin sits beside the head and turns with the look, so settle it in a few passes.
    for (int pass = 0; pass < 3; ++pass) {
        Vec3 d = worldPoint - aimOrigin();
        float flat = std::sqrt(d.x * d.x + d.z * d.z);
        if (flat < 1e-4f && std::fabs(d.y) < 1e-4f) break;
        // A point straight above or below has no heading, so the current yaw is kept. setLook
        // still clamps the pitch, so very steep points are only approached.
        float yaw = flat > 1e-4f ? std::atan2(d.x, d.z) * engine::kRadToDeg : yaw_;
        setLook(yaw, std::atan2(d.y, flat) * engine::kRadToDeg);
    }
}

void PlayerController::teleport(Vec3 feet) {
    if (!std::isfinite(feet.x) || !std::isfinite(feet.y) || !std::isfinite(feet.z)) return;
    // The target height is discarded: the feet go to the ground plane, and resolveCapsule then
    // pushes them sideways out of overlapping boxes, using the height of the current stance.
    feet.y = 0;
    float height = state_.crouching ? moveParams.crouchHeight : moveParams.height;
    state_.position = resolveCapsule(feet, moveParams.radius, height, worldObstacles(engine()));
    state_.velocity = {};
    state_.grounded = true;
    writeTransform();
}

}  // namespace kit
