// The game's own sound clips, synthesised as PCM at 44.1 kHz on first use: menu cues, the radio voice,
// the typewriter tick, footsteps by surface, one gunshot per gun and the enemies' rifle, reload,
// explosion, hit, the confirmations of the player's hits and kills, enemy shouts (all mono: the mixer
// places them), and the loops: an ambience bed per location, in stereo, and the menu theme.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio.h"

namespace engine::clip_synth {

constexpr int kSampleRate = 44100;
// One gunshot clip per gun of the weapon chooser, "gunshot_0" .. "gunshot_6" in chooser order.
constexpr int kGunshotCount = 7;
// Enemy shouts on spotting the player, "shout_0" .. "shout_2".
constexpr int kShoutCount = 3;

// Every clip the game makes: "click", "completed", "failed", "voice", "type", "footstep",
// "gunshot_0".."gunshot_6", "enemy_gunshot", "reload", "explosion", "hit", "footstep_concrete",
// "footstep_sand", "footstep_leaves", "footstep_wet_sand", "hit_confirm", "kill_confirm",
// "shout_0".."shout_2", and the loops.
const std::vector<std::string>& names();
// The clips made to loop, whose last sample runs on into the first: "ambience_city", "ambience_desert",
// "ambience_jungle", "ambience_beach", "menu_theme".
const std::vector<std::string>& loops();
// Loud clips (gunfire, blasts) under which the ambience ducks.
bool ducksAmbience(std::string_view name);
bool has(std::string_view name);
// Samples in -1..1 of channel 0 (left) or 1 (right); a mono clip gives the same samples for both, and
// both channels of a clip are as long. Empty for a name the game does not make. The reference stays
// valid for the process.
const std::vector<float>& samples(std::string_view name, int channel = 0);
// Whether the clip's two channels differ (the ambience beds).
bool isStereo(std::string_view name);
// Seconds the clip lasts; 0 for an unknown name.
float clipLength(std::string_view name);
// The clip as scenes assign it to their fields: name and length.
AudioClip clip(std::string_view name);

}  // namespace engine::clip_synth
