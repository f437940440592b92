// The "MainMenu" scene: the seven screens of the main menu, the loading panel, the two weapon shops,
// the gun shop, links, and a decorative backdrop.
#pragma once

#include "platform/engine/engine.h"

namespace scenes {

void buildMainMenu(engine::Engine& e);

}  // namespace scenes
