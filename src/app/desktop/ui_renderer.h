// Draws the engine's canvas: images (fill from the left; rectangle, circle, crosshair and frame
// shapes), texts and the looks of buttons (normal, hovered, pressed, non-interactable dimmer).
#pragma once

#include <optional>

#include "app/desktop/batch2d.h"
#include "platform/engine/ui.h"

namespace app {

// `hover` is the mouse in reference space while it is free to point at the UI.
void drawCanvas(Batch2D& batch, const engine::UiSystem& ui, std::optional<engine::Vec2> hover);

}  // namespace app
