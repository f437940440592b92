// The enemies' walkable map of a scene: a grid of cells on the ground plane, with A* paths between
// points, smoothed to straight runs wherever the grid allows.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/engine/math.h"

namespace kit {

class NavGrid {
public:
    // Cells are `cellSize` square, `width` along x and `depth` along z from `minCorner`.
    NavGrid(engine::Vec3 minCorner, float cellSize, int width, int depth);

    // Marks every cell that overlaps the box, grown on the ground plane by `agentRadius`, as blocked.
    void blockBox(engine::Vec3 center, engine::Vec3 halfExtents, float agentRadius);

    // Whether the point lies over an open cell of the grid (its height is ignored).
    bool walkable(engine::Vec3 point) const;

    // Waypoints from `from` to `to`, not including `from`; empty when `to` cannot be reached. Corners
    // lie at cell centres on the grid's plane; the last waypoint is `to` itself when it is walkable.
    // A `to` over a blocked cell or off the grid is replaced by the nearest walkable cell that `from`
    // can reach; a `from` over a blocked cell starts from its nearest walkable cell, which then comes
    // first in the path. Reuses the grid's own buffers, so one grid serves one thread.
    std::vector<engine::Vec3> findPath(engine::Vec3 from, engine::Vec3 to);

    int width() const { return width_; }
    int depth() const { return depth_; }
    float cellSize() const { return cellSize_; }
    bool cellWalkable(int x, int z) const;
    engine::Vec3 cellCenter(int x, int z) const;

private:
    // Cells are stored with a one-cell blocked border, so neighbours never need a bounds test.
    struct Node {
        float cost;
        int parent;
        std::uint32_t seen;    // search stamp at which cost and parent were last set
        std::uint32_t closed;  // search stamp at which the cell was expanded
    };
    struct OpenEntry {
        float f;
        int cell;
    };

    int index(int x, int z) const { return (z + 1) * stride_ + (x + 1); }
    int cellX(int cell) const { return cell % stride_ - 1; }
    int cellZ(int cell) const { return cell / stride_ - 1; }
    bool open(int x, int z) const {
        return x >= 0 && z >= 0 && x < width_ && z < depth_ && !blocked_[index(x, z)];
    }
    // Point in cell units relative to the grid's corner.
    std::pair<float, float> toGrid(engine::Vec3 p) const;
    // The cell under a point, or -1 when the point is off the grid.
    int cellAt(engine::Vec3 p) const;
    engine::Vec3 centerOf(int cell) const { return cellCenter(cellX(cell), cellZ(cell)); }
    void updateRegions();
    int nearestOpenCell(engine::Vec3 p, int region) const;
    bool gridLineClear(engine::Vec3 a, engine::Vec3 b) const;
    // The first cell from `cell` along (dx, dz) where a search must stop and look around, or -1.
    int jump(int cell, int dx, int dz, int goal) const;
    void search(int start, int goal);

    engine::Vec3 minCorner_;
    float cellSize_;
    int width_;
    int depth_;
    int stride_;
    int offsets_[8];
    std::vector<std::uint8_t> blocked_;
    // Connected open areas, so unreachable goals are refused without a search.
    std::vector<int> region_;
    bool regionsDirty_ = true;

    // Search buffers, kept between calls; a node's entries count only when its stamp is current.
    std::vector<Node> nodes_;
    std::uint32_t stamp_ = 0;
    std::vector<OpenEntry> openHeap_;
    std::vector<int> cellPath_;
};

}  // namespace kit
