// The world renderer's unit shapes, headless: each one unit across and centred as the draw lists
// assume, with unit normals that point clearly off every face (the upload turns each triangle to face
// the way its normals point, as back faces are culled, so normals in a face's plane would leave it to
// chance).
#include "app/sdl_gl/world_meshes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace {

struct Shape {
    const char* name;
    std::function<app::MeshData()> make;
    float minY, maxY;  // its extent in height (a half sphere and a disc are not a whole unit tall)
};

const Shape kShapes[] = {
    {"cube", [] { return app::cubeMesh(); }, -0.5f, 0.5f},
    {"sphere", [] { return app::sphereMesh(16, 12, false); }, -0.5f, 0.5f},
    {"upper half sphere", [] { return app::sphereMesh(16, 12, true); }, 0, 0.5f},
    {"cylinder", [] { return app::cylinderMesh(16); }, -0.5f, 0.5f},
    {"cone", [] { return app::coneMesh(16); }, -0.5f, 0.5f},
    {"disc", [] { return app::discMesh(16); }, 0, 0},
    {"plane", [] { return app::planeMesh(4); }, 0, 0},
    {"wedge", [] { return app::wedgeMesh(); }, -0.5f, 0.5f},
};

TEST(WorldMeshes, EveryShapeIsAUnitAcrossCentredWithNormalsOffItsFaces) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        const app::MeshData m = shape.make();
        ASSERT_FALSE(m.v.empty());
        ASSERT_FALSE(m.idx.empty());
        ASSERT_EQ(m.idx.size() % 3, 0u);
        float lo[3] = {1e9f, 1e9f, 1e9f}, hi[3] = {-1e9f, -1e9f, -1e9f};
        for (const app::MeshVertex& v : m.v) {
            const float p[3] = {v.px, v.py, v.pz};
            for (int k = 0; k < 3; ++k) lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
            EXPECT_NEAR(std::sqrt(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz), 1, 1e-4)
                << "a normal not of unit length";
        }
        for (int k : {0, 2}) {
            EXPECT_NEAR(lo[k], -0.5f, 1e-3) << "axis " << k;
            EXPECT_NEAR(hi[k], 0.5f, 1e-3) << "axis " << k;
        }
        EXPECT_NEAR(lo[1], shape.minY, 1e-3);
        EXPECT_NEAR(hi[1], shape.maxY, 1e-3);

        int edgeOn = 0, triangles = 0;
        for (size_t t = 0; t < m.idx.size(); t += 3) {
            ASSERT_LT(std::max({m.idx[t], m.idx[t + 1], m.idx[t + 2]}), m.v.size());
            const app::MeshVertex &a = m.v[m.idx[t]], &b = m.v[m.idx[t + 1]], &c = m.v[m.idx[t + 2]];
            const float ux = b.px - a.px, uy = b.py - a.py, uz = b.pz - a.pz;
            const float wx = c.px - a.px, wy = c.py - a.py, wz = c.pz - a.pz;
            const float cx = uy * wz - uz * wy, cy = uz * wx - ux * wz, cz = ux * wy - uy * wx;
            if (std::sqrt(cx * cx + cy * cy + cz * cz) < 1e-7f) continue;  // a sliver at a sphere's pole
            ++triangles;
            const float nx = a.nx + b.nx + c.nx, ny = a.ny + b.ny + c.ny, nz = a.nz + b.nz + c.nz;
            const float cosine = (cx * nx + cy * ny + cz * nz) / std::sqrt(cx * cx + cy * cy + cz * cz) /
                                 std::sqrt(nx * nx + ny * ny + nz * nz);
            edgeOn += std::fabs(cosine) < 0.3f;
        }
        EXPECT_GT(triangles, 0);
        EXPECT_EQ(edgeOn, 0) << "of " << triangles << " triangles";
    }
}

}  // namespace
