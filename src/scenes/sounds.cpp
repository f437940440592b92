// Registration of the game's clips with the engine's clip library.
#include "scenes/sounds.h"

#include <utility>

namespace scenes {

void addMono(const char* name, std::function<std::vector<float>()> make,
             engine::clip_synth::ClipTraits traits) {
    engine::clip_synth::add(
        name,
        [make = std::move(make)] {
            return engine::synth::Clip{make(), {}};
        },
        traits);
}

void registerSounds() {
    registerCueSounds();
    registerCombatSounds();
    registerAmbienceBeds();
    registerMenuTheme();
}

}  // namespace scenes
