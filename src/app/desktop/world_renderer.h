// Draws the 3D world of the running scene: every active Renderable lit by the scene's Environment,
// seen by the active camera with the highest depth, with sky colour, exponential fog, hit flashes,
// blob shadows under characters, and the muzzle flashes and tracers of the player's and enemies' shots.
#pragma once

#include <string>

#include "app/desktop/gl_api.h"
#include "app/desktop/mat4.h"
#include "platform/engine/engine.h"

namespace app {

// What the frame was seen through, for the overlays and the listener.
struct WorldView {
    bool valid = false;  // false when the scene has no active camera
    Mat4 viewProj;
    engine::Vec3 eye;
    engine::Quat rotation;

    // Reference-space point of a world point; false when it lies behind the camera.
    bool project(engine::Vec3 world, engine::Vec2& out) const;
};

class WorldRenderer {
public:
    WorldRenderer() = default;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool init(std::string& error);
    void shutdown();

    // Draws into the current (letterboxed) viewport. `realSeconds` decays the hit flashes.
    WorldView draw(engine::Engine& engine, float realSeconds);

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    enum MeshId { kBox, kSphere, kCylinder, kPlane, kMeshCount };
    struct Item;

    void buildMeshes();
    void drawItem(const Item& item);

    GLuint program_ = 0;
    GLint uModel_ = -1, uNormal_ = -1, uViewProj_ = -1, uColor_ = -1, uFlash_ = -1, uUnlit_ = -1, uPattern_ = -1,
          uSunDir_ = -1, uSunColor_ = -1, uAmbient_ = -1, uGround_ = -1, uEye_ = -1, uFogColor_ = -1,
          uFogDensity_ = -1;
    Mesh meshes_[kMeshCount];
};

}  // namespace app
