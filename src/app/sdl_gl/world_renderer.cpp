// The 3D pass: the sun's shadow map, opaque shapes, the sky where nothing covers it, contact shadows,
// see-through shapes back to front and shot effects, drawn at the render scale and brought onto the
// window (smoothed where the context has no multisampling).
//
// Sections, in order: colour and mesh helpers; the render scale; programs, textures, targets and
// shutting down; meshes and their upload; batches and instances; culling and collecting the frame's
// items and shots; the sun's shadow map; the sky and the sun; the scene pass; presenting onto the
// window; one frame's draw, step by step.
#include "app/sdl_gl/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/sdl_gl/surface_noise.h"
#include "app/sdl_gl/world_shaders.h"
#include "platform/engine/effect_particles.h"
#include "platform/engine/portability.h"

namespace app {

using namespace gl;
using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

constexpr int kNoiseSize = 256;
// Copies of each mesh drawn at once from the instance texture.
constexpr GLsizei kMeshCopies = 32;
// The shadow map holds the sun's wide view (kWideTexels square, on the left) and its close view
// (kCloseTexels square, bottom right); shadowLayout() tells the world shader where they lie.
constexpr int kWideTexels = 1024, kCloseTexels = 512;
constexpr int kShadowMapWidth = kWideTexels + kCloseTexels, kShadowMapHeight = kWideTexels;
// Where each view lies in the map's 0..1 coordinates: corner x, y and size w, h.
struct MapRect {
    float x, y, w, h;
};
constexpr MapRect kWideRect{0, 0, float(kWideTexels) / kShadowMapWidth,
                            float(kWideTexels) / kShadowMapHeight};
constexpr MapRect kCloseRect{float(kWideTexels) / kShadowMapWidth, 0, float(kCloseTexels) / kShadowMapWidth,
                             float(kCloseTexels) / kShadowMapHeight};
// Each view covers a square of twice its radius in metres, centred this far ahead of the camera, and
// this deep along the sun's rays.
constexpr float kWideRadius = 36, kWideAhead = 26;
constexpr float kCloseRadius = 7, kCloseAhead = 5;
constexpr float kShadowDepth = 90;
// The close view is drawn every second frame; the wide one, whose figures are further off, every fourth
// while its casters move, and kept while they stand still.
constexpr int kCloseRefreshFrames = 2, kWideRefreshFrames = 4;

// A colour as the shaders show it: squared into linear light, tone mapped and back.
Color displayed(Color c) {
    auto channel = [](float v) {
        float linear = v * v, over = std::max(linear - 0.75f, 0.0f);
        return std::sqrt(std::min(linear, 0.75f) + 0.25f * over / (over + 0.25f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), c.a};
}

// Display colour to linear light, as the shaders take their uniforms.
void uniformLinear(GLint loc, Color c) {
    glUniform3f(loc, c.r * c.r, c.g * c.g, c.b * c.b);
}

bool isRound(int mesh) {
    return mesh <= 16 && mesh % 4 == 0;
}

// The level of detail of a round shape half `pixels` across on screen: a far head a few pixels across
// needs no more than a few triangles.
int detailLevel(float pixels) {
    return pixels > 60 ? 0 : pixels > 22 ? 1 : pixels > 8 ? 2 : 3;
}

bool softwareRendererName() {
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SwiftShader"})
        if (std::strstr(name, soft)) return true;
    return false;
}

}  // namespace

float WorldRenderer::renderScale(engine::Quality quality, long pixels) {
    // A scaled picture costs a copy of every window pixel: below these sizes drawing all of them is
    // cheaper. That copy costs a software renderer about as much as a layer of shapes across the whole
    // picture, so low's world pays for it only when it takes a good deal fewer pixels: at 1280x720 low
    // draws at 0.57 of the window (measured on one: no cheaper at 0.7 than at full size, a sixth
    // cheaper at 0.6, a twentieth cheaper again at 0.57); a phone at one pixel a point draws all of
    // its pixels. A page's copy costs more against its world (its software fallback ran the menu at 48
    // frames a second at full size and 35 at 0.69, in a drawing buffer of 0.74 million pixels), so there
    // low draws every pixel up to a million and then 0.45 million of them.
#ifdef __EMSCRIPTEN__
    constexpr double kLowFullUpTo = 1.0e6, kLowBudget = 0.45e6;
#else
    constexpr double kLowFullUpTo = 0.5e6, kLowBudget = 0.3e6;
#endif
    const double fullUpTo = quality == engine::Quality::Low ? kLowFullUpTo : 2.1e6;
    const double budget = quality == engine::Quality::Low ? kLowBudget : 2.1e6;
    if (pixels <= 0 || double(pixels) <= fullUpTo) return 1;
    return float(std::sqrt(budget / double(pixels)));
}

namespace {

// The shadow map's layout for the world shader: each view's rectangle as its centre and half size, in
// the map's 0..1 coordinates, which the shadow matrices map to.
std::string shadowLayout() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "#define SHADOW_WIDE_RECT vec4(%.9g, %.9g, %.9g, %.9g)\n"
                  "#define SHADOW_CLOSE_RECT vec4(%.9g, %.9g, %.9g, %.9g)\n",
                  kWideRect.x + kWideRect.w / 2, kWideRect.y + kWideRect.h / 2, kWideRect.w / 2,
                  kWideRect.h / 2, kCloseRect.x + kCloseRect.w / 2, kCloseRect.y + kCloseRect.h / 2,
                  kCloseRect.w / 2, kCloseRect.h / 2);
    return text;
}

}  // namespace

bool WorldRenderer::buildPrograms(std::string& error) {
    static const char* const kKindDefines[kShaderKinds] = {"", "#define DETAIL\n", "#define FACADE\n",
                                                           "#define WATER\n", "#define GROUND\n"};
    static const std::string kSetDefines[kProgramSets] = {
        "", "#define HIGH\n#define SUN_SHADOW\n" + shadowLayout(), "#define HIGH\n",
        "#define FETCHED\n#define INSTANCES_PER_ROW " + std::to_string(kInstancesPerRow) + "\n"};
    for (int set = 0; set < kProgramSets; ++set)
        for (int kind = 0; kind < kShaderKinds; ++kind) {
            // High draws its ground finely, lit and shadowed at its corners.
            if (kind == kGroundShader && !isLowSet(set)) continue;
            if (set == kLowFetchedSet && !fewDraws_) continue;
            std::string define = kSetDefines[set] + kKindDefines[kind];
            WorldProgram& p = world_[set][kind];
            p.id = buildProgram((define + shaders::kWorldVertex).c_str(),
                                (define + shaders::kWorldFragment).c_str(), error);
            if (!p.id) return false;
            auto loc = [&](const char* n) { return glGetUniformLocation(p.id, n); };
            p.uViewProj = loc("uViewProj"), p.uShadowMatrix = loc("uShadowMatrix"),
            p.uCloseShadowMatrix = loc("uCloseShadowMatrix"), p.uSunDir = loc("uSunDir");
            p.uSunColor = loc("uSunColor"), p.uSkyLight = loc("uSkyLight"),
            p.uGroundLight = loc("uGroundLight");
            p.uSkyTop = loc("uSkyTop"), p.uEye = loc("uEye"), p.uFogColor = loc("uFogColor");
            p.uFogDensity = loc("uFogDensity"), p.uTime = loc("uTime"), p.uNoise = loc("uNoise");
            p.uShadowMap = loc("uShadowMap");
            p.uInstances = loc("uInstances"), p.uFirstInstance = loc("uFirstInstance");
            p.uPixelToView = loc("uPixelToView");
        }
    depthProgram_ = buildProgram(shaders::kDepthVertex, shaders::kDepthFragment, error);
    if (!depthProgram_) return false;
    depthViewProj_ = glGetUniformLocation(depthProgram_, "uViewProj");

    sky_.id = buildProgram(shaders::kSkyVertex, shaders::kSkyFragment, error);
    if (!sky_.id) return false;
    auto sloc = [&](const char* n) { return glGetUniformLocation(sky_.id, n); };
    sky_.uEye = sloc("uEye"), sky_.uViewProj = sloc("uViewProj"), sky_.uHorizon = sloc("uHorizon");
    sky_.uSkyTop = sloc("uSkyTop"), sky_.uFogColor = sloc("uFogColor"), sky_.uSunDir = sloc("uSunDir");
    sky_.uSunColor = sloc("uSunColor");

    for (int fxaa = 0; fxaa < 2; ++fxaa) {
        std::string define = fxaa ? "#define FXAA\n" : "";
        PresentProgram& p = present_[fxaa];
        p.id = buildProgram(shaders::kPresentVertex, (define + shaders::kPresentFragment).c_str(), error);
        if (!p.id) return false;
        p.uScene = glGetUniformLocation(p.id, "uScene");
        p.uTexel = glGetUniformLocation(p.id, "uTexel");
    }
    return true;
}

bool WorldRenderer::init(std::string& error) {
    if (!buildPrograms(error)) return false;
    glGenBuffers(1, &instanceVbo_);
    // Room for the first frame's instances, zeroed, before any frame fills it.
    instanceCapacity_ = 64 * GLsizeiptr(sizeof(Instance));
    const std::vector<Instance> none(64);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, none.data(), GL_STREAM_DRAW);
    glGenVertexArrays(1, &emptyVao_);
    buildMeshes();
    buildTextures();
    softwareRenderer_ = softwareRendererName();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetIntegerv(GL_SAMPLES, &windowSamples_);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples_);
    return true;
}

void WorldRenderer::buildTextures() {
    std::vector<uint8_t> noise = surfaceNoise(kNoiseSize);
    glGenTextures(1, &noiseTexture_);
    glBindTexture(GL_TEXTURE_2D, noiseTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kNoiseSize, kNoiseSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 noise.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void WorldRenderer::releaseTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.samples > 0) {
        if (t.color) glDeleteRenderbuffers(1, &t.color);
    } else if (t.color) {
        glDeleteTextures(1, &t.color);
    }
    if (t.depth) glDeleteRenderbuffers(1, &t.depth);
    t = Target{};
}

bool WorldRenderer::ensureTarget(Target& t, int w, int h, int samples, bool texture) {
    if (t.fbo && t.w == w && t.h == h && t.samples == samples) return true;
    releaseTarget(t);
    t.w = w, t.h = h, t.samples = samples;
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    if (texture) {
        glGenTextures(1, &t.color);
        glBindTexture(GL_TEXTURE_2D, t.color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // A software renderer scales the picture up by its nearest pixels: filtering costs it more than
        // the whole world.
        const GLint filter = softwareRenderer_ ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    } else {
        glGenRenderbuffers(1, &t.color);
        glBindRenderbuffer(GL_RENDERBUFFER, t.color);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
    }
    glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    if (samples > 0)
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
    else
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!ok) releaseTarget(t);
    return ok;
}

void WorldRenderer::shutdown() {
    for (Mesh* meshes : {meshes_, meshCopies_})
        for (int id = 0; id < kMeshCount; ++id) {
            meshes[id].release();
            meshes[id].count = 0;
        }
    if (instanceTexture_) glDeleteTextures(1, &instanceTexture_);
    instanceTexture_ = 0;
    instanceTextureRows_ = 0;
    if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    instanceVbo_ = emptyVao_ = 0;
    instanceCapacity_ = 0;
    if (noiseTexture_) glDeleteTextures(1, &noiseTexture_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    noiseTexture_ = shadowTexture_ = shadowFbo_ = 0;
    wideDrawnOn_ = closeDrawnOn_ = -1;
    releaseTarget(scene_);
    releaseTarget(sceneMultisampled_);
    forgetStill();
    for (auto& variants : world_)
        for (WorldProgram& p : variants) {
            if (p.id) glDeleteProgram(p.id);
            p = WorldProgram{};
        }
    for (PresentProgram& p : present_) {
        if (p.id) glDeleteProgram(p.id);
        p = PresentProgram{};
    }
    if (sky_.id) glDeleteProgram(sky_.id);
    if (depthProgram_) glDeleteProgram(depthProgram_);
    sky_ = SkyProgram{};
    depthProgram_ = 0;
}

void WorldRenderer::upload(MeshId id, const MeshData& data) {
    Mesh& mesh = meshes_[id];
    // Every triangle is turned to face out, as back faces are culled, and slivers at the poles are
    // dropped.
    const std::vector<MeshVertex>& v = data.v;
    const std::vector<unsigned>& all = data.idx;
    std::vector<unsigned> idx;
    for (size_t t = 0; t + 2 < all.size(); t += 3) {
        const MeshVertex &a = v[all[t]], &b = v[all[t + 1]], &c = v[all[t + 2]];
        Vec3 pa{a.px, a.py, a.pz}, pb{b.px, b.py, b.pz}, pc{c.px, c.py, c.pz};
        Vec3 face = (pb - pa).cross(pc - pa);
        if (face.lengthSquared() < 1e-12f) continue;
        Vec3 n{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
        // The scenes are left-handed and the view mirrors them, so outward faces wind this way.
        if (face.dot(n) < 0)
            idx.insert(idx.end(), {all[t], all[t + 1], all[t + 2]});
        else
            idx.insert(idx.end(), {all[t], all[t + 2], all[t + 1]});
    }
    mesh.fill(v.data(), v.size() * sizeof(MeshVertex), idx);
    pointMeshAttributes(sizeof(MeshVertex));
    // The per-instance attributes read from the frame's instance buffer; their offsets are set per batch.
    // Each points into it from the start, so that no enabled attribute is ever without a buffer (a draw
    // of a single mesh, the sky's, reads the first instance; WebGL refuses a draw that would read none).
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (GLuint a = 2; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    pointInstanceAttributes(nullptr, true);
    glBindVertexArray(0);
    mesh.count = GLsizei(idx.size());
    drawnMeshes_[id] = {v, std::move(idx)};
}

void WorldRenderer::buildMeshes() {
    upload(MeshId(kBox), cubeMesh());
    upload(MeshId(kWedge), wedgeMesh());
    // Slices and stacks of the four levels of detail of round shapes.
    const int detail[4][2] = {{16, 10}, {11, 7}, {8, 5}, {6, 4}};
    for (int lod = 0; lod < 4; ++lod) {
        const int slices = detail[lod][0], stacks = detail[lod][1];
        upload(MeshId(kSphere + lod), sphereMesh(slices, stacks, false));
        upload(MeshId(kDome + lod), sphereMesh(slices, stacks, true));
        upload(MeshId(kCylinder + lod), cylinderMesh(slices));
        upload(MeshId(kDisc + lod), discMesh(slices));
        upload(MeshId(kCone + lod), coneMesh(slices));
    }
    upload(MeshId(kPlane), planeMesh(16));
    upload(MeshId(kGround), planeMesh(1));
    if (fewDraws_) buildMeshCopies();
}

void WorldRenderer::appendBatches(std::vector<Item>& items, bool byMesh, std::vector<Batch>& out) {
    out.clear();
    if (byMesh)
        std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
            if (a.kind != b.kind) return a.kind < b.kind;
            if (a.shadowed != b.shadowed) return a.shadowed;
            return a.mesh != b.mesh ? a.mesh < b.mesh : a.sortKey < b.sortKey;
        });
    for (const Item& it : items) {
        if (out.empty() || out.back().mesh != it.mesh || out.back().kind != it.kind ||
            out.back().shadowed != it.shadowed)
            out.push_back({it.mesh, it.kind, it.shadowed, GLsizei(instances_.size()), 0});
        instances_.push_back(it.data);
        ++out.back().count;
    }
}

void WorldRenderer::drawBatches(const Batch* from, const Batch* to, bool high, bool depthOnly) {
    GLuint bound = 0;
    const bool fetched = !high && !depthOnly && fewDraws_;
    for (const Batch* at = from; at != to; ++at) {
        const Batch& b = *at;
        if (!depthOnly) {
            const ProgramSet set = fetched      ? kLowFetchedSet
                                   : !high      ? kLowSet
                                   : b.shadowed ? kHighSet
                                                : kHighInSunSet;
            const GLuint program = world_[set][b.kind].id;
            if (program != bound) glUseProgram(program);
            bound = program;
        }
        if (fetched) {
            drawFetched(b);
            continue;
        }
        const Mesh& m = meshes_[b.mesh];
        glBindVertexArray(m.vao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        pointInstanceAttributes(reinterpret_cast<const char*>(size_t(b.first) * sizeof(Instance)),
                                !depthOnly);
        glDrawElementsInstanced(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr, b.count);
    }
}

// A batch in runs of as many copies of its mesh as there are, each copy reading its shape from the
// instance texture: one draw where an instanced draw would cost a software renderer one per instance.
void WorldRenderer::drawFetched(const Batch& b) {
    const Mesh& copies = meshCopies_[b.mesh];
    const GLint loc = world_[kLowFetchedSet][b.kind].uFirstInstance;
    glBindVertexArray(copies.vao);
    for (GLsizei done = 0; done < b.count; done += kMeshCopies) {
        glUniform1i(loc, b.first + done);
        const GLsizei n = std::min(kMeshCopies, b.count - done);
        glDrawElements(GL_TRIANGLES, meshes_[b.mesh].count * n, GL_UNSIGNED_INT, nullptr);
    }
}

void WorldRenderer::buildMeshCopies() {
    struct CopyVertex {
        MeshVertex v;
        float copy;
    };
    for (int id = 0; id < kMeshCount; ++id) {
        const MeshData& mesh = drawnMeshes_[id];
        std::vector<CopyVertex> vertices;
        std::vector<unsigned> indices;
        for (int c = 0; c < kMeshCopies; ++c) {
            const auto base = unsigned(vertices.size());
            for (const MeshVertex& v : mesh.v) vertices.push_back({v, float(c)});
            for (unsigned i : mesh.idx) indices.push_back(base + i);
        }
        Mesh& m = meshCopies_[id];
        m.fill(vertices.data(), vertices.size() * sizeof(CopyVertex), indices);
        constexpr GLsizei stride = sizeof(CopyVertex);
        pointMeshAttributes(stride);
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(offsetof(CopyVertex, copy)));
        m.count = GLsizei(indices.size());
    }
    glBindVertexArray(0);
    glGenTextures(1, &instanceTexture_);
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void WorldRenderer::uploadInstanceTexture() {
    const int rows = std::max(1, int((instances_.size() + kInstancesPerRow - 1) / kInstancesPerRow));
    constexpr int kRowFloats = kInstancesPerRow * kTexelsPerInstance * 4;
    instanceTexels_.assign(size_t(rows) * kRowFloats, 0.0f);
    for (size_t i = 0; i < instances_.size(); ++i)
        std::memcpy(&instanceTexels_[i * kTexelsPerInstance * 4], &instances_[i], sizeof(Instance));
    glBindTexture(GL_TEXTURE_2D, instanceTexture_);
    if (rows > instanceTextureRows_) {
        instanceTextureRows_ = std::max(rows, 2 * instanceTextureRows_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kInstancesPerRow * kTexelsPerInstance,
                     instanceTextureRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kInstancesPerRow * kTexelsPerInstance, rows, GL_RGBA, GL_FLOAT,
                    instanceTexels_.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

// The frustum's side, near and far planes, for dropping what cannot be seen, and the pixels per world
// unit at unit distance, for picking the level of detail.
WorldRenderer::Frustum WorldRenderer::frustumOf(const Mat4& vp, float fovDegrees, float viewportHeight) {
    Frustum f;
    f.viewProj = vp;
    for (int i = 0; i < 6; ++i) {
        int row = i / 2;
        float sign = i % 2 ? -1.0f : 1.0f;
        float len = 0;
        for (int c = 0; c < 4; ++c) {
            f.planes[i][c] = vp.at(3, c) + sign * vp.at(row, c);
            if (c < 3) len += f.planes[i][c] * f.planes[i][c];
        }
        len = std::sqrt(std::max(len, 1e-12f));
        for (float& k : f.planes[i]) k /= len;
    }
    f.pixelsPerUnit = viewportHeight / (2 * std::tan(fovDegrees * engine::kDegToRad / 2));
    return f;
}

bool WorldRenderer::makeItem(const Frustum& f, MeshId mesh, const Mat4& model, const engine::DrawItem& d,
                             Item& out) {
    Vec3 centre{model.at(0, 3), model.at(1, 3), model.at(2, 3)};
    auto axis = [&](int c) { return Vec3{model.at(0, c), model.at(1, c), model.at(2, c)}.length(); };
    float ax = axis(0), ay = axis(1), az = axis(2);
    float radius = 0.5f * std::sqrt(ax * ax + ay * ay + az * az);
    for (const auto& pl : f.planes)
        if (pl[0] * centre.x + pl[1] * centre.y + pl[2] * centre.z + pl[3] < -radius) return false;
    float clip[4];
    f.viewProj.transform(centre, clip);
    out.sortKey = clip[3];
    out.radius = radius;
    // The sun's shadows darken only what its light reaches.
    out.shadowed = !d.unlit;
    // Half the longest side in pixels. A shape under half a pixel costs a software renderer a whole
    // triangle set-up for nothing to see.
    const float onScreen =
        clip[3] > radius ? 0.5f * std::max({ax, ay, az}) * f.pixelsPerUnit / clip[3] : 1e9f;
    if (onScreen < f.minPixels) return false;
    if (isRound(mesh)) {
        out.mesh = MeshId(mesh + detailLevel(onScreen * f.detail));
    } else {
        out.mesh = mesh;
    }
    fillInstance(model, d, out.data);
    out.kind = shaderOf(d.surface, true);
    return true;
}

WorldRenderer::MeshId WorldRenderer::meshOf(engine::MeshKind kind) {
    static constexpr MeshId kMesh[] = {kBox, kSphere, kDome, kCylinder, kDisc, kPlane, kCone, kWedge};
    return kMesh[int(kind)];
}

void WorldRenderer::fillInstance(const Mat4& model, const engine::DrawItem& d, Instance& in) {
    place(in, model);
    in.color[0] = d.color.r, in.color[1] = d.color.g, in.color[2] = d.color.b, in.color[3] = d.color.a;
    in.flash = d.flash;
    in.unlit = d.unlit ? 1.0f : 0.0f;
    in.surface = float(int(d.surface));
    in.spare = 0;
}

// Low draws noise detail plain (see simplifyForLow).
WorldRenderer::ShaderKind WorldRenderer::shaderOf(engine::Surface surface, bool high) {
    switch (surface) {
        case engine::Surface::Plain:
            return kPlainShader;
        case engine::Surface::Facade:
            return kFacadeShader;
        case engine::Surface::Water:
            return kWaterShader;
        default:
            return high ? kDetailShader : kPlainShader;
    }
}

void WorldRenderer::collectItems(const engine::FrameOutput& frame, const Frustum& f, bool sunShadows,
                                 const SunViews* casters, const ShadowRedraw& redraw) {
    Frustum wide, close;
    if (casters) {
        wide = frustumOf(casters->wide, 90, 1), close = frustumOf(casters->close, 90, 1);
        wide.minPixels = close.minPixels = 0;
    }
    // Round casters draw coarse: a shadow's outline needs few triangles.
    auto addCaster = [](const Frustum& view, MeshId mesh, const engine::DrawItem& d, std::vector<Item>& out) {
        Item it;
        if (!makeItem(view, mesh, d.model, d, it)) return;
        if (isRound(mesh)) it.mesh = MeshId(mesh + 2);
        out.push_back(it);
    };
    for (size_t i = 0; i < frame.world.size(); ++i) {
        const engine::DrawItem& d = frame.world[i];
        if (i < stillCovered_.size() && stillCovered_[i]) continue;
        const MeshId mesh = meshOf(d.mesh);
        // Solid shapes cast, and so do fading ones (a prop by the camera, the player when it comes
        // close, a dead enemy) until they are nearly gone.
        const bool solidEnough =
            d.pass == engine::DrawPass::Opaque || (d.pass == engine::DrawPass::Clear && d.color.a >= 0.15f);
        if (casters && solidEnough && !d.unlit && mesh != kPlane && d.surface != engine::Surface::Water) {
            if (redraw.wide) addCaster(wide, mesh, d, casters_);
            if (redraw.close) addCaster(close, mesh, d, closeCasters_);
        }
        Item it;
        if (!makeItem(f, mesh, d.model, d, it)) continue;
        switch (d.pass) {
            case engine::DrawPass::Opaque:
                opaque_.push_back(it);
                break;
            case engine::DrawPass::Shadow:
                // With the sun's shadows drawn, the contact shadow under a figure only darkens its feet.
                if (sunShadows) it.data.color[3] *= 0.55f;
                shadows_.push_back(it);
                break;
            case engine::DrawPass::Clear:
                clear_.push_back(it);
                if (d.fading) fading_.push_back(it);
                break;
            case engine::DrawPass::Effect:
                effects_.push_back(it);
                break;
        }
    }
}

void WorldRenderer::collectShots(const engine::FrameOutput& frame, const Frustum& f) {
    // Flashes, tracers and sparks glow; dust, smoke and splashes are see-through.
    static std::vector<engine::Particle> particles;
    particles.clear();
    for (const engine::ShotEffect& shot : frame.shots) engine::shotParticles(shot, particles);
    for (const engine::ImpactEffect& impact : frame.impacts) engine::impactParticles(impact, particles);
    for (const engine::Particle& p : particles) {
        engine::DrawItem d;
        d.color = p.color;
        d.unlit = true;
        Item it;
        if (!makeItem(f, meshOf(p.mesh), p.model, d, it)) continue;
        (p.pass == engine::DrawPass::Effect ? effects_ : clearParticles_).push_back(it);
    }
}

void WorldRenderer::simplifyForLow(Vec3 eye) {
    // Low quality draws noise detail plain, its light taken at the corners only. Its ground sheets are a
    // quad each, cut where they meet so that none lies over another (see low_ground.h): a finely cut
    // plane costs a software renderer the edges of all its cells across half the screen.
    for (std::vector<Item>* items : {&opaque_, &clear_, &fading_})
        for (Item& it : *items) {
            if (it.kind == kDetailShader) it.kind = kPlainShader;
            if (it.mesh == kPlane && it.kind == kPlainShader) it.mesh = kGround, it.kind = kGroundShader;
        }
    for (std::vector<Item>* items : {&clearParticles_, &effects_})
        for (Item& it : *items)
            if (it.kind == kDetailShader) it.kind = kPlainShader;
    cutLowGround(eye);
}

void WorldRenderer::cutLowGround(Vec3 eye) {
    groundSheets_.clear();
    groundItems_.clear();
    // The opaque ground sheets leave the list for their pieces; flat water keeps its own shape.
    auto taken = [&](const Item& it) {
        const bool ground = it.kind == kGroundShader, water = it.kind == kWaterShader && it.mesh == kPlane;
        if ((!ground && !water) || it.data.color[3] < 1) return false;
        GroundSheet sheet;
        if (!groundSheetOf(modelOf(it.data), sheet)) return false;
        sheet.drawsItself = water;
        groundSheets_.push_back(sheet);
        groundItems_.push_back(it);
        return ground;
    };
    opaque_.erase(std::remove_if(opaque_.begin(), opaque_.end(), taken), opaque_.end());
    if (groundSheets_.empty()) {
        groundReach_ = 0;
        return;
    }
    groundReach_ = groundReach(groundSheets_, eye, groundY_);
    // The sheets lie a centimetre or two apart. Seen at a low angle a lower one would show a gap under
    // the edge of a higher one where its own piece stops, so all of them lie at the height of the
    // highest, and of two touching pieces the one on top draws later.
    float flat = groundSheets_.front().y;
    for (const GroundSheet& sheet : groundSheets_) flat = std::max(flat, sheet.y);
    groundY_ = flat;
    for (Item& it : opaque_)
        if (it.kind == kWaterShader && it.mesh == kPlane && it.data.color[3] >= 1) {
            GroundSheet sheet;
            if (groundSheetOf(modelOf(it.data), sheet)) it.data.model[7] = flat;
        }
    // A couple of centimetres of overlap closes any seam that rounding might open between two pieces.
    cutGround(groundSheets_, 0.02f, groundPieces_);
    for (const GroundPiece& piece : groundPieces_) {
        const GroundSheet& sheet = groundSheets_[size_t(piece.sheet)];
        Item it = groundItems_[size_t(piece.sheet)];
        Mat4 model;
        model.at(0, 0) = piece.x1 - piece.x0, model.at(2, 2) = piece.z1 - piece.z0;
        model.at(0, 3) = 0.5f * (piece.x0 + piece.x1), model.at(1, 3) = flat;
        model.at(2, 3) = 0.5f * (piece.z0 + piece.z1);
        place(it.data, model);
        it.sortKey = sheet.y + 1e-6f * float(piece.sheet);
        opaque_.push_back(it);
    }
}

namespace {

// Still shapes are gathered in squares of ground this wide: big enough that a town takes a few dozen
// draws, small enough that what lies behind the camera is mostly left out.
constexpr float kStillCell = 24;

// What a shape looks like, as a digest: the same shape drawn the same way gives the same digest.
uint64_t digestOf(const engine::DrawItem& d) {
    uint64_t h = 0x9e3779b97f4a7c15ull;
    auto word = [&h](uint32_t w) {
        h ^= w;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 32;
    };
    for (float f : d.model.m) word(engine::bitCast<uint32_t>(f));
    for (float f : {d.color.r, d.color.g, d.color.b, d.color.a}) word(engine::bitCast<uint32_t>(f));
    word(uint32_t(d.mesh) | uint32_t(d.surface) << 8 | uint32_t(d.unlit) << 16);
    return h;
}

int64_t stillCellOf(const engine::DrawItem& d) {
    const auto x = int64_t(std::floor(d.model.at(0, 3) / kStillCell));
    const auto z = int64_t(std::floor(d.model.at(2, 3) / kStillCell));
    return x * 0x100000 + z;
}

// Shapes that may stand still: solid, lit or not, neither moving by themselves (figures), flashing, nor
// water (which moves by the clock) nor ground (a few quads on low).
bool mayStandStill(const engine::DrawItem& d) {
    return d.pass == engine::DrawPass::Opaque && !d.fading && d.anim == engine::AnimState::None &&
           d.flash <= 0 && d.surface != engine::Surface::Water && d.mesh != engine::MeshKind::Plane;
}

}  // namespace

void WorldRenderer::gatherStill(const engine::FrameOutput& frame, float pixelsPerUnit) {
    stillOffers_.clear();
    stillOffered_.clear();
    for (size_t i = 0; i < frame.world.size(); ++i) {
        const engine::DrawItem& d = frame.world[i];
        if (!mayStandStill(d)) continue;
        stillOffers_.push_back({digestOf(d), stillCellOf(d)});
        stillOffered_.push_back(int(i));
    }
    stillChunks_.update(frame.frame, stillOffers_, stillPlan_);
    // A chunk's round shapes take the detail they would have seen from two distances: about the
    // nearest a chunk drawn in its near view is seen from, and a little beyond where the far view starts.
    constexpr float kNearView = 8, kFarView = StillWorld::kNearMetres * 1.5f;
    for (int64_t cell : stillPlan_.dropped) still_.drop(cell);
    for (const StillChunks::Rebuild& r : stillPlan_.rebuilds) {
        stillPieces_.clear();
        for (int offer : r.offers) {
            const engine::DrawItem& d = frame.world[size_t(stillOffered_[size_t(offer)])];
            const MeshId mesh = meshOf(d.mesh);
            StillWorld::Piece piece{&drawnMeshes_[mesh], {}, shaderOf(d.surface, false)};
            fillInstance(d.model, d, piece.data);
            if (!isRound(mesh)) {
                stillPieces_.push_back(piece);
                continue;
            }
            const Mat4& m = d.model;
            auto axis = [&](int c) { return Vec3{m.at(0, c), m.at(1, c), m.at(2, c)}.length(); };
            const float halfPixels = 0.5f * std::max({axis(0), axis(1), axis(2)}) * pixelsPerUnit;
            const int nearLevel = detailLevel(halfPixels / kNearView),
                      farLevel = detailLevel(halfPixels / kFarView);
            piece.mesh = &drawnMeshes_[mesh + nearLevel];
            piece.views = nearLevel == farLevel ? StillWorld::kBoth : StillWorld::kNearOnly;
            stillPieces_.push_back(piece);
            if (nearLevel == farLevel) continue;
            piece.mesh = &drawnMeshes_[mesh + farLevel];
            piece.views = StillWorld::kFarOnly;
            stillPieces_.push_back(piece);
        }
        still_.build(r.cell, stillPieces_);
    }
    stillCovered_.assign(frame.world.size(), 0);
    for (size_t k = 0; k < stillOffered_.size(); ++k)
        if (stillPlan_.covered[k]) stillCovered_[size_t(stillOffered_[k])] = 1;
}

void WorldRenderer::forgetStill() {
    still_.release();
    stillChunks_.clear();
    stillCovered_.clear();
    stillDraws_.clear();
}

void WorldRenderer::drawStill() {
    GLuint bound = 0;
    for (const StillWorld::Draw& d : stillDraws_) {
        const GLuint program = world_[kLowSet][d.shader].id;
        if (program != bound) glUseProgram(program);
        bound = program;
        glBindVertexArray(d.vao);
        glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(size_t(d.first) * sizeof(unsigned)));
    }
}

// One instance buffer for the frame (or, for shaders that read their shapes from it, the instance
// texture); each mesh of the opaque, shadow and effect passes draws once, see-through shapes go back to
// front in runs of the same mesh.
void WorldRenderer::uploadInstances(bool toTexture) {
    instances_.clear();
    appendBatches(casters_, true, casterBatches_);
    appendBatches(closeCasters_, true, closeCasterBatches_);
    appendBatches(opaque_, true, opaqueBatches_);
    appendBatches(shadows_, true, shadowBatches_);
    auto farToNear = [](const Item& a, const Item& b) { return a.sortKey > b.sortKey; };
    std::sort(clear_.begin(), clear_.end(), farToNear);
    appendBatches(clear_, false, clearBatches_);
    appendBatches(fading_, true, fadingBatches_);
    std::sort(clearParticles_.begin(), clearParticles_.end(), farToNear);
    appendBatches(clearParticles_, false, clearParticleBatches_);
    appendBatches(effects_, true, effectBatches_);
    if (toTexture) {
        uploadInstanceTexture();
        return;
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    GLsizeiptr bytes = GLsizeiptr(instances_.size() * sizeof(Instance));
    if (bytes > instanceCapacity_) {
        instanceCapacity_ = std::max<GLsizeiptr>(bytes * 2, 64 * GLsizeiptr(sizeof(Instance)));
        glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_STREAM_DRAW);
    }
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, instances_.data());
}

namespace {

// The sun's orthographic view of a square `radius` metres about a point `ahead` metres in front of the
// camera, moved only in whole texels of a `texels` wide view so that shadow edges do not crawl as the
// camera moves. It maps the square to -1..1.
Mat4 sunView(const engine::FrameOutput& frame, float radius, float ahead, int texels) {
    Vec3 f = frame.light.sunDirection.normalized();
    Vec3 up = std::fabs(f.y) > 0.99f ? Vec3{0, 0, 1} : Vec3{0, 1, 0};
    Vec3 r = up.cross(f).normalized(), u = f.cross(r);
    Vec3 forward = frame.camera.rotation.forward();
    forward.y = 0;
    forward = forward.lengthSquared() > 1e-6f ? forward.normalized() : Vec3{};
    Vec3 focus = frame.camera.eye + forward * ahead;
    focus.y = 0;
    const float texel = 2 * radius / float(texels);
    float cr = std::floor(r.dot(focus) / texel) * texel, cu = std::floor(u.dot(focus) / texel) * texel;
    float cf = f.dot(focus);
    Mat4 m;
    const Vec3 rows[3] = {r * (1 / radius), u * (1 / radius), f * (1 / kShadowDepth)};
    const float offsets[3] = {-cr / radius, -cu / radius, -cf / kShadowDepth};
    for (int i = 0; i < 3; ++i) {
        m.at(i, 0) = rows[i].x, m.at(i, 1) = rows[i].y, m.at(i, 2) = rows[i].z, m.at(i, 3) = offsets[i];
    }
    return m;
}

// Whether a view has turned or moved by more than an eighteenth of its radius.
bool viewMoved(const Mat4& now, const Mat4& then, float radius) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
            if (std::fabs(now.at(row, col) - then.at(row, col)) > 1e-4f) return true;
        const float metres = row < 2 ? radius : kShadowDepth;
        if (std::fabs(now.at(row, 3) - then.at(row, 3)) * metres > radius / 18) return true;
    }
    return false;
}

// From a view's -1..1 to its rectangle of the shadow map, as the shader looks it up.
Mat4 lookUp(const Mat4& view, const MapRect& in) {
    Mat4 bias;
    const float half[3] = {in.w / 2, in.h / 2, 0.5f}, centre[3] = {in.x + in.w / 2, in.y + in.h / 2, 0.5f};
    for (int i = 0; i < 3; ++i) bias.at(i, i) = half[i], bias.at(i, 3) = centre[i];
    return bias * view;
}

}  // namespace

WorldRenderer::SunViews WorldRenderer::sunViews(const engine::FrameOutput& frame) {
    return {sunView(frame, kWideRadius, kWideAhead, kWideTexels),
            sunView(frame, kCloseRadius, kCloseAhead, kCloseTexels)};
}

WorldRenderer::ShadowRedraw WorldRenderer::shadowRedraw(const SunViews& views, int64_t frame) const {
    // Each view and the sun's view it was drawn with stay consistent, so the still world's shadows stay
    // put and a moving figure's lags a frame or three behind. A view that has moved (the camera turning
    // fast, a cut) or a sun that has moved is drawn again at once.
    auto empty = [frame](int64_t drawnOn) { return drawnOn < 0 || frame < drawnOn; };
    ShadowRedraw r;
    r.close = empty(closeDrawnOn_) || frame - closeDrawnOn_ >= kCloseRefreshFrames ||
              viewMoved(views.close, shadowDrawnWith_.close, kCloseRadius);
    if (empty(wideDrawnOn_) || viewMoved(views.wide, shadowDrawnWith_.wide, kWideRadius))
        r.wide = true;
    else if (frame - wideDrawnOn_ >= kWideRefreshFrames)
        r.wide = r.ifCastersMoved = true;
    return r;
}

void WorldRenderer::settleWideRedraw(ShadowRedraw& redraw) {
    if (!redraw.wide) return;
    // FNV-1a over the casters' shapes and places.
    uint64_t digest = 1469598103934665603ull;
    auto mix = [&digest](const void* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            digest = (digest ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
    };
    for (const Item& it : casters_) {
        mix(&it.mesh, sizeof it.mesh);
        mix(it.data.model, sizeof it.data.model);
    }
    if (redraw.ifCastersMoved && digest == wideCasters_) {
        redraw.wide = false;
        casters_.clear();
        return;
    }
    wideCasters_ = digest;
}

void WorldRenderer::markOutOfShadow(const Mat4& sampledWide) {
    // The wide view maps its square to -1..1; the close one lies within it. A shape clear of the square
    // (with room for the shader's look-up off the surface) is in the sun all over.
    for (std::vector<Item>* items : {&opaque_, &clear_, &fading_})
        for (Item& it : *items) {
            if (!it.shadowed) continue;
            const float* m = it.data.model;
            const Vec3 centre{m[3], m[7], m[11]};
            auto along = [&](int row) {
                return sampledWide.at(row, 0) * centre.x + sampledWide.at(row, 1) * centre.y +
                       sampledWide.at(row, 2) * centre.z + sampledWide.at(row, 3);
            };
            const float reach = 1 + (it.radius + 0.5f) / kWideRadius;
            if (std::fabs(along(0)) > reach || std::fabs(along(1)) > reach) it.shadowed = false;
        }
}

void WorldRenderer::drawShadowMap(const SunViews& views, const ShadowRedraw& redraw) {
    if (!shadowFbo_) {
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapWidth, kShadowMapHeight, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        // One comparison a pixel: on a software renderer each filtered tap costs as much as the rest
        // of the shading.
        const GLint filter = softwareRenderer_ ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
        const GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Both faces cast, so that open shapes (planes on posts, wedges seen from below) still shade.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.0f);
    glUseProgram(depthProgram_);
    // Each view is cleared and drawn within its own rectangle, so that the other one keeps.
    glEnable(GL_SCISSOR_TEST);
    auto drawView = [&](GLint x, GLsizei size, const Mat4& view, const std::vector<Batch>& casters) {
        glViewport(x, 0, size, size);
        glScissor(x, 0, size, size);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUniformMatrix4fv(depthViewProj_, 1, GL_FALSE, view.m);
        drawBatches(casters, false, true);
    };
    if (redraw.wide) drawView(0, kWideTexels, views.wide, casterBatches_);
    if (redraw.close) drawView(kWideTexels, kCloseTexels, views.close, closeCasterBatches_);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// The sky is a dome about the eye, its gradient and the sun's glow taken at its corners (the cheapest
// pixels of the frame); the sun's disc is an effect of its own (see addSun), and clouds are shapes of
// the scene.
void WorldRenderer::drawSky(const engine::FrameOutput& frame) {
    const engine::CameraView& view = frame.camera;
    const engine::Lighting& light = frame.light;
    glUseProgram(sky_.id);
    glUniform3f(sky_.uEye, view.eye.x, view.eye.y, view.eye.z);
    glUniformMatrix4fv(sky_.uViewProj, 1, GL_FALSE, view.viewProj.m);
    uniformLinear(sky_.uHorizon, view.sky);
    uniformLinear(sky_.uSkyTop, light.skyTop);
    uniformLinear(sky_.uFogColor, light.fog);
    Vec3 sun = light.sunDirection;
    glUniform3f(sky_.uSunDir, sun.x, sun.y, sun.z);
    uniformLinear(sky_.uSunColor, light.sun);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    const Mesh& dome = meshes_[kDomeMid];
    glBindVertexArray(dome.vao);
    glDrawElements(GL_TRIANGLES, dome.count, GL_UNSIGNED_INT, nullptr);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
}

void WorldRenderer::clearLowBackground(const engine::FrameOutput& frame) {
    // The dome costs a software renderer half a screen of pixels, most of them hidden behind the world.
    // Its colour a third of the way up stands for it, above the line straight ahead at eye height; below
    // that line the fog's colour shows wherever the ground does not reach. A clear of the whole picture
    // costs next to nothing, but a clear of a part of it is drawn like a shape of that size, so only the
    // band between the horizon and the nearest the ground may end is cleared on its own.
    const engine::CameraView& view = frame.camera;
    const Color fog = displayed(frame.light.fog);
    // The dome's gradient in linear light, as its shader mixes it, shown through the tone map.
    const Color h = view.sky, t = frame.light.skyTop;
    auto mixed = [](float a, float b) { return std::sqrt(a * a + (b * b - a * a) * 0.35f); };
    const Color sky = displayed({mixed(h.r, t.r), mixed(h.g, t.g), mixed(h.b, t.b), 1});
    auto clearAll = [](Color c) {
        glClearColor(c.r, c.g, c.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    };
    Vec3 ahead = view.rotation.forward();
    ahead.y = 0;
    float clip[4];
    if (ahead.lengthSquared() < 1e-6f) return clearAll(fog);
    ahead = ahead.normalized();
    view.viewProj.transform(view.eye + ahead * 100.0f, clip);
    if (clip[3] <= 0) return clearAll(fog);
    GLint viewport[4], box[4], scissored = 0;
    glGetIntegerv(GL_VIEWPORT, viewport);
    auto rowOf = [&](const float c[4]) {
        const float up = std::clamp(c[1] / c[3] * 0.5f + 0.5f, 0.0f, 1.0f);
        return viewport[1] + GLint(std::lround(up * float(viewport[3])));
    };
    const GLint horizon = rowOf(clip), bottom = viewport[1], top = viewport[1] + viewport[3];
    if (horizon >= top) return clearAll(fog);
    clearAll(sky);
    if (horizon <= bottom) return;
    // Whichever way the edge of the ground runs, within the view it is at least this far along the line
    // of sight: at most half as far off as it is straight ahead (the screen's corners are 46 degrees off).
    GLint bandFrom = bottom;
    if (groundReach_ > 0) {
        view.viewProj.transform(Vec3{view.eye.x, groundY_, view.eye.z} + ahead * (0.5f * groundReach_), clip);
        if (clip[3] > 0) bandFrom = std::max(bottom, rowOf(clip) - 1);
    }
    if (bandFrom >= horizon) return;
    glGetIntegerv(GL_SCISSOR_BOX, box);
    glGetIntegerv(GL_SCISSOR_TEST, &scissored);
    glEnable(GL_SCISSOR_TEST);
    glScissor(viewport[0], bandFrom, viewport[2], horizon - bandFrom);
    glClearColor(fog.r, fog.g, fog.b, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!scissored) glDisable(GL_SCISSOR_TEST);
}

// The sun's disc, far out along the light, glowing over the sky.
void WorldRenderer::addSun(const engine::FrameOutput& frame, const Frustum& f) {
    const engine::Lighting& light = frame.light;
    if (light.sunDiscDegrees <= 0 || light.sunDirection.y > -0.02f) return;
    const float distance = 150;
    Vec3 at = frame.camera.eye - light.sunDirection * distance;
    float d = 2 * distance * std::tan(light.sunDiscDegrees * engine::kDegToRad);
    engine::DrawItem item;
    item.unlit = true;
    item.color = {light.sun.r, light.sun.g, light.sun.b * 0.92f, 1};
    // A disc faces up; turned so that its face looks back along the light.
    Quat q = Quat::lookRotation(light.sunDirection * -1.0f) * Quat::euler(90, 0, 0);
    Item it;
    if (makeItem(f, kDisc, Mat4::trs(at, q, {d, 1, d}), item, it)) effects_.push_back(it);
    item.color = {light.sun.r, light.sun.g, light.sun.b, 0.12f};
    if (makeItem(f, kDisc, Mat4::trs(at + light.sunDirection, q, {d * 3.2f, 1, d * 3.2f}), item, it))
        effects_.push_back(it);
}

void WorldRenderer::useWorldProgram(const WorldProgram& p, const engine::FrameOutput& frame, bool high,
                                    const SunViews& sampled, const Viewport& at) {
    const engine::Lighting& light = frame.light;
    const engine::CameraView& view = frame.camera;
    glUseProgram(p.id);
    glUniformMatrix4fv(p.uViewProj, 1, GL_FALSE, view.viewProj.m);
    if (high) {
        glUniformMatrix4fv(p.uShadowMatrix, 1, GL_FALSE, lookUp(sampled.wide, kWideRect).m);
        glUniformMatrix4fv(p.uCloseShadowMatrix, 1, GL_FALSE, lookUp(sampled.close, kCloseRect).m);
    }
    const Vec3 sun = light.sunDirection;
    glUniform3f(p.uSunDir, sun.x, sun.y, sun.z);
    uniformLinear(p.uSunColor, light.sun);
    uniformLinear(p.uSkyLight, light.ambient);
    // Light thrown back by the ground: its colour, dimmed, under the sky's.
    Color g = light.ground, a = light.ambient;
    uniformLinear(p.uGroundLight,
                  {0.45f * g.r + 0.25f * a.r, 0.45f * g.g + 0.25f * a.g, 0.45f * g.b + 0.25f * a.b, 1});
    uniformLinear(p.uSkyTop, light.skyTop);
    glUniform3f(p.uEye, view.eye.x, view.eye.y, view.eye.z);
    uniformLinear(p.uFogColor, light.fog);
    glUniform1f(p.uFogDensity, light.fogDensity);
    // A pixel's way off the view's axis, per unit of depth: x and y scale, then offset.
    const float tanY = std::tan(view.fovDegrees * engine::kDegToRad / 2),
                tanX = tanY * view.screen.x / view.screen.y;
    glUniform4f(p.uPixelToView, 2 * tanX / float(at.w), 2 * tanY / float(at.h),
                -tanX * (1 + 2 * float(at.x) / float(at.w)), -tanY * (1 + 2 * float(at.y) / float(at.h)));
    glUniform1f(p.uTime, light.time);
    glUniform1i(p.uNoise, 0);
    if (high) glUniform1i(p.uShadowMap, 1);
    if (p.uInstances >= 0) glUniform1i(p.uInstances, 2);
}

void WorldRenderer::drawScene(const engine::FrameOutput& frame, bool high, const SunViews& sampled,
                              const Viewport& at) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    if (high) {
        // Below the horizon the sky is the fog's colour, which the clear leaves wherever the ground does
        // not reach; the sky itself is only the dome above.
        const Color fog = displayed(frame.light.fog);
        glClearColor(fog.r, fog.g, fog.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
        clearLowBackground(frame);
    }
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, high ? shadowTexture_ : 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, high ? 0 : instanceTexture_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, noiseTexture_);

    // High's two sets, or low's.
    for (int set = 0; set < kProgramSets; ++set)
        if (isLowSet(set) != high)
            for (const WorldProgram& p : world_[set])
                if (p.id) useWorldProgram(p, frame, high, sampled, at);

    // Low's still chunks go after the figures and before the ground.
    const Batch* const first = opaqueBatches_.data();
    const Batch* const last = first + opaqueBatches_.size();
    const Batch* const ground =
        std::find_if(first, last, [](const Batch& b) { return b.kind == kGroundShader; });
    drawBatches(first, ground, high);
    if (!high) drawStill();
    drawBatches(ground, last, high);
    if (high) drawSky(frame);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawBatches(shadowBatches_, high);
    if (!fadingBatches_.empty()) {
        // Fading shapes first lay down their depth, by the same shaders so that it matches to the
        // bit; their colour then shows only on their nearest faces.
        glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
        glDepthMask(GL_TRUE);
        drawBatches(fadingBatches_, high);
        glDepthMask(GL_FALSE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    drawBatches(clearBatches_, high);
    // See-through particles and shot effects show their far side too.
    glDisable(GL_CULL_FACE);
    drawBatches(clearParticleBatches_, high);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    drawBatches(effectBatches_, high);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}

void WorldRenderer::present(const Target& from, Viewport into, bool smoothEdges) {
    if (!smoothEdges && !softwareRenderer_) {
        // A plain filtered copy: the cheapest way up on a graphics chip. A software renderer instead
        // draws the picture over the window with its nearest pixels, which costs it a good deal less
        // than a copy (about a third less at a phone's full resolution).
        glBindFramebuffer(GL_READ_FRAMEBUFFER, from.fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, from.w, from.h, into.x, into.y, into.x + into.w, into.y + into.h,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(into.x, into.y, into.w, into.h);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    const PresentProgram& p = present_[smoothEdges ? 1 : 0];
    glUseProgram(p.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, from.color);
    glUniform1i(p.uScene, 0);
    glUniform2f(p.uTexel, 1.0f / float(from.w), 1.0f / float(from.h));
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void WorldRenderer::draw(const engine::FrameOutput& frame, Viewport into, float scale) {
    const engine::CameraView& view = frame.camera;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(into.x, into.y, into.w, into.h);
    glScissor(into.x, into.y, into.w, into.h);
    glEnable(GL_SCISSOR_TEST);
    if (!view.valid || into.w <= 0 || into.h <= 0) {
        glClearColor(view.sky.r, view.sky.g, view.sky.b, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        return;
    }
    bool high = frame.quality == engine::Quality::High;
    if (scale <= 0) scale = renderScale(frame.quality, long(into.w) * into.h);
    const int w = std::max(1, int(std::lround(into.w * scale))),
              h = std::max(1, int(std::lround(into.h * scale)));
    // Straight into the window when it is drawn at full size and the window smooths its own edges;
    // otherwise into a picture of its own, multisampled on high where a hardware context allows.
    const bool direct = w == into.w && h == into.h && (windowSamples_ > 0 || !high || softwareRenderer_);
    const int samples = high && !softwareRenderer_ && maxSamples_ >= 4 ? 4 : 0;

    for (std::vector<Item>* items :
         {&opaque_, &shadows_, &clear_, &fading_, &clearParticles_, &effects_, &casters_, &closeCasters_})
        items->clear();
    Frustum frustum = frustumOf(view.viewProj, view.fovDegrees, float(h));
    if (!high) {
        // Low keeps phones smooth: round shapes a level coarser, and nothing under a pixel.
        frustum.detail = 0.5f;
        frustum.minPixels = 1;
    }
    const SunViews views = high ? sunViews(frame) : SunViews{};
    ShadowRedraw redraw = high ? shadowRedraw(views, frame.frame) : ShadowRedraw{};
    if (high || !fewDraws_) {
        // Chunks left from low frames go (the player switched to high).
        if (!stillCovered_.empty()) forgetStill();
    } else {
        gatherStill(frame, frustum.pixelsPerUnit * frustum.detail);
        still_.visible(frustum.planes, view.eye, stillDraws_);
    }
    collectItems(frame, frustum, high, redraw.wide || redraw.close ? &views : nullptr, redraw);
    settleWideRedraw(redraw);
    if (high) markOutOfShadow(redraw.wide ? views.wide : shadowDrawnWith_.wide);
    collectShots(frame, frustum);
    addSun(frame, frustum);
    if (!high) simplifyForLow(view.eye);
    uploadInstances(!high && fewDraws_);

    if (!high) wideDrawnOn_ = closeDrawnOn_ = -1;
    if (redraw.wide || redraw.close) {
        glDisable(GL_SCISSOR_TEST);
        drawShadowMap(views, redraw);
        if (redraw.wide) shadowDrawnWith_.wide = views.wide, wideDrawnOn_ = frame.frame;
        if (redraw.close) shadowDrawnWith_.close = views.close, closeDrawnOn_ = frame.frame;
    }

    bool ready = !direct;
    if (ready) {
        glDisable(GL_SCISSOR_TEST);
        ready = ensureTarget(scene_, w, h, 0, true);
    }
    if (!ready) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(into.x, into.y, into.w, into.h);
        glEnable(GL_SCISSOR_TEST);
        drawScene(frame, high, shadowDrawnWith_, into);
    } else {
        bool multisampled = samples > 0 && ensureTarget(sceneMultisampled_, w, h, samples, false);
        glBindFramebuffer(GL_FRAMEBUFFER, multisampled ? sceneMultisampled_.fbo : scene_.fbo);
        glViewport(0, 0, w, h);
        drawScene(frame, high, shadowDrawnWith_, {0, 0, w, h});
        if (multisampled) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneMultisampled_.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scene_.fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // Smoothing the edges after the fact costs a software renderer more than the whole world.
        present(scene_, into, high && !multisampled && !softwareRenderer_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(into.x, into.y, into.w, into.h);
    glScissor(into.x, into.y, into.w, into.h);
    glEnable(GL_SCISSOR_TEST);
}

}  // namespace app
