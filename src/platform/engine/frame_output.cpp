// Projection, reset and fingerprint of the frame output.
#include "platform/engine/frame_output.h"

#include <cstring>

namespace engine {

// Maps world points to the 2D reference space, empties a frame for refilling, and folds a frame's
// contents into one 64-bit number. The digest takes the fields in a fixed sequence, each value
// mixing into the result of those before it, so moving, adding or dropping a feed changes the
// number for the same frame. Floats enter by their bytes, so a difference in the last bit counts,
// zero's sign aside.
bool CameraView::project(Vec3 world, Vec2& out) const {
    float c[4];
    viewProj.transform(world, c);
    // Rejecting small and negative divisors also keeps the divisions below away from zero; `out`
    // is left untouched then.
    if (c[3] <= 1e-4f) return false;
    // The divide gives -1..1 across the view, and y is flipped because screen y grows downwards.
    // On a 1280x720 screen, c = (1, 1, _, 2) lands at (960, 180).
    out = {(c[0] / c[3] * 0.5f + 0.5f) * screen.x, (0.5f - c[1] / c[3] * 0.5f) * screen.y};
    return true;
}

void FrameOutput::clear() {
    // Keeps the lists' storage, so that a frame allocates nothing once they have grown.
    camera = {};
    light = {};
    world.clear();
    shots.clear();
    hits.clear();
    impacts.clear();
    damage = {};
    ui.clear();
    sounds.clear();
    masterVolume = 1;
    quality = Quality::High;
    musicVolume = effectsVolume = ambienceLevel = 1;
    requests = {};
}

namespace {

// FNV-1a over the values' bytes.
struct Digest {
    uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    void f(float v) {
        if (v == 0) v = 0;  // one zero, whatever its sign
        bytes(&v, sizeof v);
    }
    void i(int64_t v) { bytes(&v, sizeof v); }
    void v2(Vec2 v) { f(v.x), f(v.y); }
    void v3(Vec3 v) { f(v.x), f(v.y), f(v.z); }
    void col(Color c) { f(c.r), f(c.g), f(c.b), f(c.a); }
    void rect(const Rect& r) { f(r.x), f(r.y), f(r.w), f(r.h); }
    void str(const std::string& s) {
        // The length goes first so that neighbouring strings keep their boundary: "ab", "c" and
        // "a", "bc" feed different bytes.
        i(int64_t(s.size()));
        bytes(s.data(), s.size());
    }
    void mat(const Mat4& m) {
        for (float v : m.m) f(v);
    }
};

}  // namespace

uint64_t FrameOutput::digest() const {
    Digest d;
    d.i(frame);
    d.i(camera.valid);
    d.v3(camera.eye);
    d.f(camera.rotation.x), d.f(camera.rotation.y), d.f(camera.rotation.z), d.f(camera.rotation.w);
    d.f(camera.fovDegrees), d.col(camera.sky), d.v2(camera.screen);
    d.v3(light.sunDirection), d.col(light.sun), d.col(light.ambient), d.col(light.ground), d.col(light.fog);
    d.f(light.fogDensity);
    d.col(light.skyTop), d.f(light.sunDiscDegrees), d.f(light.time);
    for (const DrawItem& w : world) {
        // Each field has its own bits, so no two combinations share a value: an unlit opaque
        // sphere, otherwise at defaults, contributes 1 + 65536 to the low half.
        d.i(int64_t(w.mesh) | int64_t(w.pass) << 8 | int64_t(w.unlit) << 16 | int64_t(w.fading) << 17 |
            int64_t(w.anim) << 24 | int64_t(w.surface) << 32);
        d.f(w.animPhase), d.f(w.flash), d.col(w.color), d.mat(w.model);
    }
    for (const ShotEffect& s : shots)
        d.v3(s.muzzle), d.v3(s.end), d.v3(s.barrel), d.f(s.age), d.i(s.byPlayer * 2 + s.hitBody);
    for (const HitEffect& h : hits) d.v3(h.at), d.i(h.heavy);
    // The kind sits above the 32-bit unsigned seed, so neither disturbs the other: Splash (3) with
    // seed 5 gives 3 * 2^32 + 5.
    for (const ImpactEffect& m : impacts)
        d.v3(m.at), d.v3(m.normal), d.i(int64_t(m.kind) << 32 | m.seed), d.col(m.tint), d.f(m.age);
    d.f(damage.amount);
    if (damage.from) d.v3(*damage.from);
    for (const UiItem& u : ui) {
        d.i(int64_t(u.shape) | int64_t(u.button) << 8 | int64_t(u.align) << 16 | int64_t(u.wrap) << 24);
        d.rect(u.rect), d.col(u.color), d.f(u.fill), d.f(u.thickness), d.v2(u.a), d.v2(u.b), d.v2(u.c);
        d.f(u.radius), d.str(u.text), d.f(u.fontSize), d.str(u.name);
    }
    for (const SoundCommand& s : sounds) {
        d.str(s.clip), d.f(s.volume), d.i(s.positional + 2 * s.loop + 4 * s.stop), d.v3(s.position);
        d.i(int64_t(s.sourceId) ^ int64_t(s.bus) << 56), d.f(s.muffle);
    }
    d.f(masterVolume), d.f(musicVolume), d.f(effectsVolume), d.f(ambienceLevel);
    d.i(int64_t(quality));
    const PlatformRequests& r = requests;
    // Weights 1, 2, 4 and 8 keep the four flags apart; capturePointer with quit gives 9.
    d.i(r.capturePointer + 2 * r.keepScreenOn + 4 * r.silent + 8 * r.quit);
    for (const std::string& u : r.openUrls) d.str(u);
    for (const PlatformRequests::Share& s : r.shares) d.str(s.text), d.str(s.link);
    d.f(r.vibrateSeconds);
    return d.h;
}

}  // namespace engine
