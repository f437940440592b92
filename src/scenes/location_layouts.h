// The ground of each location: landmarks, cover and the scenery beyond the arena's edge, laid out from
// the map's random sequence. The player comes in along the southern edge (z about -44) and the
// enemies hold the northern two thirds; each layout keeps the spawn area open.
#pragma once

#include "scenes/map_pieces.h"

namespace scenes {

void layCity(MapPieces& m);
void layDesert(MapPieces& m);
void layJungle(MapPieces& m);
void layBeach(MapPieces& m);

}  // namespace scenes
