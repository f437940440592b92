// What a listener's two ears hear from the mixer: the RMS of each side and their correlation over a
// stretch of mixed output, and a listener standing at the origin looking along +z.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/clip_synth.h"
#include "platform/engine/mixer.h"

namespace testing_support {

struct Channels {
    double left = 0, right = 0, correlation = 0;
    double leftOverRightDb() const { return 20 * std::log10(left / right); }
};

// Mixes `seconds` of what the mixer plays, in the device's block size, and measures both sides.
inline Channels listen(engine::Mixer& mixer, double seconds) {
    const int frames = int(seconds * engine::clip_synth::kSampleRate);
    std::vector<float> out(size_t(frames) * 2);
    for (int at = 0; at < frames; at += 512) mixer.mix(out.data() + 2 * at, std::min(512, frames - at));
    double ll = 0, rr = 0, lr = 0;
    for (int i = 0; i < frames; ++i) {
        ll += double(out[2 * i]) * out[2 * i];
        rr += double(out[2 * i + 1]) * out[2 * i + 1];
        lr += double(out[2 * i]) * out[2 * i + 1];
    }
    return {std::sqrt(ll / frames), std::sqrt(rr / frames), lr / std::sqrt(ll * rr)};
}

inline engine::Listener facingAlongZ() {
    return {true, engine::Vec3{0, 1.6f, 0}, engine::Quat{}};
}

}  // namespace testing_support
