// Rendering recipes into clips: one-shots with faded ends, loops folded onto their start, stereo loops.
#include "platform/engine/synth.h"

#include "platform/engine/math.h"

namespace engine::synth {

std::vector<float> normalised(const std::vector<double>& buf, float peak) {
    double maxAbs = 0;
    for (double v : buf) maxAbs = std::max(maxAbs, std::fabs(v));
    double gain = maxAbs > 1e-9 ? peak / maxAbs : 0;
    std::vector<float> out(buf.size());
    for (size_t i = 0; i < buf.size(); ++i) out[i] = static_cast<float>(buf[i] * gain);
    return out;
}

// Calls the recipe once for each sample, in order, which recipes that carry noise or filter state
// from call to call depend on. The fades come before the scaling, so the finished clip still
// reaches `peak`.
std::vector<float> render(double seconds, const Recipe& recipe, float peak) {
    int n = static_cast<int>(seconds * kRate);
    std::vector<double> buf(n);
    for (int i = 0; i < n; ++i) buf[i] = recipe(i / kRate, i);
    // At 44100 Hz these are 44 and 176 samples. The cap of a quarter of the clip keeps the two
    // ramps from meeting in a very short one.
    int fadeIn = std::min(n / 4, static_cast<int>(0.001 * kRate));
    int fadeOut = std::min(n / 4, static_cast<int>(0.004 * kRate));
    for (int i = 0; i < fadeIn; ++i) buf[i] *= static_cast<double>(i) / fadeIn;
    for (int i = 0; i < fadeOut; ++i) buf[n - 1 - i] *= static_cast<double>(i) / fadeOut;
    return normalised(buf, peak);
}

std::vector<double> loopBuffer(double seconds, double overlap, const Recipe& recipe, Seam seam) {
    int n = static_cast<int>(seconds * kRate), m = static_cast<int>(overlap * kRate);
    std::vector<double> buf(n + m);
    for (int i = 0; i < n + m; ++i) buf[i] = recipe(i / kRate, i);
    for (int i = 0; i < m; ++i) {
        if (seam == Seam::WrapTails) {
            buf[i] += buf[n + i];
            continue;
        }
        // The weights' squares add up to 1. At i = 0 nearly all of the sample is buf[n], the one
        // that follows buf[n - 1], so the jump back to the start is smooth.
        double w = (i + 0.5) / m * kPi * 0.5;
        buf[i] = buf[i] * std::sin(w) + buf[n + i] * std::cos(w);
    }
    buf.resize(n);
    return buf;
}

std::vector<float> renderLoop(double seconds, double overlap, const Recipe& recipe, float peak, Seam seam) {
    return normalised(loopBuffer(seconds, overlap, recipe, seam), peak);
}

Clip renderStereoLoop(double seconds, double overlap, const std::function<Recipe(int channel)>& recipeFor,
                      float peak, Seam seam) {
    std::vector<double> left = loopBuffer(seconds, overlap, recipeFor(0), seam);
    std::vector<double> right = loopBuffer(seconds, overlap, recipeFor(1), seam);
    // Both channels go through `normalised` as one buffer, so the louder one sets the gain for
    // both.
    std::vector<double> both(left);
    both.insert(both.end(), right.begin(), right.end());
    std::vector<float> scaled = normalised(both, peak);
    return {std::vector<float>(scaled.begin(), scaled.begin() + long(left.size())),
            std::vector<float>(scaled.begin() + long(left.size()), scaled.end())};
}

double sideGain(int channel, double side) {
    // Side -1 gives angle 0 and gains of 1.414 left and 0 right; side 0 gives 1 and 1. The squares
    // always add up to 2.
    double angle = (std::clamp(side, -1.0, 1.0) + 1) * kPi * 0.25;
    return (channel == 0 ? std::cos(angle) : std::sin(angle)) * std::sqrt(2.0);
}

}  // namespace engine::synth
