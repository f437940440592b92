// The frame's transient effects: the player's and the enemies' shots (flash at the drawn muzzle along
// the drawn barrel, tracer to where the shot went), the impacts they leave by what they hit, puffs on
// soldiers hit, and the mines' blasts.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"

namespace app {

void listEffects(engine::Engine& engine, engine::FrameOutput& out);

}  // namespace app
