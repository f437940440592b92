// The cues of menus and screens: the button click, the typewriter tick, the jingles of a level won and
// lost, the title card's sting and the radio voice of the briefing.
#include <array>
#include <cmath>

#include "platform/engine/math.h"
#include "platform/engine/synth.h"
#include "scenes/sounds.h"

namespace scenes {

namespace {

using namespace engine::synth;
using engine::kPi;

// Each cue is computed from scratch as a buffer of samples: its maker gives the sound's value at
// time t, shaping sines, sawtooths or noise with envelopes, and registerCueSounds pairs every
// maker with the name of its cue. Filters, noise sources and phases live outside the per-sample
// function and carry over from one sample to the next, so samples have to be computed once each
// and in order of time.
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

// Three layers fade at different rates: the high-passed noise goes first (0.004), the 3100 Hz sine
// next (0.008) and the 180 Hz sine last (0.012), so the tick starts sharp and ends dull.
std::vector<float> makeType() {
    return renderFilteredNoise(
        23, Svf(2500, 0.7), 0.045,
        [](double t, const Svf& hp) {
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
                // Notes enter 0.11 s apart, the fourth at 0.33 s; earlier ones are not cut off, so
                // they overlap into a chord.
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
            // f falls from 102 towards 42, but because it multiplies t the pitch drops faster than
            // f does: at t = 0.05 f is still about 64 while the sine already turns at 42 Hz.
            double f = 42 + 60 * std::exp(-t / 0.05);
            double drum = std::sin(kTwoPi * f * t) * pluck(t, 0.003, 0.35);
            double horn = 0;
            for (double hz : {110.0, 164.81, 220.0}) {
                double nt = t - 0.08;
                if (nt < 0) continue;
                double tone = std::sin(kTwoPi * hz * nt) + 0.45 * std::sin(kTwoPi * 2 * hz * nt) +
                              0.2 * std::sin(kTwoPi * 3 * hz * nt);
                // The horn swells in a straight line for half a second, then fades from that peak
                // at t = 0.58.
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
            // At t = 0.5 this gives note 2, 0.06 s into it. The cap holds note 3 from 0.66 s to
            // the end; without it t = 0.88 would index past the array.
            int k = std::min(3, static_cast<int>(t / 0.22));
            double nt = t - 0.22 * k;
            double f = notes[k];
            if (k == 3) f *= 1.0 + 0.012 * std::sin(kTwoPi * 6 * nt);
            // The phase is accumulated because the frequency changes between notes and during the
            // wobble; computing it as f * t would make the wave jump. Dropping the whole part
            // keeps the sawtooth between -1 and 1.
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
    // One noise source feeds the squelch, the breath in the buzz and the hiss, so an added or
    // removed draw shifts the noise in everything after it.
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
                // At t = 0.72 st is about 3.49: syllable 3, nearly halfway through.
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
                // The envelope is zero where syllables meet, which hides the formants' sudden
                // steps. The clamp keeps rounding from handing pow a negative base, which would
                // give NaN.
                double env = std::pow(std::max(0.0, std::sin(kPi * std::min(within, 1.0))), 0.6) *
                             (0.7 + 0.3 * std::sin(syl * 2.1));
                s = (formant1.band() + 0.6 * formant2.band()) * env;
            }
            double mix = s + sq + noise.next() * 0.02;
            // In series these pass roughly 300 to 3000 Hz: bandLow sets the upper limit and
            // bandHigh the lower one.
            bandLow.run(mix);
            bandHigh.run(bandLow.low());
            return std::tanh(bandHigh.high() * 2.5);
        },
        0.55f);
}

}  // namespace

void registerCueSounds() {
    addMono("click", makeClick);
    addMono("completed", makeCompleted);
    addMono("failed", makeFailed);
    addMono("splash", makeSplashSting);
    addMono("voice", makeVoice);
    addMono("type", makeType);
}

}  // namespace scenes
