// The registry of the 59 named events through which the gameplay kit and the HUD and menu scripts talk.
// Every event is created with its field's name before first use; the registry lives for the whole process.
#pragma once

#include <vector>

#include "events/event.h"

namespace kit {
// Forward declarations are enough because the events below carry only pointers to these types, so
// whoever includes this header doesn't pull in the kit's own headers. A subscriber that looks
// inside a payload must include the full class itself.
class EnemyController;
class PlayerWeapon;
class EnemyBullet;
class ZombieController;
}  // namespace kit

// Senders and subscribers meet at these static fields, which, being inline, are one shared object
// each across the whole program. A call runs its subscribers synchronously, latest first:
// subscribe A, then B, and a call runs B, then A, before it returns. Subscriptions are not tied to
// a scene. One made from an object and a method keeps a bare pointer to that object, so the object
// must unsubscribe before it is destroyed. There is no locking, so subscribing and calling must
// not overlap on different threads.
struct Events {
    static inline Event ApplicationPaused{"ApplicationPaused"};
    static inline Event ApplicationResumed{"ApplicationResumed"};
    static inline Event SceneLoaded{"SceneLoaded"};
    // The payload is a bare pointer that the event passes on and doesn't keep or own. A subscriber
    // that stores it for later must find out by other means whether the object still exists.
    static inline EventT<kit::EnemyController*> EnemyCreated{"EnemyCreated"};
    static inline EventT<kit::EnemyController*> EnemyKilled{"EnemyKilled"};
    // Without a payload, the call can't tell a subscriber which enemy was meant, unlike
    // EnemyKilled.
    static inline Event EnemyHeadshot{"EnemyHeadshot"};
    static inline Event GamePaused{"GamePaused"};
    static inline Event GameResumed{"GameResumed"};
    static inline Event GameFinished{"GameFinished"};
    static inline Event GameReplay{"GameReplay"};
    static inline Event GameLoadHomeScene{"GameLoadHomeScene"};
    static inline Event SceneUnload{"SceneUnload"};
    static inline Event JumpRequested{"JumpRequested"};
    static inline Event CrouchRequested{"CrouchRequested"};
    static inline Event FireRequested{"FireRequested"};
    static inline Event ReloadRequested{"ReloadRequested"};
    static inline Event AimActivateRequested{"AimActivateRequested"};
    static inline Event WeaponChooseStartRequest{"WeaponChooseStartRequest"};
    static inline Event WeaponChooseFinishRequest{"WeaponChooseFinishRequest"};
    // The int is passed by value, so with call(2) each subscriber gets its own 2 and can't change
    // what the next one sees. The event checks no range; that is left to the sender and the
    // subscribers.
    static inline EventT<int> SwapWeaponRequested{"SwapWeaponRequested"};
    static inline EventT<int> DropWeaponRequested{"DropWeaponRequested"};
    static inline Event UseVehicleRequested{"UseVehicleRequested"};
    static inline Event GrenadeStartThrowRequest{"GrenadeStartThrowRequest"};
    static inline Event GrenadeFinishThrowRequest{"GrenadeFinishThrowRequest"};
    static inline Event GamePauseRequested{"GamePauseRequested"};
    static inline Event GameResumeRequested{"GameResumeRequested"};
    static inline Event GameReplayRequested{"GameReplayRequested"};
    static inline Event GameLoadHomeSceneRequested{"GameLoadHomeSceneRequested"};
    static inline Event GameCompleteRequested{"GameCompleteRequested"};
    static inline Event RequestMenu{"RequestMenu"};
    static inline Event RequestMenuSettings{"RequestMenuSettings"};
    static inline Event RequestMenuWeapon{"RequestMenuWeapon"};
    static inline Event RequestMenuLocation{"RequestMenuLocation"};
    // Unlike the four menu requests above, this one needs an int. A method subscribed here must
    // accept one, or Callback::of rejects it at compile time.
    static inline EventT<int> RequestMenuDownloading{"RequestMenuDownloading"};
    static inline Event MenuClickSound{"MenuClickSound"};
    static inline Event PlayerAimActivated{"PlayerAimActivated"};
    static inline Event PlayerAimDeactivated{"PlayerAimDeactivated"};
    static inline Event PlayerStartGrenadeThrow{"PlayerStartGrenadeThrow"};
    static inline Event PlayerFinishGreandeThrow{"PlayerFinishGreandeThrow"};
    static inline EventT<kit::PlayerWeapon*> PlayerPickedUpWeapon{"PlayerPickedUpWeapon"};
    static inline EventT<kit::PlayerWeapon*> PlayerDropWeapon{"PlayerDropWeapon"};
    static inline Event PlayerHideWeapon{"PlayerHideWeapon"};
    static inline Event PlayerShowWeapon{"PlayerShowWeapon"};
    static inline Event PlayerChangedWeapon{"PlayerChangedWeapon"};
    static inline Event PlayerReloaded{"PlayerReloaded"};
    static inline Event PlayerStand{"PlayerStand"};
    static inline Event PlayerCrouch{"PlayerCrouch"};
    static inline Event PlayerFire{"PlayerFire"};
    static inline Event PlayerDied{"PlayerDied"};
    static inline Event PlayerDetectVehicle{"PlayerDetectVehicle"};
    static inline Event PlayerUndetectVehicle{"PlayerUndetectVehicle"};
    static inline Event PlayerGetInVehicle{"PlayerGetInVehicle"};
    static inline Event PlayerGetOutVehicle{"PlayerGetOutVehicle"};
    static inline Event PlayerChangedHP{"PlayerChangedHP"};
    static inline EventT<kit::EnemyBullet*> PlayerBulletHit{"PlayerBulletHit"};
    static inline EventT<kit::ZombieController*> PlayerZombieHit{"PlayerZombieHit"};
    static inline EventT<kit::ZombieController*> ZombieCreated{"ZombieCreated"};
    static inline EventT<kit::ZombieController*> ZobmieKilled{"ZobmieKilled"};
    static inline Event ZombieHeadshot{"ZombieHeadshot"};

    // Every event above, in declaration order.
    static const std::vector<IEvent*>& all();
    // Drops every subscription of every event, so that one test's subscribers do not hear the next's calls.
    static void clearAllSubscribers();
};
