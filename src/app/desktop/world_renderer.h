// Draws the 3D world of the running scene: every active Renderable lit by the scene's Environment,
// seen by the active camera with the highest depth, with sky colour, exponential fog, hit flashes,
// blob shadows under characters, and the muzzle flashes and tracers of the player's and enemies' shots.
#pragma once

#include <string>
#include <vector>

#include "app/desktop/gl_api.h"
#include "app/desktop/mat4.h"
#include "platform/engine/engine.h"
#include "platform/engine/renderable.h"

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

    // The vertices and triangles of one shape, as built before upload (defined with the builders).
    struct MeshData;

    // One shape's worth of per-instance data, as the vertex shader reads it.
    struct Instance {
        float model[12];  // the model matrix's first three rows
        float normal[9];  // the normal matrix, column by column
        float color[4];
        float flash, unlit;
    };

private:
    struct Mesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
    };
    // Round shapes come in four levels of detail, picked by their size on screen. The order is the
    // opaque pass's: characters, which stand in front of most else, then walls and crates, and the
    // ground last, so that hidden pixels fail the depth test before they are shaded.
    // clang-format off
    enum MeshId {
        kSphere, kSphereMid, kSphereLow, kSphereTiny,
        kDome, kDomeMid, kDomeLow, kDomeTiny,
        kCylinder, kCylinderMid, kCylinderLow, kCylinderTiny,
        kDisc, kDiscMid, kDiscLow, kDiscTiny,
        kBox, kPlane, kMeshCount
    };
    // clang-format on
    // Round shapes and the checkered ground (a fine grid) take their fog from the corners of their
    // triangles; boxes, which may be long walls, compute it for every pixel.
    enum ProgramId { kRoundProgram, kBoxProgram, kGroundProgram, kProgramCount };
    struct Program {
        GLuint id = 0;
        GLint uViewProj = -1, uSunDir = -1, uSunColor = -1, uAmbient = -1, uGround = -1, uEye = -1,
              uFogColor = -1, uFogDensity = -1;
    };
    struct Item {
        MeshId mesh;
        float sortKey;
        Instance data;
    };
    // A run of instances of one mesh in the frame's instance buffer.
    struct Batch {
        MeshId mesh;
        GLsizei first, count;
    };

    struct Frustum {
        float planes[6][4];
        Mat4 viewProj;
        float pixelsPerUnit;  // at unit distance
    };

    static ProgramId programFor(MeshId mesh);
    static Frustum frustumOf(const Mat4& viewProj, float fovDegrees);
    // The instance of one shape, with its level of detail; false when it lies outside the frustum.
    static bool makeItem(const Frustum& f, MeshId mesh, const Mat4& model, engine::Color color, float flash,
                         bool unlit, Item& out);
    void collectShapes(engine::Engine& engine, const Frustum& f, float realSeconds);
    void collectShots(engine::Engine& engine, const Frustum& f);
    void uploadInstances();
    void drawPasses(const engine::Environment& env, const engine::Camera& cam, const WorldView& view);
    void buildMeshes();
    void upload(Mesh& mesh, const MeshData& data);
    // With `byMesh`, sorts the items by mesh, near to far within one mesh, so that each mesh draws once.
    void appendBatches(std::vector<Item>& items, bool byMesh, std::vector<Batch>& out);
    void drawBatches(const std::vector<Batch>& batches);

    Program programs_[kProgramCount];
    GLuint instanceVbo_ = 0;
    GLsizeiptr instanceCapacity_ = 0;
    Mesh meshes_[kMeshCount];
    // Kept from frame to frame so that drawing allocates nothing once they have grown.
    std::vector<Item> opaque_, shadows_, clear_, effects_;
    std::vector<Instance> instances_;
    std::vector<Batch> opaqueBatches_, shadowBatches_, clearBatches_, effectBatches_;
};

}  // namespace app
