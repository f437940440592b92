// The 3D pass: opaque shapes, blob shadows, see-through shapes back to front, then shot effects.
#include "app/desktop/world_renderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/renderable.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/player_controller.h"

namespace app {

using namespace gl;
using engine::Color;
using engine::Quat;
using engine::Vec3;

namespace {

const char* kVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat3 uNormalMat;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 w = uModel * vec4(aPos, 1.0);
    vWorld = w.xyz;
    vNormal = uNormalMat * aNormal;
    gl_Position = uViewProj * w;
}
)";

const char* kFragment = R"(
precision highp float;
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uColor;
uniform float uFlash;
uniform float uUnlit;
uniform float uPattern;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uGround;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform float uFogDensity;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 base = uColor.rgb;
    // Ground planes get a faint two-metre checker so that movement reads on flat colour.
    float cell = mod(floor(vWorld.x * 0.5) + floor(vWorld.z * 0.5), 2.0);
    base *= 1.0 - 0.05 * cell * uPattern;
    float diffuse = max(dot(n, normalize(-uSunDir)), 0.0);
    vec3 ambient = mix(uAmbient * 0.6 + uGround * 0.2, uAmbient, n.y * 0.5 + 0.5);
    // Darker near the ground, as if the ground shadowed the lower parts.
    float occlusion = mix(0.8, 1.0, clamp(vWorld.y / 1.5, 0.0, 1.0));
    occlusion = mix(occlusion, 1.0, uPattern);
    vec3 lit = base * (ambient + uSunColor * diffuse * 0.85) * occlusion;
    lit = mix(lit, base, uUnlit);
    lit = mix(lit, vec3(1.0), clamp(uFlash, 0.0, 1.0));
    float fog = exp(-uFogDensity * length(vWorld - uEye));
    fragColor = vec4(mix(uFogColor, lit, fog), uColor.a);
}
)";

struct V {
    float px, py, pz, nx, ny, nz;
};

// 3x3 inverse transpose of a matrix's upper part, for transforming normals under non-uniform scale.
void normalMatrix(const Mat4& m, float out[9]) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    float det = a * A + b * B + c * C;
    float k = std::fabs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // The cofactor matrix over the determinant is the inverse transpose; stored column-major.
    out[0] = A * k, out[1] = B * k, out[2] = C * k;
    out[3] = D * k, out[4] = E * k, out[5] = F * k;
    out[6] = G * k, out[7] = H * k, out[8] = I * k;
}

float orDefault(float v, float fallback) { return v > 1e-6f ? v : fallback; }

}  // namespace

struct WorldRenderer::Item {
    MeshId mesh;
    Mat4 model;
    Color color;
    float flash = 0;
    bool unlit = false;
    bool pattern = false;
    Vec3 centre;
    float sortKey = 0;
};

bool WorldView::project(Vec3 world, engine::Vec2& out) const {
    float c[4];
    viewProj.transform(world, c);
    if (c[3] <= 1e-4f) return false;
    out = {(c[0] / c[3] * 0.5f + 0.5f) * engine::kReferenceWidth, (0.5f - c[1] / c[3] * 0.5f) * engine::kReferenceHeight};
    return true;
}

bool WorldRenderer::init(std::string& error) {
    program_ = buildProgram(kVertex, kFragment, error);
    if (!program_) return false;
    auto loc = [&](const char* n) { return glGetUniformLocation(program_, n); };
    uModel_ = loc("uModel"), uNormal_ = loc("uNormalMat"), uViewProj_ = loc("uViewProj"), uColor_ = loc("uColor");
    uFlash_ = loc("uFlash"), uUnlit_ = loc("uUnlit"), uPattern_ = loc("uPattern"), uSunDir_ = loc("uSunDir");
    uSunColor_ = loc("uSunColor"), uAmbient_ = loc("uAmbient"), uGround_ = loc("uGround"), uEye_ = loc("uEye");
    uFogColor_ = loc("uFogColor"), uFogDensity_ = loc("uFogDensity");
    buildMeshes();
    return true;
}

void WorldRenderer::shutdown() {
    for (Mesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = Mesh{};
    }
    if (program_) glDeleteProgram(program_);
    program_ = 0;
}

void WorldRenderer::buildMeshes() {
    auto upload = [](Mesh& mesh, const std::vector<V>& v, const std::vector<unsigned>& idx) {
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ibo);
        glBindVertexArray(mesh.vao);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(V)), v.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(unsigned)), idx.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), reinterpret_cast<void*>(3 * sizeof(float)));
        glBindVertexArray(0);
        mesh.count = GLsizei(idx.size());
    };
    constexpr float kPi2 = 6.2831853f;

    {  // unit cube
        std::vector<V> v;
        std::vector<unsigned> idx;
        const float n[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (auto& f : n) {
            Vec3 nn{f[0], f[1], f[2]};
            Vec3 u = std::fabs(nn.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            Vec3 w = nn.cross(u);
            unsigned base = unsigned(v.size());
            for (auto [su, sw] : {std::pair{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) {
                Vec3 p = nn * 0.5f + u * (0.5f * su) + w * (0.5f * sw);
                v.push_back({p.x, p.y, p.z, nn.x, nn.y, nn.z});
            }
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        upload(meshes_[kBox], v, idx);
    }
    {  // sphere of diameter 1
        std::vector<V> v;
        std::vector<unsigned> idx;
        const int slices = 28, stacks = 18;
        for (int s = 0; s <= stacks; ++s) {
            float phi = engine::kPi * s / stacks;
            for (int l = 0; l <= slices; ++l) {
                float th = kPi2 * l / slices;
                Vec3 nn{std::sin(phi) * std::cos(th), std::cos(phi), std::sin(phi) * std::sin(th)};
                v.push_back({nn.x * 0.5f, nn.y * 0.5f, nn.z * 0.5f, nn.x, nn.y, nn.z});
            }
        }
        for (int s = 0; s < stacks; ++s)
            for (int l = 0; l < slices; ++l) {
                unsigned a = s * (slices + 1) + l, b = a + slices + 1;
                idx.insert(idx.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
        upload(meshes_[kSphere], v, idx);
    }
    {  // cylinder of diameter 1 and height 1
        std::vector<V> v;
        std::vector<unsigned> idx;
        const int seg = 28;
        for (int l = 0; l <= seg; ++l) {
            float th = kPi2 * l / seg;
            float x = std::cos(th), z = std::sin(th);
            v.push_back({x * 0.5f, -0.5f, z * 0.5f, x, 0, z});
            v.push_back({x * 0.5f, 0.5f, z * 0.5f, x, 0, z});
        }
        for (int l = 0; l < seg; ++l) {
            unsigned a = 2 * l;
            idx.insert(idx.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
        }
        for (float y : {-0.5f, 0.5f}) {
            unsigned centre = unsigned(v.size());
            v.push_back({0, y, 0, 0, y * 2, 0});
            for (int l = 0; l <= seg; ++l) {
                float th = kPi2 * l / seg;
                v.push_back({std::cos(th) * 0.5f, y, std::sin(th) * 0.5f, 0, y * 2, 0});
            }
            for (int l = 0; l < seg; ++l) idx.insert(idx.end(), {centre, centre + 1 + l, centre + 2 + l});
        }
        upload(meshes_[kCylinder], v, idx);
    }
    {  // plane 1 x 1 facing up
        std::vector<V> v{{-0.5f, 0, -0.5f, 0, 1, 0}, {0.5f, 0, -0.5f, 0, 1, 0}, {0.5f, 0, 0.5f, 0, 1, 0}, {-0.5f, 0, 0.5f, 0, 1, 0}};
        upload(meshes_[kPlane], v, {0, 1, 2, 0, 2, 3});
    }
}

void WorldRenderer::drawItem(const Item& it) {
    float nm[9];
    normalMatrix(it.model, nm);
    glUniformMatrix4fv(uModel_, 1, GL_FALSE, it.model.m);
    glUniformMatrix3fv(uNormal_, 1, GL_FALSE, nm);
    glUniform4f(uColor_, it.color.r, it.color.g, it.color.b, it.color.a);
    glUniform1f(uFlash_, it.flash);
    glUniform1f(uUnlit_, it.unlit ? 1.0f : 0.0f);
    glUniform1f(uPattern_, it.pattern ? 1.0f : 0.0f);
    const Mesh& m = meshes_[it.mesh];
    glBindVertexArray(m.vao);
    glDrawElements(GL_TRIANGLES, m.count, GL_UNSIGNED_INT, nullptr);
}

WorldView WorldRenderer::draw(engine::Engine& engine, float realSeconds) {
    WorldView view;
    engine::Camera* cam = nullptr;
    for (engine::Camera* c : engine.findObjectsOfType<engine::Camera>())
        if (c->enabled() && (!cam || c->depth > cam->depth)) cam = c;
    glDepthMask(GL_TRUE);
    if (!cam) {
        glClearColor(0.07f, 0.08f, 0.09f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return view;
    }
    glClearColor(cam->skyColor.r, cam->skyColor.g, cam->skyColor.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    const engine::Transform& ct = cam->gameObject().transform();
    view.valid = true;
    view.eye = ct.position();
    view.rotation = ct.rotation();
    float nearZ = std::max(0.01f, cam->nearPlane), farZ = std::max(nearZ + 0.1f, cam->farPlane);
    view.viewProj = Mat4::perspective(std::clamp(cam->fovDegrees, 5.0f, 150.0f),
                                      engine::kReferenceWidth / engine::kReferenceHeight, nearZ, farZ) *
                    Mat4::view(view.eye, view.rotation);

    static const engine::Environment kDefaultLight;
    const engine::Environment* found = engine.findObjectOfType<engine::Environment>();
    const engine::Environment& env = found && found->enabled() ? *found : kDefaultLight;

    // Hit flash of enemies from the kit's hit time, on top of whatever the shapes carry themselves.
    const double now = engine.time().unscaledTime;
    std::vector<kit::EnemyController*> enemies = engine.findObjectsOfType<kit::EnemyController>();

    std::vector<Item> opaque, shadows, clear, effects;
    for (engine::Renderable* r : engine.findObjectsOfType<engine::Renderable>()) {
        if (!r->enabled()) continue;
        engine::GameObject& o = r->gameObject();
        const engine::Transform& t = o.transform();
        Mat4 base = Mat4::trs(t.position(), t.rotation(), t.localScale) * Mat4::trs(r->offset, Quat{}, {1, 1, 1});
        float flash = std::clamp(r->flash, 0.0f, 1.0f);
        if (auto* ec = o.getComponentInParent<kit::EnemyController>(); ec && ec->lastHitTime() >= 0) {
            double age = now - ec->lastHitTime();
            if (age >= 0 && age < 0.12) flash = std::max(flash, float(0.75 * (1 - age / 0.12)));
        }
        r->flash = std::max(0.0f, r->flash - realSeconds * 5);

        Item it;
        it.color = r->color;
        it.flash = flash;
        it.unlit = r->emissive;
        Vec3 s = r->size;
        auto push = [&](Item item) {
            float c[4];
            item.centre = {item.model.at(0, 3), item.model.at(1, 3), item.model.at(2, 3)};
            view.viewProj.transform(item.centre, c);
            item.sortKey = c[3];
            (item.color.a < 0.999f ? clear : opaque).push_back(item);
        };
        switch (r->shape) {
            case engine::ShapeKind::Box:
                it.mesh = kBox;
                it.model = base * Mat4::trs({}, {}, s);
                push(it);
                break;
            case engine::ShapeKind::Sphere:
                it.mesh = kSphere;
                it.model = base * Mat4::trs({}, {}, {s.x, orDefault(s.y, s.x), orDefault(s.z, s.x)});
                push(it);
                break;
            case engine::ShapeKind::Cylinder:
                it.mesh = kCylinder;
                it.model = base * Mat4::trs({}, {}, {s.x, s.y, orDefault(s.z, s.x)});
                push(it);
                break;
            case engine::ShapeKind::Plane:
                it.mesh = kPlane;
                it.pattern = true;
                it.model = base * Mat4::trs({}, {}, {s.x, 1, orDefault(s.z, s.x)});
                push(it);
                break;
            case engine::ShapeKind::Capsule: {
                float d = s.x, h = std::max(s.y, d), mid = h - d;
                it.mesh = kCylinder;
                it.model = base * Mat4::trs({}, {}, {d, std::max(mid, 1e-3f), d});
                if (mid > 1e-3f) push(it);
                it.mesh = kSphere;
                for (float end : {-mid / 2, mid / 2}) {
                    it.model = base * Mat4::trs({0, end, 0}, {}, {d, d, d});
                    push(it);
                }
                // A soft dark disc under the feet keeps characters on the ground.
                Item sh;
                sh.mesh = kCylinder;
                sh.unlit = true;
                sh.color = {0, 0, 0, 0.32f};
                float fp[4];
                base.transform({0, -h / 2, 0}, fp);
                Vec3 feet{fp[0], fp[1], fp[2]};
                sh.model = Mat4::trs({feet.x, feet.y + 0.03f, feet.z}, {}, {d * 1.6f, 0.01f, d * 1.6f});
                shadows.push_back(sh);
                break;
            }
        }
    }

    // Shots: ~60 ms of muzzle flash and tracer.
    constexpr double kShotShows = 0.06;
    auto addShot = [&](Vec3 from, Vec3 to, double age, bool hitEnemy) {
        float k = float(1 - age / kShotShows);
        Item flash;
        flash.mesh = kSphere;
        flash.unlit = true;
        flash.color = {1, 0.62f, 0.22f, 0.85f};
        float fs = 0.06f + 0.12f * k;
        flash.model = Mat4::trs(from, {}, {fs, fs, fs});
        effects.push_back(flash);
        Vec3 d = to - from;
        float len = d.length();
        if (len > 0.05f) {
            Item tracer;
            tracer.mesh = kBox;
            tracer.unlit = true;
            tracer.color = {1, 0.92f, 0.6f, 0.8f * k + 0.2f};
            tracer.model = Mat4::trs(from + d * 0.5f, Quat::lookRotation(d), {0.035f, 0.035f, len});
            effects.push_back(tracer);
            Item spark;
            spark.mesh = kSphere;
            spark.unlit = true;
            spark.color = hitEnemy ? Color{1, 0.25f, 0.15f, 0.9f} : Color{0.95f, 0.9f, 0.75f, 0.8f};
            spark.model = Mat4::trs(to, {}, {0.14f, 0.14f, 0.14f});
            effects.push_back(spark);
        }
    };
    kit::PlayerController* player = kit::PlayerController::instance();
    if (player) {
        const kit::ShotTrace& shot = player->lastShot();
        double age = now - shot.unscaledTime;
        if (shot.unscaledTime >= 0 && age >= 0 && age < kShotShows) addShot(shot.from, shot.to, age, shot.hitEnemy);
    }
    for (kit::EnemyController* e : enemies) {
        if (!e->enabled() || e->isDead() || e->lastShotTime() < 0) continue;
        double age = now - e->lastShotTime();
        if (age < 0 || age >= kShotShows) continue;
        Vec3 muzzle = e->muzzlePosition();
        Vec3 target = player ? player->transform().position() + Vec3{0, 1.3f, 0} : muzzle;
        addShot(muzzle, target, age, false);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, view.viewProj.m);
    Vec3 sun = env.sunDirection.normalized();
    if (sun.lengthSquared() < 0.5f) sun = {0, -1, 0};
    glUniform3f(uSunDir_, sun.x, sun.y, sun.z);
    glUniform3f(uSunColor_, env.sunColor.r, env.sunColor.g, env.sunColor.b);
    glUniform3f(uAmbient_, env.ambient.r, env.ambient.g, env.ambient.b);
    glUniform3f(uGround_, env.groundColor.r, env.groundColor.g, env.groundColor.b);
    glUniform3f(uEye_, view.eye.x, view.eye.y, view.eye.z);
    glUniform3f(uFogColor_, cam->fogColor.r, cam->fogColor.g, cam->fogColor.b);
    glUniform1f(uFogDensity_, std::max(0.0f, cam->fogDensity));

    for (const Item& it : opaque) drawItem(it);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& it : shadows) drawItem(it);
    std::sort(clear.begin(), clear.end(), [](const Item& a, const Item& b) { return a.sortKey > b.sortKey; });
    for (const Item& it : clear) drawItem(it);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    for (const Item& it : effects) drawItem(it);

    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glBindVertexArray(0);
    return view;
}

}  // namespace app
