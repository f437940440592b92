// The game's build list: every scene with its build position, and the scene the game starts in.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

namespace scenes {

enum BuildIndex : int {
    kMainMenu = 0,
    kMapCity = 1,
    kMapDesert = 2,
    kMapJungle = 3,
    kMapBeach = 4,
    kSplash = 5,
    kBriefing = 6,
    kTransition = 7,
};

std::vector<engine::SceneDef> buildList();
constexpr int kFirstScene = kSplash;

}  // namespace scenes
