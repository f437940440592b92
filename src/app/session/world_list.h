// The 3D world of the running scene as a draw list: every enabled Renderable as unit meshes with their
// model matrices (capsules as a cylinder and two domes, with a soft shadow under characters), hit
// flashes from the kit's hit times, and the shots of the player and the enemies as effects.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"

namespace app {

// The camera the world is seen through, its light and fog.
void viewOf(engine::Engine& engine, engine::CameraView& view, engine::Lighting& light);
void listWorld(engine::Engine& engine, std::vector<engine::DrawItem>& out);
void listShots(engine::Engine& engine, std::vector<engine::ShotEffect>& out);

}  // namespace app
