// Character movement against the scene's static boxes: walking, running, crouching, jumping, falling,
// sliding along walls and stepping onto low crates. Shared by the player and the enemies.
#pragma once

#include <span>

#include "platform/engine/math.h"
#include "platform/kit/obstacle.h"

namespace kit {

// Slower than this over the ground a soldier stands: no stride, no footsteps.
inline constexpr float kMovingSpeed = 0.3f;

struct CharacterState {
    engine::Vec3 position;  // feet
    engine::Vec3 velocity;
    bool grounded = false;
    bool crouching = false;
};

struct MoveParams {
    float walkSpeed = 3.5f, runSpeed = 6.5f, crouchSpeed = 1.8f, jumpSpeed = 5.5f, gravity = -18.0f,
          radius = 0.35f, height = 1.8f, crouchHeight = 1.1f;
    // Boxes whose top is at most this far above the feet are stepped onto instead of blocking.
    float stepHeight = 0.35f;
};

// Advances the character by `dt` seconds. The character is an upright capsule of `radius`, as tall as
// `height` (or `crouchHeight` while crouching), tested against the boxes as a cylinder so that it
// stands flat on their tops. `wishDirWorld` is the wanted horizontal direction (length up to 1; its
// vertical part is ignored); the horizontal speed follows it at once, on the ground and in the air.
// A jump starts only from the ground. Standing up is refused, and the character stays crouched, while
// a box leaves no headroom. Long steps are split so that nothing is passed through at dt up to 0.1 s.
void stepCharacter(CharacterState& state, const MoveParams& params, engine::Vec3 wishDirWorld, bool run,
                   bool jump, float dt, std::span<const Obstacle> boxes, float groundY = 0);

// Pushes an upright capsule with its feet at `feet` sideways out of every box it overlaps and returns
// the corrected feet position. Boxes entirely below the feet or above the head are ignored.
engine::Vec3 resolveCapsule(engine::Vec3 feet, float radius, float height, std::span<const Obstacle> boxes);

}  // namespace kit
