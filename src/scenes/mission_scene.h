// A location's mission scene: the map, the mission controller with its panels, the briefing, the HUD
// of kit canvas elements, the in-mission weapon buttons, and the kit's managers.
#pragma once

#include "platform/engine/engine.h"

namespace scenes {

// `location` is 1 City, 2 Desert, 3 Jungle, 4 Beach.
void buildMissionScene(engine::Engine& e, int location);

}  // namespace scenes
