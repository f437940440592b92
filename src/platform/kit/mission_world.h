// The static geometry of a mission scene as the kit's movement, sight and navigation rules see it:
// axis-aligned boxes and a navigation grid, gathered once when the scene starts.
#pragma once

#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "platform/kit/nav_grid.h"
#include "platform/kit/obstacle.h"

namespace kit {

class MissionWorld : public engine::Component {
public:
    // The world of the scene running in `engine`; null when that scene has none.
    static MissionWorld* of(const engine::Engine& engine);
    engine::Vec3 minCorner{-60, 0, -60};
    engine::Vec3 maxCorner{60, 0, 60};
    float cellSize = 1.0f;
    float agentRadius = 0.4f;

    const std::vector<Obstacle>& obstacles() const { return obstacles_; }
    NavGrid& nav() { return *nav_; }
    // Rebuilds the obstacle list and the grid from every active static box collider.
    void rebuild();

    void awake() override;
    void start() override;
    void onDestroy() override;

private:
    std::vector<Obstacle> obstacles_;
    std::unique_ptr<NavGrid> nav_;
};

// Whether a shot (or a look) from `from` reaches `to` past the mission's boxes; with no mission world
// nothing stands in the way.
bool clearShot(const MissionWorld* world, engine::Vec3 from, engine::Vec3 to);

}  // namespace kit
