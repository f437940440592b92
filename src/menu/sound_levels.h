// The player's master, music and effects levels as saved, applied to the mixer.
#pragma once

namespace engine {
class Engine;
}

// Sets the audio system's levels from the saved keys (1 for a missing key).
void applySavedVolumes(engine::Engine& e);
