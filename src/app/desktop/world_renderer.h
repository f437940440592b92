// Draws the 3D world of a frame output: its draw items lit by its sun and ambient light, seen by its
// camera, with sky colour, exponential fog, hit flashes, soft shadows, and the shots' muzzle flashes and
// tracers. Culling and the level of detail of round meshes are the renderer's own.
#pragma once

#include <string>
#include <vector>

#include "app/desktop/gl_api.h"
#include "platform/engine/frame_output.h"

namespace app {

using engine::Mat4;

class WorldRenderer {
public:
    WorldRenderer() = default;
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;

    bool init(std::string& error);
    void shutdown();

    // Draws into the current (letterboxed) viewport.
    void draw(const engine::FrameOutput& frame);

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
    void collectItems(const std::vector<engine::DrawItem>& items, const Frustum& f);
    void collectShots(const engine::FrameOutput& frame, const Frustum& f);
    void uploadInstances();
    void drawPasses(const engine::FrameOutput& frame);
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
