// The 3D ground of a mission scene: terrain, cover and buildings, 26 enemy soldiers (inactive), three
// spawn points, the player, the camera, mines and the light, laid out per location.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/kit/soldier_uniforms.h"

namespace scenes {

struct MissionMap {
    engine::GameObject* player = nullptr;
    engine::GameObject* camera = nullptr;
    engine::GameObject* spawnParent = nullptr;  // children 0, 1, 2 are the spawn points
    std::vector<engine::GameObject*> enemies;   // 26, inactive
    std::vector<engine::GameObject*> mines;
};

// `location` is 1 City, 2 Desert, 3 Jungle, 4 Beach; `level` sets the enemies' difficulty.
MissionMap buildMissionMap(engine::Engine& e, int location, int level);

// The drawn soldier on `parent`, a character or a figure of a menu, dressed by `look`; `variant`
// varies how it falls.
void addSoldierFigure(engine::GameObject& parent, const kit::SoldierLook& look, int variant = 0);
// A figure in one uniform colour.
void addSoldierFigure(engine::GameObject& parent, engine::Color uniform, engine::Color skin);

}  // namespace scenes
