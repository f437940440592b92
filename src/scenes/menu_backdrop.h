// The 3D scene behind the main menu: a carrier crossing the sky and dropping paratroopers, its
// spinning propeller, and a sentry that follows it with its eyes.
#pragma once

#include "platform/engine/engine.h"

namespace scenes {

void buildMenuBackdrop(engine::Engine& e);

}  // namespace scenes
