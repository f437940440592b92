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
// The limiter holds the mix under this, letting go over about a tenth of a second.
constexpr float kCeiling = 0.89f;  // -1 dBFS
// Headroom before the limiter: one loud shot passes untouched, only layers of them are held down.
constexpr float kMixGain = 0.7f;
constexpr float kLimiterRelease = 1.0f / (0.1f * engine::clip_synth::kSampleRate);
// Bus levels glide over about 20 ms, so ducking and the volume sliders do not click.
constexpr float kBusGlide = 1.0f / (0.02f * engine::clip_synth::kSampleRate);

// One-pole low-pass coefficient for a cutoff; a fully muffled sound keeps about 600 Hz.
float lowPassFor(float muffle) {
    if (muffle <= 0) return 1;
    float cutoff = 16000.0f * std::pow(600.0f / 16000.0f, std::clamp(muffle, 0.0f, 1.0f));
    return 1 - std::exp(-2 * engine::kPi * cutoff / float(engine::clip_synth::kSampleRate));
}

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
        if (std::filesystem::exists(dir / "pulse" / "native", ec) ||
            std::filesystem::exists(dir / "pipewire-0", ec))
            return false;
    }
    std::ifstream cards("/proc/asound/cards");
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
    v.bus = cmd.bus;
    v.lowPass = lowPassFor(cmd.muffle);
    // Walls take some of the loudness as well as the highs.
    v.left *= 1 - 0.4f * std::clamp(cmd.muffle, 0.0f, 1.0f);
    v.right *= 1 - 0.4f * std::clamp(cmd.muffle, 0.0f, 1.0f);
    SDL_LockAudioDevice(device_);
    if (cmd.loop)
        std::erase_if(voices_, [&](const Voice& o) { return o.loop && o.sourceId == cmd.sourceId; });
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

void AudioOutput::setBusLevels(float music, float effects, float ambience) {
    if (!device_) return;
    float target[3] = {std::clamp(effects, 0.0f, 1.0f), std::clamp(music, 0.0f, 1.0f),
                       std::clamp(effects, 0.0f, 1.0f) * std::clamp(ambience, 0.0f, 1.0f)};
    if (std::equal(target, target + 3, busTarget_)) return;
    SDL_LockAudioDevice(device_);
    std::copy(target, target + 3, busTarget_);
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
    // Each bus's gain for every sample of this block, gliding towards its target.
    thread_local std::vector<float> gains;
    gains.resize(size_t(frames) * 3);
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < frames; ++i) {
            busGain_[b] += (busTarget_[b] - busGain_[b]) * kBusGlide;
            gains[size_t(i) * 3 + b] = busGain_[b];
        }
    for (Voice& v : voices_) {
        const std::vector<float>& s = *v.samples;
        const size_t bus = static_cast<size_t>(v.bus);
        for (int i = 0; i < frames; ++i) {
            if (v.at >= s.size()) {
                if (!v.loop) break;
                v.at = 0;
            }
            v.state += (s[v.at++] - v.state) * v.lowPass;
            float x = v.state * gains[size_t(i) * 3 + bus];
            out[2 * i] += x * v.left;
            out[2 * i + 1] += x * v.right;
        }
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.at >= v.samples->size(); });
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

}  // namespace app
