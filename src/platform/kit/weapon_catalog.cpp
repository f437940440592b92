// The weapon table. Prices rise along the chooser except for the free pistol at index 1; every gun is
// tuned so that a careful player can clear three level-160 enemies at its own fighting distance.
#include "platform/kit/weapon_catalog.h"

namespace kit {

namespace {

constexpr std::array<WeaponSpec, kWeaponCount> kWeapons{{
    {.tag = "SMG", .price = 3000, .damage = 16, .fireInterval = 0.085f, .magazineSize = 30,
     .reloadTime = 1.8f, .spreadDegrees = 1.5f, .range = 30, .pellets = 1, .scopeFirstPerson = false,
     .aimZoom = 0.85f},
    {.tag = "Pistol", .price = 0, .damage = 25, .fireInterval = 0.3f, .magazineSize = 12,
     .reloadTime = 1.4f, .spreadDegrees = 1.0f, .range = 40, .pellets = 1, .scopeFirstPerson = false,
     .aimZoom = 0.85f},
    {.tag = "Shotgun", .price = 5000, .damage = 15, .fireInterval = 0.8f, .magazineSize = 6,
     .reloadTime = 2.4f, .spreadDegrees = 2.2f, .range = 20, .pellets = 10, .scopeFirstPerson = false,
     .aimZoom = 0.9f},
    {.tag = "AK47", .price = 10000, .damage = 30, .fireInterval = 0.11f, .magazineSize = 30,
     .reloadTime = 2.3f, .spreadDegrees = 1.4f, .range = 60, .pellets = 1, .scopeFirstPerson = false,
     .aimZoom = 0.75f},
    {.tag = "M4", .price = 15000, .damage = 26, .fireInterval = 0.09f, .magazineSize = 30,
     .reloadTime = 2.0f, .spreadDegrees = 1.1f, .range = 65, .pellets = 1, .scopeFirstPerson = false,
     .aimZoom = 0.7f},
    {.tag = "Sniper", .price = 20000, .damage = 100, .fireInterval = 1.0f, .magazineSize = 5,
     .reloadTime = 2.6f, .spreadDegrees = 0.1f, .range = 160, .pellets = 1, .scopeFirstPerson = true,
     .aimZoom = 0.25f},
    {.tag = "LMG", .price = 25000, .damage = 28, .fireInterval = 0.075f, .magazineSize = 100,
     .reloadTime = 4.5f, .spreadDegrees = 1.8f, .range = 70, .pellets = 1, .scopeFirstPerson = false,
     .aimZoom = 0.75f},
}};

constexpr int kFreeWeaponIndex = 1;
static_assert(kWeapons[kFreeWeaponIndex].price == 0, "the free gun sits at chooser index 1");

}  // namespace

const std::array<WeaponSpec, kWeaponCount>& weapons() { return kWeapons; }

const WeaponSpec* weaponByTag(std::string_view tag) {
    for (const WeaponSpec& w : kWeapons) {
        if (w.tag == tag) return &w;
    }
    return nullptr;
}

int defaultWeaponIndex() { return kFreeWeaponIndex; }

}  // namespace kit
