// The audio model: named clips, sources that play one-shots at a volume scale, the listener volume,
// the player's master, music and effects levels, the ambience ducking under gunfire, and the queue of
// sound commands that the front end plays (a null output drops them).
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

// Which of the player's volume settings a sound follows; the ambience also ducks under gunfire.
enum class SoundBus : uint8_t { Effects, Music, Ambience };

struct SoundCommand {
    std::string clip;
    float volume = 1;  // source volume times volume scale; the listener volume applies on output
    bool positional = false;
    Vec3 position;
    bool loop = false;
    bool stop = false;  // stop the looping sound of `sourceId`
    uint64_t sourceId = 0;
    SoundBus bus = SoundBus::Effects;
    float muffle = 0;  // 0 heard in the open .. 1 behind a wall: the mixer takes the highs off
};

class AudioSystem {
public:
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float v) { listenerVolume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    // The player's saved levels, each 0..1.
    void setLevels(float master, float music, float effects);
    float masterLevel() const { return master_; }
    float musicLevel() const { return music_; }
    float effectsLevel() const { return effects_; }
    // The ambience's share of its level: 1 in quiet, lower for a moment after gunfire or a blast.
    float ambienceLevel() const { return ambience_; }
    // Moves the ducking on by `seconds` of real time; the engine calls it once a frame.
    void advance(float seconds);

    void playClipAtPoint(const AudioClip& clip, Vec3 position, float volume = 1);
    void submit(SoundCommand cmd);
    // A looping sound under `sourceId` (the music, a place's ambience) and its end.
    void startLoop(const std::string& clip, float volume, uint64_t sourceId, SoundBus bus);
    void stopLoop(uint64_t sourceId);
    // Commands since the last drain, for the front end.
    std::vector<SoundCommand> drain();
    // Recent plays by clip name, kept for tests and the headless runner.
    int playCount(const std::string& clip) const;
    const std::deque<std::string>& history() const { return history_; }
    void clearHistory() { history_.clear(); }

private:
    float listenerVolume_ = 1;
    float master_ = 1, music_ = 1, effects_ = 1;
    float ambience_ = 1, duckHold_ = 0;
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
