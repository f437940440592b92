// The figure's parts and how it reads its controller.
#include "platform/kit/soldier_figure.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/character_body.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace kit {

using engine::Color;
using engine::Mat4;
using engine::MeshKind;
using engine::Quat;
using engine::Vec3;

namespace {

// Applies to enemies, whose running is judged by measured speed; the player reports its own. The
// animator also wants more than 2.4 m/s before the legs run.
constexpr float kRunningSpeed = 2.2f;
// The gun turns towards the aim point by at most this much beside the body's heading.
constexpr float kMaxAimYaw = 12;

// Factors above 1 brighten up to the cap of 1 for each channel; alpha is kept.
Color shade(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// The parts of one figure in the frame of its feet.
class PartList {
public:
    // Keeps references to both arguments, so the list and the root matrix must outlive this
    // object.
    PartList(std::vector<FigurePart>& out, const Mat4& root) : out_(out), root_(root) {}

    void add(MeshKind mesh, const Joint& j, Vec3 center, Vec3 size, Color c, Quat turn = {}) {
        // The centre is given in the joint's own axes and turns with it; `turn` then rotates the
        // part about its own centre, and the size applies before either.
        out_.push_back({mesh, root_ * Mat4::trs(j.at + j.turn.rotate(center), j.turn * turn, size), c});
    }
    // A box or cylinder from joint `a` to joint `b`, its depth along the body's `front`.
    void limb(MeshKind mesh, Vec3 a, Vec3 b, float width, float depth, Vec3 front, Color c) {
        Vec3 axis = b - a;
        float len = axis.length();
        // Joints this close give no direction, and dividing by the length would spoil the matrix,
        // so nothing is drawn.
        if (len < 1e-4f) return;
        Vec3 up = axis / len;
        // Takes out what `front` has along the limb, leaving a direction square to it for the
        // depth to face.
        Vec3 f = front - up * front.dot(up);
        // A limb pointing along `front` leaves nothing to face, so the x axis, made square to the
        // limb the same way, stands in.
        if (f.lengthSquared() < 1e-6f) f = Vec3{1, 0, 0} - up * up.x;
        Quat q = Quat::lookRotation(f.normalized(), up);
        out_.push_back({mesh, root_ * Mat4::trs((a + b) * 0.5f, q, {width, len, depth}), c});
    }
    void ball(Vec3 at, float d, Color c) {
        out_.push_back({MeshKind::Sphere, root_ * Mat4::trs(at, {}, {d, d, d}), c});
    }

private:
    std::vector<FigurePart>& out_;
    const Mat4& root_;
};

}  // namespace

float SoldierFigure::opacity() const {
    // The player's body does not fade after death; other figures follow the animator. The flag is
    // set in sense, so it holds from the first lateUpdate on.
    return isPlayer_ ? 1.0f : animator_.opacity();
}

Vec3 SoldierFigure::toWorld(Vec3 p) const {
    // Scale, then turn, then move: the same order as the root matrix in appendParts, so points
    // from here match the drawn parts.
    return rootAt_ + rootTurn_.rotate({p.x * rootScale_.x, p.y * rootScale_.y, p.z * rootScale_.z});
}

Vec3 SoldierFigure::muzzle() const {
    // `gun_` is null until sense has run once; until then the gun of the look stands in.
    const GunModel& g = gun_ ? *gun_ : gunModel(look.gun);
    return toWorld(skeleton_.gun.at + skeleton_.gun.turn.rotate(g.muzzle));
}

Vec3 SoldierFigure::barrel() const {
    // A direction, so neither the root's position nor its scale takes part.
    return rootTurn_.rotate(skeleton_.gun.turn.rotate(Vec3::forward())).normalized();
}

Vec3 SoldierFigure::bodyCenter() const {
    // Goes half as far again beyond the chest joint as that lies from the pelvis: joints at
    // heights 0.9 and 1.1 give 1.2.
    return toWorld(skeleton_.pelvis.at + (skeleton_.chest.at - skeleton_.pelvis.at) * 1.5f);
}

// Fills the signals from the player, an enemy or neither, and sets the root, the gun and the aim
// angles. The root must be set before the aim part, which calls toWorld.
void SoldierFigure::sense(SoldierSignals& in, float dt) {
    engine::GameObject& o = gameObject();
    const engine::Transform& t = o.transform();
    Vec3 feet = t.position();
    // Speed comes from how far the feet moved since the last frame, leaving height out. The first
    // frame has no earlier position and reads 0, and so does a frame without time.
    in.speed = posed_ && dt > 0 ? (feet - lastFeet_).flat().length() / dt : 0;
    lastFeet_ = feet;
    rootAt_ = feet;
    rootScale_ = t.localScale;
    int gun = look.gun;
    Vec3 target;
    bool hasTarget = false;

    if (auto* p = o.getComponent<PlayerController>()) {
        isPlayer_ = true;
        animator_.death.kneeling = true;
        in.running = p->isRunning();
        in.crouching = p->isCrouching();
        in.aiming = p->isAiming();
        in.reloading = p->isReloading();
        in.reloadShare = p->reloadShare();
        in.shots = p->shotsFired();
        in.dead = !p->isAlive();
        // The player's hits are read from falling health; a rise from healing does not count. A
        // negative `lastHealth_` means there is no earlier reading to compare with.
        if (lastHealth_ >= 0 && p->health() < lastHealth_) ++hits_;
        lastHealth_ = p->health();
        in.hits = hits_;
        // The pointer's distance from the start of the catalog is the gun's index, so the weapon
        // must be an element of that array. With no weapon in hand the gun of the look stays.
        if (const WeaponStats* w = p->currentWeapon()) gun = int(w - weapons().data());
        // A dead player keeps its last heading and pitch, so looking around does not turn the body
        // on the ground.
        if (p->isAlive()) {
            yaw_ = p->yawDegrees();
            aimPitch_ = p->pitchDegrees();
            target = p->aimPoint();
            hasTarget = true;
        }
        rootTurn_ = Quat::euler(0, yaw_, 0);
    } else if (auto* e = o.getComponent<EnemyController>()) {
        using State = EnemyController::State;
        in.dead = e->isDead();
        in.running = in.speed > kRunningSpeed;
        in.aiming = e->state() == State::Attack || e->state() == State::Alert;
        // An enemy offers times rather than counters, so each change of a time is counted as one
        // event for the animator.
        if (e->lastShotTime() != lastShotTime_) lastShotTime_ = e->lastShotTime(), ++shots_;
        if (e->lastHitTime() != lastHitTime_) lastHitTime_ = e->lastHitTime(), ++hits_;
        in.shots = shots_, in.hits = hits_;
        // The fall is the figure's own; the heading is the one it had standing.
        if (!in.dead) {
            yaw_ = t.rotation().yawDegrees();
            // Only an enemy in Attack or Alert aims at the player; the height follows the player's
            // stance, so the gun drops when the player crouches.
            if (PlayerController* player = PlayerController::of(engine()); player && in.aiming) {
                target = player->transform().position() +
                         Vec3{0, player->isCrouching() ? kPlayerCrouchChestHeight : kPlayerChestHeight, 0};
                hasTarget = true;
            }
        }
        rootTurn_ = Quat::euler(0, yaw_, 0);
    } else {
        // A figure of a menu stands upright, turned only about the vertical, wherever it looks.
        rootTurn_ = Quat::euler(0, t.rotation().yawDegrees(), 0);
    }
    // From here on `gun_` is not null, which lateUpdate relies on when it solves the skeleton.
    gun_ = &gunModel(gun);
    animator_.gun = gun_;

    // The gun points at what its holder aims at, as far as the arms allow.
    if (hasTarget) {
        // Measured from the shoulder of the last solved skeleton, since this frame's is solved
        // after sense; the first frame uses a fixed standing height.
        Vec3 from = toWorld(posed_ ? skeleton_.shoulder[1] : Vec3{body::kShoulderOut, 1.45f, 0});
        Vec3 d = target - from;
        float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // Nearer than 1.5 m over the ground a small step would swing the angles widely, so the gun
        // points straight ahead and the pitch keeps its value.
        if (flat > 1.5f) {
            aimPitch_ = std::atan2(d.y, flat) * engine::kRadToDeg;
            float yaw = std::atan2(d.x, d.z) * engine::kRadToDeg;
            // The difference is wrapped before the clamp so that headings on either side of 180
            // degrees compare the short way round. A target 20 degrees to the side turns the gun
            // by 12.
            aimYaw_ = std::clamp(engine::wrapDegrees(yaw - yaw_), -kMaxAimYaw, kMaxAimYaw);
        } else {
            aimYaw_ = 0;
        }
    } else if (!in.dead) {
        // Without a target the pitch sinks by a tenth each frame, leaving about 35% after ten. A
        // dead figure skips this and falls with the aim it had.
        aimPitch_ *= 0.9f;
        aimYaw_ = 0;
    }
}

void SoldierFigure::lateUpdate() {
    if (!posed_) {
        // A small difference in how each enemy falls.
        uint32_t h = uint32_t(variant) * 2246822519U + 374761393U;
        animator_.death.backwards = (h >> 7) % 3 != 0;
        animator_.death.turn = float(int((h >> 11) % 61) - 30);
    }
    float dt = engine().time().deltaTime;
    SoldierSignals in;
    // The order matters: sense picks the gun and the angles, step makes the pose from the signals,
    // and the skeleton needs all of them. `posed_` is set last because sense and step still ask
    // whether this is the first frame.
    sense(in, dt);
    animator_.step(in, posed_ ? dt : 0);
    skeleton_ = solveSkeleton(animator_.pose(), *gun_, aimPitch_, aimYaw_);
    posed_ = true;
}

void SoldierFigure::appendParts(std::vector<FigurePart>& out, int detail) const {
    // Before the first lateUpdate there is no solved skeleton and no gun to draw.
    if (!posed_) return;
    const SoldierSkeleton& k = skeleton_;
    const SoldierLook& l = look;
    const Mat4 root = Mat4::trs(rootAt_, rootTurn_, rootScale_);
    PartList p(out, root);
    const Vec3 front = k.chest.turn.rotate(Vec3::forward());
    const Color hands = l.gloves ? shade(l.gear, 0.7f) : l.skin;

    // Hips and belt, with the pouch the left hand reloads from.
    p.add(MeshKind::Box, k.pelvis, {0, 0.03f, 0}, {0.34f, 0.2f, 0.22f}, l.trousers);
    // Higher numbers draw less: 0 has everything, 1 drops the small gear, 2 also the belt, vest,
    // pack, forearms and boots, and 3 or more leaves out the arms and draws each leg as one box.
    const bool fine = detail == 0, near = detail <= 1, least = detail >= 3;
    if (near) p.add(MeshKind::Box, k.pelvis, {0, 0.12f, 0}, {0.36f, 0.05f, 0.24f}, l.gear);
    if (fine) {
        p.add(MeshKind::Box, k.pelvis, {-0.15f, 0.09f, 0.12f}, {0.08f, 0.09f, 0.06f}, l.gear);
        p.add(MeshKind::Box, k.pelvis, {0.16f, 0.06f, 0.02f}, {0.06f, 0.12f, 0.1f}, l.gear);
    }

    // Torso, vest and its pouches, the pack.
    p.add(MeshKind::Box, k.chest, {0, 0.2f, 0}, {0.38f, 0.44f, 0.22f}, l.shirt);
    if (near) p.add(MeshKind::Box, k.chest, {0, 0.2f, 0.005f}, {0.4f, 0.3f, 0.26f}, l.vest);
    if (fine) {
        for (int i = -1; i <= 1; ++i)
            p.add(MeshKind::Box, k.chest, {0.1f * float(i), 0.12f, 0.14f}, {0.085f, 0.11f, 0.05f}, l.gear);
        p.add(MeshKind::Box, k.chest, {-0.1f, 0.3f, 0.14f}, {0.06f, 0.08f, 0.04f}, shade(l.gear, 0.8f));
    }
    if (l.backpack && near) {
        p.add(MeshKind::Box, k.chest, {0, 0.22f, -0.18f}, {0.3f, 0.34f, 0.14f}, shade(l.vest, 0.85f));
        if (fine)
            p.add(MeshKind::Cylinder, k.chest, {0, 0.42f, -0.17f}, {0.1f, 0.3f, 0.1f}, l.hat,
                  Quat::euler(0, 0, 90));
    }

    // Neck, head and what is on it.
    if (near) p.add(MeshKind::Cylinder, k.head, {0, 0.03f, 0}, {0.1f, 0.1f, 0.1f}, shade(l.skin, 0.9f));
    p.add(MeshKind::Sphere, k.head, {0, 0.13f, 0.01f}, {0.21f, 0.24f, 0.22f}, l.skin);
    if (fine) p.add(MeshKind::Box, k.head, {0, 0.115f, 0.115f}, {0.03f, 0.05f, 0.03f}, shade(l.skin, 0.92f));
    switch (l.headgear) {
        case Headgear::Helmet:
            p.add(MeshKind::Dome, k.head, {0, 0.16f, -0.005f}, {0.28f, 0.25f, 0.3f}, l.hat);
            if (fine) {
                p.add(MeshKind::Cylinder, k.head, {0, 0.165f, -0.005f}, {0.29f, 0.025f, 0.31f},
                      shade(l.hat, 0.8f));
                p.add(MeshKind::Box, k.head, {0, 0.2f, 0.13f}, {0.16f, 0.035f, 0.03f}, shade(l.gear, 0.6f));
            }
            break;
        case Headgear::Cap:
            p.add(MeshKind::Dome, k.head, {0, 0.185f, 0}, {0.235f, 0.16f, 0.245f}, l.hat);
            if (near)
                p.add(MeshKind::Box, k.head, {0, 0.19f, 0.13f}, {0.17f, 0.015f, 0.1f}, shade(l.hat, 0.85f));
            break;
        case Headgear::Beanie:
            p.add(MeshKind::Dome, k.head, {0, 0.17f, 0}, {0.235f, 0.22f, 0.245f}, shade(l.gear, 0.9f));
            break;
    }

    // Arms, from the shoulders to the hands on the gun.
    for (int s = 0; s < 2; ++s) {
        Vec3 side = front.cross(Vec3::up()) * (s == 0 ? 1.0f : -1.0f);
        if (least) break;
        if (near) p.ball(k.shoulder[s], 0.13f, l.shirt);
        p.limb(MeshKind::Cylinder, k.shoulder[s], k.elbow[s], 0.1f, 0.1f, front + side * 0.2f, l.shirt);
        if (fine) p.ball(k.elbow[s], 0.09f, l.shirt);
        if (!near) continue;
        Vec3 fore = k.hand[s] - k.elbow[s];
        // The sleeve stops at 92% of the forearm, and the hand's box runs from there to 6 cm
        // beyond the hand joint, so it closes around the gun.
        Vec3 wrist = k.elbow[s] + fore * 0.92f;
        p.limb(MeshKind::Cylinder, k.elbow[s], wrist, 0.085f, 0.085f, front, l.shirt);
        Vec3 dir = fore.normalized();
        p.limb(MeshKind::Box, wrist, k.hand[s] + dir * 0.06f, 0.08f, 0.05f, front, hands);
    }

    // Legs and boots.
    for (int s = 0; s < 2; ++s) {
        Vec3 fwd = k.pelvis.turn.rotate(Vec3::forward());
        if (least) {
            p.limb(MeshKind::Box, k.hip[s], k.ankle[s], 0.14f, 0.15f, fwd, l.trousers);
            continue;
        }
        p.limb(MeshKind::Box, k.hip[s], k.knee[s], 0.15f, 0.16f, fwd, l.trousers);
        p.limb(MeshKind::Box, k.knee[s], k.ankle[s], 0.12f, 0.13f, fwd, l.trousers);
        if (fine) {
            Vec3 shin = (k.ankle[s] - k.knee[s]).normalized();
            // The forward direction made square to the shin, so the pad stays on the front of the
            // knee however far the leg bends.
            Vec3 kneeFront = (fwd - shin * fwd.dot(shin)).normalized();
            p.add(MeshKind::Box,
                  {k.knee[s] + kneeFront * 0.07f - shin * 0.02f, Quat::lookRotation(kneeFront, -shin)}, {},
                  {0.1f, 0.1f, 0.03f}, l.gear);
        }
        if (near)
            p.add(MeshKind::Box, {k.ankle[s], k.foot[s]}, {0, -0.025f, 0.05f}, {0.12f, 0.1f, 0.27f}, l.boots);
    }

    // The gun, with the magazine in the left hand while it is out.
    const GunModel& g = *gun_;
    // The shortest part still drawn, by its longest side: 10 cm at detail 1, 25 cm at detail 2.
    // From detail 3 on size no longer counts and only the largest part is drawn.
    const float smallest = fine ? 0 : near ? 0.1f : 0.25f;
    auto longest = [](const ModelPart& part) { return std::max({part.size.x, part.size.y, part.size.z}); };
    const ModelPart* largest = nullptr;
    for (const ModelPart& part : g.parts)
        if (!largest || longest(part) > longest(*largest)) largest = &part;
    for (const ModelPart& part : g.parts) {
        if (least ? &part != largest : longest(part) < smallest) continue;
        // Added to the gun's position before its turn applies, so the offset is in the figure's
        // axes, not the gun's. Other parts stay fixed to the gun.
        Vec3 shift = part.role == PartRole::Magazine ? k.magazineOffset : Vec3{};
        Mat4 m = Mat4::trs(k.gun.at + shift, k.gun.turn, {1, 1, 1}) * part.local();
        out.push_back({part.mesh, root * m, part.color});
    }
}

}  // namespace kit
