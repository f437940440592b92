// A place's ambience bed and the player's footsteps for its ground, for as long as the mission runs.
#include "mission/ambience.h"

#include "platform/engine/audio.h"
#include "platform/engine/clip_synth.h"
#include "platform/engine/engine.h"
#include "platform/kit/player_controller.h"
#include "state/level_catalog.h"

void Ambience::start() {
    const state::LocationInfo place = state::locationOrCity(location);
    engine().audio().startLoop(place.ambienceBed, volume, kSourceId, engine::SoundBus::Ambience);
    playing_ = true;
    if (kit::PlayerController* player = kit::PlayerController::of(engine())) {
        player->setFootstepClip({place.footsteps, engine::clip_synth::clipLength(place.footsteps)});
    }
}

void Ambience::onDestroy() {
    if (!playing_) return;
    engine().audio().stopLoop(kSourceId);
    playing_ = false;
}
