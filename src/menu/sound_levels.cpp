#include "menu/sound_levels.h"

#include "platform/engine/engine.h"
#include "state/keys.h"

void applySavedVolumes(engine::Engine& e) {
    const engine::PrefsStore& prefs = e.prefs();
    e.audio().setLevels(prefs.getFloat(state::keys::volumeMaster, 1), prefs.getFloat(state::keys::volumeMusic, 1),
                        prefs.getFloat(state::keys::volumeEffects, 1));
}
