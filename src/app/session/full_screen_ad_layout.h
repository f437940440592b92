// Where the close control of a full-screen test ad sits, in reference space: drawn there by the frame
// output and pressed there by the input step.
#pragma once

#include "platform/engine/ui.h"

namespace app {

inline engine::Rect fullScreenAdCloseRect() { return {engine::kReferenceWidth - 96, 24, 72, 72}; }

}  // namespace app
