// Mixing on SDL's audio thread; every change to the voices happens under the device lock.
#include "app/sdl_gl/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/engine/clip_synth.h"
#include "platform/engine/log.h"

namespace app {

namespace {

// True when the machine plainly has no sound card and no sound server, so that SDL is not asked to
// probe (ALSA fills stderr with noise when it finds nothing).
bool nothingToPlayOn() {
#ifdef __EMSCRIPTEN__
    return false;  // a browser always has its own output
#endif
    // Being set is enough here, even to an empty value, whereas XDG_RUNTIME_DIR below must also be
    // non-empty, because it is used to build paths.
    if (std::getenv("SDL_AUDIODRIVER")) return false;
    if (std::getenv("PULSE_SERVER")) return false;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::filesystem::path dir(run);
        // With the error_code overload, a path that cannot be examined counts as absent instead of
        // throwing out of open().
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return false;
    }
    std::ifstream cards("/proc/asound/cards");
    // Without ALSA's card list, the presence of its device directory decides.
    if (!cards) return !std::filesystem::exists("/dev/snd", ec);
    std::string first;
    std::getline(cards, first);
    return first.find("no soundcards") != std::string::npos;
}

}  // namespace

AudioOutput::~AudioOutput() {
    close();
}

bool AudioOutput::open() {
    if (nothingToPlayOn()) {
        engine::Log::warning("no audio device (no sound card or sound server found): the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::warning(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return false;
    }
    // The last argument of SDL_OpenAudioDevice allows no changes, so SDL converts for the hardware
    // and the callback can rely on stereo floats at kSampleRate.
    SDL_AudioSpec want{}, have{};
    want.freq = engine::clip_synth::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &AudioOutput::callback;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        engine::Log::warning(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        // Balances the SDL_InitSubSystem above. device_ stays 0, so a later close() returns early
        // and does not quit the subsystem a second time.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; callbacks start only from here.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    if (!device_) return;
    // Closing ends the callbacks, so the mixer can be replaced below without the lock. The cached
    // levels go back with it: -1 lies outside the 0..1 range, so the next setBusLevels() reaches
    // the fresh mixer.
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_ = engine::Mixer{};
    master_ = 1;
    std::fill(busTarget_, busTarget_ + 3, -1.0f);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::play(const engine::SoundCommand& cmd, const Listener& listener) {
    if (!device_) return;
    if (cmd.stop) {
        SDL_LockAudioDevice(device_);
        mixer_.stop(cmd.sourceId);
        SDL_UnlockAudioDevice(device_);
        return;
    }
    // A loop started while silent still gets its voice, so it is there when the device resumes; a
    // one-shot would come too late by then.
    if (silent_ && !cmd.loop) return;
    // The voice is built before the lock is taken, which keeps the audio thread waiting only for
    // the add.
    std::optional<engine::Mixer::Voice> voice = engine::Mixer::voiceFor(cmd, listener);
    if (!voice) {
        // insert() reports true only the first time, so a missing clip is logged once and not on
        // every play.
        if (!cmd.clip.empty() && unknownClips_.insert(cmd.clip).second)
            engine::Log::warning("no sound for clip \"" + cmd.clip + "\"");
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_.add(*voice);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::setMasterVolume(float v) {
    if (!device_) return;
    v = std::clamp(v, 0.0f, 1.0f);
    // Callers may send the same level every frame; comparing after the clamp avoids taking the
    // lock for nothing.
    if (v == master_) return;
    master_ = v;
    SDL_LockAudioDevice(device_);
    mixer_.setMaster(v);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::setBusLevels(float music, float effects, float ambience) {
    if (!device_) return;
    const float levels[3] = {music, effects, ambience};
    if (std::equal(levels, levels + 3, busTarget_)) return;
    std::copy(levels, levels + 3, busTarget_);
    SDL_LockAudioDevice(device_);
    mixer_.setBusTargets(music, effects, ambience);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::setSilent(bool silent) {
    if (!device_ || silent == silent_) return;
    silent_ = silent;
    SDL_LockAudioDevice(device_);
    if (silent) mixer_.dropOneShots();
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, silent ? 1 : 0);
}

void AudioOutput::callback(void* self, uint8_t* stream, int len) {
    // len counts bytes and a stereo float frame takes 8, so 4096 bytes make 512 frames. SDL holds
    // the device lock during the callback, which is why none is taken here.
    static_cast<AudioOutput*>(self)->mixer_.mix(reinterpret_cast<float*>(stream),
                                                len / int(2 * sizeof(float)));
}

}  // namespace app
