// Mine contact logging and removal after its sound.
#include "mission/landmines.h"

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"

void landmines::onContact(const engine::Contact& contact) {
    engine::Log::info("colllll");
    if (contact.otherTag == "Player") {
        // Mines do not hurt the player yet; this is where their effect would go.
    }
}

void landmines::fixedUpdate() {
    if (!audioPlayed) return;
    const engine::AudioSource* source = gameObject().getComponent<engine::AudioSource>();
    if (source && source->isPlaying()) return;
    if (engine::GameObject* target = myTransform.get()) engine().destroy(*target);
}
