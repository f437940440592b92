// The splash card that opens the game, the stand-alone briefing scene and the transition scene.
#pragma once

#include "platform/engine/engine.h"

namespace scenes {

void buildSplash(engine::Engine& e);
void buildBriefing(engine::Engine& e);
void buildTransition(engine::Engine& e);

}  // namespace scenes
