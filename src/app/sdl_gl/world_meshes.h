// The unit shapes the world renderer draws, built once at start-up: each one unit across and centred,
// with smooth normals on round shapes and flat ones on boxes, wedges and caps.
#pragma once

#include <vector>

namespace app {

struct MeshVertex {
    float px, py, pz, nx, ny, nz;
};

struct MeshData {
    std::vector<MeshVertex> v;
    std::vector<unsigned> idx;
};

MeshData cubeMesh();
// A sphere of diameter 1, or its upper half (the ends of capsules).
MeshData sphereMesh(int slices, int stacks, bool upperHalf);
// A cylinder of diameter 1 and height 1, with its caps.
MeshData cylinderMesh(int segments);
// A cone standing on its base: diameter 1 at y = -0.5, its tip at y = 0.5.
MeshData coneMesh(int segments);
// A disc of diameter 1 facing up.
MeshData discMesh(int segments);
// A plane 1 x 1 facing up, in `cells` x `cells` squares.
MeshData planeMesh(int cells);
// A roof or tent: the unit box's bottom, sloping up from its long sides (z = +-0.5) to a ridge along x at
// the top, closed by two gable triangles.
MeshData wedgeMesh();

}  // namespace app
