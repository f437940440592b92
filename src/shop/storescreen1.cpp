// The weapon shop that leaves for the main menu after a purchase: every buy press clicks, and a purchase
// asks the main menu to open on its level screen.
#include "shop/storescreen1.h"

#include <string>

#include "shop/weapon_shop.h"

using weapon_shop::Panel;

namespace {
constexpr const char* kMainMenuScene = "MainMenu";
}

void storescreen1::start() {
    weapon_shop::hideOwnedBuyButtons(*this);
}

void storescreen1::update() {
    if (totalScore) totalScore->text = std::to_string(engine().prefs().getInt(state::keys::totalpoints));
}

void storescreen1::storedd() {
    weapon_shop::open(*this);
    Bgsoundscript::click();
}

void storescreen1::next1() {
    weapon_shop::step(*this, weapon_shop::kShotgun, weapon_shop::kAk47);
}
void storescreen1::next2() {
    weapon_shop::step(*this, weapon_shop::kAk47, weapon_shop::kM4);
}
void storescreen1::next3() {
    weapon_shop::step(*this, weapon_shop::kM4, weapon_shop::kSniper);
}
void storescreen1::back2() {
    weapon_shop::step(*this, weapon_shop::kAk47, weapon_shop::kShotgun);
}
void storescreen1::back3() {
    weapon_shop::step(*this, weapon_shop::kM4, weapon_shop::kAk47);
}
void storescreen1::back4() {
    weapon_shop::step(*this, weapon_shop::kSniper, weapon_shop::kM4);
}

void storescreen1::mainback1() {
    weapon_shop::close(*this);
}
void storescreen1::mainback2() {
    weapon_shop::close(*this);
}
void storescreen1::mainback3() {
    weapon_shop::close(*this);
}
void storescreen1::mainback4() {
    weapon_shop::close(*this);
}

void storescreen1::buyWeapon(int panel) {
    Bgsoundscript::click();
    if (!weapon_shop::buy(*this, static_cast<Panel>(panel))) return;
    engine().loadSceneAsync(kMainMenuScene);
    engine().prefs().setInt(state::keys::levelsmenu, 1);
}

void storescreen1::buyshotgun() {
    buyWeapon(weapon_shop::kShotgun);
}
void storescreen1::buyak47() {
    buyWeapon(weapon_shop::kAk47);
}
void storescreen1::buym4() {
    buyWeapon(weapon_shop::kM4);
}
void storescreen1::buysniper() {
    buyWeapon(weapon_shop::kSniper);
}

void storescreen1::selectshotgun() {
    weapon_shop::select(*this, weapon_shop::kShotgun);
}
void storescreen1::selectak47() {
    weapon_shop::select(*this, weapon_shop::kAk47);
}
void storescreen1::selectm4() {
    weapon_shop::select(*this, weapon_shop::kM4);
}
void storescreen1::selectsniper() {
    weapon_shop::select(*this, weapon_shop::kSniper);
}

void storescreen1::close_NotenoughCash() {
    shop::dismissNotEnoughCash(noenoughCoin);
}

void storescreen1::closenetpanel() {
    weapon_shop::closeNetworkNotice(engine());
}

void storescreen1::rewardBtn() {
    Bgsoundscript::click();
    shop::armCashReward(engine().prefs());
}
