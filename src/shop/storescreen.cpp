// The weapon shop that stays in its scene: a purchase is confirmed by the click cue alone, short cash
// is silent, and closing shows the main-menu panel again.
#include "shop/storescreen.h"

#include "shop/weapon_shop.h"

void storescreen::storedd() {
    weapon_shop::open(*this);
}

// Shared by the close buttons of all four panels; the page sound comes from weapon_shop::close, so
// none is added here.
void storescreen::closeShop() {
    weapon_shop::close(*this);
    shop::setShown(mainmenu, true);
}

void storescreen::buyWeapon(int panel) {
    if (weapon_shop::buy(*this, static_cast<weapon_shop::Panel>(panel))) Bgsoundscript::click();
}

// Only stores the reward amount in the prefs; the balance is not changed here.
void storescreen::rewardBtn() {
    shop::armCashReward(engine().prefs());
    Bgsoundscript::click();
}
