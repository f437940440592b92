// Draws a frame output's 2D list: rectangles, ellipses, rings, frames, triangles, lines, crosshairs
// and texts, in their order.
#pragma once

#include <vector>

#include "app/sdl_gl/batch2d.h"
#include "platform/engine/frame_output.h"

namespace app {

void drawUi(Batch2D& batch, const std::vector<engine::UiItem>& items);

}  // namespace app
