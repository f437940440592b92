// The weapon table, in chooser order, the free pistol at index 1 (the gun shop sets the prices); every
// gun is tuned so that a careful player can clear three level-160 enemies at its own fighting distance.
#include "platform/kit/weapon_catalog.h"

namespace kit {

namespace {

// clang-format off
constexpr std::array<WeaponStats, kWeaponCount> kWeapons{{
    // tag       damage interval mag reload spread range pellets scope  zoom
    {"SMG",      16,    0.085f,  30, 1.8f,  1.5f,  30,   1,      false, 0.85f},
    {"Pistol",   25,    0.3f,    12, 1.4f,  1.0f,  40,   1,      false, 0.85f},
    {"Shotgun",  15,    0.8f,    6,  2.4f,  2.2f,  20,   10,     false, 0.9f},
    {"AK47",     30,    0.11f,   30, 2.3f,  1.4f,  60,   1,      false, 0.75f},
    {"M4",       26,    0.09f,   30, 2.0f,  1.1f,  65,   1,      false, 0.7f},
    {"Sniper",   100,   1.0f,    5,  2.6f,  0.1f,  160,  1,      true,  0.25f},
    {"LMG",      28,    0.075f,  100, 4.5f, 1.8f,  70,   1,      false, 0.75f},
}};
// clang-format on

constexpr int kFreeWeaponIndex = 1;

}  // namespace

const std::array<WeaponStats, kWeaponCount>& weapons() {
    return kWeapons;
}

const WeaponStats* weaponByTag(std::string_view tag) {
    for (const WeaponStats& w : kWeapons) {
        if (w.tag == tag) return &w;
    }
    return nullptr;
}

int defaultWeaponIndex() {
    return kFreeWeaponIndex;
}

}  // namespace kit
