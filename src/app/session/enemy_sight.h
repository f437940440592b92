// What the player knows of the enemies: an enemy counts as seen once it was on screen with a clear
// line from the camera, or fired at the player. Markers go only over enemies in sight now (or firing);
// the three seen last get an arrow at the screen's edge while they are out of sight.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/frame_output.h"
#include "platform/engine/handle.h"
#include "platform/kit/enemy_controller.h"

namespace app {

class EnemySight {
public:
    // An enemy that fired within this many seconds is firing at the player.
    static constexpr double kFiringSeconds = 1.5;
    static constexpr size_t kArrows = 3;

    struct Marked {
        kit::EnemyController* enemy;
        bool inSight;  // a marker over its head; otherwise an arrow at the edge
    };

    // Looks again through this frame's camera; forgets everything when the mission changes.
    void update(engine::Engine& engine, const engine::CameraView& view);
    // The enemies to mark now: those in sight or firing, then the last three seen that are out of sight.
    std::vector<Marked> marked() const;
    bool seen(const kit::EnemyController* enemy) const;
    // Seen in this frame's view (or firing while on screen).
    bool inSight(const kit::EnemyController* enemy) const;

private:
    struct Known {
        engine::Handle<kit::EnemyController> enemy;
        int64_t lastSeenFrame = -1;
        bool inSight = false;
    };
    std::vector<Known> known_;
    int scene_ = -1;
    int64_t frame_ = 0;
};

}  // namespace app
