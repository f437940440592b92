// The pan law, the voices and the mix of every block of samples.
#include "platform/engine/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/engine/clip_synth.h"

namespace engine {

namespace {

constexpr float kRate = float(clip_synth::kSampleRate);
// How far the pan law swings at a sound straight to one side: the far ear keeps a little of it, as a
// real head lets through, and does not drop out at once when the sound passes behind.
constexpr float kPanWidth = 0.7f;
// The head's shadow on the far ear at a sound straight to one side: highs above about 2.5 kHz go.
const float kShadowMin = 1 - std::exp(-2 * kPi * 2500.0f / kRate);
// The most a sound reaches the far ear later: about the width of a head.
constexpr float kMaxEarDelaySeconds = 0.00065f;
// The limiter holds the mix under this, letting go over about a tenth of a second.
constexpr float kCeiling = 0.89f;  // -1 dBFS
// Headroom before the limiter: one loud shot passes untouched, only layers of them are held down.
constexpr float kMixGain = 0.7f;
constexpr float kLimiterRelease = 1.0f / (0.1f * kRate);
// Bus levels glide over about 20 ms, so ducking and the volume sliders do not click.
constexpr float kBusGlide = 1.0f / (0.02f * kRate);

// One-pole low-pass coefficient for a cutoff; a fully muffled sound keeps about 600 Hz.
float lowPassFor(float muffle) {
    if (muffle <= 0) return 1;
    float cutoff = 16000.0f * std::pow(600.0f / 16000.0f, std::clamp(muffle, 0.0f, 1.0f));
    return 1 - std::exp(-2 * kPi * cutoff / kRate);
}

}  // namespace

StereoMix panLaw(float lateral) {
    const float p = std::clamp(lateral, -1.0f, 1.0f);
    const float angle = (p * kPanWidth + 1) * 0.25f * kPi;
    StereoMix m;
    m.left.gain = std::cos(angle) * std::sqrt(2.0f);
    m.right.gain = std::sin(angle) * std::sqrt(2.0f);
    EarMix& far = p < 0 ? m.right : m.left;
    const float side = std::fabs(p);
    far.shadow = 1 - side * (1 - kShadowMin);
    far.delay = int(std::lround(side * kMaxEarDelaySeconds * kRate));
    return m;
}

StereoMix panFor(Vec3 position, const Listener& listener) {
    if (!listener.valid) return panLaw(0);
    const Vec3 d = position - listener.position;
    const float dist = d.length();
    return panLaw(dist > 1e-3f ? d.dot(listener.rotation.right()) / dist : 0);
}

std::optional<Mixer::Voice> Mixer::voiceFor(const SoundCommand& cmd, const Listener& listener) {
    const std::vector<float>& left = clip_synth::samples(cmd.clip, 0);
    if (left.empty()) return std::nullopt;
    Voice v;
    v.samples[0] = &left;
    v.samples[1] = &clip_synth::samples(cmd.clip, 1);
    float gain = std::clamp(cmd.volume, 0.0f, 4.0f);
    if (cmd.positional) {
        if (listener.valid) {
            const float dist = (cmd.position - listener.position).length();
            gain *= 1.0f / (1.0f + std::max(0.0f, dist - 2.0f) / 10.0f);
        }
        v.ears = panFor(cmd.position, listener);
    }
    // Walls take some of the loudness as well as the highs.
    gain *= 1 - 0.4f * std::clamp(cmd.muffle, 0.0f, 1.0f);
    v.ears.left.gain *= gain;
    v.ears.right.gain *= gain;
    v.loop = cmd.loop;
    v.sourceId = cmd.sourceId;
    v.bus = cmd.bus;
    v.lowPass = lowPassFor(cmd.muffle);
    return v;
}

void Mixer::add(Voice v) {
    if (v.loop) stop(v.sourceId);
    if (voices_.size() >= kMaxVoices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& o) { return !o.loop; });
        if (oldest != voices_.end()) voices_.erase(oldest);
    }
    if (voices_.size() < kMaxVoices) voices_.push_back(v);
}

void Mixer::stop(uint64_t sourceId) {
    std::erase_if(voices_, [&](const Voice& v) { return v.loop && v.sourceId == sourceId; });
}

void Mixer::dropOneShots() {
    std::erase_if(voices_, [](const Voice& v) { return !v.loop; });
}

void Mixer::setBusTargets(float music, float effects, float ambience) {
    busTarget_[size_t(SoundBus::Effects)] = std::clamp(effects, 0.0f, 1.0f);
    busTarget_[size_t(SoundBus::Music)] = std::clamp(music, 0.0f, 1.0f);
    busTarget_[size_t(SoundBus::Ambience)] =
        std::clamp(effects, 0.0f, 1.0f) * std::clamp(ambience, 0.0f, 1.0f);
}

void Mixer::mix(float* out, int frames) {
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    // Each bus's gain for every sample of this block, gliding towards its target.
    gains_.resize(size_t(frames) * 3);
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < frames; ++i) {
            busGain_[b] += (busTarget_[b] - busGain_[b]) * kBusGlide;
            gains_[size_t(i) * 3 + b] = busGain_[b];
        }
    auto ended = [](const Voice& v) {
        const size_t lag = size_t(std::max(v.ears.left.delay, v.ears.right.delay));
        return !v.loop && v.at >= v.samples[0]->size() + lag;
    };
    for (Voice& v : voices_) {
        const size_t n = std::min(v.samples[0]->size(), v.samples[1]->size());
        const size_t end = v.loop ? n : n + size_t(std::max(v.ears.left.delay, v.ears.right.delay));
        const size_t bus = static_cast<size_t>(v.bus);
        const EarMix* ears[2] = {&v.ears.left, &v.ears.right};
        for (int i = 0; i < frames; ++i) {
            if (v.at >= end) {
                if (!v.loop) break;
                v.at = 0;
            }
            for (int e = 0; e < 2; ++e) {
                // The far ear reads the clip a little behind; a loop's start follows on from its end.
                const size_t d = size_t(ears[e]->delay);
                float s = 0;
                if (v.at >= d)
                    s = v.at - d < n ? (*v.samples[e])[v.at - d] : 0;
                else if (v.loop)
                    s = (*v.samples[e])[v.at + n - d];
                v.wall[e] += (s - v.wall[e]) * v.lowPass;
                v.head[e] += (v.wall[e] - v.head[e]) * ears[e]->shadow;
                out[2 * i + e] += v.head[e] * ears[e]->gain * gains_[size_t(i) * 3 + bus];
            }
            ++v.at;
        }
    }
    std::erase_if(voices_, ended);
    // A peak limiter: the gain drops at once to hold a loud frame under the ceiling and recovers
    // slowly, so that many layered shots neither clip nor pump; a quiet mix passes unchanged.
    for (int i = 0; i < frames; ++i) {
        float l = out[2 * i] * master_ * kMixGain, r = out[2 * i + 1] * master_ * kMixGain;
        float peak = std::max(std::fabs(l), std::fabs(r));
        float need = peak > kCeiling ? kCeiling / peak : 1.0f;
        limiterGain_ = need < limiterGain_ ? need : limiterGain_ + (1 - limiterGain_) * kLimiterRelease;
        out[2 * i] = std::clamp(l * limiterGain_, -kCeiling, kCeiling);
        out[2 * i + 1] = std::clamp(r * limiterGain_, -kCeiling, kCeiling);
    }
}

}  // namespace engine
