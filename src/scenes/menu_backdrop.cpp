// Menu backdrop: a transport plane crossing the sky over a stretch of coast, dropping paratroopers,
// watched by a sentry on the beach.
#include "scenes/menu_backdrop.h"

#include <cmath>

#include "menu/camemove.h"
#include "menu/lookat_player.h"
#include "menu/rotatetions.h"
#include "menu/rottt.h"
#include "menu/translationsss.h"
#include "menu/translatsss.h"
#include "platform/engine/renderable.h"
#include "scenes/map_pieces.h"
#include "scenes/map_props.h"
#include "scenes/mission_map.h"

namespace scenes {
namespace {

// A part of the plane, placed in the plane's own frame: x forward, y up, z along the left wing.
engine::GameObject& part(engine::Engine& e, engine::GameObject& plane, const char* name, ShapeKind k, Vec3 at,
                         Vec3 size, Color c, Quat q = {}) {
    auto& o = e.createObject(name, &plane);
    o.transform().localPosition = at;
    o.transform().localRotation = q;
    addShape(o, k, size, c, Surface::Metal);
    return o;
}

// The transport: a fuselage along its flight, a high wing with two engines a side, and a tail whose fin
// and tailplane sit on the fuselage's end. Every part overlaps the one it hangs on.
void buildPlane(engine::Engine& e, engine::GameObject& plane) {
    const Color paint{0.36f, 0.4f, 0.32f, 1}, dark{0.26f, 0.29f, 0.24f, 1}, glass{0.1f, 0.13f, 0.16f, 1};
    const Quat alongX = Quat::euler(0, 0, 90);
    part(e, plane, "Fuselage", ShapeKind::Capsule, {0, 0, 0}, {2.4f, 13, 2.4f}, paint, alongX);
    part(e, plane, "Cockpit", ShapeKind::Box, {5.2f, 0.55f, 0}, {1.2f, 0.5f, 1.7f}, glass);
    part(e, plane, "Wing", ShapeKind::Box, {0.6f, 1.05f, 0}, {3.0f, 0.28f, 20}, paint);
    for (float z : {-6.5f, -3.2f, 3.2f, 6.5f}) {
        part(e, plane, "Engine", ShapeKind::Cylinder, {1.3f, 0.75f, z}, {0.9f, 3.0f, 0.9f}, dark, alongX);
        auto& prop = part(e, plane, "Propeller", ShapeKind::Box, {2.85f, 0.75f, z}, {0.12f, 3.2f, 0.22f},
                          {0.08f, 0.08f, 0.08f, 1});
        // Spins about the flight direction.
        prop.transform().localRotation = Quat::euler(0, 90, 0);
        prop.addComponent<rotatetions>();
    }
    part(e, plane, "Fin", ShapeKind::Box, {-5.5f, 1.7f, 0}, {2.2f, 2.8f, 0.25f}, paint);
    part(e, plane, "Tailplane", ShapeKind::Box, {-5.6f, 0.55f, 0}, {1.8f, 0.2f, 7}, paint);
    part(e, plane, "Belly door", ShapeKind::Box, {-3.6f, -0.95f, 0}, {1.6f, 0.3f, 1.6f}, dark);
}

// The coast below: sand, the sea beyond, palms, rocks, dunes and a bunker on the point.
void buildCoast(engine::Engine& e, engine::GameObject& parent) {
    MapPieces m(e, parent, 20240601u);
    m.shape("Beach", ShapeKind::Plane, {0, 0, 0}, {500, 0, 500}, {0.88f, 0.8f, 0.6f, 1}, Surface::Sand);
    m.shape("Sea", ShapeKind::Plane, {0, 0.03f, 260}, {900, 0, 400}, {0.1f, 0.32f, 0.42f, 1}, Surface::Water);
    m.shape("Wet sand", ShapeKind::Plane, {0, 0.012f, 58}, {900, 0, 6}, {0.72f, 0.62f, 0.46f, 1},
            Surface::Sand);
    for (int i = 0; i < 12; ++i) {
        float x = -60 + float(i) * 11 + m.uni(-3, 3);
        addPalm(m, {x, 0, m.uni(8, 40)}, m.uni(6, 9), {0.5f, 0.4f, 0.28f, 1}, {0.26f, 0.5f, 0.2f, 1});
    }
    for (int i = 0; i < 6; ++i)
        addRock(m, {m.uni(-40, 40), 0, m.uni(0, 50)}, m.uni(1, 2.5f), {0.6f, 0.54f, 0.46f, 1});
    for (int side : {-1, 1})
        for (int i = 0; i < 3; ++i)
            m.shape("Headland", ShapeKind::Sphere, {side * (90 + float(i) * 40), -4, 90 + float(i) * 30},
                    {70, 40, 50}, m.vary({0.4f, 0.5f, 0.3f, 1}, 0.06f), Surface::Grass);
    m.solid("Bunker", {14, 1.2f, 24}, {7, 2.4f, 5}, {0.66f, 0.65f, 0.6f, 1}, Surface::Concrete);
    m.shape("Bunker slit", ShapeKind::Box, {14, 1.7f, 21.48f}, {4, 0.3f, 0.06f}, {0.04f, 0.04f, 0.04f, 1});
    addSandbags(m, {14, 0, 19.5f}, 6, false, 2, {0.7f, 0.62f, 0.46f, 1});
    for (int i = 0; i < 6; ++i)
        addCloud(m, {m.uni(-120, 120), m.uni(45, 70), m.uni(80, 160)}, m.uni(10, 16), {1, 1, 1, 1});
}

}  // namespace

void buildMenuBackdrop(engine::Engine& e) {
    auto& env = e.createObject("MenuEnvironment");
    auto& light = env.addComponent<engine::Environment>();
    // The sun is high behind the camera: the plane and the beach are lit, and the sky behind the menu
    // stays an even blue.
    light.sunDirection = {-0.3f, -0.8f, 0.5f};
    light.sunColor = {1.0f, 0.93f, 0.8f, 1};
    light.ambient = {0.5f, 0.58f, 0.66f, 1};
    light.groundColor = {0.88f, 0.8f, 0.6f, 1};
    light.skyTop = {0.22f, 0.46f, 0.84f, 1};
    buildCoast(e, env);

    auto& cam = e.createObject("MenuCamera");
    cam.transform().localPosition = {0, 6, -30};
    cam.transform().lookAt({0, 12, 20});
    auto& camera = cam.addComponent<engine::Camera>();
    camera.skyColor = {0.72f, 0.84f, 0.94f, 1};
    camera.fogColor = {0.76f, 0.86f, 0.92f, 1};
    camera.fogDensity = 0.004f;

    // The carrier flies along its local x axis; the drop point hangs below its belly door.
    auto& carrier = e.createObject("Carrier");
    carrier.transform().localPosition = {-36, 21, 28};
    buildPlane(e, carrier);
    auto& drop = e.createObject("DropPoint", &carrier);
    drop.transform().localPosition = {-3.6f, -2, 0};

    // The paratrooper template stays inactive; copies fall under their canopies and vanish.
    auto& para = e.createObject("Paratrooper");
    para.setActive(false);
    addSoldierFigure(para, {0.25f, 0.32f, 0.2f, 1}, {0.8f, 0.62f, 0.48f, 1});
    auto& chute = e.createObject("Chute", &para);
    chute.transform().localPosition = {0, 3.4f, 0};
    addShape(chute, ShapeKind::Sphere, {3.2f, 1.2f, 3.2f}, {0.86f, 0.84f, 0.78f, 1});
    // Lines from the canopy's rim down to the shoulders.
    for (float s : {-1.0f, 1.0f}) {
        auto& line = e.createObject("Chute line", &para);
        line.transform().localPosition = {s * 0.75f, 2.45f, 0};
        line.transform().localRotation = Quat::euler(0, 0, s * 30);
        addShape(line, ShapeKind::Box, {0.03f, 1.9f, 0.03f}, {0.2f, 0.2f, 0.2f, 1});
    }
    para.addComponent<translatsss>();

    auto& dropper = carrier.addComponent<translationsss>();
    dropper.paratropers = &para;
    dropper.pointzz = &drop;

    // A sentry on the beach keeps looking at the carrier; a drifting cloud crosses the view.
    auto& sentry = e.createObject("Sentry");
    sentry.transform().localPosition = {6, 0, -12};
    addSoldierFigure(sentry, {0.2f, 0.3f, 0.2f, 1}, {0.8f, 0.62f, 0.48f, 1});
    sentry.addComponent<lookatPlayer>().target = &carrier;
    auto& cloud = e.createObject("Cloud");
    cloud.transform().localPosition = {-20, 34, 60};
    addShape(cloud, ShapeKind::Sphere, {16, 5, 10}, {0.96f, 0.96f, 0.98f, 1});
    cloud.addComponent<camemove>();
    cloud.addComponent<rottt>();
}

}  // namespace scenes
