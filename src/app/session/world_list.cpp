// Draw items of the world and its shots.
#include "app/session/world_list.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/renderable.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace app {

using engine::AnimState;
using engine::Color;
using engine::DrawItem;
using engine::DrawPass;
using engine::Mat4;
using engine::MeshKind;
using engine::Quat;
using engine::Vec3;

namespace {

// Turns the running scene into flat lists a renderer can draw: a camera view with its light, mesh
// items with model matrices, and short-lived shot effects. The view takes its values from the
// viewing camera and an enabled environment, with fallbacks where these are absent or out of
// range. Shapes go from their object's transform through a shared base matrix to unit meshes
// scaled to size. Hit flashes and shots are both aged against the engine's unscaled time, so they
// run out even while game time is slowed or stopped. The list functions append to the caller's
// vector and do not clear it.
float orDefault(float v, float fallback) { return v > 1e-6f ? v : fallback; }

// The surface a shape is drawn with; emissive shapes glow plain.
engine::Surface surfaceOf(const engine::Renderable& r) { return r.emissive ? engine::Surface::Plain : r.surface; }

// The white of a hit: about a tenth of a second after an enemy is hit.
float hitFlash(const engine::GameObject& o, double now) {
    // Searching the parents lets a shape on a child object flash with the enemy it belongs to.
    auto* ec = o.getComponentInParent<kit::EnemyController>();
    if (!ec || ec->lastHitTime() < 0) return 0;
    double age = now - ec->lastHitTime();
    // Fades linearly from 0.75 to nothing: 0.03 s after the hit it gives 0.75 * (1 - 0.25) =
    // 0.5625. A hit time ahead of `now` gives no flash.
    return age >= 0 && age < 0.12 ? float(0.75 * (1 - age / 0.12)) : 0.0f;
}

// The size scale stands to the right of `base`, so it stretches the unit mesh along the shape's
// own axes before the object's rotation and position apply.
void listShape(const engine::Renderable& r, const Mat4& base, float flash, std::vector<DrawItem>& out) {
    const Vec3 s = r.size;
    auto push = [&](MeshKind mesh, const Mat4& model) {
        // This reference lasts only until the next append, which may move the vector's storage.
        DrawItem& it = out.emplace_back();
        it.mesh = mesh;
        it.pass = r.color.a < 0.999f ? DrawPass::Clear : DrawPass::Opaque;
        it.unlit = r.emissive;
        it.surface = surfaceOf(r);
        it.flash = flash;
        it.color = r.color;
        it.model = model;
    };
    switch (r.shape) {
        case engine::ShapeKind::Box: push(MeshKind::Box, base * Mat4::trs({}, {}, s)); break;
        case engine::ShapeKind::Sphere:
            // A height or depth left at zero takes the width, so a size of {2, 0, 3} is drawn as
            // {2, 2, 3}.
            push(MeshKind::Sphere, base * Mat4::trs({}, {}, {s.x, orDefault(s.y, s.x), orDefault(s.z, s.x)}));
            break;
        case engine::ShapeKind::Cylinder:
            push(MeshKind::Cylinder, base * Mat4::trs({}, {}, {s.x, s.y, orDefault(s.z, s.x)}));
            break;
        case engine::ShapeKind::Plane: push(MeshKind::Plane, base * Mat4::trs({}, {}, {s.x, 1, orDefault(s.z, s.x)})); break;
        case engine::ShapeKind::Cone:
            push(MeshKind::Cone, base * Mat4::trs({}, {}, {s.x, s.y, orDefault(s.z, s.x)}));
            break;
        case engine::ShapeKind::Wedge: push(MeshKind::Wedge, base * Mat4::trs({}, {}, s)); break;
        case engine::ShapeKind::Capsule: {
            // Width is the diameter and height runs tip to tip: 0.6 by 1.8 leaves a middle of 1.2,
            // with the domes centred 0.6 above and below. A height below the diameter is raised to
            // it, so the domes meet as a ball with no cylinder.
            float d = s.x, h = std::max(s.y, d), mid = h - d;
            if (mid > 1e-3f) push(MeshKind::Cylinder, base * Mat4::trs({}, {}, {d, std::max(mid, 1e-3f), d}));
            // The ends are half spheres; the lower one is the upper turned over.
            push(MeshKind::Dome, base * Mat4::trs({0, mid / 2, 0}, {}, {d, d, d}));
            push(MeshKind::Dome, base * Mat4::trs({0, -mid / 2, 0}, Quat::euler(180, 0, 0), {d, d, d}));
            // A soft dark disc under the feet keeps characters on the ground.
            float fp[4];
            base.transform({0, -h / 2, 0}, fp);
            DrawItem& sh = out.emplace_back();
            sh.mesh = MeshKind::Disc;
            sh.pass = DrawPass::Shadow;
            sh.unlit = true;
            sh.color = {0, 0, 0, 0.5376f};
            // Built without `base`, so the disc stays level when the capsule tilts; the small lift
            // keeps it from coinciding with a floor at foot height.
            sh.model = Mat4::trs({fp[0], fp[1] + 0.035f, fp[2]}, {}, {d * 1.6f, 1, d * 1.6f});
            break;
        }
    }
}

}  // namespace

void viewOf(engine::Engine& engine, engine::CameraView& view, engine::Lighting& light) {
    engine::Camera* cam = engine::Camera::viewing(engine);
    // With no viewing camera both outputs stay as the caller passed them, so `view.valid` must
    // start out false to be meaningful.
    if (!cam) return;
    const engine::Transform& ct = cam->gameObject().transform();
    view.valid = true;
    view.eye = ct.position();
    view.rotation = ct.rotation();
    view.nearPlane = std::max(0.01f, cam->nearPlane);
    // Keeps the far plane beyond the near one, since an empty depth range would make the
    // projection divide by zero.
    view.farPlane = std::max(view.nearPlane + 0.1f, cam->farPlane);
    view.fovDegrees = std::clamp(cam->fovDegrees, 5.0f, 150.0f);
    view.sky = cam->skyColor;
    // The aspect is that of the fixed reference size, not of the current window.
    view.viewProj = Mat4::perspective(view.fovDegrees, engine::kReferenceWidth / engine::kReferenceHeight,
                                      view.nearPlane, view.farPlane) *
                    Mat4::view(view.eye, view.rotation);

    static const engine::Environment kDefaultLight;
    const engine::Environment* found = engine.findObjectOfType<engine::Environment>();
    const engine::Environment& env = found && found->enabled() ? *found : kDefaultLight;
    Vec3 sun = env.sunDirection.normalized();
    // A unit vector has squared length 1, so a result under 0.5 means the direction was unusable,
    // and the sun then shines straight down.
    light.sunDirection = sun.lengthSquared() < 0.5f ? Vec3{0, -1, 0} : sun;
    light.sun = env.sunColor;
    light.ambient = env.ambient;
    light.ground = env.groundColor;
    light.fog = cam->fogColor;
    light.fogDensity = std::max(0.0f, cam->fogDensity);
    // A scene with its own light draws a sky gradient and the sun; the horizon is the camera's sky colour.
    if (found && found->enabled()) {
        light.skyTop = env.skyTop;
        light.sunDiscDegrees = std::max(0.0f, env.sunDiscDegrees);
    } else {
        light.skyTop = view.sky;
    }
    // Real seconds, wrapped at an hour, so that water keeps moving behind a pause panel.
    light.time = float(std::fmod(engine.time().unscaledTime, 3600.0));
}

void listWorld(engine::Engine& engine, std::vector<DrawItem>& out) {
    const double now = engine.time().unscaledTime;
    for (engine::Renderable* r : engine.findObjectsOfType<engine::Renderable>()) {
        if (!r->enabled()) continue;
        const engine::GameObject& o = r->gameObject();
        const engine::Transform& t = o.transform();
        // The offset is applied inside the object's transform: with a scale of 2, an offset of 1
        // moves the shape 2 units along the object's rotated axis.
        Mat4 base = Mat4::trs(t.position(), t.rotation(), t.localScale) * Mat4::trs(r->offset, Quat{}, {1, 1, 1});
        // The stronger flash wins rather than the two adding up, which keeps the result within 0
        // to 1.
        float flash = std::max(std::clamp(r->flash, 0.0f, 1.0f), hitFlash(o, now));
        listShape(*r, base, flash, out);
    }
}

void listShots(engine::Engine& engine, std::vector<engine::ShotEffect>& out) {
    // Shots show for about 60 ms: a muzzle flash and a tracer.
    constexpr double kShotShows = 0.06;
    const double now = engine.time().unscaledTime;
    auto add = [&](Vec3 from, Vec3 to, double age, bool byPlayer, bool hitEnemy) {
        engine::ShotEffect& s = out.emplace_back();
        s.muzzle = from, s.end = to, s.age = float(age), s.life = float(kShotShows);
        s.byPlayer = byPlayer, s.hitEnemy = hitEnemy;
    };
    kit::PlayerController* player = kit::PlayerController::instance();
    if (player) {
        const kit::ShotTrace& shot = player->lastShot();
        double age = now - shot.unscaledTime;
        // A negative shot time counts as no shot. One fired at 10.00 and listed at 10.03 goes out
        // with age 0.03 of a life of 0.06.
        if (shot.unscaledTime >= 0 && age >= 0 && age < kShotShows) add(shot.from, shot.to, age, true, shot.hitEnemy);
    }
    for (kit::EnemyController* e : engine.findObjectsOfType<kit::EnemyController>()) {
        if (!kit::isLivingEnemy(e) || e->lastShotTime() < 0) continue;
        double age = now - e->lastShotTime();
        if (age < 0 || age >= kShotShows) continue;
        Vec3 muzzle = e->muzzlePosition();
        // The tracer ends 1.3 above the player's position in this frame, not where the player
        // stood at firing. Without a player it has no length and only the muzzle point remains.
        Vec3 target = player ? player->transform().position() + Vec3{0, 1.3f, 0} : muzzle;
        add(muzzle, target, age, false, false);
    }
}

}  // namespace app
