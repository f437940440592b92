// Builders of the world renderer's unit shapes.
#include "app/sdl_gl/world_meshes.h"

#include <cmath>
#include <utility>

#include "platform/engine/math.h"

namespace app {

namespace {
constexpr float kPi2 = 6.2831853f;
using engine::Vec3;

// The corners go round the edge in order, and both triangles share the diagonal from a to c. Each
// quad has vertices of its own, so its normal stays flat: with 4 vertices present, the indices are
// 4, 5, 6 and 4, 6, 7.
void quad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    unsigned base = unsigned(m.v.size());
    for (Vec3 p : {a, b, c, d}) m.v.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    m.idx.insert(m.idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void triangle(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 n) {
    unsigned base = unsigned(m.v.size());
    for (Vec3 p : {a, b, c}) m.v.push_back({p.x, p.y, p.z, n.x, n.y, n.z});
    m.idx.insert(m.idx.end(), {base, base + 1, base + 2});
}

// A flat disc of radius 0.5 at height y, facing up (ny > 0) or down.
void cap(MeshData& m, int seg, float y, float ny) {
    unsigned centre = unsigned(m.v.size());
    m.v.push_back({0, y, 0, 0, ny, 0});
    // The last rim vertex repeats the first, so the fan below needs no wrap-around: 8 segments
    // make 10 vertices with the centre.
    for (int l = 0; l <= seg; ++l) {
        float th = kPi2 * float(l) / float(seg);
        m.v.push_back({std::cos(th) * 0.5f, y, std::sin(th) * 0.5f, 0, ny, 0});
    }
    for (int l = 0; l < seg; ++l)
        m.idx.insert(m.idx.end(), {centre, centre + 1 + unsigned(l), centre + 2 + unsigned(l)});
}
}  // namespace

MeshData cubeMesh() {
    MeshData m;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto& f : n) {
        Vec3 nn{f[0], f[1], f[2]};
        // The first edge direction must not be parallel to the normal, or the cross product would
        // vanish; the top and bottom faces therefore use x instead of y. For the normal (1, 0, 0),
        // u is y and w is z, so corner(1, -1) is (0.5, 0.5, -0.5).
        Vec3 u = std::fabs(nn.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 w = nn.cross(u);
        auto corner = [&](float su, float sw) { return nn * 0.5f + u * (0.5f * su) + w * (0.5f * sw); };
        quad(m, corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), nn);
    }
    return m;
}

MeshData sphereMesh(int slices, int stacks, bool upperHalf) {
    MeshData m;
    if (upperHalf) stacks /= 2;
    // Taken from the halved count, so the last ring of a half lands on the equator even when
    // `stacks` was odd: 5 becomes 2, and two steps of a quarter pi reach half pi. A half needs at
    // least 2 stacks, or this divides by zero. It is left open underneath.
    const float phiStep = engine::kPi / float(upperHalf ? 2 * stacks : stacks);
    for (int s = 0; s <= stacks; ++s) {
        float phi = phiStep * float(s);
        for (int l = 0; l <= slices; ++l) {
            float th = kPi2 * float(l) / float(slices);
            Vec3 nn{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
            m.v.push_back({nn.x * 0.5f, nn.y * 0.5f, nn.z * 0.5f, nn.x, nn.y, nn.z});
        }
    }
    for (int s = 0; s < stacks; ++s)
        for (int l = 0; l < slices; ++l) {
            // Each ring holds slices + 1 vertices, the seam being stored twice. With 8 slices,
            // ring 1 and slice 2 give a = 11, and b = 20 lies directly below it.
            unsigned a = unsigned(s * (slices + 1) + l), b = a + unsigned(slices) + 1;
            m.idx.insert(m.idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

MeshData cylinderMesh(int seg) {
    MeshData m;
    for (int l = 0; l <= seg; ++l) {
        float th = kPi2 * float(l) / float(seg);
        float x = std::cos(th), z = std::sin(th);
        m.v.push_back({x * 0.5f, -0.5f, z * 0.5f, x, 0, z});
        m.v.push_back({x * 0.5f, 0.5f, z * 0.5f, x, 0, z});
    }
    for (int l = 0; l < seg; ++l) {
        // Vertices come in pairs, bottom then top, so a and a + 1 are one edge and a + 2 and a + 3
        // the next. These indices count from zero, so the side must go in before the caps.
        unsigned a = unsigned(2 * l);
        m.idx.insert(m.idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    // The caps bring rim vertices of their own, because the side's normals point outward and
    // sharing them would round off the edge's shading.
    cap(m, seg, -0.5f, -1);
    cap(m, seg, 0.5f, 1);
    return m;
}

MeshData coneMesh(int seg) {
    MeshData m;
    // The side's normal leans up by the slope of radius 0.5 over height 1.
    const float k = 1.0f / std::sqrt(1.25f);
    for (int l = 0; l < seg; ++l) {
        // The tip has no single normal, so each segment gets its own tip vertex, facing along the
        // segment's middle angle. The rim normals match between neighbours, which keeps the side
        // smooth.
        float a0 = kPi2 * float(l) / float(seg), a1 = kPi2 * float(l + 1) / float(seg), am = (a0 + a1) / 2;
        unsigned base = unsigned(m.v.size());
        m.v.push_back(
            {std::cos(a0) * 0.5f, -0.5f, std::sin(a0) * 0.5f, std::cos(a0) * k, 0.5f * k, std::sin(a0) * k});
        m.v.push_back(
            {std::cos(a1) * 0.5f, -0.5f, std::sin(a1) * 0.5f, std::cos(a1) * k, 0.5f * k, std::sin(a1) * k});
        m.v.push_back({0, 0.5f, 0, std::cos(am) * k, 0.5f * k, std::sin(am) * k});
        m.idx.insert(m.idx.end(), {base, base + 1, base + 2});
    }
    cap(m, seg, -0.5f, -1);
    return m;
}

MeshData discMesh(int seg) {
    MeshData m;
    cap(m, seg, 0, 1);
    return m;
}

// `cells` must be at least 1, as positions are divided by it. With 4 cells there are 25 vertices
// and 32 triangles, covering -0.5 to 0.5 in x and z.
MeshData planeMesh(int cells) {
    MeshData m;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x)
            m.v.push_back({float(x) / float(cells) - 0.5f, 0, float(z) / float(cells) - 0.5f, 0, 1, 0});
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            unsigned a = unsigned(z * (cells + 1) + x), b = a + unsigned(cells) + 1;
            m.idx.insert(m.idx.end(), {a, a + 1, b + 1, a, b + 1, b});
        }
    return m;
}

MeshData wedgeMesh() {
    MeshData m;
    const float h = 0.5f;
    Vec3 ridgeL{-h, h, 0}, ridgeR{h, h, 0};
    Vec3 frontL{-h, -h, -h}, frontR{h, -h, -h}, backL{-h, -h, h}, backR{h, -h, h};
    // Each slope rises 1 over a run of 0.5, so its normal is (0, 0.5, 1) or (0, 0.5, -1), scaled
    // by this to unit length.
    const float k = 1.0f / std::sqrt(1.25f);
    quad(m, frontL, frontR, ridgeR, ridgeL, {0, 0.5f * k, -k});
    quad(m, backR, backL, ridgeL, ridgeR, {0, 0.5f * k, k});
    quad(m, frontL, backL, backR, frontR, {0, -1, 0});
    triangle(m, frontL, ridgeL, backL, {-1, 0, 0});
    triangle(m, frontR, backR, ridgeR, {1, 0, 0});
    return m;
}

}  // namespace app
