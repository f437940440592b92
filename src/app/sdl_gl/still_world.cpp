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

Vec3 placed(const WorldInstance& d, const MeshVertex& v) {
    const float* m = d.model;
    return {m[0] * v.px + m[1] * v.py + m[2] * v.pz + m[3], m[4] * v.px + m[5] * v.py + m[6] * v.pz + m[7],
            m[8] * v.px + m[9] * v.py + m[10] * v.pz + m[11]};
}

}  // namespace

void StillWorld::build(int64_t cell, std::vector<Piece>& pieces) {
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.shader != b.shader ? a.shader < b.shader : a.views < b.views;
    });
    std::vector<ChunkVertex> vertices;
    std::vector<unsigned> indices;
    Chunk& c = chunks_[cell];
    c.runs.clear();
    constexpr float kFar = std::numeric_limits<float>::max();
    c.lo = {kFar, kFar, kFar}, c.hi = {-kFar, -kFar, -kFar};
    for (const Piece& p : pieces) {
        if (c.runs.empty() || c.runs.back().shader != p.shader)
            c.runs.push_back({p.shader, GLsizei(indices.size()), {0, 0, 0}});
        const auto base = unsigned(vertices.size());
        for (const MeshVertex& v : p.mesh->v) {
            vertices.push_back({v, p.data});
            const Vec3 w = placed(p.data, v);
            c.lo = {std::min(c.lo.x, w.x), std::min(c.lo.y, w.y), std::min(c.lo.z, w.z)};
            c.hi = {std::max(c.hi.x, w.x), std::max(c.hi.y, w.y), std::max(c.hi.z, w.z)};
        }
        for (unsigned i : p.mesh->idx) indices.push_back(base + i);
        c.runs.back().counts[p.views] += GLsizei(p.mesh->idx.size());
    }
    c.buffers.fill(vertices.data(), vertices.size() * sizeof(ChunkVertex), indices);
    constexpr GLsizei stride = sizeof(ChunkVertex);
    for (GLuint a = 0; a <= 9; ++a) glEnableVertexAttribArray(a);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, px)));
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(MeshVertex, nx)));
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
            if (pl[0] * x + pl[1] * y + pl[2] * z + pl[3] < 0) inside = false;
        }
        if (!inside) continue;
        const Vec3 nearest{std::clamp(eye.x, c.lo.x, c.hi.x), std::clamp(eye.y, c.lo.y, c.hi.y),
                           std::clamp(eye.z, c.lo.z, c.hi.z)};
        seen_.push_back({(nearest - eye).lengthSquared(), &c});
    }
    std::sort(seen_.begin(), seen_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distanceSquared, c] : seen_) {
        const bool near = distanceSquared < kNearMetres * kNearMetres;
        for (const Run& r : c->runs) {
            const GLsizei count = r.counts[kBoth] + r.counts[near ? kNearOnly : kFarOnly];
            if (count > 0)
                out.push_back(
                    {c->buffers.vao, r.shader, near ? r.first : r.first + r.counts[kNearOnly], count});
        }
    }
}

}  // namespace app
