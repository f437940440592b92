// Audio sources and the sound command queue.
#include "platform/engine/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/clip_synth.h"
#include "platform/engine/engine.h"

namespace engine {

namespace {
// Turns play and stop requests into queued sound commands and works out how far gunfire lowers the
// ambience. Sources, loops and point sounds all go through AudioSystem::submit, which restarts the
// duck hold, records the clip name and queues the command until drain takes it. Nothing reports
// back from the output, so an AudioSource judges whether it is playing from its own loop flag and
// the unscaled clock.
constexpr size_t kHistory = 512;
// Under gunfire the ambience drops to this share, held a moment after the last shot, then comes back.
constexpr float kDuckedLevel = 0.35f;
constexpr float kDuckHoldSeconds = 0.4f;
// Attack and release are time constants: after one of them about 63% of the way to the target is
// covered.
constexpr float kDuckAttackSeconds = 0.03f;
constexpr float kDuckReleaseSeconds = 0.9f;

float unit(float v) {
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}
}  // namespace

void AudioSystem::setLevels(float master, float music, float effects) {
    master_ = unit(master), music_ = unit(music), effects_ = unit(effects);
}

void AudioSystem::advance(float seconds) {
    if (seconds <= 0) return;
    // Read before the hold is reduced below, so a shot ducks for at least one step even when the
    // frame is longer than the hold.
    float target = duckHold_ > 0 ? kDuckedLevel : 1.0f;
    float tau = target < ambience_ ? kDuckAttackSeconds : kDuckReleaseSeconds;
    // The exponential step gives the same curve at any frame rate. From 1, a step of 0.03 s
    // towards 0.35 lands near 0.59.
    ambience_ += (target - ambience_) * (1 - std::exp(-seconds / tau));
    // The curve alone would only creep towards its target, so the last sliver is closed at once.
    if (std::fabs(ambience_ - target) < 1e-4f) ambience_ = target;
    duckHold_ = std::max(0.0f, duckHold_ - seconds);
}

void AudioSystem::startLoop(const std::string& clip, float volume, uint64_t sourceId, SoundBus bus) {
    SoundCommand cmd;
    cmd.clip = clip;
    cmd.volume = volume;
    cmd.loop = true;
    cmd.sourceId = sourceId;
    cmd.bus = bus;
    submit(std::move(cmd));
}

void AudioSystem::stopLoop(uint64_t sourceId) {
    SoundCommand cmd;
    cmd.stop = true;
    cmd.sourceId = sourceId;
    submit(std::move(cmd));
}

void AudioSystem::submit(SoundCommand cmd) {
    // Another shot restarts the hold at 0.4 s; holds do not add up.
    if (!cmd.stop && clip_synth::ducksAmbience(cmd.clip)) duckHold_ = kDuckHoldSeconds;
    if (!cmd.stop) {
        history_.push_back(cmd.clip);
        if (history_.size() > kHistory) history_.pop_front();
    }
    pending_.push_back(std::move(cmd));
    // Bounds the queue when nobody drains it: the 4097th command drops the oldest 2048 and leaves
    // 2049.
    if (pending_.size() > 4096) pending_.erase(pending_.begin(), pending_.begin() + 2048);
}

void AudioSystem::playClipAtPoint(const AudioClip& clip, Vec3 position, float volume) {
    if (clip.name.empty()) return;
    submit({clip.name, volume, true, position});
}

std::vector<SoundCommand> AudioSystem::drain() {
    std::vector<SoundCommand> out;
    out.swap(pending_);
    return out;
}

int AudioSystem::playCount(const std::string& clip) const {
    return static_cast<int>(std::count(history_.begin(), history_.end(), clip));
}

void AudioSource::playOneShot(const AudioClip& c, float volumeScale) {
    if (c.name.empty()) return;
    Engine& e = engine();
    e.audio().submit({c.name, volume * volumeScale, false, transform().position()});
    // The later end wins, so a short clip played over a long one does not cut the busy time.
    busyUntil_ = std::max(busyUntil_, e.time().unscaledTime + c.lengthSeconds);
}

void AudioSource::play() {
    if (clip.name.empty()) return;
    Engine& e = engine();
    SoundCommand cmd{clip.name, volume, false, transform().position(), loop};
    // Only a loop is stopped by its source later; a one-shot carries no identity, so that the frame
    // output does not depend on where this object happens to live in memory.
    if (loop) cmd.sourceId = reinterpret_cast<uint64_t>(this);
    e.audio().submit(cmd);
    looping_ = loop;
    busyUntil_ = std::max(busyUntil_, e.time().unscaledTime + clip.lengthSeconds);
}

// Only a loop gets a stop command. One-shots already submitted are not recalled, though isPlaying
// turns false at once.
void AudioSource::stop() {
    if (looping_) {
        SoundCommand cmd;
        cmd.stop = true;
        cmd.sourceId = reinterpret_cast<uint64_t>(this);
        engine().audio().submit(cmd);
    }
    looping_ = false;
    busyUntil_ = 0;
}

bool AudioSource::isPlaying() const {
    return looping_ || engine().time().unscaledTime < busyUntil_;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

void AudioSource::onDisable() {
    if (looping_) stop();
}

}  // namespace engine
