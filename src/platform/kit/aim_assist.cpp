// Finding the enemy that aim assist draws the view toward.
#include "platform/kit/aim_assist.h"

#include <cmath>

#include "platform/engine/engine.h"
#include "platform/kit/enemy_controller.h"
#include "platform/kit/mission_world.h"
#include "platform/kit/player_controller.h"

namespace kit {

namespace {
// Picks the living enemy in range whose chest needs the smallest turn from the current aim, not
// the closest by distance, and returns that turn.
constexpr float kChestHeight = 1.3f;

}  // namespace

std::optional<engine::Vec2> aimAssistTurn(const PlayerController& player) {
    const engine::Engine& e = player.engine();
    const engine::Vec3 from = player.aimOrigin();
    const MissionWorld* world = MissionWorld::of(e);
    std::optional<engine::Vec2> best;
    for (EnemyController* enemy : e.findObjectsOfType<EnemyController>()) {
        if (!isLivingEnemy(enemy)) continue;
        const engine::Vec3 at = enemy->transform().position() + engine::Vec3{0, kChestHeight, 0};
        const engine::Vec3 d = at - from;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        // Almost straight above or below, the bearing swings widely with tiny moves, so such an
        // enemy is skipped.
        if (flat < 0.5f || engine::distance(at, from) > tuning::kAssistRange) continue;
        // Wrapping keeps the yaw turn short across north: bearing 2 less yaw 358 is -356, which
        // becomes 4 and fits the cone.
        const engine::Vec2 turn{
            engine::wrapDegrees(std::atan2(d.x, d.z) * engine::kRadToDeg - player.yawDegrees()),
            std::atan2(d.y, flat) * engine::kRadToDeg - player.pitchDegrees()};
        if (turn.length() > tuning::kAssistConeDegrees || (best && turn.length() >= best->length())) continue;
        // Checked before best is set, so an enemy behind cover never displaces a visible one.
        if (!clearShot(world, from, at)) continue;
        best = turn;
    }
    return best;
}

}  // namespace kit
