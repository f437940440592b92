// The shops of the main menu: the gun shop with its six paid guns, the buy panel beside the weapon
// chooser, and the weapon shop in its two variants (from home, and from the level grid).
#pragma once

#include "platform/engine/engine.h"

namespace scenes {

// The gun-shop screen (inactive); the menu's gun panel opens it.
engine::GameObject& buildGunShop(engine::GameObject& canvas);
// The buy panel beside the weapon chooser, on the weapon screen.
void buildCashGunPanel(engine::GameObject& weaponScreen);
// The weapon shop opened from home (returns to home) and the one opened from the level grid.
void buildWeaponShops(engine::GameObject& canvas, engine::GameObject& home, engine::GameObject& levelGrid);

}  // namespace scenes
