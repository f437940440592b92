// The ground of each location: landmarks, cover and the scenery beyond the arena's edge, laid out from
// the map's random sequence. The player comes in along the southern edge (z about -44) and the
// enemies hold the northern two thirds; each layout keeps the spawn area open, and puts a shelter of
// its own in front of each spawn point so that the player starts in cover.
#pragma once

#include "scenes/map_pieces.h"

namespace scenes {

void layCity(MapPieces& m);
void layDesert(MapPieces& m);
void layJungle(MapPieces& m);
void layBeach(MapPieces& m);

// How far north of its spawn point a shelter's near face stands, and how wide and high it is at least:
// wide enough to hide the spawn from every place in the arena north of the shelter, higher than the eyes.
constexpr float kShelterGap = 3.0f;
constexpr float kShelterWidth = 9.6f;
constexpr float kShelterHeight = 2.3f;

// The shelter in front of the spawn point `spawn`, in each location's own kind.
void shelterCity(MapPieces& m, engine::Vec3 spawn);
void shelterDesert(MapPieces& m, engine::Vec3 spawn);
void shelterJungle(MapPieces& m, engine::Vec3 spawn);
void shelterBeach(MapPieces& m, engine::Vec3 spawn);

}  // namespace scenes
