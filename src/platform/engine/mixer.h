// The sound mixer without a device: turns sound commands into voices (distance, the side a sound comes
// from, walls between) and mixes the voices into interleaved stereo under the bus levels, the master
// volume and a peak limiter. The front end owns one and feeds its device from it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/math.h"

namespace engine {

// Where the sounds are heard from: the camera's eye, facing along its rotation.
struct Listener {
    bool valid = false;
    Vec3 position;
    Quat rotation;
};

// How one ear hears a positional sound.
struct EarMix {
    float gain = 1;
    // One-pole low-pass coefficient of the head's shadow: 1 passes everything, smaller takes highs off.
    float shadow = 1;
    // Samples by which the sound reaches this ear after the other.
    int delay = 0;
};
struct StereoMix {
    EarMix left, right;
};

// The pan law: a sound `lateral` of the way to the listener's right (the sine of its angle off the
// listener's forward, -1 full left .. 1 full right) at constant power, with the head shadowing the far
// ear (quieter, darker, a fraction of a millisecond later). A centred sound has gain 1 in both ears.
StereoMix panLaw(float lateral);
// The pan of a sound at `position` for `listener`: centred when the listener is not placed or the
// sound is at its head.
StereoMix panFor(Vec3 position, const Listener& listener);

class Mixer {
public:
    static constexpr size_t kMaxVoices = 48;

    struct Voice {
        const std::vector<float>* samples[2] = {nullptr, nullptr};  // left, right (the same for mono)
        size_t at = 0;
        StereoMix ears;
        bool loop = false;
        uint64_t sourceId = 0;
        SoundBus bus = SoundBus::Effects;
        float lowPass = 1;  // one-pole coefficient for walls between: smaller takes the highs off
        float wall[2] = {0, 0}, head[2] = {0, 0};  // the filters' states, a pair per ear
    };

    // The voice of a play command heard by `listener`; none for a clip the game does not make. Made
    // outside the device's lock: the first use of a clip synthesises it.
    static std::optional<Voice> voiceFor(const SoundCommand& cmd, const Listener& listener);
    // Adds a voice: a loop replaces its source's earlier loop; past kMaxVoices the oldest one-shot goes.
    void add(Voice v);
    // Ends the loop of a source.
    void stop(uint64_t sourceId);
    // Drops every one-shot, keeping the loops.
    void dropOneShots();
    void setMaster(float v) { master_ = v; }
    // The music, effects and ambience buses' targets, each 0..1; the gains glide there over 20 ms.
    void setBusTargets(float music, float effects, float ambience);
    // Mixes `frames` stereo frames into `out` (left, right, left, ...).
    void mix(float* out, int frames);
    size_t voiceCount() const { return voices_.size(); }

private:
    float master_ = 1;
    float busTarget_[3] = {1, 1, 1};
    float busGain_[3] = {1, 1, 1};
    float limiterGain_ = 1;
    std::vector<Voice> voices_;
    std::vector<float> gains_;
};

}  // namespace engine
