// The chooser's buy panel: follows the chooser position saved under "Gunz" every frame.
#include "shop/cash_inapp.h"

#include <string>

#include "platform/engine/engine.h"
#include "shop/gun_shop.h"

void cashInapp::update() {
    engine::PrefsStore& prefs = engine().prefs();
    int index = prefs.getInt(state::keys::Gunz);
    // The free gun is handled before the lookup: it has nothing to buy, so the button goes and the
    // wording replaces a price.
    if (index == state::kFreeGun) {
        shop::setShown(buybtn, false);
        if (pricegun) pricegun->text = state::kFreeGunText;
        return;
    }
    const state::ShopGun* gun = state::shopGun(index);
    // A position the chooser cannot hold leaves the panel as it was.
    if (!gun) return;
    bool isOwned = gun_shop::owned(prefs, *gun);
    shop::setShown(buybtn, !isOwned);
    if (pricegun) pricegun->text = isOwned ? state::kPurchasedText : gun->priceText;
}

// Reads the saved position again instead of relying on the last update. A position without a gun
// for sale ends in the same notice as too little cash, and nothing is recorded.
void cashInapp::buygunwithcash() {
    engine::PrefsStore& prefs = engine().prefs();
    const state::ShopGun* gun = state::shopGun(prefs.getInt(state::keys::Gunz));
    if (!gun || !shop::canAfford(prefs, gun->price)) {
        shop::setShown(noenoughCoin, true);
        return;
    }
    // Hides the button at once; later updates keep it hidden as long as the gun counts as owned.
    shop::setShown(buybtn, false);
    gun_shop::recordPurchase(prefs, *gun);
    Bgsoundscript::click();
}

void cashInapp::freecash() {
    gun_shop::watchCashVideo(engine().prefs());
}

void cashInapp::closepanel() {
    shop::setShown(closep, false);
}

void cashInapp::close_NotenoughCash() {
    shop::dismissNotEnoughCash(noenoughCoin);
}
