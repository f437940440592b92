// The steps both weapon shop screens take alike, on the shared scene objects.
#include "shop/weapon_shop_screen.h"

#include "shop/weapon_shop.h"

// Connects the button handlers of both weapon shop screens to the weapon_shop templates, which
// reach the scene objects through the screen passed in. At start the buy buttons of bought weapons
// are hidden in one sweep; afterwards paging settles only the button of the panel it shows. Buying
// and closing go through the virtual buyWeapon and closeShop, where each screen adds its own
// steps.
void WeaponShopScreen::start() {
    weapon_shop::hideOwnedBuyButtons(*this);
}

// The digit is the 1-based place of the panel being left: next1 goes from position 0 to 1, back4
// from 3 to 2. Neither end wraps round.
void WeaponShopScreen::next1() {
    weapon_shop::step(*this, weapon_shop::kShotgun, weapon_shop::kAk47);
}
void WeaponShopScreen::next2() {
    weapon_shop::step(*this, weapon_shop::kAk47, weapon_shop::kM4);
}
void WeaponShopScreen::next3() {
    weapon_shop::step(*this, weapon_shop::kM4, weapon_shop::kSniper);
}
void WeaponShopScreen::back2() {
    weapon_shop::step(*this, weapon_shop::kAk47, weapon_shop::kShotgun);
}
void WeaponShopScreen::back3() {
    weapon_shop::step(*this, weapon_shop::kM4, weapon_shop::kAk47);
}
void WeaponShopScreen::back4() {
    weapon_shop::step(*this, weapon_shop::kSniper, weapon_shop::kM4);
}

void WeaponShopScreen::mainback1() {
    closeShop();
}
void WeaponShopScreen::mainback2() {
    closeShop();
}
void WeaponShopScreen::mainback3() {
    closeShop();
}
void WeaponShopScreen::mainback4() {
    closeShop();
}

void WeaponShopScreen::buyshotgun() {
    buyWeapon(weapon_shop::kShotgun);
}
void WeaponShopScreen::buyak47() {
    buyWeapon(weapon_shop::kAk47);
}
void WeaponShopScreen::buym4() {
    buyWeapon(weapon_shop::kM4);
}
void WeaponShopScreen::buysniper() {
    buyWeapon(weapon_shop::kSniper);
}

void WeaponShopScreen::selectshotgun() {
    weapon_shop::select(*this, weapon_shop::kShotgun);
}
void WeaponShopScreen::selectak47() {
    weapon_shop::select(*this, weapon_shop::kAk47);
}
void WeaponShopScreen::selectm4() {
    weapon_shop::select(*this, weapon_shop::kM4);
}
void WeaponShopScreen::selectsniper() {
    weapon_shop::select(*this, weapon_shop::kSniper);
}

void WeaponShopScreen::close_NotenoughCash() {
    shop::dismissNotEnoughCash(noenoughCoin);
}

// The notice is looked up by its tag, not held in a field, and the click sounds even if none is
// found.
void WeaponShopScreen::closenetpanel() {
    weapon_shop::closeNetworkNotice(engine());
}
