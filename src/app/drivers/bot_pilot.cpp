// The bot's fighting: pick one enemy at a time, walk the navigation grid to a spot from which the gun
// reaches it while few others can see the player, then stop, turn, aim and fire, side-stepping and
// crouching under fire and giving ground when hurt.
#include "app/drivers/bot_pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>

#include "app/session/world_draw_list.h"
#include "platform/kit/character_body.h"
#include "platform/kit/combat_rules.h"
#include "platform/kit/mission_world.h"

namespace app {

using engine::Vec3;

namespace {
constexpr float kArenaLimit = 48.0f;
// A player's hand on a mouse: quick, but not instant.
constexpr float kTurnDegreesPerSecond = 720;
constexpr float kFireErrorDegrees = 0.35f;
constexpr int kPerceiveEvery = 2;
constexpr int kIdleLookFrames = 6;
constexpr float kMinGunRange = 30;
constexpr float kBackOffHealth = 50;
// Hurt this badly and out of every enemy's sight, the bot waits for its health to come back.
constexpr float kRecoverHealth = 70;
// How long after a hit the player counts as seen (two seconds of frames).
constexpr int64_t kHitStillSeenFrames = 2 * engine::kFramesPerSecond;
// A retreat to cover gives up after this many frames.
constexpr int kRetreatFrames = 240;
constexpr int kReplanFrames = 150;
constexpr float kExposurePenalty = 35;
constexpr float kWaypointReach = 0.3f;
constexpr float kSpotReach = 0.06f;
// Metres from which a person likes to open fire, when the gun reaches that far.
constexpr float kHumanFightDistance = 22;
// The eye follows a moving target this far behind, in seconds.
constexpr float kTrackLagSeconds = 0.1f;
// A phone player's least reaction time, seconds.
constexpr float kThumbReaction = 0.3f;
// A thumb holds FIRE while the sights stay within this many of the target's widths.
constexpr float kThumbHoldWidths = 3;
constexpr std::string_view kGunPreference[] = {"Pistol", "SMG", "AK47", "M4", "LMG"};

int preference(const kit::WeaponStats* w) {
    return w ? gunPreference(w->tag) : -1;
}

float yawTo(Vec3 d) {
    return std::atan2(d.x, d.z) * engine::kRadToDeg;
}
float wrap(float a) {
    return std::remainder(a, 360.0f);
}
using engine::flatForward;
using engine::flatRight;
bool insideArena(Vec3 p) {
    return std::fabs(p.x) < kArenaLimit && std::fabs(p.z) < kArenaLimit;
}
}  // namespace

int gunPreference(std::string_view tag) {
    for (size_t i = 0; i < std::size(kGunPreference); ++i)
        if (tag == kGunPreference[i]) return static_cast<int>(i);
    return -1;
}

void BotPilot::reset() {
    all_.clear();
    foes_.clear();
    memo_.clear();
    mode_ = Mode::Hunt;
    target_.reset();
    huntTarget_.reset();
    path_.clear();
    pathIndex_ = 0;
    haveGoal_ = false;
    plannedAt_ = -1000000;
    wantCrouch_ = false;
    hurtAt_ = -1000;
    lastHealth_ = 0;
    sceneSerial_ = -1;
    failedSpots_.clear();
    fightSeconds_ = 0;
    eyes_.reset();
    aimedAt_.reset();
}

void BotPilot::playAsHuman(uint32_t seed) {
    human_ = true;
    eyes_ = HumanEyes(seed);
    aim_ = HumanAim(seed ^ 0x9e3779b9u);
}

void BotPilot::playAsThumb(uint32_t seed) {
    playAsHuman(seed);
    thumb_ = true;
    eyes_.setReaction(kThumbReaction);
    aim_.asThumb();
}

void BotPilot::release(engine::Engine& e) {
    if (auto* p = kit::PlayerController::of(e)) {
        p->controls.move = {};
        p->controls.fire = p->controls.aim = p->controls.run = false;
    }
}

void BotPilot::note(const std::string& line) const {
    if (trace) trace(line);
}

void BotPilot::gatherEnemies(engine::Engine& e) {
    all_.clear();
    for (auto* enemy : e.findObjectsOfType<kit::EnemyController>(true)) all_.emplace_back(enemy);
}

void BotPilot::step(engine::Engine& e) {
    kit::PlayerController* p = kit::PlayerController::of(e);
    world_ = kit::MissionWorld::of(e);
    if (!p || !p->isAlive() || !world_) return;
    if (sceneSerial_ != e.scenesLoaded()) {
        reset();
        sceneSerial_ = e.scenesLoaded();
        lastPos_ = p->transform().position();
    }
    float dt = e.time().deltaTime > 0 ? e.time().deltaTime : static_cast<float>(engine::kFrameSeconds);
    if (e.timeScale() <= 0) {
        release(e);
        return;
    }
    ++frame_;
    if (p->health() < lastHealth_) hurtAt_ = frame_;
    lastHealth_ = p->health();
    // A mission's enemies are all in its scene from the start, most of them inactive.
    if (all_.empty()) gatherEnemies(e);
    // Where the shots leave from, beside the eyes: over the shoulder, or from the eyes through a scope.
    shoulder_ = (p->aimOrigin() - p->eyePosition()).flat().length();
    chooseGun(*p);
    if (frame_ % kPerceiveEvery == 0 || foes_.empty()) {
        if (human_) {
            engine::Lighting light;
            view_ = {};
            viewOf(e, view_, light);
            perceiveAsHuman(*p);
        } else {
            perceive(*p);
        }
    }
    decide(*p);
    act(*p, dt);
}

void BotPilot::chooseGun(kit::PlayerController& p) {
    if (human_) {
        // A person takes the best gun they carry.
        if (p.isReloading()) return;
        const auto& slots = p.loadout();
        int best = p.currentWeaponSlot();
        for (size_t i = 0; i < slots.size(); ++i)
            if (preference(slots[i]) > preference(p.loadout()[static_cast<size_t>(std::max(best, 0))]))
                best = static_cast<int>(i);
        if (best != p.currentWeaponSlot()) p.controls.weaponSlot = best;
        return;
    }
    // The bot fights from beyond the enemies' own firing distance, which a short gun cannot reach;
    // then it takes the free gun that every player carries.
    const kit::WeaponStats* w = p.currentWeapon();
    if (!w || w->range >= kMinGunRange || p.isReloading()) return;
    const auto& slots = p.loadout();
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i] && slots[i] == &kit::weapons()[static_cast<size_t>(kit::defaultWeaponIndex())] &&
            slots[i]->range >= kMinGunRange) {
            if (static_cast<int>(i) != p.currentWeaponSlot()) {
                p.controls.weaponSlot = static_cast<int>(i);
                if (trace) note("switching to the " + std::string(slots[i]->tag));
            }
            return;
        }
}

Vec3 BotPilot::gunOrigin(Vec3 feet, bool crouched, Vec3 towards) const {
    Vec3 eye = feet + Vec3{0, crouched ? kit::kPlayerCrouchEyeHeight : kit::kPlayerEyeHeight, 0};
    float yaw = yawTo(towards - eye);
    Vec3 o = eye + flatRight(yaw) * shoulder_;
    yaw = yawTo(towards - o);
    return eye + flatRight(yaw) * shoulder_;
}

bool BotPilot::robustShot(Vec3 spot, Vec3 chest) const {
    // A spot is only worth walking to if the shot also clears from a step beside it.
    Vec3 across = flatRight(yawTo(chest - spot)) * 0.4f;
    for (Vec3 at : {spot, spot + across, spot - across})
        if (!kit::clearShot(world_, gunOrigin(at, false, chest), chest)) return false;
    return true;
}

int BotPilot::exposureAt(Vec3 spot, const kit::EnemyController* except, bool onlyAware) const {
    int n = 0;
    Vec3 chest = spot + Vec3{0, kit::kPlayerChestHeight, 0};
    for (const Foe& f : foes_) {
        if (f.enemy == except || (onlyAware && !f.aware)) continue;
        Vec3 eye = f.feet + Vec3{0, kit::kEnemyEyeHeight, 0};
        if (engine::distance(eye, chest) > f.sight + 2) continue;
        if (kit::clearShot(world_, eye, chest)) ++n;
    }
    return n;
}

BotPilot::Vantage BotPilot::vantageOf(const kit::PlayerController& p) {
    Vantage v;
    v.feet = p.transform().position();
    v.crouched = p.isCrouching();
    v.chest = v.feet + Vec3{0, v.crouched ? kit::kPlayerCrouchChestHeight : kit::kPlayerChestHeight, 0};
    const kit::WeaponStats* w = p.currentWeapon();
    v.reach = w ? w->range - 1.5f : 30;
    return v;
}

BotPilot::Foe BotPilot::foeAt(size_t index, Vec3 feet, const Vantage& v) const {
    Foe f;
    f.enemy = all_[index].get();
    f.index = index;
    f.feet = feet;
    f.distance = engine::distance(f.feet.flat(), v.feet.flat());
    f.sight = kit::difficultyForLevel(f.enemy->level).sightRange;
    return f;
}

bool BotPilot::canHit(const Vantage& v, const Foe& f) const {
    Vec3 chest = f.feet + Vec3{0, kit::kEnemyChestHeight, 0};
    return f.distance <= v.reach && kit::clearShot(world_, gunOrigin(v.feet, v.crouched, chest), chest);
}

bool BotPilot::seesPlayer(const Vantage& v, const Foe& f, bool visible) const {
    Vec3 eye = f.feet + Vec3{0, kit::kEnemyEyeHeight, 0};
    return f.aware && engine::distance(eye, v.chest) <= f.sight &&
           (visible || kit::clearShot(world_, eye, v.chest));
}

void BotPilot::perceive(kit::PlayerController& p) {
    foes_.clear();
    const Vantage v = vantageOf(p);
    memo_.resize(all_.size());
    for (size_t i = 0; i < all_.size(); ++i) {
        kit::EnemyController* enemy = all_[i].get();
        if (!kit::isLivingEnemy(enemy)) continue;
        Foe f = foeAt(i, enemy->transform().position(), v);
        auto s = enemy->state();
        f.aware = s == kit::EnemyController::State::Alert || s == kit::EnemyController::State::Chase ||
                  s == kit::EnemyController::State::Attack;
        f.shooting = s == kit::EnemyController::State::Attack;
        // Sight lines are the dear part: an enemy that does not know of us yet is looked at less often.
        SightMemo& m = memo_[i];
        if (f.aware || m.checkedAt < 0 || frame_ - m.checkedAt >= kIdleLookFrames) {
            m.visible = canHit(v, f);
            m.seesPlayer = seesPlayer(v, f, m.visible);
            m.checkedAt = frame_;
        }
        f.visible = m.visible;
        f.seesPlayer = m.seesPlayer;
        foes_.push_back(f);
    }
}

void BotPilot::perceiveAsHuman(kit::PlayerController& p) {
    eyes_.look(p.engine(), view_, all_);
    foes_.clear();
    const Vantage v = vantageOf(p);
    for (size_t i = 0; i < all_.size(); ++i) {
        kit::EnemyController* enemy = all_[i].get();
        if (!kit::isLivingEnemy(enemy)) continue;
        const HumanEyes::Belief& b = eyes_.belief(i);
        Foe f = foeAt(i, b.where, v);
        // What it is doing shows only while it is in sight or firing.
        if (b.noticed || b.heard) {
            f.aware = enemy->isAware();
            f.shooting = enemy->state() == kit::EnemyController::State::Attack;
        }
        f.visible = b.noticed && canHit(v, f);
        f.seesPlayer = seesPlayer(v, f, f.visible);
        foes_.push_back(f);
    }
}

BotPilot::Foe* BotPilot::chooseTarget() {
    Foe* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Foe& f : foes_) {
        if (!f.visible) continue;
        float score = f.distance - (f.shooting ? 60.0f : f.aware ? 30.0f : 0.0f);
        // Finishing the enemy already under fire beats switching.
        if (f.enemy == target_.get()) score -= 12;
        if (score < bestScore) {
            bestScore = score;
            best = &f;
        }
    }
    return best;
}

bool BotPilot::planPath(kit::PlayerController& p, Vec3 goal) {
    auto* world = kit::MissionWorld::of(p.engine());
    if (!world) return false;
    path_ = world->nav().findPath(p.transform().position(), goal);
    pathIndex_ = 0;
    goal_ = goal;
    haveGoal_ = !path_.empty();
    plannedAt_ = frame_;
    return haveGoal_;
}

bool BotPilot::planFiringSpot(kit::PlayerController& p, const Foe& target) {
    auto* world = kit::MissionWorld::of(p.engine());
    const kit::WeaponStats* w = p.currentWeapon();
    float range = w ? w->range : 30;
    // Out of the enemy's sight when the gun reaches that far; otherwise just outside the distance
    // from which it starts shooting, so it has to walk into the fire first.
    float safe = target.sight + 2;
    float firing = target.sight * 0.6f;
    float want = safe <= range - 4 ? safe : std::min(range - 5, firing + 7);
    // A person knows nothing of the enemy's sight: they fight from where their own gun feels sure.
    if (human_) want = std::min(range - 5, kHumanFightDistance);
    want = std::max(want, 6.0f);
    Vec3 me = p.transform().position();
    Vec3 chest = target.feet + Vec3{0, kit::kEnemyChestHeight, 0};
    struct Candidate {
        Vec3 spot;
        float cost;
    };
    std::vector<Candidate> candidates;
    const float radii[] = {want, want - 4, want + 3, want - 9, want - 15};
    for (float r : radii) {
        if (r < 4 || r > range - 2) continue;
        for (int k = 0; k < 24; ++k) {
            float a = static_cast<float>(k) * engine::kPi / 12;
            Vec3 spot = target.feet + Vec3{std::sin(a), 0, std::cos(a)} * r;
            spot.y = 0;
            if (!insideArena(spot) || !world->nav().walkable(spot)) continue;
            float cost = engine::distance(spot, me.flat()) + std::fabs(r - want) * 0.5f;
            for (Vec3 bad : failedSpots_)
                if (engine::distance(bad, spot) < 2.0f) cost += 60;
            candidates.push_back({spot, cost});
        }
    }
    // Only the nearest spots with a shot are weighed, which keeps the walks short. Sight lines are
    // the dear part, so spots are tested nearest first, and the search stops once no untested spot
    // can beat the ones found, whatever its exposure.
    std::sort(candidates.begin(), candidates.end(), [](auto& a, auto& b) { return a.cost < b.cost; });
    constexpr size_t kKeep = 4;
    constexpr int kWeighed = 24;
    std::vector<Candidate> best;
    int weighed = 0;
    for (const Candidate& c : candidates) {
        if (weighed == kWeighed || (best.size() == kKeep && c.cost >= best.back().cost)) break;
        if (!robustShot(c.spot, chest)) continue;
        ++weighed;
        Candidate scored{
            c.spot, c.cost + kExposurePenalty * static_cast<float>(exposureAt(c.spot, target.enemy, false))};
        auto at = std::upper_bound(best.begin(), best.end(), scored,
                                   [](auto& a, auto& b) { return a.cost < b.cost; });
        best.insert(at, scored);
        if (best.size() > kKeep) best.pop_back();
    }
    for (const Candidate& c : best)
        if (planPath(p, c.spot)) {
            if (trace)
                note("spot for enemy at " + std::to_string(static_cast<int>(target.feet.x)) + "," +
                     std::to_string(static_cast<int>(target.feet.z)) + " cost " + std::to_string(c.cost));
            return true;
        }
    // No spot with a clear shot: walk at the enemy itself.
    return planPath(p, target.feet);
}

bool BotPilot::planRetreat(kit::PlayerController& p) {
    auto* world = kit::MissionWorld::of(p.engine());
    Vec3 me = p.transform().position();
    Vec3 best;
    float bestCost = std::numeric_limits<float>::max();
    for (float r : {2.5f, 4.5f, 7.0f, 10.0f}) {
        for (int k = 0; k < 16; ++k) {
            float a = static_cast<float>(k) * engine::kPi / 8;
            Vec3 spot = me + Vec3{std::sin(a), 0, std::cos(a)} * r;
            spot.y = 0;
            if (!insideArena(spot) || !world->nav().walkable(spot)) continue;
            // Nearer spots first; a spot towards the shooters costs more, since the way there is under fire.
            float cost = r;
            for (const Foe& f : foes_)
                if (f.shooting && f.seesPlayer &&
                    engine::distance(spot, f.feet) < engine::distance(me, f.feet))
                    cost += 3;
            if (cost >= bestCost || exposureAt(spot, nullptr, true) > 0) continue;
            best = spot;
            bestCost = cost;
        }
        if (bestCost < std::numeric_limits<float>::max()) break;
    }
    if (bestCost == std::numeric_limits<float>::max() || !planPath(p, best)) return false;
    if (trace) note("retreat to " + std::to_string(best.x) + "," + std::to_string(best.z));
    return true;
}

void BotPilot::decide(kit::PlayerController& p) {
    if (mode_ == Mode::Retreat) {
        if (pathIndex_ < path_.size() && frame_ - plannedAt_ < kRetreatFrames) return;
        mode_ = Mode::Hunt;
        retreatedAt_ = frame_;
        plannedAt_ = frame_;
    }
    Foe* visibleTarget = chooseTarget();
    if (visibleTarget) {
        if (trace && target_.get() != visibleTarget->enemy)
            note("engage enemy, distance " + std::to_string(visibleTarget->distance));
        target_ = visibleTarget->enemy;
        mode_ = Mode::Engage;
        return;
    }
    target_.reset();
    mode_ = Mode::Hunt;
    // Hurt, and shot at by enemies the gun cannot reach from here: out of their sight first, to heal.
    bool seen = false;
    for (const Foe& f : foes_) seen = seen || f.seesPlayer;
    if (seen && p.health() < kBackOffHealth && frame_ - retreatedAt_ > 30 && planRetreat(p)) {
        mode_ = Mode::Retreat;
        return;
    }
    // Hunt the nearest enemy; one that already comes for us is met from wherever we stand.
    Foe* nearest = nullptr;
    for (Foe& f : foes_) {
        // Stay with the enemy being hunted unless another is clearly nearer.
        float d = f.distance - (f.enemy == huntTarget_.get() ? 8.0f : 0.0f);
        if (!nearest || d < nearest->distance - (nearest->enemy == huntTarget_.get() ? 8.0f : 0.0f))
            nearest = &f;
    }
    if (!nearest) {
        path_.clear();
        haveGoal_ = false;
        return;
    }
    bool targetChanged = huntTarget_.get() != nearest->enemy;
    bool pathDone = pathIndex_ >= path_.size();
    if (targetChanged || frame_ - plannedAt_ > kReplanFrames || (pathDone && frame_ - plannedAt_ > 20)) {
        huntTarget_ = nearest->enemy;
        // Arrived, yet no shot from there: the enemy moved, or the corner was tighter than it looked.
        if (pathDone && !targetChanged && haveGoal_) {
            failedSpots_.push_back(goal_);
            // Nobody where it was believed to be: the player searches on and comes upon it.
            if (human_) {
                eyes_.searchFor(nearest->index, nearest->enemy->transform().position());
                nearest->feet = nearest->enemy->transform().position();
            }
        }
        planFiringSpot(p, *nearest);
    }
}

float BotPilot::turnTowards(kit::PlayerController& p, Vec3 point, float dt, float& newYaw) {
    Vec3 eye = p.eyePosition();
    float yaw = p.yawDegrees();
    Vec3 d;
    for (int pass = 0; pass < 3; ++pass) {
        Vec3 origin = eye + flatRight(yaw) * shoulder_;
        d = point - origin;
        if (d.flat().length() < 1e-3f) break;
        yaw = yawTo(d);
    }
    float flat = d.flat().length();
    float pitch = std::atan2(d.y, std::max(flat, 1e-3f)) * engine::kRadToDeg;
    float maxTurn = (human_ ? HumanAim::kMaxTurnSpeed : kTurnDegreesPerSecond) * dt;
    float dy = std::clamp(wrap(yaw - p.yawDegrees()), -maxTurn, maxTurn);
    float dp = std::clamp(pitch - p.pitchDegrees(), -maxTurn, maxTurn);
    p.controls.look = {dy, dp};
    newYaw = p.yawDegrees() + dy;
    // What is left after this frame's turn.
    return std::max(std::fabs(wrap(yaw - newYaw)), std::fabs(pitch - (p.pitchDegrees() + dp)));
}

engine::Vec2 BotPilot::offTo(kit::PlayerController& p, Vec3 point) const {
    Vec3 eye = p.eyePosition();
    float yaw = p.yawDegrees();
    Vec3 d;
    for (int pass = 0; pass < 3; ++pass) {
        d = point - (eye + flatRight(yaw) * shoulder_);
        if (d.flat().length() < 1e-3f) break;
        yaw = yawTo(d);
    }
    float pitch = std::atan2(d.y, std::max(d.flat().length(), 1e-3f)) * engine::kRadToDeg;
    return {wrap(yaw - p.yawDegrees()), pitch - p.pitchDegrees()};
}

void BotPilot::followPath(kit::PlayerController& p, float newYaw, bool hurry) {
    Vec3 me = p.transform().position();
    // Corners are passed loosely; the spot itself is reached exactly, since a shot past a corner
    // may clear by a hand's width.
    while (pathIndex_ < path_.size() && engine::distance(path_[pathIndex_].flat(), me.flat()) <
                                            (pathIndex_ + 1 == path_.size() ? kSpotReach : kWaypointReach))
        ++pathIndex_;
    if (pathIndex_ >= path_.size()) {
        p.controls.move = {};
        return;
    }
    Vec3 d = (path_[pathIndex_] - me).flat();
    float len = d.length();
    Vec3 dir = d / std::max(len, 1e-4f);
    // Slow down on the last steps so as not to overshoot the spot.
    float speed = pathIndex_ + 1 == path_.size() ? std::clamp(len / 0.5f, 0.15f, 1.0f) : 1.0f;
    p.controls.move = {dir.dot(flatRight(newYaw)) * speed, dir.dot(flatForward(newYaw)) * speed};
    p.controls.run = hurry;
}

void BotPilot::strafe(kit::PlayerController& p, Vec3 chest, float newYaw) {
    // Side steps while trading shots: a moving target is hit less often. Stay within a step or two
    // of where the fight began, and only where the shot stays clear.
    auto* world = kit::MissionWorld::of(p.engine());
    Vec3 me = p.transform().position();
    if (frame_ - strafeSince_ > 1 + kPerceiveEvery * 2 || engine::distance(me, strafeAnchor_) > 3)
        strafeAnchor_ = me;
    strafeSince_ = frame_;
    Vec3 toTarget = (chest - me).flat().normalized();
    Vec3 side = Vec3{toTarget.z, 0, -toTarget.x} * strafeSign_;
    if (frame_ - strafeFlipAt_ > 45 || engine::distance((me + side).flat(), strafeAnchor_.flat()) > 1.5f) {
        strafeSign_ = -strafeSign_;
        side = -side;
        strafeFlipAt_ = frame_;
    }
    auto ok = [&](Vec3 dir) {
        Vec3 next = me + dir * 0.5f;
        return world->nav().walkable(next) &&
               kit::clearShot(world_, gunOrigin(next, p.isCrouching(), chest), chest);
    };
    if (!ok(side)) {
        strafeSign_ = -strafeSign_;
        side = -side;
        strafeFlipAt_ = frame_;
        if (!ok(side)) return;
    }
    p.controls.move = {side.dot(flatRight(newYaw)), side.dot(flatForward(newYaw))};
}

bool BotPilot::backOff(kit::PlayerController& p, Vec3 chest, float newYaw) {
    // Hurt and shot at from more than one side: give ground while still shooting, since every metre
    // of distance spoils the enemies' aim.
    if (p.health() >= kBackOffHealth) return false;
    Vec3 me = p.transform().position();
    Vec3 away;
    int shooters = 0;
    for (const Foe& f : foes_)
        if (f.shooting && f.seesPlayer) {
            away += (me - f.feet).flat().normalized();
            ++shooters;
        }
    if (shooters < 2 || away.lengthSquared() < 1e-4f) return false;
    away = away.normalized();
    auto* world = kit::MissionWorld::of(p.engine());
    Vec3 next = me + away * 0.6f;
    if (!insideArena(next) || !world->nav().walkable(next) ||
        !kit::clearShot(world_, gunOrigin(next, p.isCrouching(), chest), chest))
        return false;
    p.controls.move = {away.dot(flatRight(newYaw)), away.dot(flatForward(newYaw))};
    return true;
}

bool BotPilot::recovering(const kit::PlayerController& p) const {
    if (mode_ == Mode::Retreat) return false;
    // Still being hit: someone sees the player, whatever the estimate says, and staying put only helps them.
    if (frame_ - hurtAt_ < kHitStillSeenFrames) return false;
    for (const Foe& f : foes_)
        if (f.seesPlayer) return false;
    return p.health() < kRecoverHealth;
}

void BotPilot::engage(kit::PlayerController& p, kit::EnemyController& target, float dt) {
    kit::Controls& c = p.controls;
    Vec3 me = p.transform().position();
    Vec3 chest = target.transform().position() + Vec3{0, kit::kEnemyChestHeight, 0};
    // Crouch while someone shoots back, if the gun still clears the cover from down there.
    bool underFire = false;
    for (const Foe& f : foes_)
        if (f.shooting && f.seesPlayer) underFire = true;
    bool crouchShot = kit::clearShot(world_, gunOrigin(me, true, chest), chest);
    wantCrouch_ = underFire && crouchShot;
    c.aim = true;
    // Fire only once the sights rest on the body: within the chest's width at this distance.
    float dist = engine::distance(p.eyePosition(), chest);
    float tolerance = std::max(kFireErrorDegrees, std::atan2(0.22f, dist) * engine::kRadToDeg);
    float newYaw = p.yawDegrees();
    bool onTarget = false;
    if (human_) {
        // The eye follows the target a moment behind it, and the hand follows the eye.
        float follow = 1 - std::exp(-dt / kTrackLagSeconds);
        if (aimedAt_.get() != &target) {
            aimedAt_ = &target;
            trackedChest_ = chest;
            aim_.newTarget(offTo(p, chest));
        }
        trackedChest_ += (chest - trackedChest_) * follow;
        engine::Vec2 off = offTo(p, trackedChest_);
        engine::Vec2 turn = aim_.step(off, dt, p.isMoving());
        c.look = turn;
        newYaw = p.yawDegrees() + turn.x;
        // A thumb's turn may fall short of what it meant: only what is seen on the screen counts.
        onTarget = aim_.believesOnTarget(off, thumb_ ? engine::Vec2{} : turn, tolerance);
        nearTarget_ = (off + aim_.tremor()).length() <= kThumbHoldWidths * tolerance;
    } else {
        onTarget = turnTowards(p, chest, dt, newYaw) <= tolerance;
    }
    c.fire = onTarget && !p.isReloading() && p.ammoInMagazine() > 0;
    if (underFire && !backOff(p, chest, newYaw)) strafe(p, chest, newYaw);
}

void BotPilot::act(kit::PlayerController& p, float dt) {
    kit::Controls& c = p.controls;
    c.fire = false;
    c.run = false;
    nearTarget_ = false;
    c.move = {};
    Vec3 me = p.transform().position();

    // Stuck against something the grid does not know: plan again.
    if (engine::distance(me, lastPos_) > 0.5f || mode_ == Mode::Engage) {
        lastPos_ = me;
        lastProgressFrame_ = frame_;
    } else if (frame_ - lastProgressFrame_ > 60 && pathIndex_ < path_.size() && mode_ != Mode::Engage) {
        lastProgressFrame_ = frame_;
        plannedAt_ = -1000000;
        huntTarget_.reset();
        if (trace)
            note("stuck; planning again at " + std::to_string(me.x) + "," + std::to_string(me.z) + " wp " +
                 std::to_string(path_[pathIndex_].x) + "," + std::to_string(path_[pathIndex_].z));
    }

    const kit::WeaponStats* w = p.currentWeapon();
    int ammo = p.ammoInMagazine();
    bool anyAwareVisible = false;
    for (const Foe& f : foes_)
        if (f.aware && (f.visible || f.seesPlayer)) anyAwareVisible = true;

    kit::EnemyController* target = mode_ == Mode::Engage ? target_.get() : nullptr;
    if (target) {
        fightSeconds_ += dt;
        engage(p, *target, dt);
    } else {
        c.aim = false;
        wantCrouch_ = false;
        aimedAt_.reset();
        float newYaw = p.yawDegrees();
        Vec3 look;
        if (pathIndex_ < path_.size()) {
            look = path_[pathIndex_] + Vec3{0, kit::kPlayerEyeHeight, 0};
            // Look ahead along the way, at eye height.
            if (engine::distance(path_[pathIndex_].flat(), me.flat()) < 2 && pathIndex_ + 1 < path_.size())
                look = path_[pathIndex_ + 1] + Vec3{0, kit::kPlayerEyeHeight, 0};
        } else if (kit::EnemyController* h = huntTarget_.get()) {
            look = h->transform().position() + Vec3{0, kit::kEnemyChestHeight, 0};
            for (const Foe& f : foes_)
                if (f.enemy == h) look = f.feet + Vec3{0, kit::kEnemyChestHeight, 0};
        } else {
            look = me + flatForward(p.yawDegrees()) * 10 + Vec3{0, kit::kPlayerEyeHeight, 0};
        }
        // Shot at from out of view: a person turns to where the shots come from.
        if (human_)
            for (const Foe& f : foes_)
                if (eyes_.belief(f.index).heard && !eyes_.belief(f.index).inView)
                    look = f.feet + Vec3{0, kit::kEnemyChestHeight, 0};
        turnTowards(p, look, dt, newYaw);
        if (recovering(p)) {
            // Crouched and still, facing the way the enemies come: whoever rounds the corner is seen
            // first and is still reacting when the first shots land.
            wantCrouch_ = true;
            c.move = {};
        } else {
            followPath(p, newYaw, mode_ == Mode::Retreat || !anyAwareVisible);
        }
        if (w && ammo < w->magazineSize && !anyAwareVisible && !p.isReloading() && ammo * 3 < w->magazineSize)
            c.reload = true;
    }
    if (wantCrouch_ != p.isCrouching() && frame_ - crouchChangedAt_ > 20) {
        c.crouchToggle = true;
        crouchChangedAt_ = frame_;
    }
}

}  // namespace app
