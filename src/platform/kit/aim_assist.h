// Where aim assist draws the view: the nearest living enemy that the player can see near the aim.
#pragma once

#include <optional>

#include "platform/engine/math.h"

namespace kit {

class PlayerController;

namespace tuning {
// How far from the aim (degrees) an enemy draws the view, and how far away it may stand (metres).
constexpr float kAssistConeDegrees = 7;
constexpr float kAssistRange = 90;
}  // namespace tuning

// The turn (degrees, x yaw right, y pitch up) that puts the player's aim on the chest of the nearest
// living enemy within the assist cone and range, with a clear line from the aim; none when there is none.
std::optional<engine::Vec2> aimAssistTurn(const PlayerController& player);

}  // namespace kit
