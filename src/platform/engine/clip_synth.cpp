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

double decay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}
// Rises over `attack` seconds, then falls away with time constant `tau`.
double pluck(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return decay(t - attack, tau);
}

using Recipe = std::function<double(double t, int i)>;

std::vector<float> normalised(const std::vector<double>& buf, float peak) {
    double maxAbs = 0;
    for (double v : buf) maxAbs = std::max(maxAbs, std::fabs(v));
    double gain = maxAbs > 1e-9 ? peak / maxAbs : 0;
    std::vector<float> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) out[i] = static_cast<float>(buf[i] * gain);
    return out;
}

std::vector<float> render(double seconds, const Recipe& recipe, float peak) {
    int n = static_cast<int>(seconds * kRate);
    std::vector<double> buf(n);
    for (int i = 0; i < n; ++i) buf[i] = recipe(i / kRate, i);
    // Short fades at both ends keep the clip from clicking when it starts or is cut.
    int fadeIn = std::min(n / 4, static_cast<int>(0.001 * kRate));
    int fadeOut = std::min(n / 4, static_cast<int>(0.004 * kRate));
    for (int i = 0; i < fadeIn; ++i) buf[i] *= static_cast<double>(i) / fadeIn;
    for (int i = 0; i < fadeOut; ++i) buf[n - 1 - i] *= static_cast<double>(i) / fadeOut;
    return normalised(buf, peak);
}

// How a loop's overlap goes back onto its start: beds of noise cross-fade at equal power, music adds
// the tails of the notes still ringing at the end (its notes all start inside the loop).
enum class Seam { CrossFade, WrapTails };

// A clip that loops: renders `seconds` and `overlap` more, then folds the overlap onto the start, so
// that the last sample runs on into the first. Anything periodic in a recipe should repeat in `seconds`.
std::vector<double> loopBuffer(double seconds, double overlap, const Recipe& recipe, Seam seam) {
    int n = static_cast<int>(seconds * kRate), m = static_cast<int>(overlap * kRate);
    std::vector<double> buf(n + m);
    for (int i = 0; i < n + m; ++i) buf[i] = recipe(i / kRate, i);
    for (int i = 0; i < m; ++i) {
        if (seam == Seam::WrapTails) {
            buf[i] += buf[n + i];
            continue;
        }
        double w = (i + 0.5) / m * kPi * 0.5;
        buf[i] = buf[i] * std::sin(w) + buf[n + i] * std::cos(w);
    }
    buf.resize(n);
    return buf;
}

std::vector<float> renderLoop(double seconds, double overlap, const Recipe& recipe, float peak, Seam seam) {
    return normalised(loopBuffer(seconds, overlap, recipe, seam), peak);
}

struct Clip {
    std::vector<float> left, right;  // right is empty for a mono clip
};

// A stereo loop from one recipe a channel (0 left, 1 right), both scaled by the same gain so that
// neither side is louder than its recipe makes it.
Clip renderStereoLoop(double seconds, double overlap, const std::function<Recipe(int channel)>& recipeFor,
                      float peak, Seam seam) {
    std::vector<double> left = loopBuffer(seconds, overlap, recipeFor(0), seam);
    std::vector<double> right = loopBuffer(seconds, overlap, recipeFor(1), seam);
    std::vector<double> both(left);
    both.insert(both.end(), right.begin(), right.end());
    std::vector<float> scaled = normalised(both, peak);
    return {std::vector<float>(scaled.begin(), scaled.begin() + long(left.size())),
            std::vector<float>(scaled.begin() + long(left.size()), scaled.end())};
}

// Time from the nearest repeat of `at` in a loop of `length` seconds, in -length/2 .. length/2.
double loopOffset(double t, double at, double length) {
    double d = t - at;
    return d - length * std::round(d / length);
}

std::vector<float> makeClick() {
    Noise noise(11);
    return render(
        0.05,
        [&](double t, int) {
            return std::sin(kTwoPi * 2200 * t) * decay(t, 0.006) * 0.7 +
                   noise.next() * decay(t, 0.0015) * 0.35;
        },
        0.6f);
}

std::vector<float> makeType() {
    Noise noise(23);
    Svf hp(2500, 0.7);
    return render(
        0.045,
        [&](double t, int) {
            hp.run(noise.next());
            return hp.high() * decay(t, 0.004) + std::sin(kTwoPi * 3100 * t) * decay(t, 0.008) * 0.25 +
                   std::sin(kTwoPi * 180 * t) * decay(t, 0.012) * 0.35;
        },
        0.5f);
}

// A bright major arpeggio that rings out.
std::vector<float> makeCompleted() {
    const std::array<double, 4> notes{523.25, 659.25, 783.99, 1046.5};
    return render(
        1.2,
        [&](double t, int) {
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
        },
        0.7f);
}

// The title card's sting: a low drum hit under a horn fifth that swells and dies away.
std::vector<float> makeSplashSting() {
    Svf warm(1800, 0.7);
    return render(
        2.2,
        [&](double t, int) {
            double f = 42 + 60 * std::exp(-t / 0.05);
            double drum = std::sin(kTwoPi * f * t) * pluck(t, 0.003, 0.35);
            double horn = 0;
            for (double hz : {110.0, 164.81, 220.0}) {
                double nt = t - 0.08;
                if (nt < 0) continue;
                double tone = std::sin(kTwoPi * hz * nt) + 0.45 * std::sin(kTwoPi * 2 * hz * nt) +
                              0.2 * std::sin(kTwoPi * 3 * hz * nt);
                horn += tone * (nt < 0.5 ? nt / 0.5 : decay(nt - 0.5, 0.5));
            }
            warm.run(horn);
            return drum * 1.2 + warm.low() * 0.35;
        },
        0.6f);
}

// Four falling notes, the last one wobbling.
std::vector<float> makeFailed() {
    const std::array<double, 4> notes{392.0, 369.99, 349.23, 311.13};
    Svf lp(1400, 0.8);
    double phase = 0;
    return render(
        1.1,
        [&](double t, int) {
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
        },
        0.65f);
}

// A radio call: squelch, a few buzzing syllables through a narrow radio band, squelch again.
std::vector<float> makeVoice() {
    Noise noise(37);
    Svf formant1(700, 0.25), formant2(1200, 0.3), bandLow(3000, 0.9), bandHigh(300, 0.9), squelch(2500, 0.6);
    double phase = 0;
    const std::array<double, 6> f1{650, 500, 750, 420, 600, 540};
    const std::array<double, 6> f2{1100, 1600, 1250, 2000, 1000, 1400};
    return render(
        1.3,
        [&](double t, int) {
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
                double env = std::pow(std::max(0.0, std::sin(kPi * std::min(within, 1.0))), 0.6) *
                             (0.7 + 0.3 * std::sin(syl * 2.1));
                s = (formant1.band() + 0.6 * formant2.band()) * env;
            }
            double mix = s + sq + noise.next() * 0.02;
            bandLow.run(mix);
            bandHigh.run(bandLow.low());
            return std::tanh(bandHigh.high() * 2.5);
        },
        0.55f);
}

std::vector<float> makeFootstep() {
    Noise noise(41);
    Svf lp(600, 0.9);
    return render(
        0.16,
        [&](double t, int) {
            lp.run(noise.next());
            return lp.low() * pluck(t, 0.002, 0.03) * 2.0 +
                   std::sin(kTwoPi * 70 * t) * pluck(t, 0.003, 0.04) * 0.5;
        },
        0.45f);
}

std::vector<float> makeHit() {
    Noise noise(43);
    Svf bp(1800, 0.5);
    return render(
        0.12,
        [&](double t, int) {
            bp.run(noise.next());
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
    Noise noise(91);
    Svf tick(5000, 0.6);
    return render(
        0.09,
        [&](double t, int) {
            tick.run(noise.next());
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

// ---- Ambience beds, each a loop of a few seconds whose slow swells repeat with the loop, in stereo:
// the two sides share their swells and events, but each has noise of its own, and the events that have
// a place (a passing car, a bird, a breaking wave) sit to one side.
constexpr double kBedSeconds = 8;
constexpr double kBedOverlap = 0.6;

double swellOf(double t, double cycles, double offset = 0) {
    return std::sin(kTwoPi * cycles * t / kBedSeconds + offset);
}

// Noise for one side of a bed: a share that both sides hear and a share of the side's own, so that the
// two sound alike but correlate only weakly, as a bed recorded with two microphones apart does.
class BedNoise {
public:
    BedNoise(uint32_t seed, int channel)
        : common_(seed), own_(seed * 7919u + 1000u * uint32_t(channel + 1)) {}
    double next() { return 0.6 * common_.next() + 0.8 * own_.next(); }

private:
    Noise common_, own_;
};

// The gain of one side for a sound at `side` (-1 left .. 1 right), at constant power, 1 in the middle.
double sideGain(int channel, double side) {
    double angle = (std::clamp(side, -1.0, 1.0) + 1) * kPi * 0.25;
    return (channel == 0 ? std::cos(angle) : std::sin(angle)) * std::sqrt(2.0);
}

// City: a low rumble, mains hum, a hiss of air, and cars passing in the distance from one side to the
// other.
Recipe cityBed(int channel) {
    struct Pass {
        double at, width, pitch, direction;
    };
    const std::array<Pass, 4> passes{
        {{1.2, 0.7, 420, 1}, {3.9, 0.5, 650, -1}, {5.6, 0.9, 360, -1}, {7.2, 0.45, 560, 1}}};
    return [=, noise = BedNoise(61, channel), rumble = Svf(90, 0.9), traffic = Svf(500, 0.6),
            hiss = Svf(3500, 0.7)](double t, int) mutable {
        double n = noise.next();
        rumble.run(n);
        hiss.run(n);
        double swell = 0, cutoff = 280;
        for (const Pass& p : passes) {
            double d = loopOffset(t, p.at, kBedSeconds) / p.width;
            double g = std::exp(-0.5 * d * d);
            swell += g * sideGain(channel, 0.8 * p.direction * std::tanh(d));
            cutoff += g * p.pitch * (d < 0 ? 1.08 : 0.92);  // a little higher coming, lower going
        }
        traffic.set(cutoff, 0.6);
        traffic.run(n);
        double hum = 0.004 * std::sin(kTwoPi * 50 * t) + 0.003 * std::sin(kTwoPi * 100 * t) +
                     0.0015 * std::sin(kTwoPi * 150 * t);
        return rumble.low() * 0.5 * (0.85 + 0.15 * swellOf(t, 2)) + traffic.band() * (0.02 + 0.06 * swell) +
               hiss.band() * 0.01 + hum;
    };
}

// Desert: wind in gusts, its pitch rising as it blows harder, and a thin whistle over it.
Recipe desertBed(int channel) {
    return [=, noise = BedNoise(67, channel), wind = Svf(600, 0.4), whistle = Svf(900, 0.2),
            low = Svf(150, 0.8)](double t, int) mutable {
        double n = noise.next();
        double gust = 0.55 + 0.25 * swellOf(t, 1) + 0.13 * swellOf(t, 3, 1.3) + 0.07 * swellOf(t, 7, 0.4);
        // The whistle leans from one side to the other as the gusts turn.
        double lean = sideGain(channel, 0.5 * swellOf(t, 1, 2.1));
        wind.set(300 + 600 * gust, 0.4);
        whistle.set(750 + 500 * gust, 0.2);
        wind.run(n);
        whistle.run(n);
        low.run(n);
        return wind.band() * gust + whistle.band() * 0.25 * gust * gust * lean + low.low() * 0.25;
    };
}

// Jungle: a bed of rustling leaves, a cicada's pulsing drone, crickets, and birds calling from either
// side.
Recipe jungleBed(int channel) {
    struct Call {
        double at, length, from, to, vibrato, side;
    };
    const std::array<Call, 6> calls{{{0.6, 0.18, 2600, 3400, 0, -0.7},
                                     {0.85, 0.22, 3300, 2500, 0, -0.7},
                                     {2.9, 0.4, 1800, 2100, 22, 0.6},
                                     {4.7, 0.12, 3800, 4200, 0, 0.9},
                                     {4.9, 0.12, 3800, 4300, 0, 0.9},
                                     {6.4, 0.5, 2300, 1700, 14, -0.3}}};
    const double cicadaSide = sideGain(channel, 0.4), cricketSide = sideGain(channel, -0.5);
    return [=, noise = BedNoise(71, channel), leaves = Svf(2500, 0.7), low = Svf(200, 0.8)](double t,
                                                                                            int) mutable {
        double n = noise.next();
        leaves.run(n);
        low.run(n);
        double cicada = std::sin(kTwoPi * 5200 * t) * std::pow(std::max(0.0, std::sin(kTwoPi * 40 * t)), 4) *
                        (0.55 + 0.45 * swellOf(t, 2));
        double chirpAt = std::fmod(t, 0.5);
        double cricket = chirpAt < 0.09 ? std::sin(kTwoPi * 4100 * t) *
                                              std::pow(std::sin(kPi * std::fmod(chirpAt, 0.03) / 0.03), 2)
                                        : 0;
        double birds = 0;
        for (const Call& c : calls) {
            double d = loopOffset(t, c.at, kBedSeconds);
            if (d < 0 || d > c.length) continue;
            double u = d / c.length;
            double phase = c.from * d + (c.to - c.from) * d * u * 0.5 +
                           c.vibrato * std::sin(kTwoPi * 9 * d) / (kTwoPi * 9) * 40;
            birds += std::sin(kTwoPi * phase) * std::pow(std::sin(kPi * u), 2) * sideGain(channel, c.side);
        }
        return leaves.band() * 0.12 * (0.75 + 0.25 * swellOf(t, 1)) + low.low() * 0.3 +
               cicada * 0.05 * cicadaSide + cricket * 0.03 * cricketSide + birds * 0.12;
    };
}

// Beach: waves building, breaking and washing back up the sand, two in a loop, breaking a little to
// either side.
Recipe beachBed(int channel) {
    struct Break {
        double at, side;
    };
    const std::array<Break, 2> breaks{{{1.5, 0.5}, {5.6, -0.4}}};
    return [=, noise = BedNoise(73, channel), roar = Svf(400, 0.7), crash = Svf(1800, 0.6),
            wash = Svf(6000, 0.7)](double t, int) mutable {
        double n = noise.next();
        double build = 0, hit = 0, washing = 0;
        for (const Break& b : breaks) {
            double d = loopOffset(t, b.at, kBedSeconds);
            build += d < 0 ? std::exp(-d * d / (2 * 0.8 * 0.8)) : std::exp(-d / 0.9);
            if (d >= 0) {
                hit += std::exp(-d / 0.35) * (1 - std::exp(-d / 0.02)) * sideGain(channel, b.side);
                washing += std::exp(-d / 1.6) * (1 - std::exp(-d / 0.3));
            }
        }
        roar.set(250 + 450 * build, 0.7);
        roar.run(n);
        crash.run(n);
        wash.run(n);
        return roar.low() * (0.25 + 0.9 * build) + crash.band() * hit * 0.45 + wash.high() * washing * 0.12;
    };
}

Clip makeBed(Recipe (*bed)(int channel)) {
    return renderStereoLoop(kBedSeconds, kBedOverlap, bed, 0.5f, Seam::CrossFade);
}

// ---- The menu theme: four bars in D minor (Dm, Bb, F, C) at 100 beats a minute, a pulsing bass, a
// soft pad, drums and a short horn-like call over it.
constexpr double kBeat = 0.6;
constexpr int kThemeBars = 4;
constexpr double kThemeSeconds = kBeat * 4 * kThemeBars;

double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<float> makeMenuTheme() {
    // Root and the two other notes of each bar's chord.
    const std::array<std::array<int, 3>, kThemeBars> chords{
        {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {48, 52, 55}}};
    // The call: (beat, length in beats, note); one phrase over the four bars.
    struct Note {
        double beat, beats;
        int note;
    };
    const std::array<Note, 9> call{{{0, 1.5, 74},
                                    {1.5, 0.5, 72},
                                    {2, 2, 69},
                                    {4, 1.5, 70},
                                    {5.5, 0.5, 69},
                                    {6, 2, 65},
                                    {8, 3, 72},
                                    {12, 1, 71},
                                    {13, 3, 67}}};
    Noise noise(79);
    Svf bassTone(700, 0.7), padTone(1400, 0.9), callTone(2200, 0.6), snare(1800, 0.5), hats(7000, 0.6);
    const int eighths = kThemeBars * 8;
    return renderLoop(
        kThemeSeconds, 1.5,
        [&](double t, int) {
            double n = noise.next();
            double bass = 0, pad = 0, drums = 0, horn = 0;
            // Every note starts inside the loop; those still ringing past its end wrap onto the start.
            int nowEighth = static_cast<int>(t / (kBeat / 2));
            for (int k = std::max(0, nowEighth - 2); k <= std::min(nowEighth, eighths - 1); ++k) {
                double nt = t - k * kBeat / 2;
                int root = chords[static_cast<size_t>(k / 8)][0] - 12;
                double saw = 2 * std::fmod(midiHz(root) * nt, 1.0) - 1;
                bass += saw * pluck(nt, 0.004, k % 2 ? 0.08 : 0.14) * (k % 2 ? 0.7 : 1.0);
                double hatEnv = decay(nt, 0.012) * (k % 2 ? 0.6 : 1.0);
                drums += n * hatEnv * 0.15;
                int beatInBar = (k % 8) / 2;
                if (k % 2 == 0 && (beatInBar == 0 || beatInBar == 2)) {
                    double f = 45 + 75 * std::exp(-nt / 0.03);
                    drums += std::sin(kTwoPi * f * nt) * pluck(nt, 0.002, 0.12) * 1.1;
                }
                if (k % 2 == 0 && (beatInBar == 1 || beatInBar == 3))
                    drums += n * pluck(nt, 0.002, 0.06) * 0.9 +
                             std::sin(kTwoPi * 190 * nt) * decay(nt, 0.04) * 0.5;
            }
            int nowBar = static_cast<int>(t / (kBeat * 4));
            for (int b = std::max(0, nowBar - 1); b <= std::min(nowBar, kThemeBars - 1); ++b) {
                double nt = t - b * kBeat * 4;
                double env =
                    nt < 0.4 ? nt / 0.4 : (nt < kBeat * 4 - 0.2 ? 1.0 : decay(nt - (kBeat * 4 - 0.2), 0.25));
                for (int note : chords[static_cast<size_t>(b)]) {
                    double f = midiHz(note + 12);
                    pad += (std::sin(kTwoPi * f * nt) + 0.4 * std::sin(kTwoPi * f * 1.003 * nt + 1) +
                            0.2 * std::sin(kTwoPi * 2 * f * nt)) *
                           env;
                }
            }
            for (const Note& c : call) {
                double nt = t - c.beat * kBeat;
                double len = c.beats * kBeat;
                if (nt < 0 || nt > len + 0.6) continue;
                double f = midiHz(c.note) * (1 + 0.004 * std::sin(kTwoPi * 5 * nt) * std::min(1.0, nt / 0.3));
                double tone = std::sin(kTwoPi * f * nt) + 0.5 * std::sin(kTwoPi * 2 * f * nt) +
                              0.25 * std::sin(kTwoPi * 3 * f * nt);
                double env = (nt < 0.03 ? nt / 0.03 : 1.0) *
                             (nt < len ? 1 - 0.3 * nt / len : 0.7 * decay(nt - len, 0.12));
                horn += tone * env;
            }
            bassTone.run(bass);
            padTone.run(pad);
            callTone.run(horn);
            snare.run(drums);
            hats.run(drums);
            return bassTone.low() * 0.6 + padTone.low() * 0.12 + callTone.low() * 0.22 + drums * 0.25;
        },
        0.6f, Seam::WrapTails);
}

struct Library {
    std::mutex mutex;
    std::map<std::string, Clip, std::less<>> clips;
};

Library& library() {
    static Library lib;
    return lib;
}

std::vector<float> makeMono(std::string_view name) {
    if (name == "click") return makeClick();
    if (name == "completed") return makeCompleted();
    if (name == "failed") return makeFailed();
    if (name == "splash") return makeSplashSting();
    if (name == "voice") return makeVoice();
    if (name == "type") return makeType();
    if (name == "footstep") return makeFootstep();
    if (name == "reload") return makeReload();
    if (name == "explosion") return makeExplosion();
    if (name == "hit") return makeHit();
    if (name == "footstep_concrete") return makeStep(kConcreteStep);
    if (name == "footstep_sand") return makeStep(kSandStep);
    if (name == "footstep_leaves") return makeStep(kLeafStep);
    if (name == "footstep_wet_sand") return makeStep(kWetSandStep);
    if (name == "hit_confirm") return makeHitConfirm();
    if (name == "kill_confirm") return makeKillConfirm();
    for (int k = 0; k < kShoutCount; ++k)
        if (name == "shout_" + std::to_string(k)) return makeShout(k);
    if (name == "menu_theme") return makeMenuTheme();
    if (name == "enemy_gunshot") return makeGunshot(kEnemyGun, 99);
    for (int g = 0; g < kGunshotCount; ++g)
        if (name == "gunshot_" + std::to_string(g)) return makeGunshot(kGuns[g], 100 + g);
    return {};
}

Clip make(std::string_view name) {
    if (name == "ambience_city") return makeBed(cityBed);
    if (name == "ambience_desert") return makeBed(desertBed);
    if (name == "ambience_jungle") return makeBed(jungleBed);
    if (name == "ambience_beach") return makeBed(beachBed);
    return {makeMono(name), {}};
}

}  // namespace

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = [] {
        std::vector<std::string> v{"click", "completed", "failed", "splash", "voice", "type", "footstep"};
        for (int g = 0; g < kGunshotCount; ++g) v.push_back("gunshot_" + std::to_string(g));
        v.insert(v.end(),
                 {"enemy_gunshot", "reload", "explosion", "hit", "footstep_concrete", "footstep_sand",
                  "footstep_leaves", "footstep_wet_sand", "hit_confirm", "kill_confirm"});
        for (int k = 0; k < kShoutCount; ++k) v.push_back("shout_" + std::to_string(k));
        v.insert(v.end(), loops().begin(), loops().end());
        return v;
    }();
    return all;
}

const std::vector<std::string>& loops() {
    static const std::vector<std::string> all{"ambience_city", "ambience_desert", "ambience_jungle",
                                              "ambience_beach", "menu_theme"};
    return all;
}

bool ducksAmbience(std::string_view name) {
    return name.starts_with("gunshot_") || name == "enemy_gunshot" || name == "explosion";
}

bool has(std::string_view name) {
    const auto& all = names();
    return std::find(all.begin(), all.end(), name) != all.end();
}

namespace {

const Clip* clipOf(std::string_view name) {
    if (!has(name)) return nullptr;
    Library& lib = library();
    std::lock_guard lock(lib.mutex);
    auto it = lib.clips.find(name);
    if (it == lib.clips.end()) it = lib.clips.emplace(std::string(name), make(name)).first;
    return &it->second;
}

}  // namespace

const std::vector<float>& samples(std::string_view name, int channel) {
    static const std::vector<float> none;
    const Clip* c = clipOf(name);
    if (!c) return none;
    return channel == 1 && !c->right.empty() ? c->right : c->left;
}

bool isStereo(std::string_view name) {
    const Clip* c = clipOf(name);
    return c && !c->right.empty();
}

float clipLength(std::string_view name) {
    return static_cast<float>(samples(name).size()) / static_cast<float>(kSampleRate);
}

AudioClip clip(std::string_view name) {
    return AudioClip{std::string(name), clipLength(name)};
}

}  // namespace engine::clip_synth
