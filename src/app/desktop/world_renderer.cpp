// The 3D pass: opaque shapes, blob shadows, see-through shapes back to front, then shot effects.
#include "app/desktop/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#include "platform/engine/effect_particles.h"

namespace app {

using namespace gl;
using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

// One vertex and one fragment shader in three variants: ROUND (spheres, cylinders, discs), BOX and
// GROUND (planes, with the checker).
const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 iRow0;
layout(location = 3) in vec4 iRow1;
layout(location = 4) in vec4 iRow2;
layout(location = 5) in vec3 iNormal0;
layout(location = 6) in vec3 iNormal1;
layout(location = 7) in vec3 iNormal2;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec2 iParams;  // flash, unlit
uniform mat4 uViewProj;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
uniform vec3 uEye;
uniform float uFogDensity;
#ifdef GROUND
flat out vec3 vLit;
#else
out vec3 vLit;
#endif
#if defined(ROUND)
out float vY;
out float vFog;
#elif defined(GROUND)
out vec2 vXZ;
out float vFog;
#else
out vec3 vRel;  // from the eye
#endif
flat out vec4 vAdd;  // added after the lighting (unlit share, flash white) and alpha
void main() {
    vec4 p = vec4(aPos, 1.0);
    vec3 w = vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float diffuse = max(dot(n, -uSunDir), 0.0);
    vec3 ambient = mix(uAmbient * 0.6 + uGround * 0.2, uAmbient, n.y * 0.5 + 0.5);
    // The lit and the unlit share of the colour, both already dimmed by the white of a hit flash.
    float flash = clamp(iParams.x, 0.0, 1.0);
    vec3 lit = (1.0 - flash) * (1.0 - iParams.y) * iColor.rgb * (ambient + uSunColor * diffuse * 0.85);
    vec3 unlit = (1.0 - flash) * iParams.y * iColor.rgb;
#ifdef GROUND
    // The checker darkens the unlit share too, not the flash.
    vLit = lit + unlit;
    vAdd = vec4(vec3(flash), iColor.a);
#else
    vLit = lit;
    vAdd = vec4(unlit + flash, iColor.a);
#endif
#if defined(ROUND)
    vY = w.y;
    vFog = exp(-uFogDensity * length(w - uEye));
#elif defined(GROUND)
    vXZ = w.xz;
    vFog = exp(-uFogDensity * length(w - uEye));
#else
    vRel = w - uEye;
#endif
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// The sun and ambient share is darkened by height, to 0.8 at y 0, 0.9 at y 0.75 and not at all
// from y 1.5; the share in vAdd skips this, so glowing shapes and hit flashes keep their strength.
// Boxes compute the fog per pixel from the interpolated offset to the eye, as their few corners
// can lie far apart, and get their height back by adding the eye's. Fog changes the colour but
// leaves alpha alone.
const char* kFragment = R"(
precision highp float;
#ifdef GROUND
flat in vec3 vLit;
#else
in vec3 vLit;
#endif
#if defined(ROUND)
in float vY;
in float vFog;
#elif defined(GROUND)
in vec2 vXZ;
in float vFog;
#else
in vec3 vRel;
#endif
flat in vec4 vAdd;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
layout(location = 0) out vec4 fragColor;
void main() {
#ifdef GROUND
    // A faint two-metre checker so that movement reads on flat colour.
    float cell = mod(floor(vXZ.x * 0.5) + floor(vXZ.y * 0.5), 2.0);
    vec3 lit = vLit * (1.0 - 0.05 * cell) + vAdd.rgb;
#else
    // Darker near the ground, as if the ground shadowed the lower parts.
#ifdef ROUND
    float y = vY;
#else
    float y = vRel.y + uEye.y;
#endif
    vec3 lit = vLit * mix(0.8, 1.0, clamp(y / 1.5, 0.0, 1.0)) + vAdd.rgb;
#endif
#if defined(ROUND) || defined(GROUND)
    float fog = vFog;
#else
    float fog = exp(-uFogDensity * length(vRel));
#endif
    fragColor = vec4(mix(uFogColor, lit, fog), vAdd.a);
}
)";

// Six packed floats, position then normal; the attribute offsets in upload() depend on this order.
struct V {
    float px, py, pz, nx, ny, nz;
};

// 3x3 inverse transpose of a matrix's upper part, for transforming normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]) {
    // Lower-case letters are the matrix row by row, capitals are the cofactors at the same places.
    // For a scale of (2, 1, 1) the determinant is 2 and the diagonal becomes 0.5, 1, 1, which
    // tilts normals away from the stretched axis.
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    // A matrix that squashes the shape to almost no volume yields nine zeros instead of a division
    // by zero.
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // The cofactor matrix over the determinant is the inverse transpose; stored column-major, so the
    // cofactors of one column of the matrix come together.
    out[0] = A * k, out[1] = D * k, out[2] = G * k;
    out[3] = B * k, out[4] = E * k, out[5] = H * k;
    out[6] = C * k, out[7] = F * k, out[8] = I * k;
}

}  // namespace

// Whatever is neither plane nor box counts as round, which covers the four detail levels of
// spheres, domes, cylinders and discs without listing them.
WorldRenderer::ProgramId WorldRenderer::programFor(MeshId mesh) {
    return mesh == kPlane ? kGroundProgram : mesh == kBox ? kBoxProgram : kRoundProgram;
}

// On failure the programs built so far stay in programs_, where shutdown() finds and deletes them.
// Needs a current GL context.
bool WorldRenderer::init(std::string& error) {
    // The order must match ProgramId, because programFor() returns an index into programs_.
    const char* variants[kProgramCount] = {"#define ROUND\n", "#define BOX\n", "#define GROUND\n"};
    for (int i = 0; i < kProgramCount; ++i) {
        Program& p = programs_[i];
        // Both stages get the same define in front of the shared source, so that the outputs of
        // the vertex shader match the inputs of the fragment shader.
        p.id = buildProgram((std::string(variants[i]) + kVertex).c_str(),
                            (std::string(variants[i]) + kFragment).c_str(), error);
        if (!p.id) return false;
        auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
        p.uViewProj = loc("uViewProj"), p.uSunDir = loc("uSunDir"), p.uSunColor = loc("uSunColor");
        p.uAmbient = loc("uAmbient"), p.uGround = loc("uGround"), p.uEye = loc("uEye");
        p.uFogColor = loc("uFogColor"), p.uFogDensity = loc("uFogDensity");
    }
    // Generated before the meshes, as upload() binds this buffer.
    glGenBuffers(1, &instanceVbo_);
    buildMeshes();
    return true;
}

// Names are reset after deletion, so a second call finds nothing to delete.
void WorldRenderer::shutdown() {
    for (Mesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = Mesh{};
    }
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    instanceVbo_ = 0;
    // Without this reset, a later init() would leave uploadInstances() believing that the new,
    // still empty buffer already has room.
    instanceCapacity_ = 0;
    for (Program& p : programs_) {
        if (p.id) glDeleteProgram(p.id);
        p = Program{};
    }
}

// A mesh on the CPU side, three indices to a triangle. The builders need not care about winding,
// since upload() turns the triangles by their vertex normals.
struct WorldRenderer::MeshData {
    std::vector<V> v;
    std::vector<unsigned> idx;
};

namespace {
constexpr float kPi2 = 6.2831853f;
using MeshData = WorldRenderer::MeshData;

// Faces do not share corners, because a corner needs a different normal on each of its three
// faces: 24 vertices and 36 indices.
MeshData cubeMesh() {  // unit cube
    MeshData m;
    const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (auto& f : n) {
        Vec3 nn{f[0], f[1], f[2]};
        // Any axis not parallel to the normal will do as the first edge direction; the cross
        // product then gives the second. The top and bottom faces take x, the sides take y.
        Vec3 u = std::fabs(nn.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
        Vec3 w = nn.cross(u);
        unsigned base = unsigned(m.v.size());
        for (auto [su, sw] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
            Vec3 p = nn * 0.5f + u * (0.5f * su) + w * (0.5f * sw);
            m.v.push_back({p.x, p.y, p.z, nn.x, nn.y, nn.z});
        }
        m.idx.insert(m.idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    return m;
}

// A sphere of diameter 1, or its upper half (the ends of capsules).
MeshData sphereMesh(int slices, int stacks, bool upperHalf) {
    // Rows run from the top pole downwards. Each row repeats its first point at the full turn, so
    // it holds slices + 1 vertices and the last quad needs no wrap-around.
    MeshData m;
    // The dome takes half the stacks at the same angle per stack: 18 become 9 steps of 10 degrees,
    // ending exactly at the equator. Its underside stays open.
    if (upperHalf) stacks /= 2;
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
            // a lies on this row and b right below it on the next; with 28 slices they are 29
            // apart. At a pole one triangle of the quad has two corners in the same spot, and
            // upload() drops it.
            unsigned a = unsigned(s * (slices + 1) + l), b = a + unsigned(slices) + 1;
            m.idx.insert(m.idx.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

// A cylinder of diameter 1 and height 1, with its caps.
MeshData cylinderMesh(int seg) {
    MeshData m;
    // Side vertices come in pairs, bottom at even and top at odd indices, so segment l uses 2l to
    // 2l + 3.
    for (int l = 0; l <= seg; ++l) {
        float th = kPi2 * float(l) / float(seg);
        float x = std::cos(th), z = std::sin(th);
        m.v.push_back({x * 0.5f, -0.5f, z * 0.5f, x, 0, z});
        m.v.push_back({x * 0.5f, 0.5f, z * 0.5f, x, 0, z});
    }
    for (int l = 0; l < seg; ++l) {
        unsigned a = unsigned(2 * l);
        m.idx.insert(m.idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
    }
    // The caps repeat the rim with vertical normals, as sharing the side's vertices would round
    // off the edge in the lighting. y * 2 turns the heights -0.5 and 0.5 into normals of -1 and 1.
    for (float y : {-0.5f, 0.5f}) {
        unsigned centre = unsigned(m.v.size());
        m.v.push_back({0, y, 0, 0, y * 2, 0});
        for (int l = 0; l <= seg; ++l) {
            float th = kPi2 * float(l) / float(seg);
            m.v.push_back({std::cos(th) * 0.5f, y, std::sin(th) * 0.5f, 0, y * 2, 0});
        }
        for (int l = 0; l < seg; ++l)
            m.idx.insert(m.idx.end(), {centre, centre + 1 + unsigned(l), centre + 2 + unsigned(l)});
    }
    return m;
}

// A disc of diameter 1 facing up, for shadows.
MeshData discMesh(int seg) {
    MeshData m;
    // Vertex 0 is the centre of a triangle fan, and the rim starts at index 1.
    m.v.push_back({0, 0, 0, 0, 1, 0});
    for (int l = 0; l <= seg; ++l) {
        float th = kPi2 * float(l) / float(seg);
        m.v.push_back({std::cos(th) * 0.5f, 0, std::sin(th) * 0.5f, 0, 1, 0});
    }
    for (int l = 0; l < seg; ++l) m.idx.insert(m.idx.end(), {0u, unsigned(1 + l), unsigned(2 + l)});
    return m;
}

// A plane 1 x 1 facing up, in a grid fine enough for the fog to be taken at its corners.
MeshData planeMesh(int cells) {
    // Rows hold cells + 1 vertices, so 16 cells a side give 289 vertices and 512 triangles.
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
}  // namespace

void WorldRenderer::upload(Mesh& mesh, const MeshData& data) {
    // Every triangle is turned to face out, as back faces are culled, and slivers at the poles are
    // dropped.
    const std::vector<V>& v = data.v;
    const std::vector<unsigned>& all = data.idx;
    std::vector<unsigned> idx;
    for (size_t t = 0; t + 2 < all.size(); t += 3) {
        const V &a = v[all[t]], &b = v[all[t + 1]], &c = v[all[t + 2]];
        Vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
        Vec3 face = (pb - pa).cross(pc - pa);
        // The cross product is as long as twice the triangle's area, so collapsed triangles come
        // out near zero. The fixed limit suits meshes of unit size.
        if (face.lengthSquared() < 1e-12f) continue;
        // The sum of the three corner normals stands for the outward direction; just the sign of
        // its dot product with the face matters, so it is not normalised.
        Vec3 n{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
        // The scenes are left-handed and the view mirrors them, so outward faces wind this way.
        if (face.dot(n) < 0)
            idx.insert(idx.end(), {all[t], all[t + 1], all[t + 2]});
        else
            idx.insert(idx.end(), {all[t], all[t + 2], all[t + 1]});
    }
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    // The vertex array must be bound first: it records the index buffer bound while it is active,
    // along with the attribute setup below.
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(V)), v.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(3 * sizeof(float)));
    // The per-instance attributes read from the frame's instance buffer; their offsets are set per batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    // Locations 2 to 9 are the shader's inputs from iRow0 to iParams. A divisor of 1 moves them on
    // once per instance instead of once per vertex.
    for (GLuint a = 2; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // Unbound so that later index buffer bindings cannot change this mesh.
    glBindVertexArray(0);
    // Counted after the slivers were dropped, so it can be smaller than the number of indices
    // passed in.
    mesh.count = GLsizei(idx.size());
}

void WorldRenderer::buildMeshes() {
    upload(meshes_[kBox], cubeMesh());
    // Slices and stacks of the four levels of detail of round shapes.
    const int detail[4][2] = {{28, 18}, {16, 10}, {10, 6}, {6, 4}};
    // The four levels of a shape must have consecutive ids in MeshId, finest first; makeItem()
    // adds its level to the base id in the same way.
    for (int lod = 0; lod < 4; ++lod) {
        const int slices = detail[lod][0], stacks = detail[lod][1];
        upload(meshes_[kSphere + lod], sphereMesh(slices, stacks, false));
        upload(meshes_[kDome + lod], sphereMesh(slices, stacks, true));
        upload(meshes_[kCylinder + lod], cylinderMesh(slices));
        upload(meshes_[kDisc + lod], discMesh(slices));
    }
    upload(meshes_[kPlane], planeMesh(16));
}

// Appends the items to instances_ and describes them as runs of one mesh. With byMesh the list is
// sorted first, near items before far ones within a mesh, so that the depth test can reject more
// hidden pixels. Without it the given order is kept, and meshes A A B A become three batches.
void WorldRenderer::appendBatches(std::vector<Item>& items, bool byMesh, std::vector<Batch>& out) {
    out.clear();
    if (byMesh)
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.sortKey < b.sortKey;
        });
    for (const Item& it : items) {
        // A run starts at the current end of instances_, which already holds the passes appended
        // before, so first is an index into the buffer of the whole frame.
        if (out.empty() || out.back().mesh != it.mesh)
            out.push_back({it.mesh, GLsizei(instances_.size()), 0});
        instances_.push_back(it.data);
        ++out.back().count;
    }
}

// Expects the uniforms of the programs to be set already and the batches' instances to be
// uploaded.
void WorldRenderer::drawBatches(const std::vector<Batch>& batches) {
    constexpr GLsizei stride = sizeof(Instance);
    int bound = -1;
    for (const Batch& b : batches) {
        if (int p = programFor(b.mesh); p != bound) {
            glUseProgram(programs_[p].id);
            bound = p;
        }
        const Mesh& m = meshes_[b.mesh];
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // GL 3.3 has no instanced draw with a first instance, so the attribute pointers are moved
        // to the start of the batch instead. With a buffer bound, the pointer is a byte offset
        // into it.
        const char* base = reinterpret_cast<const char*>(size_t(b.first) * sizeof(Instance));
        for (int r = 0; r < 3; ++r)
            glVertexAttribPointer(GLuint(2 + r), 4, GL_FLOAT, GL_FALSE, stride,
                                  base + offsetof(Instance, model) + r * 4 * sizeof(float));
        for (int c = 0; c < 3; ++c)
            glVertexAttribPointer(GLuint(5 + c), 3, GL_FLOAT, GL_FALSE, stride,
                                  base + offsetof(Instance, normal) + c * 3 * sizeof(float));
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, base + offsetof(Instance, color));
        // Reads two floats from flash onwards, so unlit must directly follow flash in Instance.
        glVertexAttribPointer(9, 2, GL_FLOAT, GL_FALSE, stride, base + offsetof(Instance, flash));
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, b.count);
    }
}

// The frustum's side, near and far planes, for dropping what cannot be seen, and the pixels per world
// unit at unit distance, for picking the level of detail.
WorldRenderer::Frustum WorldRenderer::frustumOf(const Mat4& vp, float fovDegrees) {
    Frustum f;
    f.viewProj = vp;
    for (int i = 0; i < 6; ++i) {
        // Planes come in pairs per clip axis: w plus the row for even i, w minus it for odd i.
        // Plane 0 is w + x and plane 3 is w - y; a point inside the view gives no negative value
        // on any of the six.
        int row = i / 2;
        float sign = i % 2 ? -1.0f : 1.0f;
        float len = 0;
        for (int c = 0; c < 4; ++c) {
            f.planes[i][c] = vp.at(3, c) + sign * vp.at(row, c);
            if (c < 3) len += f.planes[i][c] * f.planes[i][c];
        }
        // Dividing by the length of the normal turns the plane's result into a distance in world
        // units, which makeItem() can compare with a radius.
        len = std::sqrt(std::max(len, 1e-12f));
        for (float& k : f.planes[i]) k /= len;
    }
    // The viewport must be set before draw(). With 720 pixels of height and a 60 degree field of
    // view this gives about 624 pixels per unit at distance 1, or 62 at distance 10.
    GLint viewport[4] = {0, 0, 0, int(engine::kReferenceHeight)};
    glGetIntegerv(GL_VIEWPORT, viewport);
    f.pixelsPerUnit = float(viewport[3]) / (2 * std::tan(fovDegrees * engine::kDegToRad / 2));
    return f;
}

// Returns false, leaving out untouched, when the shape lies wholly outside one of the frustum's
// planes.
bool WorldRenderer::makeItem(const Frustum& f, MeshId mesh, const Mat4& model, Color color, float flash,
                             bool unlit, Item& out) {
    Vec3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    auto axis = [&](int c) { return Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.length(); };
    float ax = axis(0), ay = axis(1), az = axis(2);
    // Half the diagonal of the scaled unit box, which encloses the round meshes too; a scale of
    // (2, 1, 1) gives about 1.22. A shape near a corner of the view may pass without being
    // visible, which costs a little drawing but loses nothing.
    float radius = 0.5f * std::sqrt(ax * ax + ay * ay + az * az);
    for (const auto& pl : f.planes)
        if (pl[0] * centre.x + pl[1] * centre.y + pl[2] * centre.z + pl[3] < -radius) return false;
    float clip[4];
    f.viewProj.transform(centre, clip);
    // Clip w grows with the depth in front of the camera and serves both the sorting and the level
    // of detail.
    out.sortKey = clip[3];
    if (mesh == kSphere || mesh == kDome || mesh == kCylinder || mesh == kDisc) {
        // Radius in pixels: a far head a few pixels across needs no more than a few triangles.
        float onScreen = clip[3] > radius ? 0.5f * std::max({ax, ay, az}) * f.pixelsPerUnit / clip[3] : 1e9f;
        // At 624 pixels per unit, a sphere of diameter 1 has a radius of 15.6 pixels at depth 20
        // and takes level 1; at depth 50 it has 6.2 and takes level 2. A shape whose centre is
        // nearer than its radius, or behind the eye, got the huge value above and takes the finest
        // level.
        int lod = onScreen > 40 ? 0 : onScreen > 14 ? 1 : onScreen > 5 ? 2 : 3;
        out.mesh = MeshId(mesh + lod);
    } else {
        out.mesh = mesh;
    }
    Instance& d = out.data;
    // Three rows are enough, since the shader forms the world position from one dot product per
    // row and supplies the last 1 itself.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) d.model[r * 4 + c] = model.at(r, c);
    normalMatrix(model, d.normal);
    d.color[0] = color.r, d.color[1] = color.g, d.color[2] = color.b, d.color[3] = color.a;
    d.flash = flash;
    d.unlit = unlit ? 1.0f : 0.0f;
    return true;
}

void WorldRenderer::collectItems(const std::vector<engine::DrawItem>& items, const Frustum& f) {
    // Indexed by the engine's mesh value, so the order must follow that enum. collectShots() has
    // the same table, and a new mesh needs an entry in both.
    static constexpr MeshId kMeshOf[] = {kBox, kSphere, kDome, kCylinder, kDisc, kPlane};
    for (const engine::DrawItem& d : items) {
        Item it;
        if (!makeItem(f, kMeshOf[int(d.mesh)], d.model, d.color, d.flash, d.unlit, it)) continue;
        switch (d.pass) {
            case engine::DrawPass::Opaque: opaque_.push_back(it); break;
            case engine::DrawPass::Shadow: shadows_.push_back(it); break;
            case engine::DrawPass::Clear: clear_.push_back(it); break;
            case engine::DrawPass::Effect: effects_.push_back(it); break;
        }
    }
}

void WorldRenderer::collectShots(const engine::FrameOutput& frame, const Frustum& f) {
    // Flashes, tracers and sparks glow; dust, smoke and splashes are see-through.
    static std::vector<engine::Particle> particles;
    // The vector is static to keep its memory between frames, so the last frame's particles must
    // be cleared out here.
    particles.clear();
    for (const engine::ShotEffect& shot : frame.shots) engine::shotParticles(shot, particles);
    for (const engine::ImpactEffect& impact : frame.impacts) engine::impactParticles(impact, particles);
    static constexpr MeshId kMeshOf[] = {kBox, kSphere, kDome, kCylinder, kDisc, kPlane};
    for (const engine::Particle& p : particles) {
        Item it;
        // Fully unlit with no flash: the shader's lit share becomes zero and the particle shows
        // its own colour whatever the sun does. Particles of passes other than Effect join the
        // see-through list and are sorted with it.
        if (!makeItem(f, kMeshOf[int(p.mesh)], p.model, p.color, 0, true, it)) continue;
        (p.pass == engine::DrawPass::Effect ? effects_ : clear_).push_back(it);
    }
}

// One instance buffer for the frame; each mesh of the opaque, shadow and effect passes draws once,
// see-through shapes go back to front in runs of the same mesh.
void WorldRenderer::uploadInstances() {
    // The four passes share instances_, so it is cleared once here and uploaded after the last
    // append.
    instances_.clear();
    appendBatches(opaque_, true, opaqueBatches_);
    appendBatches(shadows_, true, shadowBatches_);
    // Blending needs the far shapes drawn first. The list is then passed with byMesh off, as
    // sorting by mesh would undo this order.
    std::sort(clear_.begin(), clear_.end(),
              [](const Item& a, const Item& b) { return a.sortKey > b.sortKey; });
    appendBatches(clear_, false, clearBatches_);
    appendBatches(effects_, true, effectBatches_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    GLsizeiptr bytes = GLsizeiptr(instances_.size() * sizeof(Instance));
    // Growing to twice the need spares a new allocation when the next frames are slightly larger:
    // 100 instances make room for 200, and 10 get the minimum of 64. Reallocating discards the
    // contents, so the data is written afterwards.
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes * 2, 64 * GLsizeiptr(sizeof(Instance)));
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

void WorldRenderer::drawPasses(const engine::FrameOutput& frame) {
    const engine::Lighting& light = frame.light;
    const engine::CameraView& view = frame.camera;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    const Vec3 sun = light.sunDirection;
    // Uniform values belong to a program, so the three variants each need their own copy before
    // the first batch is drawn.
    for (const Program& p : programs_) {
        glUseProgram(p.id);
        glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, view.viewProj.m);
        glUniform3f(p.uSunDir, sun.x, sun.y, sun.z);
        glUniform3f(p.uSunColor, light.sun.r, light.sun.g, light.sun.b);
        glUniform3f(p.uAmbient, light.ambient.r, light.ambient.g, light.ambient.b);
        glUniform3f(p.uGround, light.ground.r, light.ground.g, light.ground.b);
        glUniform3f(p.uEye, view.eye.x, view.eye.y, view.eye.z);
        glUniform3f(p.uFogColor, light.fog.r, light.fog.g, light.fog.b);
        glUniform1f(p.uFogDensity, light.fogDensity);
    }

    // Goes first and writes depth, so that the blended passes are hidden behind solid shapes.
    drawBatches(opaqueBatches_);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blended shapes are still tested against the depth buffer but no longer write to it,
    // otherwise a see-through shape could cut out others drawn after it.
    glDepthMask(GL_FALSE);
    drawBatches(shadowBatches_);
    // See-through shapes and shot effects show their far side too.
    glDisable(GL_CULL_FACE);
    drawBatches(clearBatches_);
    // Effects add their light to what is there. Adding gives the same sum in any order, which is
    // why this pass may be sorted by mesh instead of by depth.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawBatches(effectBatches_);

    // Leaves normal blending on and depth testing and culling off for what is drawn next.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
}

void WorldRenderer::draw(const engine::FrameOutput& frame) {
    const engine::CameraView& view = frame.camera;
    // glClear leaves the depth buffer alone while depth writes are off, so they are switched on
    // first.
    glDepthMask(GL_TRUE);
    glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a valid camera the frame is just the sky colour.
    if (!view.valid) return;

    opaque_.clear();
    shadows_.clear();
    clear_.clear();
    effects_.clear();
    // The steps depend on each other: the frustum culls the items, the collected lists become
    // instances and batches, and the passes draw from the uploaded buffer.
    const Frustum frustum = frustumOf(view.viewProj, view.fovDegrees);
    collectItems(frame.world, frustum);
    collectShots(frame, frustum);
    uploadInstances();
    drawPasses(frame);
}

}  // namespace app
