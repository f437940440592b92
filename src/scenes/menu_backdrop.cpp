// Menu backdrop content.
#include "scenes/menu_backdrop.h"

#include "menu/camemove.h"
#include "menu/lookat_player.h"
#include "menu/rotatetions.h"
#include "menu/rottt.h"
#include "menu/translationsss.h"
#include "menu/translatsss.h"
#include "platform/engine/renderable.h"
#include "scenes/mission_map.h"

namespace scenes {
namespace {
engine::Renderable& shape(engine::GameObject& o, engine::ShapeKind k, engine::Vec3 size, engine::Color c) {
    auto& r = o.addComponent<engine::Renderable>();
    r.shape = k;
    r.size = size;
    r.color = c;
    return r;
}
}  // namespace

void buildMenuBackdrop(engine::Engine& e) {
    using engine::Vec3;
    auto& env = e.createObject("MenuEnvironment");
    env.addComponent<engine::Environment>();
    auto& ground = e.createObject("MenuGround", &env);
    shape(ground, engine::ShapeKind::Plane, {400, 0, 400}, {0.32f, 0.4f, 0.28f, 1});

    auto& cam = e.createObject("MenuCamera");
    cam.transform().localPosition = {0, 6, -30};
    cam.transform().lookAt({0, 12, 20});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.skyColor = {0.45f, 0.6f, 0.8f, 1};

    // The carrier flies along its local x axis; the drop point hangs below its belly.
    auto& carrier = e.createObject("Carrier");
    carrier.transform().localPosition = {-70, 22, 30};
    shape(carrier, engine::ShapeKind::Capsule, {2.4f, 12, 2.4f}, {0.3f, 0.34f, 0.3f, 1});
    carrier.transform().localRotation = engine::Quat::euler(0, 0, 0);
    auto& wing = e.createObject("Wing", &carrier);
    shape(wing, engine::ShapeKind::Box, {3, 0.3f, 18}, {0.26f, 0.3f, 0.26f, 1});
    auto& prop = e.createObject("Propeller", &carrier);
    prop.transform().localPosition = {6.4f, 0, 0};
    prop.transform().localRotation = engine::Quat::euler(0, 90, 0);
    shape(prop, engine::ShapeKind::Box, {4, 0.3f, 0.2f}, {0.1f, 0.1f, 0.1f, 1});
    prop.addComponent<rotatetions>();
    auto& drop = e.createObject("DropPoint", &carrier);
    drop.transform().localPosition = {0, -2, 0};

    // The paratrooper template stays inactive; copies fall and vanish.
    auto& para = e.createObject("Paratrooper");
    para.setActive(false);
    addSoldierFigure(para, {0.25f, 0.32f, 0.2f, 1}, {0.8f, 0.62f, 0.48f, 1});
    auto& chute = e.createObject("Chute", &para);
    chute.transform().localPosition = {0, 3.2f, 0};
    chute.addComponent<engine::Renderable>().shape = engine::ShapeKind::Sphere;
    chute.getComponent<engine::Renderable>()->size = {3, 1.2f, 3};
    chute.getComponent<engine::Renderable>()->color = {0.85f, 0.85f, 0.8f, 1};
    para.addComponent<translatsss>();

    auto& dropper = carrier.addComponent<translationsss>();
    dropper.paratropers = &para;
    dropper.pointzz = &drop;

    // A sentry on the ground keeps looking at the carrier; a flag turns slowly with the wind.
    auto& sentry = e.createObject("Sentry");
    sentry.transform().localPosition = {6, 0, -12};
    addSoldierFigure(sentry, {0.2f, 0.3f, 0.2f, 1}, {0.8f, 0.62f, 0.48f, 1});
    sentry.addComponent<lookatPlayer>().target = &carrier;
    auto& cloud = e.createObject("Cloud");
    cloud.transform().localPosition = {-20, 30, 60};
    shape(cloud, engine::ShapeKind::Sphere, {16, 5, 10}, {0.95f, 0.95f, 0.97f, 1});
    cloud.addComponent<camemove>();
    cloud.addComponent<rottt>();
}

}  // namespace scenes
