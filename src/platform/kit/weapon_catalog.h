// The seven guns of the weapon chooser, in chooser order, with the numbers the kit fires them by.
#pragma once

#include <array>
#include <string_view>

namespace kit {

struct WeaponStats {
    // The gun's name; also the string saved under "Weapon" and the tag of its chooser display object.
    std::string_view tag;
    // Health taken from a target per pellet that hits (targets have 100 health).
    float damage = 0;
    // Seconds between two shots.
    float fireInterval = 0;
    int magazineSize = 0;
    // Seconds to refill the whole magazine.
    float reloadTime = 0;
    // Largest angle in degrees between the aim and a pellet.
    float spreadDegrees = 0;
    // Metres beyond which a shot hits nothing.
    float range = 0;
    int pellets = 1;
    // Aiming with this gun switches the camera to a first-person scope view.
    bool scopeFirstPerson = false;
    // Camera field of view while aiming, as a factor of the normal field of view.
    float aimZoom = 1;
};

constexpr int kWeaponCount = 7;

const std::array<WeaponStats, kWeaponCount>& weapons();
// The gun with exactly this tag, or nullptr when no gun has it.
const WeaponStats* weaponByTag(std::string_view tag);
// Chooser index of the free gun, the one every player owns.
int defaultWeaponIndex();

}  // namespace kit
