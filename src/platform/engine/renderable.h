// What the front end draws of the 3D world: shaded shapes and the camera that looks at them.
#pragma once

#include "platform/engine/component.h"
#include "platform/engine/math.h"
#include "platform/engine/surface.h"
#include "platform/engine/ui.h"

namespace engine {

enum class ShapeKind { Box, Sphere, Capsule, Plane, Cylinder, Cone, Wedge };

// A lit, shaded shape centred on its object (plus `offset`), sized in local units.
class Renderable : public Cloneable<Renderable> {
public:
    ShapeKind shape = ShapeKind::Box;
    Vec3 size{1, 1, 1};  // full extents; sphere/capsule use x as diameter, capsule y as height
    Vec3 offset;         // local offset of the shape's centre
    Color color{0.7f, 0.7f, 0.7f, 1};
    float flash = 0;        // 0..1 white hit flash, decays in the front end's eyes only
    bool emissive = false;  // muzzle flashes, tracers: drawn unlit
    Surface surface = Surface::Plain;
};

class Camera : public Cloneable<Camera> {
public:
    float fovDegrees = 60;
    float nearPlane = 0.1f;
    float farPlane = 400;
    int depth = 0;  // the active camera with the highest depth draws
    Color skyColor{0.55f, 0.7f, 0.9f, 1};
    Color fogColor{0.7f, 0.75f, 0.8f, 1};
    float fogDensity = 0.006f;

    // The camera the world is seen through: the enabled one with the highest depth; null if none.
    static Camera* viewing(Engine& e);
};

// The scene's light and palette, read by the renderer.
class Environment : public Cloneable<Environment> {
public:
    Vec3 sunDirection{-0.4f, -1.0f, -0.3f};
    Color sunColor{1, 0.96f, 0.88f, 1};
    Color ambient{0.35f, 0.38f, 0.42f, 1};
    Color groundColor{0.35f, 0.4f, 0.3f, 1};
    // The sky: a gradient from the horizon (the camera's sky colour) up, and the sun's disc (its angular
    // radius in degrees, 0 for none).
    Color skyTop{0.3f, 0.5f, 0.82f, 1};
    float sunDiscDegrees = 1.6f;
};

}  // namespace engine
