// Where the close control of a full-screen test ad sits, in reference space: drawn there by the frame
// output and pressed there by the input step.
#pragma once

#include "platform/engine/ui.h"

namespace app {

// `screen` is the frame's reference space.
inline engine::Rect fullScreenAdCloseRect(engine::Vec2 screen) {
    return {screen.x - 96, 24, 72, 72};
}

}  // namespace app
