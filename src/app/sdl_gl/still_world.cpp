/*
 * Merges a cell's still shapes into one indexed buffer and picks what to draw of it for a camera.
 * build() sorts the pieces, copies each shape's data into its vertices and records a world-space
 * box and one run of indices per shader. visible() tests the boxes, sorts the chunks by distance
 * and turns the runs into draws, relying on the order build() gave them. build() makes GL calls
 * and so needs the context current.
 */
#include "app/sdl_gl/still_world.h"

#include <algorithm>
#include <limits>

namespace app {

using namespace gl;
using engine::Vec3;

namespace {

// A chunk's vertex: the mesh's own, then its shape's data, as the world shader's attributes read them.
struct ChunkVertex {
    MeshVertex mesh;
    WorldInstance data;
};

}  // namespace

void StillWorld::build(int64_t cell, std::vector<Piece>& pieces) {
    // Sorting by shader gives each shader one run; sorting by view within it puts the pieces of
    // both views in the middle, where the near and the far stretch can share them.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.shader != b.shader ? a.shader < b.shader : a.views < b.views;
    });
    std::vector<ChunkVertex> vertices;
    std::vector<unsigned> indices;
    Chunk& c = chunks_[cell];
    c.runs.clear();
    constexpr float kFar = std::numeric_limits<float>::max();
    // The box starts inside out, so that the first vertex sets both corners.
    c.lo = {kFar, kFar, kFar}, c.hi = {-kFar, -kFar, -kFar};
    for (const Piece& p : pieces) {
        if (c.runs.empty() || c.runs.back().shader != p.shader)
            c.runs.push_back({p.shader, GLsizei(indices.size()), {0, 0, 0}});
        // A mesh counts its indices from zero: after 24 vertices are in the buffer, the next
        // mesh's index 0 becomes 24.
        const auto base = unsigned(vertices.size());
        const engine::Mat4 model = modelOf(p.data);
        for (const MeshVertex& v : p.mesh->v) {
            vertices.push_back({v, p.data});
            float w[4];
            model.transform({v.px, v.py, v.pz}, w);
            c.lo = {std::min(c.lo.x, w[0]), std::min(c.lo.y, w[1]), std::min(c.lo.z, w[2])};
            c.hi = {std::max(c.hi.x, w[0]), std::max(c.hi.y, w[1]), std::max(c.hi.z, w[2])};
        }
        for (unsigned i : p.mesh->idx) indices.push_back(base + i);
        c.runs.back().counts[p.views] += GLsizei(p.mesh->idx.size());
    }
    c.buffers.fill(vertices.data(), vertices.size() * sizeof(ChunkVertex), indices);
    constexpr GLsizei stride = sizeof(ChunkVertex);
    pointMeshAttributes(stride);
    for (GLuint a = 2; a <= 9; ++a) glEnableVertexAttribArray(a);
    pointInstanceAttributes(reinterpret_cast<const char*>(offsetof(ChunkVertex, data)), true, stride);
    glBindVertexArray(0);
}

void StillWorld::drop(int64_t cell) {
    auto it = chunks_.find(cell);
    if (it == chunks_.end()) return;
    it->second.buffers.release();
    chunks_.erase(it);
}

void StillWorld::release() {
    while (!chunks_.empty()) drop(chunks_.begin()->first);
}

void StillWorld::visible(const float (&planes)[6][4], Vec3 eye, std::vector<Draw>& out) {
    out.clear();
    seen_.clear();
    for (const auto& [cell, c] : chunks_) {
        bool inside = true;
        for (const auto& pl : planes) {
            // The box's corner furthest along the plane's normal.
            const float x = pl[0] > 0 ? c.hi.x : c.lo.x, y = pl[1] > 0 ? c.hi.y : c.lo.y,
                        z = pl[2] > 0 ? c.hi.z : c.lo.z;
            // If even this corner is behind one plane, the whole box is. A box outside only near a
            // frustum corner may still pass, which costs a draw but loses nothing.
            if (pl[0] * x + pl[1] * y + pl[2] * z + pl[3] < 0) inside = false;
        }
        if (!inside) continue;
        // An eye inside the box clamps to itself, giving distance 0 and so the near view.
        const Vec3 nearest{std::clamp(eye.x, c.lo.x, c.hi.x), std::clamp(eye.y, c.lo.y, c.hi.y),
                           std::clamp(eye.z, c.lo.z, c.hi.z)};
        seen_.push_back({(nearest - eye).lengthSquared(), &c});
    }
    std::sort(seen_.begin(), seen_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distanceSquared, c] : seen_) {
        const bool near = distanceSquared < kNearMetres * kNearMetres;
        for (const Run& r : c->runs) {
            // With first 100 and counts 60, 300 and 24, the near view draws 360 indices from 100
            // and the far view 324 from 160.
            const GLsizei count = r.counts[kBoth] + r.counts[near ? kNearOnly : kFarOnly];
            if (count > 0)
                out.push_back(
                    {c->buffers.vao, r.shader, near ? r.first : r.first + r.counts[kNearOnly], count});
        }
    }
}

}  // namespace app
