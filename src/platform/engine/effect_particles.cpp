// Particle paths: thrown from the impact with a seeded speed and direction, pulled by gravity or held
// back by the air, growing and fading with age.
#include "platform/engine/effect_particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Shared by thrown, which uses it for position, and sparks, which uses it for velocity. The two
// must agree, or streaks would no longer point along the path they travel.
constexpr float kGravity = 9.8f;
// shotParticles uses this span as it is; flashAt stretches it by 1.5, to 0.075 s.
constexpr float kFlashSeconds = 0.05f;

// A number in [0, 1) from a seed, a particle's index and which of its traits is asked for.
float hash01(uint32_t seed, int index, int trait) {
    // Each input gets its own odd multiplier, so swapping index and trait gives another number.
    // Unsigned arithmetic wraps by definition, so large products are fine here.
    uint32_t x = seed * 0x9e3779b9U ^ uint32_t(index) * 0x85ebca6bU ^ uint32_t(trait) * 0xc2b2ae35U;
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    // The top 24 bits fit a float exactly, so the largest result is 16777215/16777216 and rounding
    // can't lift it to 1.
    return float(x >> 8) / float(1u << 24);
}

// The clamp lets callers pass a fade above 1 to hold full opacity for a while, as bits does.
Color withAlpha(Color c, float a) {
    c.a = std::clamp(a, 0.0f, 1.0f);
    return c;
}
// Moves each channel by the share t toward a warm near-white: red 0.5 with t 0.3 becomes 0.5 +
// 0.42 * 0.3 = 0.626. Alpha is kept.
Color lighter(Color c, float t) {
    return {c.r + (0.92f - c.r) * t, c.g + (0.9f - c.g) * t, c.b + (0.86f - c.b) * t, c.a};
}
Color scaled(Color c, float k) {
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// Two directions across the normal.
void across(Vec3 n, Vec3& t1, Vec3& t2) {
    // Up is the helper axis until n comes within about 26 degrees of vertical, where its cross
    // product with n would shrink toward zero; right takes over there. n must have unit length,
    // which also makes t2 unit length without normalizing.
    t1 = (std::fabs(n.y) < 0.9f ? Vec3::up() : Vec3::right()).cross(n).normalized();
    t2 = n.cross(t1);
}

// Turns one effect into particles: outward picks a direction, thrown or drifting gives the place
// at a given age, and add appends the result. Places are computed from the age, not stepped, so
// skipped or repeated frames change nothing. It keeps references to the effect and the output
// list, so both must outlive it.
class Emitter {
public:
    Emitter(const ImpactEffect& e, std::vector<Particle>& out) : e_(e), out_(out) {
        n_ = e.normal.normalized();
        // A unit vector has squared length 1, so anything under 0.5 means there was no usable
        // normal, and up stands in.
        if (n_.lengthSquared() < 0.5f) n_ = Vec3::up();
        across(n_, t1_, t2_);
    }
    float r(int i, int trait) const { return hash01(e_.seed, i, trait); }
    // A direction out of the surface, `spread` wide.
    Vec3 outward(int i, float spread) const {
        // Each sideways term lies within plus or minus spread: a draw of 0.75 with spread 0.8
        // gives 0.4. The normal keeps weight 1, so the result can't point into the surface. Traits
        // 1 and 2 are used up here; callers draw from 3 upward.
        return (n_ + t1_ * ((r(i, 1) - 0.5f) * 2 * spread) + t2_ * ((r(i, 2) - 0.5f) * 2 * spread))
            .normalized();
    }
    // Thrown at `v` and falling.
    Vec3 thrown(Vec3 v, float t) const { return e_.at + v * t + Vec3{0, -0.5f * kGravity * t * t, 0}; }
    // Thrown at `v` and slowed by the air within about 1/drag seconds, drifting up at `rise`.
    Vec3 drifting(Vec3 v, float drag, float rise, float t) const {
        // The sum of a speed that decays as exp(-drag * t), so the travel levels off at v / drag:
        // speed 1.2 with drag 3 ends 0.4 away. drag must not be zero. The rise is not slowed.
        return e_.at + v * ((1 - std::exp(-drag * t)) / drag) + Vec3{0, rise * t, 0};
    }
    bool aboveSurface(Vec3 p) const { return (p - e_.at).dot(n_) > -0.02f; }
    void add(MeshKind mesh, DrawPass pass, Vec3 at, Quat q, Vec3 size, Color c) {
        out_.push_back({mesh, pass, Mat4::trs(at, q, size), c});
    }
    void ball(DrawPass pass, Vec3 at, float d, Color c) { add(MeshKind::Sphere, pass, at, {}, {d, d, d}, c); }
    // A streak along `dir`.
    void streak(Vec3 at, Vec3 dir, float width, float length, Color c) {
        // A direction this short gives lookRotation nothing to aim at, so the streak is dropped.
        if (dir.lengthSquared() < 1e-8f) return;
        add(MeshKind::Box, DrawPass::Effect, at, Quat::lookRotation(dir), {width, width, length}, c);
    }
    Vec3 normal() const { return n_; }

    // salt shifts the index fed to the hash. Calls made for the same effect need index ranges that
    // don't overlap, or their particles would share directions and sizes.
    void puffs(int count, float t, float life, float speed, float grow, float alpha, Color c, int salt) {
        for (int i = 0; i < count; ++i) {
            // Puffs start staggered over the first 15% of life, and u is scaled to what remains,
            // so all of them finish at life. With life 0.9 the latest start is just under 0.135 s.
            float start = life * 0.15f * r(i + salt, 6);
            float lt = t - start;
            if (lt < 0) continue;
            float u = lt / (life - start);
            if (u >= 1) continue;
            Vec3 v = outward(i + salt, 0.8f) * (speed * (0.5f + r(i + salt, 3)));
            // Size starts near 0.06 and levels off at 0.06 + grow; after half a second 86% of the
            // growth is done. The last factor varies it from 0.7 to 1.3.
            float size = (0.06f + grow * (1 - std::exp(-4 * lt))) * (0.7f + 0.6f * r(i + salt, 4));
            float k = 1 - u;
            ball(DrawPass::Clear, drifting(v, 3, 0.12f, lt), size,
                 withAlpha(scaled(c, 0.9f + 0.2f * r(i + salt, 5)), alpha * k * k));
        }
    }
    void bits(int count, float t, float life, float speed, float size, Color c, int salt) {
        // life here belongs to the bits and may be shorter than the effect's: Dust gives them 0.5
        // s of its 0.9.
        if (t >= life) return;
        for (int i = 0; i < count; ++i) {
            Vec3 v = outward(i + salt, 1.0f) * (speed * (0.6f + 0.8f * r(i + salt, 3)));
            Vec3 p = thrown(v, t);
            // Bits that fall through the plane of the surface vanish instead of showing beneath
            // it. On a vertical wall falling never crosses that plane, so there they last until
            // they fade.
            if (!aboveSurface(p)) continue;
            float spin = 720 * (r(i + salt, 4) - 0.5f) * t;
            Quat q = Quat::euler(spin, spin * 0.7f, spin * 0.4f);
            float s = size * (0.6f + 0.8f * r(i + salt, 5));
            // The factor 1.5 is clamped by withAlpha, so bits stay opaque for the first third of
            // their life and then fade evenly.
            add(MeshKind::Box, DrawPass::Clear, p, q, {s, s * 0.7f, s}, withAlpha(c, 1.5f * (1 - t / life)));
        }
    }

private:
    const ImpactEffect& e_;
    std::vector<Particle>& out_;
    Vec3 n_, t1_, t2_;
};

void sparks(Emitter& m, int count, float t, float life) {
    if (t >= life) return;
    for (int i = 0; i < count; ++i) {
        Vec3 v = m.outward(i, 1.2f) * (5 + 6 * m.r(i, 3));
        // Each spark runs on its own clock, at 0.6 to 1 times the real age, which spreads them
        // out; the fade below uses the shared age, so they all go out together.
        float lt = t * (0.6f + 0.4f * m.r(i, 4));
        Vec3 p = m.thrown(v, lt), vel = v + Vec3{0, -kGravity * lt, 0};
        float k = 1 - t / life;
        m.streak(p, vel, 0.012f, 0.02f + vel.length() * 0.012f, withAlpha({1, 0.78f, 0.4f, 1}, k));
    }
}

// Shrinks evenly to nothing over 0.075 s; at 0.03 s it is 60% of the given size.
void flashAt(Emitter& m, Vec3 at, float t, float size, Color c) {
    if (t >= kFlashSeconds * 1.5f) return;
    m.ball(DrawPass::Effect, at, size * (1 - t / (kFlashSeconds * 1.5f)), c);
}

// Layers with their own clocks: the flash ends at 0.15 s, fireballs by 0.75, the dust ring at 1.2,
// the earth at 1.6, and smoke lasts the full life. The scorch holds its strength until 1.5 s
// before the end, then fades.
void blast(Emitter& m, const ImpactEffect& e, float t) {
    const Vec3 up = Vec3::up();
    // The flash and the fireball.
    if (t < 0.15f) m.ball(DrawPass::Effect, e.at + up * 0.4f, 2.2f * (1 - t / 0.15f), {1, 0.9f, 0.6f, 1});
    for (int i = 0; i < 7; ++i) {
        float u = t / (0.55f + 0.2f * m.r(i, 7));
        if (u >= 1) continue;
        Vec3 v = m.outward(i, 0.9f) * (2.5f + 2 * m.r(i, 3));
        float size = (0.4f + 1.4f * std::sqrt(u)) * (0.7f + 0.5f * m.r(i, 4));
        // Cools from orange toward dark red: green falls from 0.55 to 0.25 and blue from 0.15 to
        // 0.
        Color c{1, 0.55f - 0.3f * u, 0.15f * (1 - u), 1};
        m.ball(DrawPass::Effect, m.drifting(v, 4, 0.8f, t), size, withAlpha(c, (1 - u) * 0.9f));
    }
    // Earth thrown up and falling back.
    m.bits(12, t, 1.6f, 8, 0.09f, scaled(e.tint, 0.5f), 20);
    // A ring of dust along the ground.
    if (t < 1.2f) {
        // The square root makes the ring spread quickly and then slow: a quarter of the way
        // through its time it has done half its growth.
        float u = t / 1.2f, d = 0.6f + 4.5f * std::sqrt(u);
        m.add(MeshKind::Disc, DrawPass::Clear, e.at + up * 0.05f, {}, {d, 1, d},
              withAlpha(e.tint, 0.45f * (1 - u)));
    }
    // Smoke rising, spreading and thinning over a few seconds.
    const float life = impactLife(ImpactKind::Blast);
    for (int i = 0; i < 10; ++i) {
        float start = 0.1f + 0.5f * m.r(i, 8);
        float lt = t - start;
        if (lt < 0) continue;
        float u = lt / (life - start);
        if (u >= 1) continue;
        Vec3 v = (up * 1.5f + m.outward(i, 1.0f) * 0.8f) * (0.8f + 0.6f * m.r(i, 3));
        Vec3 p = m.drifting(v, 0.9f, 0.35f, lt);
        float size = (0.6f + 2.6f * (1 - std::exp(-1.2f * lt))) * (0.7f + 0.6f * m.r(i, 4));
        float grey = 0.16f + 0.22f * u;
        // The first factor fades smoke in over a quarter second so it doesn't pop into view; the
        // squared one thins it out.
        float a = 0.7f * std::min(1.0f, lt * 4) * (1 - u) * (1 - u);
        m.ball(DrawPass::Clear, p, size, {grey, grey, grey * 1.02f, a});
    }
    // The scorch left behind.
    m.add(MeshKind::Disc, DrawPass::Clear, e.at + up * 0.03f, {}, {1.8f, 1, 1.8f},
          withAlpha({0.06f, 0.05f, 0.04f, 1}, 0.7f * (1 - std::max(0.0f, t - life + 1.5f) / 1.5f)));
}

}  // namespace

// impactParticles stops drawing at this age, so any part of an effect given a longer time would be
// cut short.
float impactLife(ImpactKind kind) {
    switch (kind) {
        case ImpactKind::Dust:
            return 0.9f;
        case ImpactKind::Sparks:
            return 0.35f;
        case ImpactKind::Chips:
            return 0.75f;
        case ImpactKind::Splash:
            return 0.8f;
        case ImpactKind::Puff:
            return 0.45f;
        case ImpactKind::Blast:
            return 6.0f;
    }
    // Reached only by a value outside the named kinds; it stays positive because callers divide by
    // the life.
    return 0.5f;
}

// Appends to out without clearing it, so the particles of several effects can be gathered in one
// list.
void impactParticles(const ImpactEffect& e, std::vector<Particle>& out) {
    const float t = std::max(e.age, 0.0f);
    const float life = impactLife(e.kind);
    // Also keeps t / life below 1, so the fades further down stay above zero.
    if (t >= life) return;
    Emitter m(e, out);
    const Vec3 at = e.at + m.normal() * 0.03f;
    switch (e.kind) {
        case ImpactKind::Dust:
            m.puffs(5, t, life, 1.2f, 0.32f, 0.7f, lighter(e.tint, 0.3f), 0);
            m.bits(5, t, 0.5f, 3, 0.025f, scaled(e.tint, 0.6f), 10);
            break;
        case ImpactKind::Sparks:
            flashAt(m, at, t, 0.14f, {1, 0.85f, 0.55f, 1});
            sparks(m, 9, t, life);
            m.puffs(2, t, life, 0.5f, 0.1f, 0.35f, {0.5f, 0.5f, 0.5f, 1}, 30);
            break;
        case ImpactKind::Chips:
            flashAt(m, at, t, 0.1f, {1, 0.85f, 0.6f, 1});
            m.bits(6, t, life, 3.5f, 0.04f, scaled(e.tint, 0.85f), 0);
            m.puffs(3, t, life, 0.9f, 0.22f, 0.65f, lighter(e.tint, 0.45f), 10);
            break;
        case ImpactKind::Splash: {
            const Color water{0.82f, 0.9f, 0.96f, 1};
            for (int i = 0; i < 10; ++i) {
                Vec3 v =
                    (Vec3::up() * (2.5f + 1.5f * m.r(i, 3)) + m.outward(i, 1.0f).flat() * (0.6f + m.r(i, 4)));
                Vec3 p = m.thrown(v, t);
                // Drops are judged by world height, not by the surface normal, since they are
                // thrown along world up.
                if (p.y < e.at.y - 0.02f) continue;
                m.ball(DrawPass::Clear, p, 0.035f + 0.03f * m.r(i, 5),
                       withAlpha(water, 0.85f * (1 - t / life)));
            }
            float u = t / life, d = 0.15f + 0.9f * std::sqrt(u);
            m.add(MeshKind::Disc, DrawPass::Clear, e.at + Vec3{0, 0.02f, 0}, {}, {d, 1, d},
                  withAlpha(water, 0.5f * (1 - u)));
            // The column rises and sinks in one half sine wave, tallest at u = 0.3125 and gone at
            // 0.625. The min holds the angle at pi after that, so the height can't turn negative.
            float h = 0.55f * std::sin(engine::kPi * std::min(u * 1.6f, 1.0f));
            if (h > 0.01f)
                m.add(MeshKind::Cylinder, DrawPass::Clear, e.at + Vec3{0, h / 2, 0}, {}, {0.07f, h, 0.07f},
                      withAlpha(water, 0.6f * (1 - u)));
            break;
        }
        case ImpactKind::Puff:
            m.puffs(4, t, life, 0.8f, 0.12f, 0.55f, {0.42f, 0.06f, 0.05f, 1}, 0);
            m.puffs(2, t, life, 0.5f, 0.16f, 0.3f, e.tint, 10);
            break;
        case ImpactKind::Blast:
            blast(m, e, t);
            break;
    }
}

void shotParticles(const ShotEffect& s, std::vector<Particle>& out) {
    // A life of zero or less would break the divisions below, so a short default replaces it.
    const float life = s.life > 0 ? s.life : 0.06f;
    // Unlike an impact, a shot past its life still draws, with its tracer held in the final,
    // faintest state.
    const float t = std::clamp(s.age, 0.0f, life);
    Vec3 barrel = s.barrel.normalized();
    // Without a usable barrel direction the line of the shot is used, and if muzzle and end
    // coincide, plain forward.
    if (barrel.lengthSquared() < 0.5f) barrel = (s.end - s.muzzle).normalized();
    if (barrel.lengthSquared() < 0.5f) barrel = Vec3::forward();
    const Quat along = Quat::lookRotation(barrel);

    // The flash: a bright core and a flame along the barrel, with four short petals around it.
    if (t < kFlashSeconds) {
        float k = 1 - t / kFlashSeconds;
        const Color core{1, 0.85f, 0.55f, 0.9f}, flame{1, 0.5f, 0.12f, 0.75f};
        out.push_back({MeshKind::Sphere, DrawPass::Effect,
                       Mat4::trs(s.muzzle + barrel * 0.03f, {}, Vec3{0.07f, 0.07f, 0.07f} * k), core});
        out.push_back(
            {MeshKind::Sphere, DrawPass::Effect,
             Mat4::trs(s.muzzle + barrel * (0.1f * k + 0.03f), along, Vec3{0.075f, 0.075f, 0.24f} * k),
             flame});
        // The petals turn from shot to shot, by where the shot went.
        float spin = std::fmod(std::fabs(s.end.x * 7.3f + s.end.z * 3.1f + s.end.y * 5.7f), 90.0f);
        for (int i = 0; i < 4; ++i) {
            // Read from right to left: tilt a petal 55 degrees off the axis, turn it to its place
            // around the axis, then aim the whole set along the barrel.
            Quat q = along * Quat::angleAxis(spin + 90.0f * float(i), Vec3::forward()) *
                     Quat::angleAxis(-55, Vec3::right());
            Vec3 dir = q.rotate(Vec3::forward());
            float len = 0.13f * k;
            out.push_back(
                {MeshKind::Box, DrawPass::Effect,
                 Mat4::trs(s.muzzle + barrel * 0.02f + dir * (len / 2), q, {0.018f * k, 0.018f * k, len}),
                 withAlpha(flame, 0.8f)});
        }
    }
    // The tracer: a thin streak running out to the impact and fading.
    Vec3 d = s.end - s.muzzle;
    float len = d.length();
    // Very short shots get no tracer, which also keeps the division below away from zero.
    if (len < 0.3f) return;
    Vec3 dir = d / len;
    // The head starts halfway and arrives at half of life. For a 20 unit shot it goes from 10 to
    // 20, with the tail 8 behind, so the streak runs from 2 to 10 at first and from 12 to 20 at
    // the end.
    float head = len * std::min(1.0f, (t + 0.5f * life) / life);
    float tail = std::max(0.0f, head - std::max(3.0f, len * 0.4f));
    float k = 1 - t / life;
    float seg = head - tail;
    out.push_back(
        {MeshKind::Box, DrawPass::Effect,
         Mat4::trs(s.muzzle + dir * ((head + tail) / 2), Quat::lookRotation(dir), {0.012f, 0.012f, seg}),
         withAlpha({1, 0.88f, 0.6f, 1}, 0.25f + 0.55f * k)});
}

}  // namespace engine
