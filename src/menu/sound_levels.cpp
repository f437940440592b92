// The player's saved sound levels, applied to the engine's mixer levels.
#include "menu/sound_levels.h"

#include "platform/engine/engine.h"
#include "state/options.h"

void applySavedVolumes(engine::Engine& e) {
    const state::Options o = state::Options::read(e.prefs());
    e.audio().setLevels(o.masterVolume, o.musicVolume, o.effectsVolume);
}
