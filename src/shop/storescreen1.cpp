// The weapon shop that leaves for the main menu after a purchase: every buy press clicks, and a purchase
// asks the main menu to open on its level screen.
#include "shop/storescreen1.h"

#include <string>

#include "shop/weapon_shop.h"

namespace {
// Runs the shop's handlers through the shared weapon_shop steps, but treats a purchase as the way
// out: buyWeapon requests this scene and sets a flag in the prefs. Closing without buying only
// hides the shop and stays in the current scene. Balance, ownership and selection live in the
// prefs, from which the balance text is refreshed on every update.
constexpr const char* kMainMenuScene = "MainMenu";
}

void storescreen1::update() {
    if (totalScore) totalScore->text = std::to_string(engine().prefs().getInt(state::keys::totalpoints));
}

void storescreen1::storedd() {
    weapon_shop::open(*this);
    Bgsoundscript::click();
}

void storescreen1::closeShop() {
    weapon_shop::close(*this);
}

void storescreen1::buyWeapon(int panel) {
    Bgsoundscript::click();
    if (!weapon_shop::buy(*this, static_cast<weapon_shop::Panel>(panel))) return;
    engine().loadSceneAsync(kMainMenuScene);
    engine().prefs().setInt(state::keys::levelsmenu, 1);
}

void storescreen1::rewardBtn() {
    Bgsoundscript::click();
    shop::armCashReward(engine().prefs());
}
