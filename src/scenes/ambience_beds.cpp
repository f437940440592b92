// The ambience beds of the four places, each a stereo loop: the city's traffic, the desert's wind, the
// jungle's leaves, insects and birds, the beach's waves.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/engine/math.h"
#include "platform/engine/synth.h"
#include "scenes/sounds.h"

namespace scenes {

namespace {

using namespace engine::synth;
using engine::kPi;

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

}  // namespace

void registerAmbienceBeds() {
    const engine::clip_synth::ClipTraits loop{.loops = true};
    engine::clip_synth::add(
        "ambience_city", [] { return makeBed(cityBed); }, loop);
    engine::clip_synth::add(
        "ambience_desert", [] { return makeBed(desertBed); }, loop);
    engine::clip_synth::add(
        "ambience_jungle", [] { return makeBed(jungleBed); }, loop);
    engine::clip_synth::add(
        "ambience_beach", [] { return makeBed(beachBed); }, loop);
}

}  // namespace scenes
