// Low quality's ground, cut into pieces that do not overlap.
#include "app/sdl_gl/low_ground.h"

#include <algorithm>
#include <cmath>

namespace app {

bool groundSheetOf(const engine::Mat4& model, GroundSheet& out) {
    const float ax = model.at(0, 0), ay = model.at(1, 0), az = model.at(2, 0);
    const float bx = model.at(0, 2), by = model.at(1, 2), bz = model.at(2, 2);
    const float size = std::fabs(ax) + std::fabs(az) + std::fabs(bx) + std::fabs(bz);
    if (size <= 0) return false;
    const float slack = 1e-5f * size;
    // Lying flat, facing up (the plane's z turned onto its x gives its up), along the axes.
    if (std::fabs(ay) > slack || std::fabs(by) > slack || bz * ax - bx * az <= 0) return false;
    const bool straight = std::fabs(az) <= slack && std::fabs(bx) <= slack;
    const bool turned = std::fabs(ax) <= slack && std::fabs(bz) <= slack;
    if (!straight && !turned) return false;
    const float halfX = 0.5f * (std::fabs(ax) + std::fabs(bx)),
                halfZ = 0.5f * (std::fabs(az) + std::fabs(bz));
    const float cx = model.at(0, 3), cz = model.at(2, 3);
    out.x0 = cx - halfX, out.x1 = cx + halfX, out.z0 = cz - halfZ, out.z1 = cz + halfZ;
    out.y = model.at(1, 3);
    return true;
}

namespace {

std::vector<float> edges(const std::vector<GroundSheet>& sheets, float GroundSheet::*lo,
                         float GroundSheet::*hi) {
    std::vector<float> e;
    for (const GroundSheet& s : sheets) e.insert(e.end(), {s.*lo, s.*hi});
    std::sort(e.begin(), e.end());
    e.erase(std::unique(e.begin(), e.end()), e.end());
    return e;
}

// Whether sheet a lies over sheet b where they meet (-1: no sheet): the higher, of equal ones the last.
bool over(const std::vector<GroundSheet>& sheets, int a, int b) {
    if (a < 0 || b < 0) return a >= 0;
    const float ya = sheets[size_t(a)].y, yb = sheets[size_t(b)].y;
    return ya != yb ? ya > yb : a > b;
}

// The sheet on top at a point (-1: none).
int topSheet(const std::vector<GroundSheet>& sheets, float x, float z) {
    int top = -1;
    for (int i = 0; i < int(sheets.size()); ++i) {
        const GroundSheet& s = sheets[size_t(i)];
        if (x >= s.x0 && x <= s.x1 && z >= s.z0 && z <= s.z1 && over(sheets, i, top)) top = i;
    }
    return top;
}

}  // namespace

void cutGround(const std::vector<GroundSheet>& sheets, float overlap, std::vector<GroundPiece>& out) {
    out.clear();
    const std::vector<float> xs = edges(sheets, &GroundSheet::x0, &GroundSheet::x1);
    const std::vector<float> zs = edges(sheets, &GroundSheet::z0, &GroundSheet::z1);
    const int columns = int(xs.size()) - 1, rows = int(zs.size()) - 1;
    if (columns <= 0 || rows <= 0) return;
    std::vector<int> top(size_t(columns * rows));
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            top[size_t(j * columns + i)] = topSheet(sheets, 0.5f * (xs[size_t(i)] + xs[size_t(i + 1)]),
                                                    0.5f * (zs[size_t(j)] + zs[size_t(j + 1)]));
    auto at = [&](int i, int j) {
        return i < 0 || j < 0 || i >= columns || j >= rows ? -1 : top[size_t(j * columns + i)];
    };
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i) {
            const int sheet = at(i, j);
            if (sheet < 0 || sheets[size_t(sheet)].drawsItself) continue;
            // A piece reaches under a neighbour that lies over it or is of its own sheet, never over one
            // that it lies over, so that no edge between two sheets moves.
            auto reach = [&](int di, int dj) {
                const int next = at(i + di, j + dj);
                return next == sheet || over(sheets, next, sheet) ? overlap : 0.0f;
            };
            out.push_back({xs[size_t(i)] - reach(-1, 0), xs[size_t(i + 1)] + reach(1, 0),
                           zs[size_t(j)] - reach(0, -1), zs[size_t(j + 1)] + reach(0, 1), sheet});
        }
}

float groundReach(const std::vector<GroundSheet>& sheets, engine::Vec3 eye, float& groundY) {
    float best = 0;
    for (const GroundSheet& s : sheets) {
        if (s.y > eye.y) continue;
        const float room = std::min({eye.x - s.x0, s.x1 - eye.x, eye.z - s.z0, s.z1 - eye.z});
        if (room > best) best = room, groundY = s.y;
    }
    return best;
}

}  // namespace app
