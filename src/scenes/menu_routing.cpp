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

void MenuRequestRouter::awake() {
    Events::RequestMenu.subscribe(this, &MenuRequestRouter::onRequestMenu);
    Events::MenuClickSound.subscribe(this, &MenuRequestRouter::onMenuClickSound);
}

void MenuRequestRouter::onDestroy() {
    Events::RequestMenu.unsubscribe(this, &MenuRequestRouter::onRequestMenu);
    Events::MenuClickSound.unsubscribe(this, &MenuRequestRouter::onMenuClickSound);
}

void MenuRequestRouter::onRequestMenu() {
    if (menu) menu->backfromGunSelection();
}

void MenuRequestRouter::onMenuClickSound() {
    Bgsoundscript::click();
}

}  // namespace scenes
