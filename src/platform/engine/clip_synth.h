// The game's own sound clips, synthesised as mono PCM at 44.1 kHz on first use: menu cues, the radio
// voice, the typewriter tick, footsteps, one gunshot per gun and the enemies' rifle, reload,
// explosion and hit.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio.h"

namespace engine::clip_synth {

constexpr int kSampleRate = 44100;
// One gunshot clip per gun of the weapon chooser, "gunshot_0" .. "gunshot_6" in chooser order.
constexpr int kGunshotCount = 7;

// Every clip the game makes: "click", "completed", "failed", "voice", "type", "footstep",
// "gunshot_0".."gunshot_6", "enemy_gunshot", "reload", "explosion", "hit".
const std::vector<std::string>& names();
bool has(std::string_view name);
// Samples in -1..1; empty for a name the game does not make. The reference stays valid for the process.
const std::vector<float>& samples(std::string_view name);
// Seconds the clip lasts; 0 for an unknown name.
float clipLength(std::string_view name);
// The clip as scenes assign it to their fields: name and length.
AudioClip clip(std::string_view name);

}  // namespace engine::clip_synth
