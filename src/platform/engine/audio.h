// The audio model: named clips, sources that play one-shots at a volume scale, the listener volume,
// and the queue of sound commands that the front end plays (a null output drops them).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/math.h"

namespace engine {

struct AudioClip {
    std::string name;
    float lengthSeconds = 0.2f;
    bool operator==(const AudioClip&) const = default;
};

struct SoundCommand {
    std::string clip;
    float volume = 1;  // source volume times volume scale; the listener volume applies on output
    bool positional = false;
    Vec3 position;
    bool loop = false;
    bool stop = false;  // stop the looping sound of `sourceId`
    uint64_t sourceId = 0;
};

class AudioSystem {
public:
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // The player's music and effects volumes, applied to each sound as it is played: looping sounds and
    // the clips named music count as music, the rest as effects.
    void setChannelVolumes(float music, float effects) { musicVolume_ = music, effectsVolume_ = effects; }
    void setMusicClips(std::vector<std::string> names) { musicClips_ = std::move(names); }
    void playClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);
    void submit(SoundCommand cmd);
    // Commands since the last drain, for the front end.
    std::vector<SoundCommand> drain();
    // Recent plays by clip name, kept for tests and the headless runner.
    int playCount(const std::string& clip) const;
    const std::deque<std::string>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

private:
    float listenerVolume_ = 1;
    float musicVolume_ = 1, effectsVolume_ = 1;
    std::vector<std::string> musicClips_;
    std::vector<SoundCommand> pending_;
    std::deque<std::string> history_;
};

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioClip clip;
    float volume = 1;
    bool loop = false;
    bool playOnAwake = false;

    void playOneShot(const AudioClip& c, float volumeScale = 1);
    void play();
    void stop();
    bool isPlaying() const;

    void onEnable() override;
    void onDisable() override;

private:
    double busyUntil_ = 0;  // unscaled time when the last voice ends
    bool looping_ = false;
};

}  // namespace engine
