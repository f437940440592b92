// Tools for synthesising sound clips as PCM: deterministic noise, a state-variable filter, envelopes,
// rendering a recipe into a clip with click-free ends, loops whose end runs on into their start, and
// stereo loops with sounds placed to one side. The game's recipes are built from these.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine::synth {

constexpr int kSampleRate = 44100;
constexpr double kRate = kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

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

inline double decay(double t, double tau) {
    return t < 0 ? 0 : std::exp(-t / tau);
}
// Rises over `attack` seconds, then falls away with time constant `tau`.
inline double pluck(double t, double attack, double tau) {
    if (t < 0) return 0;
    if (t < attack) return t / attack;
    return decay(t - attack, tau);
}
// The frequency of a MIDI note number (69 is A at 440 Hz).
inline double midiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// One sample of a clip at `t` seconds, the `i`-th of the clip.
using Recipe = std::function<double(double t, int i)>;

// Scales `buf` so that its loudest sample reaches `peak`.
std::vector<float> normalised(const std::vector<double>& buf, float peak);

// A one-shot clip of `seconds`, faded in and out over a few milliseconds so that it does not click
// when it starts or is cut, then scaled to `peak`.
std::vector<float> render(double seconds, const Recipe& recipe, float peak);

// A one-shot clip whose voice hears seeded noise through one filter: `voice(t, filter)` is handed the
// filter already run on this sample's noise.
template <class Voice>
std::vector<float> renderFilteredNoise(uint32_t seed, Svf filter, double seconds, Voice voice, float peak) {
    Noise noise(seed);
    return render(
        seconds,
        [&](double t, int) {
            filter.run(noise.next());
            return voice(t, filter);
        },
        peak);
}

// How a loop's overlap goes back onto its start: beds of noise cross-fade at equal power, music adds
// the tails of the notes still ringing at the end (its notes all start inside the loop).
enum class Seam { CrossFade, WrapTails };

// A clip that loops: renders `seconds` and `overlap` more, then folds the overlap onto the start, so
// that the last sample runs on into the first. Anything periodic in a recipe should repeat in `seconds`.
std::vector<double> loopBuffer(double seconds, double overlap, const Recipe& recipe, Seam seam);
std::vector<float> renderLoop(double seconds, double overlap, const Recipe& recipe, float peak, Seam seam);

// A clip as the engine keeps it: the left channel, and the right one for a stereo clip.
struct Clip {
    std::vector<float> left, right;  // right is empty for a mono clip
};

// A stereo loop from one recipe a channel (0 left, 1 right), both scaled by the same gain so that
// neither side is louder than its recipe makes it.
Clip renderStereoLoop(double seconds, double overlap, const std::function<Recipe(int channel)>& recipeFor,
                      float peak, Seam seam);

// Time from the nearest repeat of `at` in a loop of `length` seconds, in -length/2 .. length/2.
inline double loopOffset(double t, double at, double length) {
    double d = t - at;
    return d - length * std::round(d / length);
}

// The gain of one channel (0 left, 1 right) for a sound at `side` (-1 left .. 1 right), at constant
// power, 1 in the middle.
double sideGain(int channel, double side);

}  // namespace engine::synth
