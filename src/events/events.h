// The registry of the 59 named events through which the gameplay kit and the HUD and menu scripts talk.
// Every event is created with its field's name before first use; the registry lives for the whole process.
#pragma once

#include <vector>

#include "events/event.h"

namespace kit {
class EnemyController;
class PlayerWeapon;
class EnemyBullet;
class ZombieController;
}  // namespace kit

// Every event once, in order: its type and its name (the field's and the event's own).
#define IVR_EVENT_LIST(X)                               \
    X(Event, ApplicationPaused)                         \
    X(Event, ApplicationResumed)                        \
    X(Event, SceneLoaded)                               \
    X(EventT<kit::EnemyController*>, EnemyCreated)      \
    X(EventT<kit::EnemyController*>, EnemyKilled)       \
    X(Event, EnemyHeadshot)                             \
    X(Event, GamePaused)                                \
    X(Event, GameResumed)                               \
    X(Event, GameFinished)                              \
    X(Event, GameReplay)                                \
    X(Event, GameLoadHomeScene)                         \
    X(Event, SceneUnload)                               \
    X(Event, JumpRequested)                             \
    X(Event, CrouchRequested)                           \
    X(Event, FireRequested)                             \
    X(Event, ReloadRequested)                           \
    X(Event, AimActivateRequested)                      \
    X(Event, WeaponChooseStartRequest)                  \
    X(Event, WeaponChooseFinishRequest)                 \
    X(EventT<int>, SwapWeaponRequested)                 \
    X(EventT<int>, DropWeaponRequested)                 \
    X(Event, UseVehicleRequested)                       \
    X(Event, GrenadeStartThrowRequest)                  \
    X(Event, GrenadeFinishThrowRequest)                 \
    X(Event, GamePauseRequested)                        \
    X(Event, GameResumeRequested)                       \
    X(Event, GameReplayRequested)                       \
    X(Event, GameLoadHomeSceneRequested)                \
    X(Event, GameCompleteRequested)                     \
    X(Event, RequestMenu)                               \
    X(Event, RequestMenuSettings)                       \
    X(Event, RequestMenuWeapon)                         \
    X(Event, RequestMenuLocation)                       \
    X(EventT<int>, RequestMenuDownloading)              \
    X(Event, MenuClickSound)                            \
    X(Event, PlayerAimActivated)                        \
    X(Event, PlayerAimDeactivated)                      \
    X(Event, PlayerStartGrenadeThrow)                   \
    X(Event, PlayerFinishGreandeThrow)                  \
    X(EventT<kit::PlayerWeapon*>, PlayerPickedUpWeapon) \
    X(EventT<kit::PlayerWeapon*>, PlayerDropWeapon)     \
    X(Event, PlayerHideWeapon)                          \
    X(Event, PlayerShowWeapon)                          \
    X(Event, PlayerChangedWeapon)                       \
    X(Event, PlayerReloaded)                            \
    X(Event, PlayerStand)                               \
    X(Event, PlayerCrouch)                              \
    X(Event, PlayerFire)                                \
    X(Event, PlayerDied)                                \
    X(Event, PlayerDetectVehicle)                       \
    X(Event, PlayerUndetectVehicle)                     \
    X(Event, PlayerGetInVehicle)                        \
    X(Event, PlayerGetOutVehicle)                       \
    X(Event, PlayerChangedHP)                           \
    X(EventT<kit::EnemyBullet*>, PlayerBulletHit)       \
    X(EventT<kit::ZombieController*>, PlayerZombieHit)  \
    X(EventT<kit::ZombieController*>, ZombieCreated)    \
    X(EventT<kit::ZombieController*>, ZobmieKilled)     \
    X(Event, ZombieHeadshot)

struct Events {
#define IVR_DECLARE_EVENT(Type, name) static inline Type name{#name};
    IVR_EVENT_LIST(IVR_DECLARE_EVENT)
#undef IVR_DECLARE_EVENT

    // Every event of the list, in its order.
    static const std::vector<IEvent*>& all();
    // Drops every subscription of every event, so that one test's subscribers do not hear the next's calls.
    static void clearAllSubscribers();
};
