// Low quality's ground: the flat sheets that lie on it (the ground itself, streets, banks, water),
// cut into pieces that do not overlap. A software renderer pays for every pixel of every sheet it
// draws, hidden or not, so a street laid over the ground would cost the lower half of the screen twice.
// The grid of all the sheets' edges is cut into cells and each cell is drawn once, by the sheet on top
// of it; a sheet that draws itself (water) takes its cells without pieces of ground under it.
#pragma once

#include <vector>

#include "platform/engine/mat4.h"

namespace app {

struct GroundSheet {
    float x0, x1, z0, z1, y;
    bool drawsItself = false;  // its own shape is drawn as it is; only the ground under it is left out
};

struct GroundPiece {
    float x0, x1, z0, z1;
    int sheet;  // index of the sheet it is cut from
};

// The sheet of a horizontal plane (the unit square about its centre, facing up) placed by `model`, when
// it lies along the world's axes (turned by a multiple of a right angle).
bool groundSheetOf(const engine::Mat4& model, GroundSheet& out);

// Each cell of the sheets' grid that some sheet covers, as a piece of the one on top (the highest; of
// equal ones the last). A piece reaches `overlap` under the neighbours that lie over it (and into those
// of its own sheet), so that no seam opens between pieces and no edge between sheets moves.
void cutGround(const std::vector<GroundSheet>& sheets, float overlap, std::vector<GroundPiece>& out);

// How far the eye sees over the ground before it ends, whichever way it looks: the distance to the
// nearest edge of the sheet below it that leaves the most room (0 when no sheet lies under the eye).
// `groundY` is that sheet's height.
float groundReach(const std::vector<GroundSheet>& sheets, engine::Vec3 eye, float& groundY);

}  // namespace app
