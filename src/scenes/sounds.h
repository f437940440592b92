// The game's own sounds, synthesised from the engine's tools and registered by name with its clip
// library at start-up: menu cues, the radio voice, the typewriter tick, the title sting, footsteps by
// surface, one gunshot per gun and the enemies' rifle, reload, explosion, hit, the confirmations of
// the player's hits and kills, enemy shouts (all mono: the mixer places them), and the loops: an
// ambience bed per location, in stereo, and the menu theme.
#pragma once

#include <functional>
#include <vector>

#include "platform/engine/clip_synth.h"

namespace scenes {

// One gunshot clip per gun of the weapon chooser, "gunshot_0" .. "gunshot_6" in chooser order.
constexpr int kGunshotCount = 7;
// Enemy shouts on spotting the player, "shout_0" .. "shout_2".
constexpr int kShoutCount = 3;

// Registers every clip of the game: "click", "completed", "failed", "splash", "voice", "type",
// "footstep", "gunshot_0".."gunshot_6", "enemy_gunshot", "reload", "explosion", "hit",
// "footstep_concrete", "footstep_sand", "footstep_leaves", "footstep_wet_sand", "hit_confirm",
// "kill_confirm", "shout_0".."shout_2", and the loops "ambience_city", "ambience_desert",
// "ambience_jungle", "ambience_beach" and "menu_theme". Registering again changes nothing.
void registerSounds();

// Each recipe file's share of the clips.
void registerCueSounds();
void registerCombatSounds();
void registerAmbienceBeds();
void registerMenuTheme();

// Registers a mono clip made by `make`.
void addMono(const char* name, std::function<std::vector<float>()> make,
             engine::clip_synth::ClipTraits traits = {});

}  // namespace scenes
