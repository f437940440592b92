// The objects every scene carries so it can run on its own: the sound-effects player and the ad
// manager with the ad start-up. The first copies become the live instances; later copies remove themselves.
#pragma once

#include "platform/engine/engine.h"

namespace scenes {

void addPersistentServices(engine::Engine& e);
// The notice shown over every screen while progress is not being saved; it lives through scene loads.
void addSaveNotice(engine::Engine& e);
// The ad start-up of the first scene: creates the ad slots once per process.
void addAdStartup(engine::Engine& e);

// Clips the game synthesises itself, by name, with their lengths.
engine::AudioClip clip(const char* name);

}  // namespace scenes
