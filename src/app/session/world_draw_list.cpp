// Draw items of the world and its shots.
#include "app/session/world_draw_list.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "platform/engine/renderable.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"
#include "platform/kit/soldier_figure.h"
#include "platform/kit/third_person_camera.h"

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

float orDefault(float v, float fallback) {
    return v > 1e-6f ? v : fallback;
}

// The surface a shape is drawn with; emissive shapes glow plain.
engine::Surface surfaceOf(const engine::Renderable& r) {
    return r.emissive ? engine::Surface::Plain : r.surface;
}

// The white of a hit: about a tenth of a second after an enemy is hit.
float hitFlash(const engine::GameObject& o, double now) {
    auto* ec = o.getComponentInParent<kit::EnemyController>();
    if (!ec || ec->lastHitTime() < 0) return 0;
    double age = now - ec->lastHitTime();
    return age >= 0 && age < 0.12 ? float(0.75 * (1 - age / 0.12)) : 0.0f;
}

// Props nearer the camera than the player (a parked car beside the shoulder, a lamp post) would fill
// a good part of the screen and hide what lies beyond: they turn see-through as the camera nears them.
// All parts of a prop fade alike, by the distance to the obstacle they make up (a car's body, cabin and
// wheels are one). Buildings, walls and the ground are larger than this and stay solid, so the camera
// never looks through a wall.
constexpr float kNearFadeFrom = 3.2f, kNearFadeTo = 2, kNearFadeLeast = 0.3f, kNearFadeMaxSize = 6;
// The parts of one prop lie within this of each other.
constexpr float kPropReach = 2.5f;

// The distance from a point to the unit box that `model` places (its axes at right angles, as a
// shape's are), in metres.
float distanceToBox(const Mat4& model, Vec3 p) {
    const Vec3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    Vec3 nearest = centre;
    for (int c = 0; c < 3; ++c) {
        const Vec3 axis{model.at(0, c), model.at(1, c), model.at(2, c)};
        const float lengthSq = axis.lengthSquared();
        if (lengthSq < 1e-12f) continue;
        nearest = nearest + axis * std::clamp((p - centre).dot(axis) / lengthSq, -0.5f, 0.5f);
    }
    return distance(nearest, p);
}

float distanceToObstacle(const kit::Obstacle& box, Vec3 p) {
    const Vec3 lo = box.minCorner(), hi = box.maxCorner();
    const Vec3 nearest{std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
    return distance(nearest, p);
}

bool inside(const kit::Obstacle& box, Vec3 p) {
    const Vec3 d = p - box.center;
    return std::fabs(d.x) <= box.halfExtents.x && std::fabs(d.y) <= box.halfExtents.y &&
           std::fabs(d.z) <= box.halfExtents.z;
}

void fadeNearEye(DrawItem& it, Vec3 eye, std::span<const kit::Obstacle> obstacles) {
    if (it.pass != DrawPass::Opaque || it.mesh == MeshKind::Plane) return;
    for (int c = 0; c < 3; ++c)
        if (Vec3{it.model.at(0, c), it.model.at(1, c), it.model.at(2, c)}.length() > kNearFadeMaxSize) return;
    float d = distanceToBox(it.model, eye);
    if (d >= kNearFadeFrom + kPropReach) return;
    const Vec3 centre{it.model.at(0, 3), it.model.at(1, 3), it.model.at(2, 3)};
    for (const kit::Obstacle& box : obstacles)
        if (inside(box, centre)) {
            d = distanceToObstacle(box, eye);
            break;
        }
    if (d >= kNearFadeFrom) return;
    const float t = std::clamp((d - kNearFadeTo) / (kNearFadeFrom - kNearFadeTo), 0.0f, 1.0f);
    it.color.a *= kNearFadeLeast + (1 - kNearFadeLeast) * t;
    it.pass = DrawPass::Clear;
    it.fading = true;
}

void listShape(const engine::Renderable& r, const Mat4& base, float flash, std::vector<DrawItem>& out) {
    const Vec3 s = r.size;
    auto push = [&](MeshKind mesh, const Mat4& model) {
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
        case engine::ShapeKind::Box:
            push(MeshKind::Box, base * Mat4::trs({}, {}, s));
            break;
        case engine::ShapeKind::Sphere:
            push(MeshKind::Sphere, base * Mat4::trs({}, {}, {s.x, orDefault(s.y, s.x), orDefault(s.z, s.x)}));
            break;
        case engine::ShapeKind::Cylinder:
            push(MeshKind::Cylinder, base * Mat4::trs({}, {}, {s.x, s.y, orDefault(s.z, s.x)}));
            break;
        case engine::ShapeKind::Plane:
            push(MeshKind::Plane, base * Mat4::trs({}, {}, {s.x, 1, orDefault(s.z, s.x)}));
            break;
        case engine::ShapeKind::Cone:
            push(MeshKind::Cone, base * Mat4::trs({}, {}, {s.x, s.y, orDefault(s.z, s.x)}));
            break;
        case engine::ShapeKind::Wedge:
            push(MeshKind::Wedge, base * Mat4::trs({}, {}, s));
            break;
        case engine::ShapeKind::Capsule: {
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
            sh.model = Mat4::trs({fp[0], fp[1] + 0.035f, fp[2]}, {}, {d * 1.6f, 1, d * 1.6f});
            break;
        }
    }
}

// A soldier's parts, see-through while it fades (a dead enemy after a while, the player when the
// camera comes very close), with a soft shadow under the body.
void listFigure(const kit::SoldierFigure& f, int detail, float opacity, float flash,
                std::vector<DrawItem>& out) {
    static std::vector<kit::FigurePart> parts;
    parts.clear();
    f.appendParts(parts, detail);
    const DrawPass pass = opacity < 0.999f ? DrawPass::Clear : DrawPass::Opaque;
    for (const kit::FigurePart& p : parts) {
        DrawItem& it = out.emplace_back();
        it.mesh = p.mesh;
        it.pass = pass;
        it.fading = pass == DrawPass::Clear;
        it.anim = f.animState();
        it.animPhase = f.animPhase();
        it.flash = flash;
        it.color = p.color;
        it.color.a *= opacity;
        it.model = p.model;
    }
    Vec3 centre = f.bodyCenter(), feet = f.feet();
    float lying = std::clamp((centre - feet).flat().length() / 0.7f, 0.0f, 1.0f);
    Vec3 at = lerp(feet, Vec3{centre.x, feet.y, centre.z}, 0.5f * lying);
    float size = 0.75f + 0.7f * lying;
    DrawItem& sh = out.emplace_back();
    sh.mesh = MeshKind::Disc;
    sh.pass = DrawPass::Shadow;
    sh.unlit = true;
    sh.color = {0, 0, 0, 0.5f * opacity};
    sh.model = Mat4::trs({at.x, feet.y + 0.035f, at.z}, {}, {size, 1, size});
}

// How much of a soldier to draw from where the camera is; -1 when it is out of the picture.
int figureDetail(const kit::SoldierFigure& f, const engine::CameraView& view, engine::Quality quality) {
    Vec3 c = f.bodyCenter();
    float clip[4];
    view.viewProj.transform(c, clip);
    // A soldier is within a metre of its centre: out of view when that ball is outside the frustum.
    constexpr float kReach = 1.2f;
    if (clip[3] < -kReach) return -1;
    float w = std::max(clip[3], 0.0f) + kReach * 2.5f;
    if (std::fabs(clip[0]) > w || std::fabs(clip[1]) > w) return -1;
    float d = distance(c, view.eye);
    return d < 14 ? 0 : d < 35 ? 1 : quality == engine::Quality::Low ? 3 : 2;
}

}  // namespace

void viewOf(engine::Engine& engine, engine::CameraView& view, engine::Lighting& light) {
    view.screen = engine.ui().screen();
    engine::Camera* cam = engine::Camera::viewing(engine);
    if (!cam) return;
    const engine::Transform& ct = cam->gameObject().transform();
    view.valid = true;
    view.eye = ct.position();
    view.rotation = ct.rotation();
    view.nearPlane = std::max(0.01f, cam->nearPlane);
    view.farPlane = std::max(view.nearPlane + 0.1f, cam->farPlane);
    view.fovDegrees = std::clamp(cam->fovDegrees, 5.0f, 150.0f);
    view.sky = cam->skyColor;
    view.viewProj =
        Mat4::perspective(view.fovDegrees, view.screen.x / view.screen.y, view.nearPlane, view.farPlane) *
        Mat4::view(view.eye, view.rotation);

    static const engine::Environment kDefaultLight;
    const engine::Environment* found = engine.findObjectOfType<engine::Environment>();
    const engine::Environment& env = found && found->enabled() ? *found : kDefaultLight;
    Vec3 sun = env.sunDirection.normalized();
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

void listWorld(engine::Engine& engine, const engine::CameraView& view, std::vector<DrawItem>& out,
               engine::Quality quality) {
    const double now = engine.time().unscaledTime;
    const kit::MissionWorld* world = kit::MissionWorld::of(engine);
    const std::span<const kit::Obstacle> obstacles =
        world ? std::span<const kit::Obstacle>(world->obstacles()) : std::span<const kit::Obstacle>();
    for (engine::Renderable* r : engine.findObjectsOfType<engine::Renderable>()) {
        if (!r->enabled()) continue;
        const engine::GameObject& o = r->gameObject();
        const engine::Transform& t = o.transform();
        Mat4 base =
            Mat4::trs(t.position(), t.rotation(), t.localScale) * Mat4::trs(r->offset, Quat{}, {1, 1, 1});
        float flash = std::max(std::clamp(r->flash, 0.0f, 1.0f), hitFlash(o, now));
        const size_t first = out.size();
        listShape(*r, base, flash, out);
        if (view.valid)
            for (size_t i = first; i < out.size(); ++i) fadeNearEye(out[i], view.eye, obstacles);
    }
    const kit::ThirdPersonCamera* camera = engine.findObjectOfType<kit::ThirdPersonCamera>();
    for (kit::SoldierFigure* f : engine.findObjectsOfType<kit::SoldierFigure>()) {
        if (!f->enabled() || !f->posed()) continue;
        float opacity = f->opacity();
        if (camera && f->gameObject().getComponent<kit::PlayerController>())
            opacity *= camera->playerOpacity();
        int detail = figureDetail(*f, view, quality);
        if (opacity <= 0.01f || detail < 0) continue;
        listFigure(*f, detail, opacity, hitFlash(f->gameObject(), now) * 0.6f, out);
    }
}

}  // namespace app
