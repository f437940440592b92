// Carries out what the game asks of the desktop: web addresses open in the system's browser (xdg-open,
// without a shell), shared texts go to the clipboard, and the never-sleep flag keeps the screen saver off.
#pragma once

#include "platform/engine/frame_output.h"

namespace app {

void carryOut(const engine::PlatformRequests& requests);

}  // namespace app
