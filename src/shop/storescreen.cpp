// The weapon shop that stays in its scene: a purchase is confirmed by the click cue alone, short cash
// is silent, and closing shows the main-menu panel again.
#include "shop/storescreen.h"

#include "shop/weapon_shop.h"

using weapon_shop::Panel;

// Binds the scene's button handlers to the shared steps in weapon_shop, passing itself so that
// they can switch its fields. Buy buttons of owned weapons are hidden at the start, and again as a
// panel is stepped to or a purchase goes through. The prefs hold the balance, ownership and
// selection; the screen keeps no state of its own beyond which objects are active.
void storescreen::start() {
    weapon_shop::hideOwnedBuyButtons(*this);
}

void storescreen::storedd() {
    weapon_shop::open(*this);
}

// The order of the two panels sets the direction: going from 0 to 1 counts as forward, so the old
// panel is hidden before the new one shows. The back handlers pass a lower target and get the
// reverse order.
void storescreen::next1() {
    weapon_shop::step(*this, weapon_shop::kShotgun, weapon_shop::kAk47);
}
void storescreen::next2() {
    weapon_shop::step(*this, weapon_shop::kAk47, weapon_shop::kM4);
}
void storescreen::next3() {
    weapon_shop::step(*this, weapon_shop::kM4, weapon_shop::kSniper);
}
void storescreen::back2() {
    weapon_shop::step(*this, weapon_shop::kAk47, weapon_shop::kShotgun);
}
void storescreen::back3() {
    weapon_shop::step(*this, weapon_shop::kM4, weapon_shop::kAk47);
}
void storescreen::back4() {
    weapon_shop::step(*this, weapon_shop::kSniper, weapon_shop::kM4);
}

// Shared by the close buttons of all four panels; the page sound comes from weapon_shop::close, so
// none is added here.
void storescreen::closeShop() {
    weapon_shop::close(*this);
    shop::setShown(mainmenu, true);
}

void storescreen::mainback1() {
    closeShop();
}
void storescreen::mainback2() {
    closeShop();
}
void storescreen::mainback3() {
    closeShop();
}
void storescreen::mainback4() {
    closeShop();
}

// The number must be a Panel value from 0 to 3, because it indexes the weapon table unchecked. An
// already owned weapon returns false like short cash does, so neither clicks.
void storescreen::buyWeapon(int panel) {
    if (weapon_shop::buy(*this, static_cast<Panel>(panel))) Bgsoundscript::click();
}

void storescreen::buyshotgun() {
    buyWeapon(weapon_shop::kShotgun);
}
void storescreen::buyak47() {
    buyWeapon(weapon_shop::kAk47);
}
void storescreen::buym4() {
    buyWeapon(weapon_shop::kM4);
}
void storescreen::buysniper() {
    buyWeapon(weapon_shop::kSniper);
}

void storescreen::selectshotgun() {
    weapon_shop::select(*this, weapon_shop::kShotgun);
}
void storescreen::selectak47() {
    weapon_shop::select(*this, weapon_shop::kAk47);
}
void storescreen::selectm4() {
    weapon_shop::select(*this, weapon_shop::kM4);
}
void storescreen::selectsniper() {
    weapon_shop::select(*this, weapon_shop::kSniper);
}

void storescreen::close_NotenoughCash() {
    shop::dismissNotEnoughCash(noenoughCoin);
}

void storescreen::closenetpanel() {
    weapon_shop::closeNetworkNotice(engine());
}

// Only stores the reward amount in the prefs; the balance is not changed here.
void storescreen::rewardBtn() {
    shop::armCashReward(engine().prefs());
    Bgsoundscript::click();
}
