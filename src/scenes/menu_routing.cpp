// Routing in the main menu: what its screens ask of the chooser and the sound player.
#include "scenes/menu_routing.h"

#include "events/events.h"
#include "menu/bgsoundscript.h"
#include "menu/mainmenu.h"
#include "menu/weapon_choose.h"

namespace scenes {

void ShowChooserOnEnable::onEnable() {
    Events::RequestMenuWeapon.call();
}

void MenuRequestRouter::follow(bool on) {
    Events::RequestMenu.follow(on, this, &MenuRequestRouter::onRequestMenu);
    Events::MenuClickSound.follow(on, this, &MenuRequestRouter::onMenuClickSound);
}

void MenuRequestRouter::onRequestMenu() {
    if (menu) menu->backfromGunSelection();
}

void MenuRequestRouter::onMenuClickSound() {
    Bgsoundscript::click();
}

}  // namespace scenes
