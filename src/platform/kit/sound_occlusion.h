// Sounds heard past the mission's walls: a positional sound whose straight line to the listener runs
// through a box comes through muffled, less so when the line over the box's top is open.
#pragma once

#include <vector>

#include "platform/engine/audio.h"
#include "platform/engine/math.h"

namespace kit {

class MissionWorld;

// Muffling of a sound at `source` heard at `listener`: 0 in the open, kOverCoverMuffle when only the
// line above it is open (a low wall, a car), kBehindWallMuffle behind a wall.
inline constexpr float kOverCoverMuffle = 0.45f;
inline constexpr float kBehindWallMuffle = 0.85f;
float muffleBetween(const MissionWorld* world, engine::Vec3 listener, engine::Vec3 source);

// Marks every positional command of `sounds` with its muffling at `listener`.
void muffleBehindWalls(const MissionWorld* world, engine::Vec3 listener,
                       std::vector<engine::SoundCommand>& sounds);

}  // namespace kit
