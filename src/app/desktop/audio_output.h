// The SDL audio mixer: plays the engine's sound commands with the synthesised clips, layered, with
// distance and pan for positional sounds, under the listener volume. Without a device it stays silent.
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
    // While silent (window in the background) the device is paused and one-shots are dropped.
    void setSilent(bool silent);

private:
    struct Voice {
        const std::vector<float>* samples;
        size_t at = 0;
        float left = 1, right = 1;
        bool loop = false;
        uint64_t sourceId = 0;
    };
    static void callback(void* self, uint8_t* stream, int len);
    void mix(float* out, int frames);

    uint32_t device_ = 0;
    bool silent_ = false;
    float master_ = 1;  // read by the mixer thread under the device lock
    std::vector<Voice> voices_;
    std::set<std::string> unknownClips_;
};

}  // namespace app
