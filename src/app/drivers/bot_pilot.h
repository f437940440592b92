// The autoplay bot's hands in a mission: each frame it reads what the player could see and writes the
// kit's controls (move, look, aim, fire, reload, run, crouch) to hunt the level's enemies on foot.
// By default it knows every enemy and aims perfectly; as a human model it knows only what its eyes
// tell it and aims with a person's hand.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/drivers/human_aim.h"
#include "app/drivers/human_eyes.h"
#include "platform/engine/engine.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"

namespace app {

// Where a person ranks a gun among those worth saving for, worst first (the free pistol is 0); -1 for
// a gun no one saves for. Each beats the ones before it in this game's fights.
int gunPreference(std::string_view tag);

class BotPilot {
public:
    // Forgets everything about the last mission; call when a mission scene has loaded.
    void reset();
    // Writes the player's controls for the coming frame. Does nothing where there is no living player.
    void step(engine::Engine& engine);
    // Takes the hands off: no fire, no aim, no movement.
    void release(engine::Engine& engine);
    // Plays with a person's limits from now on; `seed` drives the hand's and the eyes' chance.
    void playAsHuman(uint32_t seed);
    bool human() const { return human_; }
    // As a human, on a phone's touch controls: a slower reaction, a thumb's drag that never flicks, and
    // fire only once the crosshair is seen on the target (the thumb may not turn as far as it meant).
    void playAsThumb(uint32_t seed);
    bool thumb() const { return thumb_; }
    // The sights are near the target being fought (within a few of its widths): a thumb on FIRE stays.
    bool nearTarget() const { return nearTarget_; }
    // Game seconds of this mission spent fighting an enemy in sight (turning on it, aiming, firing).
    double fightSeconds() const { return fightSeconds_; }

    // Optional diagnostics: called with one line per decision the pilot makes.
    std::function<void(const std::string&)> trace;

private:
    struct Foe {
        kit::EnemyController* enemy = nullptr;
        size_t index = 0;  // in all_
        engine::Vec3 feet;
        float distance = 0;    // from the player, on the ground plane
        float sight = 0;       // how far it sees at its level
        bool visible = false;  // a clear shot from the player's gun to its chest
        bool aware = false;    // it knows where the player is
        bool shooting = false;
        bool seesPlayer = false;  // our estimate: within its sight with a clear line to us
    };
    // Where the player stands and looks from this frame, and how far the gun in hand reaches.
    struct Vantage {
        engine::Vec3 feet;
        bool crouched = false;
        engine::Vec3 chest;
        float reach = 0;
    };
    struct SightMemo {
        bool visible = false, seesPlayer = false;
        int64_t checkedAt = -1;
    };
    // Retreat: out of the sight of a group that shoots at it, to meet them one at a time.
    enum class Mode { Hunt, Engage, Retreat };

    void gatherEnemies(engine::Engine& e);
    void chooseGun(kit::PlayerController& p);
    void perceive(kit::PlayerController& p);
    void perceiveAsHuman(kit::PlayerController& p);
    static Vantage vantageOf(const kit::PlayerController& p);
    // A foe standing at `feet` as seen from `v`; what it is doing and what it sees are left to the caller.
    Foe foeAt(size_t index, engine::Vec3 feet, const Vantage& v) const;
    // A clear shot from the player's gun to the foe's chest, within the gun's reach.
    bool canHit(const Vantage& v, const Foe& f) const;
    // Our estimate of whether an aware foe sees the player; `visible` (we see it) settles the line.
    bool seesPlayer(const Vantage& v, const Foe& f, bool visible) const;
    void engage(kit::PlayerController& p, kit::EnemyController& target, float dt);
    // Hurt and seen by no one: time to let the health come back rather than walk into a fight.
    bool recovering(const kit::PlayerController& p) const;
    void decide(kit::PlayerController& p);
    void act(kit::PlayerController& p, float dt);
    Foe* chooseTarget();
    bool planFiringSpot(kit::PlayerController& p, const Foe& target);
    bool planPath(kit::PlayerController& p, engine::Vec3 goal);
    // Too many guns on it: walks to the nearest spot no enemy that knows of it can see. False when
    // there is no such spot near.
    bool planRetreat(kit::PlayerController& p);
    void strafe(kit::PlayerController& p, engine::Vec3 chest, float newYaw);
    bool backOff(kit::PlayerController& p, engine::Vec3 chest, float newYaw);
    void followPath(kit::PlayerController& p, float newYaw, bool hurry);
    // Turns the look towards a point at a hand's speed; returns the degrees still off after this frame.
    float turnTowards(kit::PlayerController& p, engine::Vec3 point, float dt, float& newYaw);
    // The yaw and pitch, in degrees, from the current look to where the gun should point at `point`.
    engine::Vec2 offTo(kit::PlayerController& p, engine::Vec3 point) const;
    // Where the gun's shots start for a player standing (or crouching) at `feet` facing `towards`.
    engine::Vec3 gunOrigin(engine::Vec3 feet, bool crouched, engine::Vec3 towards) const;
    bool robustShot(engine::Vec3 spot, engine::Vec3 chest) const;
    int exposureAt(engine::Vec3 spot, const kit::EnemyController* except, bool onlyAware) const;
    void note(const std::string& line) const;

    const kit::MissionWorld* world_ = nullptr;  // this frame's mission world
    int sceneSerial_ = -1;
    int64_t frame_ = 0;
    std::vector<engine::Handle<kit::EnemyController>> all_;
    std::vector<Foe> foes_;        // the living ones, as last perceived
    std::vector<SightMemo> memo_;  // by index of all_
    Mode mode_ = Mode::Hunt;
    engine::Handle<kit::EnemyController> target_;
    engine::Handle<kit::EnemyController> huntTarget_;
    std::vector<engine::Vec3> path_;
    size_t pathIndex_ = 0;
    engine::Vec3 goal_;
    bool haveGoal_ = false;
    int64_t plannedAt_ = -1000000;
    int64_t retreatedAt_ = -1000000;
    engine::Vec3 lastPos_;
    int64_t lastProgressFrame_ = 0;
    float shoulder_ = 0.55f;
    bool wantCrouch_ = false;
    int64_t crouchChangedAt_ = -1000;
    // The last health seen and the frame it last fell: a hit says that someone sees the player.
    float lastHealth_ = 0;
    int64_t hurtAt_ = -1000;
    std::vector<engine::Vec3> failedSpots_;
    engine::Vec3 strafeAnchor_;
    int64_t strafeSince_ = -1000, strafeFlipAt_ = 0;
    float strafeSign_ = 1;

    bool human_ = false;
    bool thumb_ = false;
    bool nearTarget_ = false;
    double fightSeconds_ = 0;
    HumanEyes eyes_;
    HumanAim aim_;
    engine::CameraView view_;
    engine::Handle<kit::EnemyController> aimedAt_;
    engine::Vec3 trackedChest_;  // where the eye follows the target, a moment behind it
};

}  // namespace app
