// The 3D world of the running scene as a draw list: every enabled Renderable as unit meshes with their
// model matrices (capsules as a cylinder and two domes), the soldiers' figures part by part with a soft
// shadow under each, and hit flashes from the kit's hit times.
#pragma once

#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"

namespace app {

// The camera the world is seen through, its light and fog.
void viewOf(engine::Engine& engine, engine::CameraView& view, engine::Lighting& light);
// The world's draw items; on low quality soldiers in the distance come with the fewest parts.
void listWorld(engine::Engine& engine, const engine::CameraView& view, std::vector<engine::DrawItem>& out,
               engine::Quality quality = engine::Quality::High);

}  // namespace app
