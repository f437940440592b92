// Props that more than one location uses, each built of a few shapes and, where it stands in the way,
// the boxes that block.
#pragma once

#include "scenes/map_pieces.h"

namespace scenes {

// A cloud of a few soft puffs, high over the ground at `at`.
void addCloud(MapPieces& m, engine::Vec3 at, float size, engine::Color color);
// A row of sandbags `length` long along x (or z when `alongZ`), `layers` high.
void addSandbags(MapPieces& m, engine::Vec3 at, float length, bool alongZ, int layers, engine::Color color);
// A boulder of a few tilted blocks; blocks as one box.
void addRock(MapPieces& m, engine::Vec3 at, float size, engine::Color color);
// A palm tree leaning over, with a crown of drooping fronds; its trunk blocks.
void addPalm(MapPieces& m, engine::Vec3 at, float height, engine::Color trunk, engine::Color leaves);
// A wooden or metal crate standing on the ground.
void addCrate(MapPieces& m, engine::Vec3 at, float size, engine::Color color);
// A ring of `count` hills (flattened spheres) about the arena, `distance` from its middle: the horizon.
void addHills(MapPieces& m, int count, float distance, float height, engine::Color color,
              engine::Surface surface);

}  // namespace scenes
