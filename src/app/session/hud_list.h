// What the frame shows over the world besides the game's canvas: markers over living enemies (or an
// arrow at the edge towards the nearest), images hanging in the world (health bars over heads), the
// touch controls, a red edge when the player is hurt, and a hint to take the mouse.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"
#include "platform/kit/control_mapper.h"

namespace app {

void listEnemyMarkers(engine::Engine& engine, const engine::CameraView& view, std::vector<engine::UiItem>& out);
void listWorldImages(engine::Engine& engine, const engine::CameraView& view, std::vector<engine::UiItem>& out);
// `screen` is the frame's reference space.
void listTouchControls(const kit::TouchState& touch, engine::Vec2 screen, std::vector<engine::UiItem>& out);
// `amount` 0..1 of the red edge.
void listDamageEdge(float amount, engine::Vec2 screen, std::vector<engine::UiItem>& out);
void listHint(const std::string& text, engine::Vec2 screen, std::vector<engine::UiItem>& out);

}  // namespace app
