// Grid navigation for enemies: blocking by boxes, connected areas, A* over eight neighbours without
// corner cutting, and string-pulling of the cell path by straight lines over open cells.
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

constexpr int kDx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
constexpr int kDz[8] = {0, 0, 1, -1, 1, -1, 1, -1};

float octile(int dx, int dz) {
    dx = std::abs(dx);
    dz = std::abs(dz);
    return static_cast<float>(std::max(dx, dz) - std::min(dx, dz)) +
           kDiagonalCost * static_cast<float>(std::min(dx, dz));
}

}  // namespace

NavGrid::NavGrid(Vec3 minCorner, float cellSize, int width, int depth)
    : minCorner_(minCorner), cellSize_(cellSize), width_(width), depth_(depth) {
    assert(cellSize > 0 && width > 0 && depth > 0 && "a NavGrid needs a positive cell size and cell counts");
    if (!(cellSize_ > 0)) cellSize_ = 1;
    width_ = std::max(width_, 1);
    depth_ = std::max(depth_, 1);
    auto cells = static_cast<std::size_t>(width_) * static_cast<std::size_t>(depth_);
    blocked_.assign(cells, 0);
    region_.assign(cells, -1);
    cost_.assign(cells, 0);
    parent_.assign(cells, -1);
    seenStamp_.assign(cells, 0);
    closedStamp_.assign(cells, 0);
    openHeap_.reserve(cells);
    cellPath_.reserve(cells);
}

std::pair<float, float> NavGrid::toGrid(Vec3 p) const {
    return {(p.x - minCorner_.x) / cellSize_, (p.z - minCorner_.z) / cellSize_};
}

void NavGrid::blockBox(Vec3 center, Vec3 halfExtents, float agentRadius) {
    float grow = std::max(agentRadius, 0.0f);
    auto [x0, z0] = toGrid({center.x - std::fabs(halfExtents.x) - grow, 0, center.z - std::fabs(halfExtents.z) - grow});
    auto [x1, z1] = toGrid({center.x + std::fabs(halfExtents.x) + grow, 0, center.z + std::fabs(halfExtents.z) + grow});
    // Cells whose interior overlaps the grown box; a box edge lying on a cell border leaves that cell open.
    int ix0 = std::max(static_cast<int>(std::floor(x0)), 0);
    int iz0 = std::max(static_cast<int>(std::floor(z0)), 0);
    int ix1 = std::min(static_cast<int>(std::ceil(x1)) - 1, width_ - 1);
    int iz1 = std::min(static_cast<int>(std::ceil(z1)) - 1, depth_ - 1);
    for (int z = iz0; z <= iz1; ++z) {
        for (int x = ix0; x <= ix1; ++x) blocked_[index(x, z)] = 1;
    }
    if (ix0 <= ix1 && iz0 <= iz1) regionsDirty_ = true;
}

bool NavGrid::cellWalkable(int x, int z) const { return open(x, z); }

Vec3 NavGrid::cellCenter(int x, int z) const {
    return {minCorner_.x + (static_cast<float>(x) + 0.5f) * cellSize_, minCorner_.y,
            minCorner_.z + (static_cast<float>(z) + 0.5f) * cellSize_};
}

bool NavGrid::walkable(Vec3 point) const {
    auto [gx, gz] = toGrid(point);
    if (!(gx >= 0 && gz >= 0 && gx < static_cast<float>(width_) && gz < static_cast<float>(depth_))) return false;
    return open(static_cast<int>(gx), static_cast<int>(gz));
}

void NavGrid::updateRegions() {
    std::fill(region_.begin(), region_.end(), -1);
    // Flood fill with the same moves the search allows; cellPath_ serves as the stack.
    int next = 0;
    for (int startCell = 0; startCell < width_ * depth_; ++startCell) {
        if (blocked_[startCell] || region_[startCell] >= 0) continue;
        cellPath_.clear();
        cellPath_.push_back(startCell);
        region_[startCell] = next;
        while (!cellPath_.empty()) {
            int cell = cellPath_.back();
            cellPath_.pop_back();
            int cx = cell % width_, cz = cell / width_;
            for (int k = 0; k < 8; ++k) {
                int nx = cx + kDx[k], nz = cz + kDz[k];
                if (!open(nx, nz)) continue;
                if (k >= 4 && (!open(nx, cz) || !open(cx, nz))) continue;
                int n = index(nx, nz);
                if (region_[n] >= 0) continue;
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
    int cx = std::clamp(static_cast<int>(std::floor(gx)), 0, width_ - 1);
    int cz = std::clamp(static_cast<int>(std::floor(gz)), 0, depth_ - 1);
    int best = -1;
    float bestD2 = 0;
    int maxRing = std::max(width_, depth_);
    for (int r = 0; r <= maxRing; ++r) {
        // No cell of this ring or beyond can be nearer than the best found so far.
        if (best >= 0 && bestD2 <= (static_cast<float>(r) - 0.5f) * (static_cast<float>(r) - 0.5f)) break;
        for (int z = cz - r; z <= cz + r; ++z) {
            if (z < 0 || z >= depth_) continue;
            bool edgeRow = z == cz - r || z == cz + r;
            int step = edgeRow ? 1 : 2 * r;
            for (int x = cx - r; x <= cx + r; x += std::max(step, 1)) {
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
    // must be open, as for a diagonal move.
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

bool NavGrid::search(int start, int goal) {
    if (++stamp_ == 0) {
        std::fill(seenStamp_.begin(), seenStamp_.end(), 0);
        std::fill(closedStamp_.begin(), closedStamp_.end(), 0);
        stamp_ = 1;
    }
    // Min-heap on estimated total cost.
    auto later = [](const OpenEntry& a, const OpenEntry& b) { return a.f > b.f; };
    int gx = goal % width_, gz = goal / width_;
    openHeap_.clear();
    cost_[start] = 0;
    parent_[start] = -1;
    seenStamp_[start] = stamp_;
    openHeap_.push_back({octile(start % width_ - gx, start / width_ - gz) * kHeuristicWeight, start});
    while (!openHeap_.empty()) {
        std::pop_heap(openHeap_.begin(), openHeap_.end(), later);
        int cell = openHeap_.back().cell;
        openHeap_.pop_back();
        if (closedStamp_[cell] == stamp_) continue;
        closedStamp_[cell] = stamp_;
        if (cell == goal) return true;
        int cx = cell % width_, cz = cell / width_;
        for (int k = 0; k < 8; ++k) {
            int nx = cx + kDx[k], nz = cz + kDz[k];
            if (!open(nx, nz)) continue;
            if (k >= 4 && (!open(nx, cz) || !open(cx, nz))) continue;
            int n = index(nx, nz);
            if (closedStamp_[n] == stamp_) continue;
            float g = cost_[cell] + (k >= 4 ? kDiagonalCost : 1.0f);
            if (seenStamp_[n] == stamp_ && g >= cost_[n]) continue;
            seenStamp_[n] = stamp_;
            cost_[n] = g;
            parent_[n] = cell;
            openHeap_.push_back({g + octile(nx - gx, nz - gz) * kHeuristicWeight, n});
            std::push_heap(openHeap_.begin(), openHeap_.end(), later);
        }
    }
    return false;
}

std::vector<Vec3> NavGrid::findPath(Vec3 from, Vec3 to) {
    std::vector<Vec3> path;
    if (regionsDirty_) updateRegions();

    bool fromOpen = walkable(from);
    int start = fromOpen ? -1 : nearestOpenCell(from, -1);
    if (fromOpen) {
        auto [fx, fz] = toGrid(from);
        start = index(static_cast<int>(fx), static_cast<int>(fz));
    }
    if (start < 0) return path;

    bool toOpen = walkable(to);
    int goal = -1;
    if (toOpen) {
        auto [tx, tz] = toGrid(to);
        goal = index(static_cast<int>(tx), static_cast<int>(tz));
        if (region_[goal] != region_[start]) return path;
    } else {
        goal = nearestOpenCell(to, region_[start]);
        if (goal < 0) return path;
    }

    Vec3 startPoint = fromOpen ? from : centerOf(start);
    Vec3 goalPoint = toOpen ? to : centerOf(goal);
    path.reserve(8);
    if (!fromOpen) path.push_back(startPoint);

    if (start == goal || gridLineClear(startPoint, goalPoint)) {
        path.push_back(goalPoint);
        return path;
    }
    if (!search(start, goal)) {
        path.clear();
        return path;
    }

    cellPath_.clear();
    for (int cell = goal; cell >= 0; cell = parent_[cell]) cellPath_.push_back(cell);
    std::reverse(cellPath_.begin(), cellPath_.end());

    // String-pulling: from each kept point run straight to the farthest point of the cell path that
    // the grid lets it see, and keep the point before the first one it cannot.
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
