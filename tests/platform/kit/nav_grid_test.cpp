// Tests of the enemies' navigation grid: blocking, paths round walls, unreachable goals, goals inside
// obstacles, no squeezing between diagonal blocks, and straight runs after smoothing.
#include "platform/kit/nav_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <queue>
#include <random>
#include <utility>
#include <vector>

namespace kit {
namespace {

using engine::Vec3;

constexpr float kAgentRadius = 0.4f;

// A 40 m x 40 m yard of 1 m cells from (-20, 0, -20).
class NavGridTest : public ::testing::Test {
protected:
    NavGrid grid{{-20, 0, -20}, 1.0f, 40, 40};

    // Every point along every leg of the walk lies over open cells.
    void expectWalkable(Vec3 from, const std::vector<Vec3>& path) {
        Vec3 at = from;
        for (Vec3 next : path) {
            for (int i = 0; i <= 50; ++i) {
                Vec3 p = lerp(at, next, i / 50.0f);
                if (i > 0 || at != from || grid.walkable(from)) {
                    EXPECT_TRUE(grid.walkable(p)) << "at " << p.x << ", " << p.z;
                }
            }
            at = next;
        }
    }

    static float length(Vec3 from, const std::vector<Vec3>& path) {
        float total = 0;
        for (Vec3 p : path) {
            total += distance(from.flat(), p.flat());
            from = p;
        }
        return total;
    }
};

TEST_F(NavGridTest, BlockedCellsCoverTheBoxGrownByTheAgent) {
    grid.blockBox({0.5f, 1, 0.5f}, {0.5f, 1, 0.5f}, 0);  // exactly cell (20, 20)
    EXPECT_FALSE(grid.cellWalkable(20, 20));
    EXPECT_TRUE(grid.cellWalkable(21, 20));
    EXPECT_TRUE(grid.cellWalkable(19, 20));

    grid.blockBox({5.5f, 1, 0.5f}, {0.1f, 1, 0.1f}, 0.35f);  // a post grown to just under a cell
    EXPECT_FALSE(grid.cellWalkable(25, 20));
    EXPECT_TRUE(grid.cellWalkable(24, 20));
    EXPECT_TRUE(grid.cellWalkable(26, 20));

    grid.blockBox({10, 1, 10}, {0.05f, 1, 0.05f}, 0.1f);  // thin post on a cell corner touches four cells
    for (auto [x, z] : {std::pair{29, 29}, {30, 29}, {29, 30}, {30, 30}})
        EXPECT_FALSE(grid.cellWalkable(x, z));

    EXPECT_FALSE(grid.walkable({0.5f, 0, 0.5f}));
    EXPECT_TRUE(grid.walkable({1.5f, 7, 0.5f}));
    EXPECT_FALSE(grid.walkable({-20.5f, 0, 0}));
    EXPECT_FALSE(grid.walkable({0, 0, 20.0f}));
    EXPECT_FALSE(grid.cellWalkable(-1, 0));
    EXPECT_FALSE(grid.cellWalkable(0, 40));
}

TEST_F(NavGridTest, OpenGroundIsOneStraightRun) {
    // Ends on cell borders and corners included: they touch no cell beyond their own.
    const std::pair<Vec3, Vec3> runs[] = {{{-15.2f, 0, -12.7f}, {14.1f, 0, 9.3f}},
                                          {{13.5f, 0, 11.5f}, {0, 0, 15}},
                                          {{0, 0, 0}, {7, 0, 3}},
                                          {{-19.9f, 0, -19.9f}, {19.9f, 0, 5}},
                                          {{3, 0, -4.5f}, {3, 0, 8.5f}}};
    grid.blockBox({0, 1, 10}, {12, 1, 1}, 0);  // a block just beside the second run
    for (auto [from, to] : runs) {
        std::vector<Vec3> path = grid.findPath(from, to);
        ASSERT_EQ(path.size(), 1u) << from.x << "," << from.z << " to " << to.x << "," << to.z;
        EXPECT_EQ(path.front(), to);
    }
}

TEST_F(NavGridTest, GoesRoundAWall) {
    // Wall across z = 0 from x = -10 to x = 10.
    grid.blockBox({0, 1.5f, 0}, {10, 1.5f, 0.2f}, kAgentRadius);
    Vec3 from{2.3f, 0, -6.5f}, to{-1.5f, 0, 6.5f};
    std::vector<Vec3> path = grid.findPath(from, to);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), to);
    expectWalkable(from, path);
    // Round one end of the wall, and no longer than a loose bound on that detour.
    bool pastAnEnd = false;
    for (Vec3 p : path) pastAnEnd |= p.x >= 10.4f || p.x <= -10.4f;
    EXPECT_TRUE(pastAnEnd);
    float detour = distance(from, {-11, 0, -0.5f}) + distance({-11, 0, 0.5f}, to);
    EXPECT_LT(length(from, path), detour + 3.0f);
    // Smoothing leaves only the corners, not every cell.
    EXPECT_LE(path.size(), 4u);
}

TEST_F(NavGridTest, FindsTheWayThroughAMaze) {
    // Three walls with gaps at alternating ends.
    grid.blockBox({-4, 1, -10}, {16, 1, 0.3f}, kAgentRadius);  // gap at the east end
    grid.blockBox({4, 1, 0}, {16, 1, 0.3f}, kAgentRadius);     // gap at the west end
    grid.blockBox({-4, 1, 10}, {16, 1, 0.3f}, kAgentRadius);   // gap at the east end
    Vec3 from{0, 0, -15}, to{0, 0, 15};
    std::vector<Vec3> path = grid.findPath(from, to);
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), to);
    expectWalkable(from, path);
    EXPECT_GT(length(from, path), 3 * 24.0f);
}

TEST_F(NavGridTest, UnreachableGoalGivesNoPath) {
    // A closed pen round (10, 10).
    grid.blockBox({10, 1, 6}, {4.2f, 1, 0.2f}, kAgentRadius);
    grid.blockBox({10, 1, 14}, {4.2f, 1, 0.2f}, kAgentRadius);
    grid.blockBox({6, 1, 10}, {0.2f, 1, 4.2f}, kAgentRadius);
    grid.blockBox({14, 1, 10}, {0.2f, 1, 4.2f}, kAgentRadius);
    EXPECT_TRUE(grid.findPath({-10, 0, -10}, {10, 0, 10}).empty());
    EXPECT_TRUE(grid.findPath({10, 0, 10}, {-10, 0, -10}).empty());
    // Inside the pen it is still open.
    EXPECT_EQ(grid.findPath({9, 0, 9}, {11, 0, 11}).size(), 1u);
}

TEST_F(NavGridTest, NoSqueezingBetweenDiagonalBlocks) {
    // Two blocked cells touching at one corner, (20, 21) and (21, 20).
    grid.blockBox({0.5f, 1, 1.5f}, {0.5f, 1, 0.5f}, 0);
    grid.blockBox({1.5f, 1, 0.5f}, {0.5f, 1, 0.5f}, 0);
    Vec3 from = grid.cellCenter(20, 20), to = grid.cellCenter(21, 21);
    std::vector<Vec3> path = grid.findPath(from, to);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), to);
    expectWalkable(from, path);
    EXPECT_GT(length(from, path), 3.0f);
}

TEST_F(NavGridTest, GoalInsideAnObstacleEndsAtTheNearestOpenCell) {
    grid.blockBox({0, 1, 0}, {3, 1, 3}, 0);  // cells 17..22 blocked in both directions
    Vec3 from{-15, 0, 0.5f};
    std::vector<Vec3> path = grid.findPath(from, {-2.5f, 0, 0.5f});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), grid.cellCenter(16, 20));
    expectWalkable(from, path);

    // Off the grid counts the same way.
    path = grid.findPath(from, {-30, 0, 0.5f});
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(path.back(), grid.cellCenter(0, 20));
}

TEST_F(NavGridTest, GoalInObstacleUsesAnOpenCellThatCanBeReached) {
    // The pen's wall is blocked; its nearest open cell is inside the pen, which `from` cannot reach.
    grid.blockBox({10, 1, 6}, {4.2f, 1, 0.2f}, kAgentRadius);
    grid.blockBox({10, 1, 14}, {4.2f, 1, 0.2f}, kAgentRadius);
    grid.blockBox({6, 1, 10}, {0.2f, 1, 4.2f}, kAgentRadius);
    grid.blockBox({14, 1, 10}, {0.2f, 1, 4.2f}, kAgentRadius);
    std::vector<Vec3> path = grid.findPath({-10, 0, -10}, {10.5f, 0, 6.2f});
    ASSERT_FALSE(path.empty());
    EXPECT_LT(path.back().z, 6.0f);
    EXPECT_TRUE(grid.walkable(path.back()));
}

TEST_F(NavGridTest, StartInsideAnObstacleLeavesItFirst) {
    grid.blockBox({0, 1, 0}, {0.2f, 1, 10}, kAgentRadius);
    Vec3 from{0.45f, 0, 0};  // pressed against the wall, inside its grown cells
    ASSERT_FALSE(grid.walkable(from));
    std::vector<Vec3> path = grid.findPath(from, {8, 0, 0});
    ASSERT_GE(path.size(), 2u);
    EXPECT_TRUE(grid.walkable(path.front()));
    EXPECT_LT(distance(path.front(), from), 1.2f);
    expectWalkable(path.front(), {path.begin() + 1, path.end()});
}

TEST_F(NavGridTest, RepeatedSearchesGiveTheSameAnswer) {
    grid.blockBox({0, 1.5f, 0}, {10, 1.5f, 0.2f}, kAgentRadius);
    std::vector<Vec3> first = grid.findPath({2, 0, -6}, {-1, 0, 6});
    std::vector<Vec3> other = grid.findPath({-15, 0, 12}, {15, 0, -12});
    EXPECT_EQ(grid.findPath({2, 0, -6}, {-1, 0, 6}), first);
    EXPECT_EQ(grid.findPath({-15, 0, 12}, {15, 0, -12}), other);
    // Walls added later count from the next search on: this one cuts the yard in two.
    grid.blockBox({0, 1.5f, 0}, {20, 1.5f, 0.2f}, kAgentRadius);
    EXPECT_TRUE(grid.findPath({2, 0, -6}, {-1, 0, 6}).empty());
}

// Shortest 8-neighbour cost in cells from one cell to every other, with the same no-corner-cutting
// rule, for checking the grid's own search on random yards.
std::vector<float> referenceCosts(const NavGrid& g, int sx, int sz) {
    const int w = g.width(), d = g.depth();
    std::vector<float> cost(static_cast<std::size_t>(w * d), std::numeric_limits<float>::infinity());
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    cost[sz * w + sx] = 0;
    open.push({0, sz * w + sx});
    while (!open.empty()) {
        auto [c, cell] = open.top();
        open.pop();
        if (c > cost[cell]) continue;
        int x = cell % w, z = cell / w;
        for (int dz = -1; dz <= 1; ++dz) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dz == 0) || !g.cellWalkable(x + dx, z + dz)) continue;
                if (dx != 0 && dz != 0 && (!g.cellWalkable(x + dx, z) || !g.cellWalkable(x, z + dz)))
                    continue;
                float next = c + (dx != 0 && dz != 0 ? std::sqrt(2.0f) : 1.0f);
                int n = (z + dz) * w + (x + dx);
                if (next < cost[n]) {
                    cost[n] = next;
                    open.push({next, n});
                }
            }
        }
    }
    return cost;
}

// The octile length of a walk in cells: what the grid's eight moves would cost along each leg.
float octileLength(const NavGrid& g, Vec3 from, const std::vector<Vec3>& path) {
    float total = 0;
    for (Vec3 next : path) {
        float dx = std::fabs(next.x - from.x) / g.cellSize(), dz = std::fabs(next.z - from.z) / g.cellSize();
        total += std::max(dx, dz) - std::min(dx, dz) + std::sqrt(2.0f) * std::min(dx, dz);
        from = next;
    }
    return total;
}

// Random yards of two kinds: a few boxes of many sizes, and single cells scattered all over, where
// routes that only look as short under a wrong diagonal cost go a different way round the blocks.
struct Yard {
    const char* kind;
    int count, width, depth;
    float cellSize;
    std::function<void(NavGrid&, std::mt19937&)> block;
};

TEST(NavGridRandomTest, AgreesWithAPlainShortestPathSearch) {
    const Yard yards[] = {
        {"boxes", 20, 30, 24, 0.5f,
         [](NavGrid& g, std::mt19937& rng) {
             for (int b = 0; b < 25; ++b) {
                 Vec3 c{static_cast<float>(rng() % 150) / 10.0f, 1, static_cast<float>(rng() % 120) / 10.0f};
                 Vec3 h{0.1f + static_cast<float>(rng() % 20) / 10.0f, 1,
                        0.1f + static_cast<float>(rng() % 20) / 10.0f};
                 g.blockBox(c, h, 0.2f);
             }
         }},
        {"scattered cells", 12, 16, 16, 1.0f,
         [](NavGrid& g, std::mt19937& rng) {
             for (int z = 0; z < g.depth(); ++z)
                 for (int x = 0; x < g.width(); ++x)
                     if (rng() % 100 < 15) g.blockBox(g.cellCenter(x, z), {0.5f, 1, 0.5f}, 0);
         }},
    };
    std::mt19937 rng(20240611);
    for (const Yard& kind : yards) {
        for (int yard = 0; yard < kind.count; ++yard) {
            NavGrid grid({0, 0, 0}, kind.cellSize, kind.width, kind.depth);
            kind.block(grid, rng);
            for (int trial = 0; trial < 15; ++trial) {
                int sx = static_cast<int>(rng() % kind.width), sz = static_cast<int>(rng() % kind.depth);
                int tx = static_cast<int>(rng() % kind.width), tz = static_cast<int>(rng() % kind.depth);
                if (!grid.cellWalkable(sx, sz) || !grid.cellWalkable(tx, tz)) continue;
                SCOPED_TRACE(::testing::Message() << kind.kind << " yard " << yard << " from " << sx << ","
                                                  << sz << " to " << tx << "," << tz);
                float best = referenceCosts(grid, sx, sz)[tz * kind.width + tx];
                Vec3 from = grid.cellCenter(sx, sz), to = grid.cellCenter(tx, tz);
                std::vector<Vec3> path = grid.findPath(from, to);
                if (std::isinf(best)) {
                    EXPECT_TRUE(path.empty());
                    continue;
                }
                ASSERT_FALSE(path.empty());
                EXPECT_EQ(path.back(), to);
                Vec3 at = from;
                for (Vec3 next : path) {
                    for (int i = 1; i <= 40; ++i) EXPECT_TRUE(grid.walkable(lerp(at, next, i / 40.0f)));
                    at = next;
                }
                // Straightening a shortest grid route only cuts its corners, so even counted in the
                // grid's own moves the walk is no longer than the shortest route; a longer route round
                // the blocks is not.
                EXPECT_LE(octileLength(grid, from, path), best + 1e-3f);
            }
        }
    }
}

}  // namespace
}  // namespace kit
