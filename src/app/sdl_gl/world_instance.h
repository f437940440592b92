// One shape's worth of the world shader's per-shape data, and where its attributes read it: from the
// frame's instance buffer (one per instance) or from a merged chunk's vertices (one per vertex).
#pragma once

#include <cstddef>
#include <vector>

#include "app/sdl_gl/gl_api.h"
#include "platform/engine/mat4.h"

namespace app {

struct WorldInstance {
    float model[12];  // the model matrix's first three rows
    float normal[9];  // the normal matrix, column by column
    float color[4];
    float flash, unlit, surface, spare;
};

// Where the shaders that read shapes from a texture find them: a shape's data in eight RGBA texels
// (the last three floats spare), so many shapes to a row.
constexpr int kTexelsPerInstance = 8, kInstancesPerRow = 64;
static_assert(sizeof(WorldInstance) <= kTexelsPerInstance * 4 * sizeof(float));

// Places a shape: its model matrix's first three rows and the normal matrix that goes with it.
void place(WorldInstance& in, const engine::Mat4& model);
// The model matrix a shape was placed with.
engine::Mat4 modelOf(const WorldInstance& in);

// A vertex array with vertex and index buffers of its own.
struct IndexedBuffers {
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Makes the three when there are none yet, fills both buffers and leaves the vertex array bound, for
    // its attributes to be pointed.
    void fill(const void* vertices, size_t vertexBytes, const std::vector<unsigned>& indices);
    void release();
};

// Enables and points the bound vertex array's mesh attributes (position and normal, locations 0 and 1)
// at a MeshVertex at the start of every vertex of the bound array buffer, `stride` bytes apart.
void pointMeshAttributes(GLsizei stride);

// Points the bound vertex array's shape attributes (locations 2 to 9) at the data from `base` on in the
// bound array buffer, `stride` bytes apart: the model matrix always, the rest (normal matrix, colour,
// flash) unless only depth is drawn.
void pointInstanceAttributes(const char* base, bool all, GLsizei stride = sizeof(WorldInstance));

}  // namespace app
