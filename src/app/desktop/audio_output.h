// The SDL audio mixer: plays the engine's sound commands with the synthesised clips, layered, with
// distance and pan for positional sounds, a low-pass for the muffled ones, each bus at its level, under
// the master volume and a limiter that keeps the peaks below full scale. Without a device it stays silent.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/math.h"

namespace app {

struct Listener {
    bool valid = false;
    engine::Vec3 position;
    engine::Quat rotation;
};

class AudioOutput {
public:
    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; false (logged once) when there is none, and the game goes on silent.
    bool open();
    void close();
    bool active() const { return device_ != 0; }

    void play(const engine::SoundCommand& cmd, const Listener& listener);
    void setMasterVolume(float v);
    // The music and effects levels, and the ambience's share under gunfire, each 0..1.
    void setBusLevels(float music, float effects, float ambience);
    // While silent (window in the background) the device is paused and one-shots are dropped.
    void setSilent(bool silent);

private:
    struct Voice {
        const std::vector<float>* samples;
        size_t at = 0;
        float left = 1, right = 1;
        bool loop = false;
        uint64_t sourceId = 0;
        engine::SoundBus bus = engine::SoundBus::Effects;
        float lowPass = 1;  // one-pole coefficient: 1 passes everything, smaller takes the highs off
        float state = 0;
    };
    static void callback(void* self, uint8_t* stream, int len);
    void mix(float* out, int frames);

    uint32_t device_ = 0;
    bool silent_ = false;
    // Read by the mixer thread under the device lock; the bus gains glide to their targets.
    float master_ = 1;
    float busTarget_[3] = {1, 1, 1};
    float busGain_[3] = {1, 1, 1};
    float limiterGain_ = 1;
    std::vector<Voice> voices_;
    std::set<std::string> unknownClips_;
};

}  // namespace app
