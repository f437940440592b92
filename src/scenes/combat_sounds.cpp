// The sounds of a fight: the player's footsteps (a plain one and one for each ground), each gun of the
// chooser and the enemies' rifle, reload, explosion, a bullet's hit, the confirmations of the player's
// hits and kills, and the enemies' shouts on spotting the player.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/math.h"
#include "platform/engine/synth.h"
#include "scenes/sounds.h"

namespace scenes {

namespace {

using namespace engine::synth;
using engine::kPi;

std::vector<float> makeFootstep() {
    return renderFilteredNoise(
        41, Svf(600, 0.9), 0.16,
        [](double t, const Svf& lp) {
            return lp.low() * pluck(t, 0.002, 0.03) * 2.0 +
                   std::sin(kTwoPi * 70 * t) * pluck(t, 0.003, 0.04) * 0.5;
        },
        0.45f);
}

std::vector<float> makeHit() {
    return renderFilteredNoise(
        43, Svf(1800, 0.5), 0.12,
        [](double t, const Svf& bp) {
            double f = 150 - 300 * t;
            return std::sin(kTwoPi * f * t) * decay(t, 0.03) + bp.band() * decay(t, 0.01) * 1.2;
        },
        0.7f);
}

// Four quick metallic clicks: magazine out, slide, magazine in, bolt.
std::vector<float> makeReload() {
    Noise noise(47);
    Svf slide(1500, 0.6);
    const std::array<std::pair<double, double>, 3> clicks{{{0.05, 0.6}, {0.45, 1.0}, {0.6, 0.8}}};
    return render(
        0.72,
        [&](double t, int) {
            double s = 0;
            for (auto [at, level] : clicks) {
                double ct = t - at;
                if (ct < 0 || ct > 0.08) continue;
                s += level *
                     (std::sin(kTwoPi * 2400 * ct) + 0.7 * std::sin(kTwoPi * 3700 * ct) +
                      0.4 * std::sin(kTwoPi * 5100 * ct)) *
                     decay(ct, 0.012);
            }
            double n = noise.next();
            s += n * (t >= 0.05 && t < 0.12 ? decay(t - 0.05, 0.004) : 0) * 0.8;
            slide.run(n);
            if (t > 0.2 && t < 0.36) s += slide.band() * std::sin(kPi * (t - 0.2) / 0.16) * 0.9;
            return s;
        },
        0.6f);
}

std::vector<float> makeExplosion() {
    Noise noise(53);
    Svf lp(3000, 0.8);
    Svf rumble(120, 0.7);
    return render(
        1.6,
        [&](double t, int) {
            double n = noise.next();
            lp.set(200 + 2800 * std::exp(-t / 0.25), 0.8);
            lp.run(n);
            rumble.run(n);
            double body = lp.low() * pluck(t, 0.005, 0.35) * 2.5;
            double low = (rumble.low() * 5 + 0.4 * std::sin(kTwoPi * (45 + 15 * std::exp(-t / 0.2)) * t)) *
                         pluck(t, 0.01, 0.6) * 0.6;
            return std::tanh((body + low) * 0.9);
        },
        0.9f);
}

// How each gun of the chooser sounds, in chooser order: SMG, pistol, shotgun, AK47, M4, sniper, LMG.
struct GunVoice {
    double length, crack, body, cutoff, boom, boomLevel, tail;
};
constexpr std::array<GunVoice, kGunshotCount> kGuns{{
    {0.22, 0.005, 0.035, 5200, 115, 0.40, 0.06},
    {0.30, 0.007, 0.050, 4000, 125, 0.50, 0.08},
    {0.60, 0.012, 0.120, 2200, 70, 0.90, 0.20},
    {0.40, 0.008, 0.070, 3400, 90, 0.70, 0.12},
    {0.35, 0.006, 0.060, 4500, 100, 0.60, 0.10},
    {0.90, 0.010, 0.100, 3000, 60, 0.90, 0.35},
    {0.38, 0.008, 0.070, 3000, 85, 0.70, 0.11},
}};

// The enemies' rifle: heard from a distance, so duller and with more tail than the player's guns.
constexpr GunVoice kEnemyGun{0.45, 0.006, 0.08, 2200, 85, 0.6, 0.16};

std::vector<float> makeGunshot(const GunVoice& g, uint32_t seed) {
    Noise noise(seed);
    Svf crack(3000, 0.7), body(g.cutoff, 0.8), tail(800, 0.9);
    return render(
        g.length,
        [&](double t, int) {
            double n = noise.next();
            crack.run(n);
            body.run(n);
            tail.run(n);
            double boomF = g.boom * (1 - 0.3 * t / g.length);
            // A sharp crack, a burst of noise and a short low thump under it, then the tail of the echo.
            double s = crack.high() * decay(t, g.crack) * 2.0 + body.low() * decay(t, g.body) * 2.2 +
                       std::sin(kTwoPi * boomF * t) * decay(t, g.body) * g.boomLevel * 0.45 +
                       tail.low() * decay(t, g.tail) * 1.6;
            return std::tanh(s * 0.7);
        },
        0.9f);
}

// ---- Footsteps by surface: a filtered scuff, a low thump of the heel, and grit that crackles.
struct StepVoice {
    double length, cutoff, damping, scuff, thumpHz, thump, grit, tail;
    uint32_t seed;
};
constexpr StepVoice kConcreteStep{0.14, 1800, 0.7, 1.0, 95, 0.6, 0.05, 0.018, 81};
constexpr StepVoice kSandStep{0.24, 900, 0.9, 1.2, 60, 0.25, 0.9, 0.06, 83};
constexpr StepVoice kLeafStep{0.26, 3200, 0.6, 0.7, 70, 0.2, 1.0, 0.07, 85};
constexpr StepVoice kWetSandStep{0.24, 550, 0.9, 1.4, 55, 0.45, 0.4, 0.07, 87};

std::vector<float> makeStep(const StepVoice& v) {
    Noise noise(v.seed), grains(v.seed + 1);
    Svf scuff(v.cutoff, v.damping), crackle(v.cutoff * 1.6, 0.5);
    return render(
        v.length,
        [&](double t, int) {
            double n = noise.next();
            scuff.run(n);
            // Sparse impulses through a band: sand crunching, leaves snapping.
            double g = grains.next();
            crackle.run(std::fabs(g) > 1 - 0.08 * v.grit ? g * 6 : 0);
            double env = pluck(t, 0.004, v.tail);
            return scuff.low() * env * v.scuff + crackle.band() * pluck(t, 0.01, v.tail * 1.5) * v.grit +
                   std::sin(kTwoPi * v.thumpHz * t) * pluck(t, 0.003, 0.035) * v.thump;
        },
        0.45f);
}

// ---- Confirmations of the player's shots: a short bright tick on a hit, a rising two-note chime
// with a thunk under it on a kill.
std::vector<float> makeHitConfirm() {
    return renderFilteredNoise(
        91, Svf(5000, 0.6), 0.09,
        [](double t, const Svf& tick) {
            return (std::sin(kTwoPi * 1900 * t) + 0.5 * std::sin(kTwoPi * 2850 * t)) * decay(t, 0.02) +
                   tick.band() * decay(t, 0.004) * 0.8;
        },
        0.55f);
}

std::vector<float> makeKillConfirm() {
    return render(
        0.5,
        [&](double t, int) {
            double s = std::sin(kTwoPi * 110 * t) * pluck(t, 0.002, 0.05) * 0.8;
            for (auto [at, f] : {std::pair{0.0, 1320.0}, std::pair{0.075, 1760.0}}) {
                double nt = t - at;
                if (nt < 0) continue;
                s += (std::sin(kTwoPi * f * nt) + 0.25 * std::sin(kTwoPi * 2.76 * f * nt) * decay(nt, 0.04)) *
                     pluck(nt, 0.003, 0.13);
            }
            return s;
        },
        0.6f);
}

// ---- Enemy shouts: a hoarse voice (buzz through two moving formants) with breath and stops.
struct Syllable {
    double start, length, f0From, f0To, f1From, f1To, f2From, f2To, burst;
};

std::vector<float> makeShout(std::vector<Syllable> syllables, double length, uint32_t seed) {
    Noise noise(seed);
    Svf f1(600, 0.3), f2(1500, 0.3), air(3500, 0.8), burst(2500, 0.5);
    double phase = 0;
    return render(
        length,
        [&](double t, int) {
            double n = noise.next();
            double s = 0;
            for (const Syllable& y : syllables) {
                double st = t - y.start;
                if (st < 0 || st > y.length) continue;
                double u = st / y.length;
                double f0 = y.f0From + (y.f0To - y.f0From) * u;
                phase += f0 / kRate;
                phase -= std::floor(phase);
                double buzz = 2 * phase - 1 + n * 0.35;
                f1.set(y.f1From + (y.f1To - y.f1From) * u, 0.3);
                f2.set(y.f2From + (y.f2To - y.f2From) * u, 0.35);
                f1.run(buzz);
                f2.run(buzz);
                double env = std::pow(std::sin(kPi * std::min(1.0, u * 1.15)), 0.5) *
                             (u < 0.87 ? 1 : 1 - (u - 0.87) / 0.13);
                burst.run(n);
                s += (f1.band() + 0.7 * f2.band()) * std::max(0.0, env) +
                     burst.band() * decay(st, 0.015) * y.burst;
            }
            air.run(std::tanh(s * 3));
            return air.low();
        },
        0.7f);
}

std::vector<float> makeShout(int which) {
    switch (which) {
        case 0:  // "Hey!"
            return makeShout({{0.02, 0.34, 215, 165, 530, 320, 1840, 2250, 0.6}}, 0.42, 95);
        case 1:  // "There!"
            return makeShout({{0.05, 0.40, 190, 150, 600, 480, 1750, 1400, 1.2}}, 0.5, 97);
        default:  // "Contact!"
            return makeShout({{0.02, 0.2, 200, 185, 620, 560, 950, 1000, 1.0},
                              {0.24, 0.26, 210, 160, 720, 650, 1650, 1600, 1.0}},
                             0.56, 99);
    }
}

}  // namespace

void registerCombatSounds() {
    // Gunfire and blasts are loud: the ambience ducks under them.
    const engine::clip_synth::ClipTraits loud{.ducksAmbience = true};
    addMono("footstep", makeFootstep);
    for (int g = 0; g < kGunshotCount; ++g)
        addMono(("gunshot_" + std::to_string(g)).c_str(), [g] { return makeGunshot(kGuns[g], 100 + g); },
                loud);
    addMono(
        "enemy_gunshot", [] { return makeGunshot(kEnemyGun, 99); }, loud);
    addMono("reload", makeReload);
    addMono("explosion", makeExplosion, loud);
    addMono("hit", makeHit);
    addMono("footstep_concrete", [] { return makeStep(kConcreteStep); });
    addMono("footstep_sand", [] { return makeStep(kSandStep); });
    addMono("footstep_leaves", [] { return makeStep(kLeafStep); });
    addMono("footstep_wet_sand", [] { return makeStep(kWetSandStep); });
    addMono("hit_confirm", makeHitConfirm);
    addMono("kill_confirm", makeKillConfirm);
    for (int k = 0; k < kShoutCount; ++k)
        addMono(("shout_" + std::to_string(k)).c_str(), [k] { return makeShout(k); });
}

}  // namespace scenes
