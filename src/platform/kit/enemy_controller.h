// The kit's enemy soldier: stands or patrols until it sees the player in front of it, is hit or hears
// gunfire, then closes on where it last knew the player to be, around obstacles, and shoots once it
// sees the player and has reacted. Health on the 100 scale with health-changed and died notifications.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/handle.h"
#include "platform/engine/math.h"
#include "platform/kit/combat_rules.h"
#include "platform/kit/shot_trace.h"

namespace kit {

class EnemyController : public engine::Component {
public:
    // Search: at the place it last knew of the player, looking around before it stands guard again.
    enum class State { Idle, Patrol, Alert, Chase, Attack, Search, Dead };

    float startHealth = 100;
    std::vector<engine::Vec3> patrolPoints;  // world points; empty: stands guard
    int level = 1;                           // difficulty; set from the running mission

    float health() const { return health_; }
    bool isDead() const { return state_ == State::Dead; }
    State state() const { return state_; }
    engine::Vec3 muzzlePosition() const;
    double lastShotTime() const { return lastShotTime_; }  // unscaled time of the last shot, for effects
    double lastHitTime() const { return lastHitTime_; }    // unscaled time it was last hit
    // Game time of its last shout (on becoming aware of the player, or spotting it again); -1 before.
    double lastShoutTime() const { return lastShoutTime_; }
    // Knows of the player: turning to it, closing in, shooting or searching.
    bool isAware() const;
    // Whether its last look found the player, and how much of the player's body it saw.
    bool seesPlayer() const { return seesPlayer_; }
    float playerExposure() const { return exposure_; }
    // Where it believes the player to be.
    engine::Vec3 lastKnownPlayerPosition() const { return lastKnown_; }
    // Its last shot as shown: to the player when it hit, past the player into what lies behind when not.
    const ShotTrace& lastShot() const { return lastShot_; }

    // Parameterless callbacks, added by the health bar.
    void addHealthChangedListener(std::function<void()> f) { healthChanged_.push_back(std::move(f)); }
    void addDiedListener(std::function<void()> f) { died_.push_back(std::move(f)); }

    // A hit from the player; alerts the enemy. Health below 0 is clamped; the second death does nothing.
    void takeDamage(float amount, engine::Vec3 fromPosition);
    // Gunfire heard from `origin`; an enemy within its level's hearing range turns to and closes on
    // `threat`.
    void hearGunfire(engine::Vec3 origin, engine::Vec3 threat);

    void start() override;
    void update() override;
    void onEnable() override;

private:
    void die();
    void think();
    void moveAlong(float speed);
    void shootAtPlayer();
    void traceShot(engine::Vec3 target, bool hit);
    void enter(State s);
    void alertTo(engine::Vec3 threat);
    void checkSight();
    void shoutOnSpotting();
    void faceTowards(engine::Vec3 point, float dt);
    void setPath(engine::Vec3 goal);
    float firingRange() const;

    float health_ = 100;
    State state_ = State::Idle;
    EnemyDifficulty difficulty_;
    std::vector<std::function<void()>> healthChanged_, died_;
    std::vector<engine::Vec3> path_;
    size_t pathIndex_ = 0;
    int patrolIndex_ = 0;
    float repathIn_ = 0, reactionLeft_ = 0, fireCooldown_ = 0, sightCheckIn_ = 0;
    bool seesPlayer_ = false;
    double lastShotTime_ = -1, lastHitTime_ = -1, lastShoutTime_ = -1;
    bool wasAware_ = false, sawPlayer_ = false;
    int shouts_ = 0;
    ShotTrace lastShot_;
    bool initialised_ = false;
    int difficultyLevel_ = 0;
    float playerDistance_ = 0;
    float fallLeft_ = 0;
    float alertLeft_ = 0, searchLeft_ = 0, exposure_ = 0;
    engine::Vec3 lastKnown_;
    engine::Quat standingRotation_;
};

// An enemy that still fights: there, not dead, and its controller active and enabled. Shots, bots,
// scripted kills and the front end's markers all ask this one question.
inline bool isLivingEnemy(const EnemyController* enemy) {
    return enemy && !enemy->isDead() && enemy->isActiveAndEnabled();
}

// A shot fired at `origin`: every living enemy of the scene within hearing range learns of `threat`.
void alertByGunfire(engine::Engine& engine, engine::Vec3 origin, engine::Vec3 threat);

}  // namespace kit
