// A place's ambience bed and the player's footsteps for its ground, for as long as the mission runs.
#include "mission/ambience.h"

#include "platform/engine/audio.h"
#include "platform/engine/clip_synth.h"
#include "platform/engine/engine.h"
#include "platform/kit/player_controller.h"

// Picks the bed and step clips by location number and ties the bed to the component's life.
// start() begins the loop under kSourceId and hands the player a step clip for the ground;
// onDestroy() stops the loop by that same id. playing_ links the two, so a component destroyed
// before it started stops nothing.
std::string Ambience::bedClip(int location) {
    switch (location) {
        case 2:
            return "ambience_desert";
        case 3:
            return "ambience_jungle";
        case 4:
            return "ambience_beach";
        default:
            return "ambience_city";
    }
}

std::string Ambience::footstepClip(int location) {
    switch (location) {
        case 2:
            return "footstep_sand";
        case 3:
            return "footstep_leaves";
        case 4:
            return "footstep_wet_sand";
        default:
            return "footstep_concrete";
    }
}

void Ambience::start() {
    engine().audio().startLoop(bedClip(location), volume, kSourceId, engine::SoundBus::Ambience);
    playing_ = true;
    // Without a player the bed still plays and only the step clip is skipped.
    if (kit::PlayerController* player = kit::PlayerController::of(engine())) {
        std::string step = footstepClip(location);
        player->setFootstepClip({step, engine::clip_synth::clipLength(step)});
    }
}

void Ambience::onDestroy() {
    if (!playing_) return;
    engine().audio().stopLoop(kSourceId);
    playing_ = false;
}
