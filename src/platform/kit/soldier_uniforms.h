// How one soldier is dressed: uniform, vest, headgear, skin and gun. Enemies wear the uniform the game
// issues their squad with small differences of their own, all drawn from the enemy's number, so that a
// squad is not a set of clones and every run dresses it alike.
#pragma once

#include <cstdint>

#include "platform/engine/ui.h"

namespace kit {

enum class Headgear : uint8_t { Helmet, Cap, Beanie };

struct SoldierLook {
    engine::Color shirt{0.3f, 0.34f, 0.22f, 1}, trousers{0.28f, 0.3f, 0.2f, 1};
    engine::Color vest{0.2f, 0.22f, 0.16f, 1}, gear{0.14f, 0.14f, 0.12f, 1};
    engine::Color skin{0.8f, 0.62f, 0.48f, 1}, boots{0.1f, 0.09f, 0.08f, 1};
    engine::Color hat{0.22f, 0.25f, 0.17f, 1};
    Headgear headgear = Headgear::Helmet;
    bool backpack = false, gloves = true;
    int gun = 3;  // chooser index of the gun carried when the soldier's controller does not say
};

// The colours a squad is issued, and the number that varies how each of its soldiers wears them (two
// squads in the same colours would still differ man for man).
struct Uniform {
    engine::Color shirt, trousers, vest, hat;
    uint32_t variety = 0;
};

// The enemy with this number in a squad that wears `uniform`.
SoldierLook enemyLook(const Uniform& uniform, int index);
// The player's own kit: woodland green with a tan vest, so that it stands apart from every enemy.
SoldierLook playerLook();
// A figure in plain colours (menus): one uniform colour, its skin.
SoldierLook plainLook(engine::Color uniform, engine::Color skin);

}  // namespace kit
