// The kit's player character (one instance): moves on the ground against the scene's static colliders,
// looks, aims, fires, reloads, switches weapons, takes damage, heals out of fire and dies, raising the
// kit's events.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/kit/controls.h"
#include "platform/kit/movement.h"
#include "platform/kit/shot_trace.h"
#include "platform/kit/weapon_catalog.h"

namespace kit {

class PlayerController : public engine::Component {
public:
    // The player of the scene running in `engine`; null when that scene has none.
    static PlayerController* of(const engine::Engine& engine);

    // Device input, written each frame by the input mapper or by a bot; read in update.
    Controls controls;
    MoveParams moveParams;
    // Chooser indexes of the guns this player may carry (set by the scene from what was bought);
    // empty allows every gun.
    std::vector<int> allowedWeapons;

    // ---- queries the HUD and the game's scripts rely on
    bool isAlive() const { return health_ > 0; }
    bool isRunning() const { return running_; }
    // Walking, running or crouch-walking on the ground (not standing still).
    bool isMoving() const { return moving_; }
    // Metres per second over the ground.
    float groundSpeed() const { return state_.velocity.flat().length(); }
    bool isUnarmed() const { return currentSlot_ < 0; }
    bool isThrowingGrenade() const { return false; }
    bool isDriving() const { return false; }
    bool isAiming() const { return aiming_; }
    bool isCrouching() const { return state_.crouching; }
    bool isReloading() const { return reloadLeft_ > 0; }
    // How far through the reload, 0..1; 0 when not reloading.
    float reloadShare() const;
    // Seconds of game time until the running reload ends (0 when none runs).
    float reloadLeftSeconds() const { return std::max(reloadLeft_, 0.0f); }
    const WeaponStats* currentWeapon() const;
    int currentWeaponSlot() const { return currentSlot_; }
    int ammoInMagazine() const;
    // The object the aim ray hits (world geometry, an enemy's part, ...), or null.
    engine::GameObject* aimHitObject() const { return aimHit_.get(); }
    engine::Vec3 aimPoint() const { return aimPoint_; }
    float health() const { return health_; }
    float maxHealth() const { return maxHealth_; }
    // Game seconds since an enemy last shot at the player (hit or miss) or it was hurt.
    float secondsOutOfFire() const;
    float yawDegrees() const { return yaw_; }
    float pitchDegrees() const { return pitch_; }
    // World position of the eyes / the gun's muzzle; the aim ray starts at the camera.
    engine::Vec3 eyePosition() const;
    engine::Vec3 aimOrigin() const;
    engine::Vec3 aimDirection() const;
    const ShotTrace& lastShot() const { return lastShot_; }
    // The last few shots, oldest first, for the impacts that outlast the shot.
    const std::vector<ShotTrace>& recentShots() const { return recentShots_; }
    int shotsFired() const { return shotsFired_; }

    // ---- actions
    void takeDamage(float amount);  // PlayerChangedHP; PlayerDied when health reaches 0
    void noteShotAt();              // an enemy fired at the player: no healing for a while
    // A hit by a shooter at `fromPosition`, which the HUD shows as the direction of the damage.
    void takeDamage(float amount, engine::Vec3 fromPosition);
    // Where the last hit with a known shooter came from, and when (unscaled seconds; negative: none).
    engine::Vec3 lastDamageFrom() const { return lastDamageFrom_; }
    double lastDamageTime() const { return lastDamageTime_; }
    void swapWeapon(int slot);  // the weapon at that index of the loadout; out of range is ignored
    void setLook(float yawDeg, float pitchDeg);
    // Turns the aim straight at a world point (used by scripted runs and the bot).
    void aimAt(engine::Vec3 worldPoint);
    // Moves the character directly (scripted runs); keeps it on the ground.
    void teleport(engine::Vec3 feet);

    // The weapons this player carries, by slot; slot 0 is the gun named by the saved "Weapon".
    const std::array<const WeaponStats*, 9>& loadout() const { return loadout_; }
    // The step sound of the ground underfoot.
    void setFootstepClip(engine::AudioClip clip) { footstepClip_ = std::move(clip); }
    const engine::AudioClip& footstepClip() const { return footstepClip_; }

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void onSwapWeaponRequested(int slot);
    void buildLoadout();
    void updateLook();
    void updateMovement();
    void updateWeapon();
    void updateAim();
    void updateHealing();
    void fireOnce();
    void startReload();
    void setAiming(bool on);
    // Adopts a position or heading that another script gave the transform since the last frame.
    void syncFromTransform();
    void writeTransform();
    void playSound(const engine::AudioClip& clip);

    CharacterState state_;
    float health_ = 100, maxHealth_ = 100;
    double lastShotAt_ = -1e9;  // game time
    float yaw_ = 0, pitch_ = 0;
    bool running_ = false, aiming_ = false;
    int currentSlot_ = 0;
    std::array<const WeaponStats*, 9> loadout_{};
    std::array<int, 9> ammo_{};
    float fireCooldown_ = 0, reloadLeft_ = 0;
    engine::Handle<engine::GameObject> aimHit_;
    engine::Vec3 aimPoint_;
    ShotTrace lastShot_;
    std::vector<ShotTrace> recentShots_;
    int shotsFired_ = 0;
    engine::Vec3 lastDamageFrom_;
    double lastDamageTime_ = -1;
    bool moving_ = false;
    float footstepIn_ = 0;
    engine::Vec3 writtenPosition_;
    engine::Quat writtenRotation_;
    engine::Handle<engine::AudioSource> audio_;
    engine::AudioClip footstepClip_{"footstep"}, reloadClip_{"reload"};
    engine::AudioClip hitConfirmClip_{"hit_confirm", 0.09f}, killConfirmClip_{"kill_confirm", 0.5f};
    std::array<engine::AudioClip, kWeaponCount> gunshotClips_;
};

}  // namespace kit
