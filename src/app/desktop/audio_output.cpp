// Mixing on SDL's audio thread; every change to the voices happens under the device lock.
#include "app/desktop/audio_output.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/engine/clip_synth.h"
#include "platform/engine/log.h"

namespace app {

namespace {

constexpr size_t kMaxVoices = 48;

// True when the machine plainly has no sound card and no sound server, so that SDL is not asked to
// probe (ALSA fills stderr with noise when it finds nothing).
bool nothingToPlayOn() {
#ifdef __EMSCRIPTEN__
    return false;  // a browser always has its own output
#endif
    if (std::getenv("SDL_AUDIODRIVER")) return false;
    if (std::getenv("PULSE_SERVER")) return false;
    std::error_code ec;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::filesystem::path dir(run);
        if (std::filesystem::exists(dir / "pulse" / "native", ec) || std::filesystem::exists(dir / "pipewire-0", ec))
            return false;
    }
    std::ifstream cards("/proc/asound/cards");
    if (!cards) return !std::filesystem::exists("/dev/snd", ec);
    std::string first;
    std::getline(cards, first);
    return first.find("no soundcards") != std::string::npos;
}

}  // namespace

AudioOutput::~AudioOutput() { close(); }

bool AudioOutput::open() {
    if (nothingToPlayOn()) {
        engine::Log::warning("no audio device (no sound card or sound server found): the game runs silent");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        engine::Log::warning(std::string("no audio device (") + SDL_GetError() + "): the game runs silent");
        return false;
    }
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
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    if (!device_) return;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    voices_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioOutput::play(const engine::SoundCommand& cmd, const Listener& listener) {
    if (!device_) return;
    if (cmd.stop) {
        SDL_LockAudioDevice(device_);
        std::erase_if(voices_, [&](const Voice& v) { return v.loop && v.sourceId == cmd.sourceId; });
        SDL_UnlockAudioDevice(device_);
        return;
    }
    if (silent_ && !cmd.loop) return;
    const std::vector<float>& samples = engine::clip_synth::samples(cmd.clip);
    if (samples.empty()) {
        if (!cmd.clip.empty() && unknownClips_.insert(cmd.clip).second)
            engine::Log::warning("no sound for clip \"" + cmd.clip + "\"");
        return;
    }
    float gain = std::clamp(cmd.volume, 0.0f, 4.0f);
    float pan = 0;
    if (cmd.positional && listener.valid) {
        engine::Vec3 d = cmd.position - listener.position;
        float dist = d.length();
        gain *= 1.0f / (1.0f + std::max(0.0f, dist - 2.0f) / 10.0f);
        if (dist > 1e-3f) pan = std::clamp(d.dot(listener.rotation.right()) / dist, -1.0f, 1.0f) * 0.7f;
    }
    Voice v;
    v.samples = &samples;
    // Constant-power pan.
    float angle = (pan + 1) * 0.25f * engine::kPi;
    v.left = gain * std::cos(angle) * 1.41421f;
    v.right = gain * std::sin(angle) * 1.41421f;
    v.loop = cmd.loop;
    v.sourceId = cmd.sourceId;
    SDL_LockAudioDevice(device_);
    if (cmd.loop) std::erase_if(voices_, [&](const Voice& o) { return o.loop && o.sourceId == cmd.sourceId; });
    if (voices_.size() >= kMaxVoices) {
        auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& o) { return !o.loop; });
        if (oldest != voices_.end()) voices_.erase(oldest);
    }
    if (voices_.size() < kMaxVoices) voices_.push_back(v);
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::setMasterVolume(float v) {
    if (!device_) return;
    v = std::clamp(v, 0.0f, 1.0f);
    if (v == master_) return;
    SDL_LockAudioDevice(device_);
    master_ = v;
    SDL_UnlockAudioDevice(device_);
}

void AudioOutput::setSilent(bool silent) {
    if (!device_ || silent == silent_) return;
    silent_ = silent;
    SDL_LockAudioDevice(device_);
    if (silent) std::erase_if(voices_, [](const Voice& v) { return !v.loop; });
    SDL_UnlockAudioDevice(device_);
    SDL_PauseAudioDevice(device_, silent ? 1 : 0);
}

void AudioOutput::callback(void* self, uint8_t* stream, int len) {
    static_cast<AudioOutput*>(self)->mix(reinterpret_cast<float*>(stream), len / int(2 * sizeof(float)));
}

void AudioOutput::mix(float* out, int frames) {
    std::memset(out, 0, size_t(frames) * 2 * sizeof(float));
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        for (int i = 0; i < frames; ++i) {
            if (v.at >= s.size()) {
                if (!v.loop) break;
                v.at = 0;
            }
            float x = s[v.at++];
            out[2 * i] += x * v.left;
            out[2 * i + 1] += x * v.right;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.at >= v.samples->size(); });
    // A soft knee above 0.8 keeps many layered shots from clipping harshly; quieter mixes pass unchanged.
    for (int i = 0; i < frames * 2; ++i) {
        float x = out[i] * master_;
        float a = std::fabs(x);
        if (a > 0.8f) x = std::copysign(0.8f + 0.2f * std::tanh((a - 0.8f) * 5.0f), x);
        out[i] = x;
    }
}

}  // namespace app
