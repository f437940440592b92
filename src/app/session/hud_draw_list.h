// What the frame shows over the world besides the game's canvas: markers over the enemies the player
// knows of (or arrows at the edge towards them), images hanging in the world (health bars over heads),
// the touch controls, a red edge and a pointer to the shooter when the player is hurt, and a hint to
// take the mouse.
#pragma once

#include <string>
#include <vector>

#include "app/session/enemy_sight.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"
#include "platform/kit/control_mapper.h"

namespace app {

// A marker over each enemy in sight (or firing), an arrow at the edge towards each of the others marked;
// the arrows keep clear of `keepClear` (the HUD's panels and controls, the banners).
void listEnemyMarkers(engine::Engine& engine, const std::vector<EnemySight::Marked>& marked,
                      const engine::CameraView& view, const std::vector<engine::Rect>& keepClear,
                      std::vector<engine::UiItem>& out);
// Images hanging in the world; those of an enemy only while it is in sight.
void listWorldImages(engine::Engine& engine, const engine::CameraView& view, const EnemySight& sight,
                     std::vector<engine::UiItem>& out);
// `screen` is the frame's reference space.
void listTouchControls(const kit::TouchState& touch, engine::Vec2 screen, std::vector<engine::UiItem>& out);
// `amount` 0..1 of the red edge.
void listDamageEdge(float amount, engine::Vec2 screen, std::vector<engine::UiItem>& out);
// Where the last hit came from, as a red pointer around the crosshair; `amount` 0..1 fades it.
void listDamageDirection(const engine::CameraView& view, engine::Vec3 from, float amount,
                         std::vector<engine::UiItem>& out);
void listHint(const std::string& text, engine::Vec2 screen, std::vector<engine::UiItem>& out);
// A notice to the player over everything but a full-screen ad; `alpha` fades it out.
void listNotice(const std::string& text, float alpha, engine::Vec2 screen, std::vector<engine::UiItem>& out);

}  // namespace app
