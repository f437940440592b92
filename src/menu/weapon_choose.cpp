// Weapon chooser: wrap-around stepping, the kit's saved weapon choice, and the menu hand-off.
#include "menu/weapon_choose.h"

#include "events/events.h"
#include "platform/engine/engine.h"
#include "state/keys.h"

void WeaponChoose::OnNext() {
    int n = static_cast<int>(weapons.size());
    ++weaponIndex;
    if (weaponIndex >= n) weaponIndex = 0;
    UpdateInfo();
    Events::MenuClickSound.call();
    engine().prefs().setInt(state::keys::Gunz, weaponIndex);
}

void WeaponChoose::OnPrevious() {
    int n = static_cast<int>(weapons.size());
    // With no weapons there is no last position; staying at 0 keeps "Gunz" a valid gun number.
    weaponIndex = weaponIndex == 0 ? (n > 0 ? n - 1 : 0) : weaponIndex - 1;
    UpdateInfo();
    Events::MenuClickSound.call();
    engine().prefs().setInt(state::keys::Gunz, weaponIndex);
}

void WeaponChoose::OnPlay() {
    Events::MenuClickSound.call();
    engine().prefs().setInt(state::keys::weaponz, 10);
    hide();
}

void WeaponChoose::OnBack() {
    Events::MenuClickSound.call();
    Events::RequestMenu.call();
    hide();
}

void WeaponChoose::OnStartShowing() {
    UpdateInfo();
}

void WeaponChoose::UpdateInfo() {
    // A position outside the list (set wrongly on the scene object) shows nothing rather than crashing.
    if (weaponIndex < 0 || weaponIndex >= static_cast<int>(weapons.size())) return;
    engine::GameObject* shown = weapons[static_cast<size_t>(weaponIndex)].get();
    if (shown) {
        if (infoText) infoText->text = shown->tag();
        // The kit's player controller equips the weapon named here.
        engine().prefs().setString(state::keys::Weapon, shown->tag());
    }
    for (size_t i = 0; i < weapons.size(); ++i)
        if (engine::GameObject* w = weapons[i].get()) w->setActive(static_cast<int>(i) == weaponIndex);
}

void WeaponChoose::follow(bool on) {
    Events::RequestMenuWeapon.follow(on, this, &kit::CanvasElement::show);
}
