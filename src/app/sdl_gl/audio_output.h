// The SDL audio device: plays the engine's sound commands through the engine's mixer (distance, pan
// and the head's shadow for positional sounds, a low-pass for the muffled ones, each bus at its level,
// the master volume and a limiter). Without a device it stays silent.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/mixer.h"

namespace app {

using Listener = engine::Listener;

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
    static void callback(void* self, uint8_t* stream, int len);

    uint32_t device_ = 0;
    bool silent_ = false;
    // Used by the device's thread, so changed only under the device lock.
    engine::Mixer mixer_;
    float master_ = 1;
    float busTarget_[3] = {-1, -1, -1};
    std::set<std::string> unknownClips_;
};

}  // namespace app
