// The enemy soldier's senses and behaviour: a sight check on a timer (field of view, walls, how much of
// the player shows), hearing gunfire, chase to the last known place along the navigation grid, a search
// there, shots after a reaction time with the level's aim, and death with its notifications and fall.
#include "platform/kit/enemy_controller.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <string>

#include "events/events.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/kit/character_body.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/soldier_figure.h"

namespace kit {

using engine::Vec3;

namespace {
constexpr float kSightInterval = 0.2f;
constexpr float kRepathInterval = 0.5f;
// Closes in to this share of its sight range before it opens fire, and gives up the firing spot
// only beyond the larger share, so it does not dither on the edge.
constexpr float kFiringRangeShare = 0.6f;
constexpr float kLoseRangeShare = 0.9f;
constexpr float kKeepDistance = 2.0f;
constexpr float kAlertSeconds = 0.3f;
constexpr float kTurnDegreesPerSecond = 540;
constexpr float kPatrolSpeedShare = 0.5f;
constexpr float kFallSeconds = 0.4f;
constexpr float kSearchSeconds = 6.0f;
constexpr float kSearchTurnDegreesPerSecond = 90;
const Vec3 kMuzzleLocal{0.28f, 1.25f, 0.75f};
const engine::AudioClip kShotClip{"enemy_gunshot"};
// A shout on becoming aware of the player; seeing it again after losing it earns another only after
// a while, so that a player ducking in and out of cover does not set off a chorus.
constexpr double kMinShoutGap = 1.5;
constexpr double kRespotShoutGap = 6.0;
constexpr float kShoutVolume = 0.9f;
constexpr int kShoutVariants = 3;

float fract(float v) {
    return v - std::floor(v);
}
}  // namespace

Vec3 EnemyController::muzzlePosition() const {
    // The end of the drawn barrel when the enemy has a figure.
    if (const SoldierFigure* figure = gameObject().getComponent<SoldierFigure>(); figure && figure->posed())
        return figure->muzzle();
    return transform().transformPoint(kMuzzleLocal);
}

float EnemyController::firingRange() const {
    return difficulty_.sightRange * kFiringRangeShare;
}

void EnemyController::onEnable() {
    if (!initialised_) {
        initialised_ = true;
        health_ = startHealth;
    }
    // Spread the enemies' sight checks over the interval, the same way on every run.
    Vec3 p = transform().position();
    sightCheckIn_ = kSightInterval * fract(p.x * 0.37f + p.z * 0.61f);
}

void EnemyController::start() {
    difficulty_ = difficultyForLevel(level);
    difficultyLevel_ = level;
    if (state_ == State::Idle && !patrolPoints.empty()) enter(State::Patrol);
    Events::EnemyCreated.call(this);
}

void EnemyController::update() {
    float dt = engine().time().deltaTime;
    if (!(dt > 0)) return;
    if (state_ == State::Dead) {
        if (fallLeft_ > 0) {
            fallLeft_ = std::max(0.0f, fallLeft_ - dt);
            float t = 1 - fallLeft_ / kFallSeconds;
            transform().setRotation(standingRotation_ * engine::Quat::angleAxis(90 * t, Vec3::right()));
        }
        return;
    }
    if (difficultyLevel_ != level) {
        difficulty_ = difficultyForLevel(level);
        difficultyLevel_ = level;
    }
    checkSight();
    think();
    shoutOnSpotting();
}

void EnemyController::shoutOnSpotting() {
    const bool aware = isAware();
    const double now = engine().time().time;
    const double since = lastShoutTime_ < 0 ? 1e9 : now - lastShoutTime_;
    bool spotted = (aware && !wasAware_) || (seesPlayer_ && !sawPlayer_ && since > kRespotShoutGap);
    wasAware_ = aware;
    sawPlayer_ = seesPlayer_;
    if (!spotted || since < kMinShoutGap) return;
    lastShoutTime_ = now;
    // Each soldier starts on its own one of the shouts, the same on every run.
    Vec3 p = transform().position();
    int variant =
        (static_cast<int>(fract(p.x * 0.71f + p.z * 0.29f) * kShoutVariants) + shouts_++) % kShoutVariants;
    engine::AudioClip shout{"shout_" + std::to_string(variant), 0.5f};
    engine().audio().playClipAtPoint(shout, p + Vec3{0, kEnemyEyeHeight, 0}, kShoutVolume);
}

bool EnemyController::isAware() const {
    return state_ == State::Alert || state_ == State::Chase || state_ == State::Attack ||
           state_ == State::Search;
}

void EnemyController::checkSight() {
    PlayerController* player = PlayerController::of(engine());
    if (!player || !player->isAlive()) {
        seesPlayer_ = false;
        return;
    }
    Vec3 eye = transform().position() + Vec3{0, kEnemyEyeHeight, 0};
    Vec3 feet = player->transform().position();
    bool crouched = player->isCrouching();
    Vec3 chest = feet + Vec3{0, crouched ? kPlayerCrouchChestHeight : kPlayerChestHeight, 0};
    playerDistance_ = engine::distance(eye, chest);
    sightCheckIn_ -= engine().time().deltaTime;
    if (sightCheckIn_ > 0) return;
    sightCheckIn_ = std::max(sightCheckIn_ + kSightInterval, 0.0f);
    seesPlayer_ = false;
    exposure_ = 0;
    if (!canNotice(eye, transform().rotation().yawDegrees(), chest, difficulty_.sightRange, isAware()))
        return;
    // Head, chest and hips: cover that hides some of them spoils the aim, cover that hides all of
    // them hides the player.
    const Vec3 body[] = {feet + Vec3{0, crouched ? kPlayerCrouchEyeHeight : kPlayerEyeHeight, 0}, chest,
                         feet + Vec3{0, crouched ? 0.45f : 0.8f, 0}};
    MissionWorld* world = MissionWorld::of(engine());
    exposure_ = world ? visibleShare(eye, body, world->obstacles()) : 1.0f;
    seesPlayer_ = exposure_ > 0;
    if (seesPlayer_) lastKnown_ = feet;
}

void EnemyController::alertTo(Vec3 threat) {
    lastKnown_ = threat;
    if (state_ == State::Idle || state_ == State::Patrol) {
        enter(State::Alert);
    } else if (state_ == State::Search) {
        enter(State::Chase);
    }
}

void EnemyController::hearGunfire(Vec3 origin, Vec3 threat) {
    if (isDead() || !isActiveAndEnabled()) return;
    if (engine::distance(transform().position(), origin) > difficulty_.hearingRange) return;
    // One that sees the player already knows better than a sound can tell it.
    if (state_ == State::Attack) return;
    alertTo(threat);
}

void alertByGunfire(engine::Engine& e, Vec3 origin, Vec3 threat) {
    for (EnemyController* enemy : e.findObjectsOfType<EnemyController>()) enemy->hearGunfire(origin, threat);
}

void EnemyController::enter(State s) {
    state_ = s;
    switch (s) {
        case State::Alert:
            alertLeft_ = kAlertSeconds;
            break;
        case State::Attack:
            reactionLeft_ = difficulty_.reactionTime;
            fireCooldown_ = 0;
            break;
        case State::Chase:
            repathIn_ = 0;
            break;
        case State::Patrol:
            repathIn_ = 0;
            pathIndex_ = path_.size();
            break;
        case State::Idle:
            path_.clear();
            break;
        case State::Search:
            searchLeft_ = kSearchSeconds;
            path_.clear();
            break;
        case State::Dead:
            break;
    }
}

void EnemyController::think() {
    float dt = engine().time().deltaTime;
    PlayerController* player = PlayerController::of(engine());
    bool playerAlive = player && player->isAlive();
    Vec3 playerPos = player ? player->transform().position() : Vec3{};
    if (!playerAlive && isAware()) {
        enter(State::Idle);
        return;
    }

    switch (state_) {
        case State::Idle:
            if (seesPlayer_) alertTo(playerPos);
            break;
        case State::Patrol:
            if (seesPlayer_) {
                alertTo(playerPos);
                break;
            }
            if (pathIndex_ >= path_.size() && !patrolPoints.empty()) {
                repathIn_ -= dt;
                if (repathIn_ <= 0) {
                    patrolIndex_ = (patrolIndex_ + 1) % static_cast<int>(patrolPoints.size());
                    setPath(patrolPoints[static_cast<size_t>(patrolIndex_)]);
                    repathIn_ = kRepathInterval;
                }
            }
            moveAlong(difficulty_.moveSpeed * kPatrolSpeedShare);
            break;
        case State::Alert:
            faceTowards(lastKnown_, dt);
            alertLeft_ -= dt;
            if (alertLeft_ > 0) break;
            enter(seesPlayer_ && playerDistance_ <= firingRange() ? State::Attack : State::Chase);
            break;
        case State::Chase:
            if (seesPlayer_ && playerDistance_ <= firingRange()) {
                enter(State::Attack);
                break;
            }
            repathIn_ -= dt;
            if (repathIn_ <= 0) {
                setPath(lastKnown_);
                repathIn_ = kRepathInterval;
            }
            if (engine::distance(transform().position().flat(), lastKnown_.flat()) > kKeepDistance &&
                pathIndex_ < path_.size()) {
                moveAlong(difficulty_.moveSpeed);
            } else if (seesPlayer_) {
                faceTowards(playerPos, dt);
            } else {
                // There, and nobody in sight.
                enter(State::Search);
            }
            break;
        case State::Attack:
            if (!seesPlayer_ || playerDistance_ > difficulty_.sightRange * kLoseRangeShare) {
                enter(State::Chase);
                break;
            }
            faceTowards(playerPos, dt);
            reactionLeft_ -= dt;
            if (reactionLeft_ > 0) break;
            fireCooldown_ -= dt;
            if (fireCooldown_ <= 0) {
                shootAtPlayer();
                fireCooldown_ += difficulty_.fireInterval;
            }
            break;
        case State::Search:
            if (seesPlayer_) {
                enter(State::Chase);
                break;
            }
            transform().setRotation(engine::Quat::euler(
                0, transform().rotation().yawDegrees() + kSearchTurnDegreesPerSecond * dt, 0));
            searchLeft_ -= dt;
            if (searchLeft_ <= 0) enter(State::Idle);
            break;
        case State::Dead:
            break;
    }
}

void EnemyController::setPath(Vec3 goal) {
    Vec3 from = transform().position();
    if (MissionWorld* world = MissionWorld::of(engine())) {
        path_ = world->nav().findPath(from, goal);
    } else {
        path_.assign(1, goal);
    }
    pathIndex_ = 0;
}

void EnemyController::moveAlong(float speed) {
    float step = speed * engine().time().deltaTime;
    Vec3 pos = transform().position();
    Vec3 heading;
    while (step > 0 && pathIndex_ < path_.size()) {
        Vec3 d = (path_[pathIndex_] - pos).flat();
        float len = d.length();
        if (len <= step) {
            pos.x = path_[pathIndex_].x;
            pos.z = path_[pathIndex_].z;
            step -= len;
            ++pathIndex_;
            if (len > 1e-4f) heading = d;
            continue;
        }
        pos += d * (step / len);
        heading = d;
        step = 0;
    }
    transform().setPosition(pos);
    if (heading.lengthSquared() > 1e-8f) faceTowards(pos + heading, engine().time().deltaTime);
}

void EnemyController::faceTowards(Vec3 point, float dt) {
    Vec3 d = (point - transform().position()).flat();
    if (d.lengthSquared() < 1e-6f) return;
    float current = transform().rotation().yawDegrees();
    float wanted = std::atan2(d.x, d.z) * engine::kRadToDeg;
    float diff = std::remainder(wanted - current, 360.0f);
    float maxTurn = kTurnDegreesPerSecond * dt;
    if (std::fabs(diff) < 0.01f) return;
    float turn = std::clamp(diff, -maxTurn, maxTurn);
    transform().setRotation(engine::Quat::euler(0, current + turn, 0));
}

void EnemyController::shootAtPlayer() {
    PlayerController* player = PlayerController::of(engine());
    if (!player || !player->isAlive()) return;
    engine::Engine& e = engine();
    lastShotTime_ = e.time().unscaledTime;
    e.audio().playClipAtPoint(kShotClip, muzzlePosition(), 0.7f);
    player->noteShotAt();
    ShotTarget target{.distance = playerDistance_,
                      .crouching = player->isCrouching(),
                      .speed = player->groundSpeed(),
                      .exposure = exposure_};
    bool hit = e.randomValue() < hitChance(difficulty_, target);
    Vec3 chest = player->transform().position() +
                 Vec3{0, player->isCrouching() ? kPlayerCrouchChestHeight : kPlayerChestHeight, 0};
    traceShot(chest, hit);
    if (hit) player->takeDamage(difficulty_.damagePerHit, muzzlePosition());
    // The squad hears it and comes to help.
    alertByGunfire(e, transform().position(), player->transform().position());
}

void EnemyController::traceShot(Vec3 chest, bool hit) {
    engine::Engine& e = engine();
    ShotTrace& t = lastShot_;
    t.from = muzzlePosition();
    t.unscaledTime = lastShotTime_;
    t.hitEnemy = hit;
    t.impacts.clear();
    Vec3 dir = (chest - t.from).normalized();
    if (dir.lengthSquared() < 0.5f) dir = transform().forward();
    if (hit) {
        t.to = chest - dir * 0.25f;
        t.impacts.push_back({t.to, -dir, {}, true});
        return;
    }
    // A miss goes past the player on a side of its own, by the shot's time and the shooter's place
    // (not the game's random numbers, which decide the fight), on into a wall or the ground.
    Vec3 p = transform().position();
    float a = fract(float(lastShotTime_) * 7.31f + p.x * 0.13f + p.z * 0.29f) * 2 * engine::kPi;
    Vec3 side = dir.cross(Vec3::up()).normalized();
    Vec3 past = chest + side * (0.6f * std::cos(a) + 0.3f * (std::cos(a) < 0 ? -1.0f : 1.0f)) +
                Vec3{0, 0.7f * std::sin(a) - 0.2f, 0};
    Vec3 way = (past - t.from).normalized();
    constexpr float kReach = 60;
    auto wall = e.physics().raycast(t.from, way, kReach, &gameObject());
    float toGround = way.y < -1e-4f ? -t.from.y / way.y : kReach + 1;
    if (wall && wall->distance < toGround) {
        t.to = wall->point;
        if (!wall->object->getComponentInParent<PlayerController>())
            t.impacts.push_back({t.to, surfaceNormal(*wall, way), wall->object, false});
    } else if (toGround < kReach) {
        t.to = t.from + way * toGround;
        t.impacts.push_back({t.to, {0, 1, 0}, {}, false});
    } else {
        t.to = t.from + way * kReach;
    }
}

void EnemyController::takeDamage(float amount, Vec3 fromPosition) {
    if (isDead()) return;
    float before = health_;
    health_ = applyDamage(health_, amount);
    if (health_ == before) return;
    lastHitTime_ = engine().time().unscaledTime;
    // A copy, since a listener may add listeners; only those present now hear this change.
    auto listeners = healthChanged_;
    for (auto& f : listeners)
        if (f) f();
    if (kit::isDead(health_)) {
        die();
        return;
    }
    if (state_ != State::Attack) alertTo(fromPosition);
}

void EnemyController::die() {
    health_ = 0;
    state_ = State::Dead;
    seesPlayer_ = false;
    path_.clear();
    pathIndex_ = 0;
    // The body no longer stops bullets or the aim.
    std::vector<engine::Collider*> colliders;
    gameObject().getComponentsInChildren(colliders, true);
    for (engine::Collider* c : colliders) c->setEnabled(false);
    standingRotation_ = transform().rotation();
    fallLeft_ = kFallSeconds;
    auto listeners = died_;
    for (auto& f : listeners)
        if (f) f();
    Events::EnemyKilled.call(this);
}

}  // namespace kit
