// Synthesis of the game's clips from tones, filtered noise and envelopes. Every clip comes from a fixed
// recipe and a fixed noise seed, so it is the same on every run.
#include "platform/engine/clip_synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "platform/engine/math.h"

namespace engine::clip_synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kRate = kSampleRate;

// Deterministic white noise in -1..1.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

// State-variable filter: low, band and high outputs from one input sample.
class Svf {
public:
    Svf(double cutoffHz, double damping) { set(cutoffHz, damping); }
    void set(double cutoffHz, double damping) {
        f_ = 2.0 * std::sin(kTwoPi * 0.5 * std::min(cutoffHz, kRate / 6.0) / kRate);
        q_ = damping;
    }
    void run(double x) {
        low_ += f_ * band_;
        high_ = x - low_ - q_ * band_;
        band_ += f_ * high_;
    }
    double low() const { return low_; }
    double band() const { return band_; }
    double high() const { return high_; }

private:
    double f_ = 0, q_ = 1, low_ = 0, band_ = 0, high_ = 0;
};

double decay(double t, double tau) { return t < 0 ? 0 : std::exp(-t / tau); }
// Rises over `attack` seconds, then falls away with time constant `tau`.
double pluck(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return decay(t - attack, tau);
}

using Recipe = std::function<double(double t, int i)>;

std::vector<float> render(double seconds, const Recipe& recipe, float peak) {
    int n = static_cast<int>(seconds * kRate);
    std::vector<double> buf(n);
    for (int i = 0; i < n; ++i) buf[i] = recipe(i / kRate, i);
    // Short fades at both ends keep the clip from clicking when it starts or is cut.
    int fadeIn = std::min(n / 4, static_cast<int>(0.001 * kRate));
    int fadeOut = std::min(n / 4, static_cast<int>(0.004 * kRate));
    for (int i = 0; i < fadeIn; ++i) buf[i] *= static_cast<double>(i) / fadeIn;
    for (int i = 0; i < fadeOut; ++i) buf[n - 1 - i] *= static_cast<double>(i) / fadeOut;
    double maxAbs = 0;
    for (double v : buf) maxAbs = std::max(maxAbs, std::fabs(v));
    double gain = maxAbs > 1e-9 ? peak / maxAbs : 0;
    std::vector<float> out(n);
    for (int i = 0; i < n; ++i) out[i] = static_cast<float>(buf[i] * gain);
    return out;
}

std::vector<float> makeClick() {
    Noise noise(11);
    return render(0.05, [&](double t, int) {
        return std::sin(kTwoPi * 2200 * t) * decay(t, 0.006) * 0.7 + noise.next() * decay(t, 0.0015) * 0.35;
    }, 0.6f);
}

std::vector<float> makeType() {
    Noise noise(23);
    Svf hp(2500, 0.7);
    return render(0.045, [&](double t, int) {
        hp.run(noise.next());
        return hp.high() * decay(t, 0.004) + std::sin(kTwoPi * 3100 * t) * decay(t, 0.008) * 0.25 +
               std::sin(kTwoPi * 180 * t) * decay(t, 0.012) * 0.35;
    }, 0.5f);
}

// A bright major arpeggio that rings out.
std::vector<float> makeCompleted() {
    const std::array<double, 4> notes{523.25, 659.25, 783.99, 1046.5};
    return render(1.2, [&](double t, int) {
        double s = 0;
        for (size_t k = 0; k < notes.size(); ++k) {
            double nt = t - 0.11 * static_cast<double>(k);
            if (nt < 0) continue;
            double f = notes[k];
            double tone = std::sin(kTwoPi * f * nt) + 0.3 * std::sin(kTwoPi * 2 * f * nt) +
                          0.12 * std::sin(kTwoPi * 3 * f * nt);
            s += tone * pluck(nt, 0.005, k + 1 == notes.size() ? 0.45 : 0.22);
        }
        return s;
    }, 0.7f);
}

// Four falling notes, the last one wobbling.
std::vector<float> makeFailed() {
    const std::array<double, 4> notes{392.0, 369.99, 349.23, 311.13};
    Svf lp(1400, 0.8);
    double phase = 0;
    return render(1.1, [&](double t, int) {
        int k = std::min(3, static_cast<int>(t / 0.22));
        double nt = t - 0.22 * k;
        double f = notes[k];
        if (k == 3) f *= 1.0 + 0.012 * std::sin(kTwoPi * 6 * nt);
        phase += f / kRate;
        phase -= std::floor(phase);
        double saw = 2 * phase - 1;
        lp.run(saw);
        double env = k == 3 ? pluck(nt, 0.01, 0.3) : pluck(nt, 0.01, 0.12) * (nt < 0.2 ? 1 : 0.2);
        return lp.low() * env;
    }, 0.65f);
}

// A radio call: squelch, a few buzzing syllables through a narrow radio band, squelch again.
std::vector<float> makeVoice() {
    Noise noise(37);
    Svf formant1(700, 0.25), formant2(1200, 0.3), bandLow(3000, 0.9), bandHigh(300, 0.9), squelch(2500, 0.6);
    double phase = 0;
    const std::array<double, 6> f1{650, 500, 750, 420, 600, 540};
    const std::array<double, 6> f2{1100, 1600, 1250, 2000, 1000, 1400};
    return render(1.3, [&](double t, int) {
        double s = 0;
        double sq = 0;
        if (t < 0.07 || t > 1.2) {
            squelch.run(noise.next());
            sq = squelch.band() * 0.3;
        }
        if (t > 0.08 && t < 1.18) {
            double st = (t - 0.08) / 1.1 * 6.0;  // six syllables
            int syl = std::min(5, static_cast<int>(st));
            double within = st - syl;
            double f0 = 128 + 18 * std::sin(kTwoPi * 1.7 * t) + (syl % 2 ? 10 : -6);
            phase += f0 / kRate;
            phase -= std::floor(phase);
            double buzz = 2 * phase - 1 + noise.next() * 0.15;
            formant1.set(f1[syl], 0.25);
            formant2.set(f2[syl], 0.3);
            formant1.run(buzz);
            formant2.run(buzz);
            double env = std::pow(std::max(0.0, std::sin(kPi * std::min(within, 1.0))), 0.6) * (0.7 + 0.3 * std::sin(syl * 2.1));
            s = (formant1.band() + 0.6 * formant2.band()) * env;
        }
        double mix = s + sq + noise.next() * 0.02;
        bandLow.run(mix);
        bandHigh.run(bandLow.low());
        return std::tanh(bandHigh.high() * 2.5);
    }, 0.55f);
}

std::vector<float> makeFootstep() {
    Noise noise(41);
    Svf lp(600, 0.9);
    return render(0.16, [&](double t, int) {
        lp.run(noise.next());
        return lp.low() * pluck(t, 0.002, 0.03) * 2.0 + std::sin(kTwoPi * 70 * t) * pluck(t, 0.003, 0.04) * 0.5;
    }, 0.45f);
}

std::vector<float> makeHit() {
    Noise noise(43);
    Svf bp(1800, 0.5);
    return render(0.12, [&](double t, int) {
        bp.run(noise.next());
        double f = 150 - 300 * t;
        return std::sin(kTwoPi * f * t) * decay(t, 0.03) + bp.band() * decay(t, 0.01) * 1.2;
    }, 0.7f);
}

// Four quick metallic clicks: magazine out, slide, magazine in, bolt.
std::vector<float> makeReload() {
    Noise noise(47);
    Svf slide(1500, 0.6);
    const std::array<std::pair<double, double>, 3> clicks{{{0.05, 0.6}, {0.45, 1.0}, {0.6, 0.8}}};
    return render(0.72, [&](double t, int) {
        double s = 0;
        for (auto [at, level] : clicks) {
            double ct = t - at;
            if (ct < 0 || ct > 0.08) continue;
            s += level * (std::sin(kTwoPi * 2400 * ct) + 0.7 * std::sin(kTwoPi * 3700 * ct) +
                          0.4 * std::sin(kTwoPi * 5100 * ct)) * decay(ct, 0.012);
        }
        double n = noise.next();
        s += n * (t >= 0.05 && t < 0.12 ? decay(t - 0.05, 0.004) : 0) * 0.8;
        slide.run(n);
        if (t > 0.2 && t < 0.36) s += slide.band() * std::sin(kPi * (t - 0.2) / 0.16) * 0.9;
        return s;
    }, 0.6f);
}

std::vector<float> makeExplosion() {
    Noise noise(53);
    Svf lp(3000, 0.8);
    Svf rumble(120, 0.7);
    return render(1.6, [&](double t, int) {
        double n = noise.next();
        lp.set(200 + 2800 * std::exp(-t / 0.25), 0.8);
        lp.run(n);
        rumble.run(n);
        double body = lp.low() * pluck(t, 0.005, 0.35) * 2.5;
        double low = (rumble.low() * 5 + 0.4 * std::sin(kTwoPi * (45 + 15 * std::exp(-t / 0.2)) * t)) * pluck(t, 0.01, 0.6) * 0.6;
        return std::tanh((body + low) * 0.9);
    }, 0.9f);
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
    return render(g.length, [&](double t, int) {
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
    }, 0.9f);
}

struct Library {
    std::mutex mutex;
    std::map<std::string, std::vector<float>, std::less<>> clips;
};

Library& library() {
    static Library lib;
    return lib;
}

std::vector<float> make(std::string_view name) {
    if (name == "click") return makeClick();
    if (name == "completed") return makeCompleted();
    if (name == "failed") return makeFailed();
    if (name == "voice") return makeVoice();
    if (name == "type") return makeType();
    if (name == "footstep") return makeFootstep();
    if (name == "reload") return makeReload();
    if (name == "explosion") return makeExplosion();
    if (name == "hit") return makeHit();
    if (name == "enemy_gunshot") return makeGunshot(kEnemyGun, 99);
    for (int g = 0; g < kGunshotCount; ++g)
        if (name == "gunshot_" + std::to_string(g)) return makeGunshot(kGuns[g], 100 + g);
    return {};
}

}  // namespace

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v{"click", "completed", "failed", "voice", "type", "footstep"};
        for (int g = 0; g < kGunshotCount; ++g) v.push_back("gunshot_" + std::to_string(g));
        v.insert(v.end(), {"enemy_gunshot", "reload", "explosion", "hit"});
        return v;
    }();
    return all;
}

bool has(std::string_view name) {
    const auto& all = names();
    return std::find(all.begin(), all.end(), name) != all.end();
}

const std::vector<float>& samples(std::string_view name) {
    static const std::vector<float> none;
    if (!has(name)) return none;
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    auto it = lib.clips.find(name);
    if (it == lib.clips.end()) it = lib.clips.emplace(std::string(name), make(name)).first;
    return it->second;
}

float clipLength(std::string_view name) {
    return static_cast<float>(samples(name).size()) / static_cast<float>(kSampleRate);
}

AudioClip clip(std::string_view name) { return AudioClip{std::string(name), clipLength(name)}; }

}  // namespace engine::clip_synth
