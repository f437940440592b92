// The GPU side of the still shapes' chunks (see still_chunks.h): each chunk one vertex buffer in which
// every vertex carries its shape's data, so that the world shader draws it unchanged, in one draw per
// shader for the whole chunk; and which chunks the camera sees, near to far.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/sdl_gl/gl_api.h"
#include "app/sdl_gl/world_instance.h"
#include "app/sdl_gl/world_meshes.h"
#include "platform/engine/math.h"

namespace app {

class StillWorld {
public:
    StillWorld() = default;
    StillWorld(const StillWorld&) = delete;
    StillWorld& operator=(const StillWorld&) = delete;

    // Which views of a chunk draw a piece: round shapes come in a finer level of detail for a chunk
    // close by and a coarser one for a chunk further off; the rest is drawn in both.
    enum Views { kNearOnly, kBoth, kFarOnly };
    // Chunks nearer the eye than this (at their nearest point) are drawn in their near view.
    static constexpr float kNearMetres = 20;
    // One shape of a chunk: its mesh (winding as drawn), its data, the shader that draws it, and in
    // which of the chunk's views.
    struct Piece {
        const MeshData* mesh;
        WorldInstance data;
        int shader;
        Views views = kBoth;
    };
    void build(int64_t cell, std::vector<Piece>& pieces);
    void drop(int64_t cell);
    void release();

    // A run of one shader in a chunk the camera sees.
    struct Draw {
        GLuint vao;
        int shader;
        GLsizei first, count;
    };
    // The chunks inside the frustum's planes (normalised, inside positive), nearest to `eye` first.
    void visible(const float (&planes)[6][4], engine::Vec3 eye, std::vector<Draw>& out);

private:
    // A shader's indices: its near-only pieces, then those of both views, then its far-only ones, so
    // that either view is one run.
    struct Run {
        int shader;
        GLsizei first, counts[3];
    };
    struct Chunk {
        IndexedBuffers buffers;
        engine::Vec3 lo, hi;
        std::vector<Run> runs;
    };
    std::unordered_map<int64_t, Chunk> chunks_;
    // Kept from frame to frame so that finding what is seen allocates nothing once grown.
    std::vector<std::pair<float, const Chunk*>> seen_;
};

}  // namespace app
