// The clips the game plays, by name: the game registers a recipe for each at start-up, and a clip is
// synthesised from its recipe on first use and kept for the process. The mixer reads the samples, the
// audio model the clips' traits (which loop, which duck the ambience), scenes their lengths.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/synth.h"

namespace engine::clip_synth {

constexpr int kSampleRate = synth::kSampleRate;

struct ClipTraits {
    // Made to loop: its last sample runs on into the first.
    bool loops = false;
    // Loud (gunfire, blasts): the ambience ducks under it.
    bool ducksAmbience = false;
};
using Maker = std::function<synth::Clip()>;

// Registers the clip `name`, made by `make` on first use. A name keeps its first recipe, so that
// registering again (each game in the process registers its clips) makes nothing anew; returns
// whether the name was new.
bool add(std::string name, Maker make, ClipTraits traits = {});

// Every registered clip, in the order of registration.
std::vector<std::string> names();
// The clips made to loop.
std::vector<std::string> loops();
bool ducksAmbience(std::string_view name);
bool has(std::string_view name);
// Samples in -1..1 of channel 0 (left) or 1 (right); a mono clip gives the same samples for both, and
// both channels of a clip are as long. Empty for a name nobody registered. The reference stays valid
// for the process.
const std::vector<float>& samples(std::string_view name, int channel = 0);
// Whether the clip's two channels differ.
bool isStereo(std::string_view name);
// Seconds the clip lasts; 0 for an unknown name.
float clipLength(std::string_view name);
// The clip as scenes assign it to their fields: name and length.
AudioClip clip(std::string_view name);

}  // namespace engine::clip_synth
