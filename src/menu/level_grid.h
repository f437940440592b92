// The menu's level grid: the first 160 children of the grid container, child i being the button of
// level i + 1. Closing makes them all non-interactable; opening follows a location's progress.
#pragma once

#include "platform/engine/game_object.h"

namespace level_grid {

constexpr int kButtons = 160;

void closeAll(engine::GameObject* container);
// Opens levels 1 through progress + 1 (all 160 from progress 159 on, none for a negative progress).
void openThrough(engine::GameObject* container, int progress);

}  // namespace level_grid
