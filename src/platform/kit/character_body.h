// The upright capsule a character (the player or an enemy) stands in: it blocks shots and touches
// triggers, and is moved by the kit, not by the static geometry's rules.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/physics.h"

namespace kit {

// Heights above a character's feet that the sight and aim rules use, for the enemies, the player and
// the bot that plays the player alike.
constexpr float kPlayerEyeHeight = 1.6f;
constexpr float kPlayerCrouchEyeHeight = 1.0f;
constexpr float kPlayerChestHeight = 1.3f;
constexpr float kPlayerCrouchChestHeight = 0.8f;
constexpr float kEnemyEyeHeight = 1.6f;
constexpr float kEnemyChestHeight = 1.1f;

inline engine::Collider& addCharacterBody(engine::GameObject& o, float radius, float height = 1.8f) {
    auto& c = o.addComponent<engine::Collider>();
    c.shape = engine::ColliderShape::Capsule;
    c.center = {0, height / 2, 0};
    c.radius = radius;
    c.height = height;
    c.dynamicBody = true;
    c.isStatic = false;
    return c;
}

}  // namespace kit
