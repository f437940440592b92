// The game's canvases as 2D items: images (filled from the left; rectangle, circle, crosshair and frame
// shapes), texts, and buttons with their look (normal, hovered, pressed, not interactable) and the
// keyboard and gamepad focus ring.
#pragma once

#include <optional>
#include <vector>

#include "platform/engine/frame_output.h"
#include "platform/engine/ui.h"

namespace app {

// `hover` is the mouse in reference space while it is free to point at the UI.
void listCanvas(const engine::UiSystem& ui, std::optional<engine::Vec2> hover,
                std::vector<engine::UiItem>& out);

}  // namespace app
