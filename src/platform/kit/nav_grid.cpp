// Grid navigation for enemies: blocking by boxes, connected areas, A* over eight neighbours without
// corner cutting (sped up by jump points), and string-pulling by straight lines over open cells.
#include "platform/kit/nav_grid.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace kit {

using engine::Vec3;

namespace {

constexpr float kDiagonalCost = 1.41421356f;
// A slightly inflated heuristic breaks ties towards the goal, which keeps open searches narrow.
constexpr float kHeuristicWeight = 1.001f;
constexpr float kCornerEpsilon = 1e-5f;

// Moves 0..3 are straight, 4..7 diagonal; a diagonal move k needs straight moves kSideA[k] and
// kSideB[k] open too, so no path squeezes between two blocks that touch at a corner.
constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
constexpr int kSideA[8] = {0, 0, 0, 0, 0, 0, 1, 1};
constexpr int kSideB[8] = {0, 0, 0, 0, 2, 3, 2, 3};

float octile(int dx, int dz) {
    dx = std::abs(dx);
    dz = std::abs(dz);
    return static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) +
           kDiagonalCost * static_cast<float>(std::min(dx, dz));
}

// Cell coordinate of a grid-space value, clamped to [lo, hi] before conversion so huge values are safe.
int clampedCell(float v, int lo, int hi) {
    return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
}

}  // namespace

NavGrid::NavGrid(Vec3 minCorner, float cellSize, int width, int depth)
    : minCorner_(minCorner), cellSize_(cellSize), width_(width), depth_(depth) {
    assert(cellSize > 0 && width > 0 && depth > 0 && "a NavGrid needs a positive cell size and cell counts");
    if (!(cellSize_ > 0) || !std::isfinite(cellSize_)) cellSize_ = 1;
    width_ = std::max(width_, 1);
    depth_ = std::max(depth_, 1);
    stride_ = width_ + 2;
    for (int k = 0; k < 8; ++k) offsets_[k] = kDz[k] * stride_ + kDx[k];
    auto cells = static_cast<std::size_t>(stride_) * static_cast<std::size_t>(depth_ + 2);
    blocked_.assign(cells, 1);
    for (int z = 0; z < depth_; ++z) {
        for (int x = 0; x < width_; ++x) blocked_[index(x, z)] = 0;
    }
    region_.assign(cells, -1);
    nodes_.assign(cells, Node{0, -1, 0, 0});
    openHeap_.reserve(cells);
    cellPath_.reserve(cells);
}

std::pair<float, float> NavGrid::toGrid(Vec3 p) const {
    return {(p.x - minCorner_.x) / cellSize_, (p.z - minCorner_.z) / cellSize_};
}

int NavGrid::cellAt(Vec3 p) const {
    auto [gx, gz] = toGrid(p);
    if (!(gx >= 0 && gz >= 0 && gx < static_cast<float>(width_) && gz < static_cast<float>(depth_)))
        return -1;
    return index(static_cast<int>(gx), static_cast<int>(gz));
}

void NavGrid::blockBox(Vec3 center, Vec3 halfExtents, float agentRadius) {
    float grow = std::max(agentRadius, 0.0f);
    float hx = std::fabs(halfExtents.x) + grow, hz = std::fabs(halfExtents.z) + grow;
    auto [x0, z0] = toGrid({center.x - hx, 0, center.z - hz});
    auto [x1, z1] = toGrid({center.x + hx, 0, center.z + hz});
    if (!std::isfinite(x0) || !std::isfinite(z0) || !std::isfinite(x1) || !std::isfinite(z1)) return;
    // Cells whose interior overlaps the grown box; a box edge lying on a cell border leaves that cell open.
    int ix0 = clampedCell(std::floor(x0), 0, width_);
    int iz0 = clampedCell(std::floor(z0), 0, depth_);
    int ix1 = clampedCell(std::ceil(x1) - 1, -1, width_ - 1);
    int iz1 = clampedCell(std::ceil(z1) - 1, -1, depth_ - 1);
    for (int z = iz0; z <= iz1; ++z) {
        for (int x = ix0; x <= ix1; ++x) blocked_[index(x, z)] = 1;
    }
    if (ix0 <= ix1 && iz0 <= iz1) regionsDirty_ = true;
}

bool NavGrid::cellWalkable(int x, int z) const {
    return open(x, z);
}

Vec3 NavGrid::cellCenter(int x, int z) const {
    return {minCorner_.x + (static_cast<float>(x) + 0.5f) * cellSize_, minCorner_.y,
            minCorner_.z + (static_cast<float>(z) + 0.5f) * cellSize_};
}

bool NavGrid::walkable(Vec3 point) const {
    int cell = cellAt(point);
    return cell >= 0 && !blocked_[cell];
}

void NavGrid::updateRegions() {
    std::fill(region_.begin(), region_.end(), -1);
    // Flood fill with the same moves the search allows; cellPath_ serves as the stack.
    int next = 0;
    for (int startCell = 0; startCell < static_cast<int>(blocked_.size()); ++startCell) {
        if (blocked_[startCell] || region_[startCell] >= 0) continue;
        cellPath_.clear();
        cellPath_.push_back(startCell);
        region_[startCell] = next;
        while (!cellPath_.empty()) {
            int cell = cellPath_.back();
            cellPath_.pop_back();
            for (int k = 0; k < 8; ++k) {
                int n = cell + offsets_[k];
                if (blocked_[n] || region_[n] >= 0) continue;
                if (k >= 4 && (blocked_[cell + offsets_[kSideA[k]]] || blocked_[cell + offsets_[kSideB[k]]]))
                    continue;
                region_[n] = next;
                cellPath_.push_back(n);
            }
        }
        ++next;
    }
    regionsDirty_ = false;
}

int NavGrid::nearestOpenCell(Vec3 p, int region) const {
    auto [gx, gz] = toGrid(p);
    if (!std::isfinite(gx) || !std::isfinite(gz)) return -1;
    int cx = clampedCell(std::floor(gx), 0, width_ - 1);
    int cz = clampedCell(std::floor(gz), 0, depth_ - 1);
    int best = -1;
    float bestD2 = 0;
    int maxRing = std::max(width_, depth_);
    for (int r = 0; r <= maxRing; ++r) {
        // No cell of this ring or beyond can be nearer than the best found so far.
        float ringNear = static_cast<float>(r) - 0.5f;
        if (best >= 0 && bestD2 <= ringNear * ringNear) break;
        for (int z = std::max(cz - r, 0); z <= std::min(cz + r, depth_ - 1); ++z) {
            bool edgeRow = z == cz - r || z == cz + r;
            int step = edgeRow || r == 0 ? 1 : 2 * r;
            for (int x = cx - r; x <= cx + r; x += step) {
                if (x < 0 || x >= width_) continue;
                int cell = index(x, z);
                if (blocked_[cell] || (region >= 0 && region_[cell] != region)) continue;
                float dx = static_cast<float>(x) + 0.5f - gx, dz = static_cast<float>(z) + 0.5f - gz;
                float d2 = dx * dx + dz * dz;
                if (best < 0 || d2 < bestD2) {
                    best = cell;
                    bestD2 = d2;
                }
            }
        }
    }
    return best;
}

bool NavGrid::gridLineClear(Vec3 a, Vec3 b) const {
    // Walks every cell the segment touches (Amanatides-Woo); through an exact corner both side cells
    // must be open, as for a diagonal move. Both ends lie on the grid.
    auto [ax, az] = toGrid(a);
    auto [bx, bz] = toGrid(b);
    int x = static_cast<int>(std::floor(ax)), z = static_cast<int>(std::floor(az));
    int endX = static_cast<int>(std::floor(bx)), endZ = static_cast<int>(std::floor(bz));
    if (!open(x, z) || !open(endX, endZ)) return false;
    float dx = bx - ax, dz = bz - az;
    int stepX = dx > 0 ? 1 : -1, stepZ = dz > 0 ? 1 : -1;
    constexpr float kInf = 1e30f;
    float tDeltaX = dx != 0 ? std::fabs(1.0f / dx) : kInf;
    float tDeltaZ = dz != 0 ? std::fabs(1.0f / dz) : kInf;
    float tMaxX = dx != 0 ? (dx > 0 ? (std::floor(ax) + 1 - ax) : (ax - std::floor(ax))) * tDeltaX : kInf;
    float tMaxZ = dz != 0 ? (dz > 0 ? (std::floor(az) + 1 - az) : (az - std::floor(az))) * tDeltaZ : kInf;
    // Only boundaries crossed strictly inside the segment count; an end lying on a cell border
    // touches nothing beyond its own cell.
    constexpr float kEnd = 1.0f - 1e-6f;
    int guard = std::abs(endX - x) + std::abs(endZ - z) + 2;
    while (std::min(tMaxX, tMaxZ) < kEnd && guard-- > 0) {
        if (std::fabs(tMaxX - tMaxZ) < kCornerEpsilon) {
            if (!open(x + stepX, z) || !open(x, z + stepZ)) return false;
            x += stepX;
            z += stepZ;
            tMaxX += tDeltaX;
            tMaxZ += tDeltaZ;
        } else if (tMaxX < tMaxZ) {
            x += stepX;
            tMaxX += tDeltaX;
        } else {
            z += stepZ;
            tMaxZ += tDeltaZ;
        }
        if (!open(x, z)) return false;
    }
    return true;
}

int NavGrid::jump(int cell, int dx, int dz, int goal) const {
    int step = dz * stride_ + dx;
    for (;;) {
        int next = cell + step;
        if (blocked_[next]) return -1;
        if (dx != 0 && dz != 0) {
            if (blocked_[cell + dx] || blocked_[cell + dz * stride_]) return -1;
            if (next == goal) return next;
            // A diagonal run stops where one of its two straight runs finds something.
            if (jump(next, dx, 0, goal) >= 0 || jump(next, 0, dz, goal) >= 0) return next;
        } else {
            if (next == goal) return next;
            // A straight run stops just past the end of a wall beside it, where a new way opens.
            int side = dx != 0 ? stride_ : 1;
            int back = dx != 0 ? -dx : -dz * stride_;
            if ((!blocked_[next + side] && blocked_[next + side + back]) ||
                (!blocked_[next - side] && blocked_[next - side + back])) {
                return next;
            }
        }
        cell = next;
    }
}

void NavGrid::search(int start, int goal) {
    if (++stamp_ == 0) {
        for (Node& n : nodes_) n.seen = n.closed = 0;
        stamp_ = 1;
    }
    // Min-heap on estimated total cost.
    auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.f > b.f; };
    int gx = cellX(goal), gz = cellZ(goal);
    openHeap_.clear();
    nodes_[start] = Node{0, -1, stamp_, 0};
    openHeap_.push_back({octile(cellX(start) - gx, cellZ(start) - gz) * kHeuristicWeight, start});

    // Jump point search: from each expanded cell, run in the directions that the way it was reached
    // leaves worth trying, and queue only the cells where those runs stop. Paths stay optimal.
    int dirX[8], dirZ[8];
    while (!openHeap_.empty()) {
        std::pop_heap(openHeap_.begin(), openHeap_.end(), later);
        int cell = openHeap_.back().cell;
        openHeap_.pop_back();
        Node& current = nodes_[cell];
        if (current.closed == stamp_) continue;
        current.closed = stamp_;
        if (cell == goal) return;

        int cx = cellX(cell), cz = cellZ(cell);
        int count = 0;
        auto tryDir = [&](int ddx, int ddz) {
            dirX[count] = ddx;
            dirZ[count] = ddz;
            ++count;
        };
        if (current.parent < 0) {
            for (int k = 0; k < 8; ++k) tryDir(kDx[k], kDz[k]);
        } else {
            int px = cellX(current.parent), pz = cellZ(current.parent);
            int dx = (cx > px) - (cx < px), dz = (cz > pz) - (cz < pz);
            bool openX = !blocked_[cell + dx], openZ = !blocked_[cell + dz * stride_];
            if (dx != 0 && dz != 0) {
                if (openX) tryDir(dx, 0);
                if (openZ) tryDir(0, dz);
                if (openX && openZ) tryDir(dx, dz);
            } else {
                // Straight: ahead, the two perpendiculars, and the diagonals between them.
                int px0 = dz, pz0 = dx;  // one perpendicular; the other is its negation
                bool ahead = !blocked_[cell + dz * stride_ + dx];
                bool sideA = !blocked_[cell + pz0 * stride_ + px0];
                bool sideB = !blocked_[cell - pz0 * stride_ - px0];
                if (ahead) tryDir(dx, dz);
                if (sideA) tryDir(px0, pz0);
                if (sideB) tryDir(-px0, -pz0);
                if (ahead && sideA) tryDir(dx + px0, dz + pz0);
                if (ahead && sideB) tryDir(dx - px0, dz - pz0);
            }
        }
        for (int i = 0; i < count; ++i) {
            int found = jump(cell, dirX[i], dirZ[i], goal);
            if (found < 0) continue;
            Node& next = nodes_[found];
            if (next.closed == stamp_) continue;
            int fx = cellX(found), fz = cellZ(found);
            float g = current.cost + octile(fx - cx, fz - cz);
            if (next.seen == stamp_ && g >= next.cost) continue;
            next.seen = stamp_;
            next.cost = g;
            next.parent = cell;
            openHeap_.push_back({g + octile(fx - gx, fz - gz) * kHeuristicWeight, found});
            std::push_heap(openHeap_.begin(), openHeap_.end(), later);
        }
    }
}

std::vector<Vec3> NavGrid::findPath(Vec3 from, Vec3 to) {
    std::vector<Vec3> path;
    if (regionsDirty_) updateRegions();

    int start = cellAt(from);
    bool fromOpen = start >= 0 && !blocked_[start];
    if (!fromOpen) start = nearestOpenCell(from, -1);
    if (start < 0) return path;

    int goal = cellAt(to);
    bool toOpen = goal >= 0 && !blocked_[goal];
    if (toOpen) {
        if (region_[goal] != region_[start]) return path;
    } else {
        goal = nearestOpenCell(to, region_[start]);
        if (goal < 0) return path;
    }

    Vec3 startPoint = fromOpen ? from : centerOf(start);
    Vec3 goalPoint = toOpen ? to : centerOf(goal);
    if (!fromOpen) path.push_back(startPoint);
    if (start == goal || gridLineClear(startPoint, goalPoint)) {
        path.push_back(goalPoint);
        return path;
    }
    // Start and goal share a region, so the search always arrives.
    search(start, goal);

    // The jump points, each joined to the next by a straight or diagonal run of open cells.
    cellPath_.clear();
    for (int cell = goal; cell >= 0; cell = nodes_[cell].parent) cellPath_.push_back(cell);
    std::reverse(cellPath_.begin(), cellPath_.end());

    // String-pulling: from each kept point run straight to the farthest jump point that the grid lets
    // it see, and keep the point before the first one it cannot.
    auto pointAt = [&](std::size_t i) {
        if (i == 0) return startPoint;
        if (i + 1 == cellPath_.size()) return goalPoint;
        return centerOf(cellPath_[i]);
    };
    std::size_t last = cellPath_.size() - 1;
    Vec3 anchor = startPoint;
    for (std::size_t i = 1; i < last; ++i) {
        if (!gridLineClear(anchor, pointAt(i + 1))) {
            anchor = pointAt(i);
            path.push_back(anchor);
        }
    }
    path.push_back(goalPoint);
    return path;
}

}  // namespace kit
