// Mine contact logging and removal after its sound.
#include "mission/landmines.h"

#include "platform/engine/audio.h"
#include "platform/engine/engine.h"
#include "platform/engine/log.h"
#include "platform/engine/renderable.h"

void landmines::onContact(const engine::Contact& contact) {
    engine::Log::info("colllll");
    if (contact.otherTag == "Player" && blastTime < 0) {
        // Mines do not hurt the player; the blast is only shown.
        blastTime = engine().time().unscaledTime;
        if (auto* shape = gameObject().getComponent<engine::Renderable>()) shape->setEnabled(false);
    }
}

void landmines::fixedUpdate() {
    if (!audioPlayed) return;
    const engine::AudioSource* source = gameObject().getComponent<engine::AudioSource>();
    if (source && source->isPlaying()) return;
    if (engine::GameObject* target = myTransform.get()) engine().destroy(*target);
}
