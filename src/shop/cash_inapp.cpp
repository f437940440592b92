// The chooser's buy panel: follows the chooser position saved under "Gunz" every frame.
#include "shop/cash_inapp.h"

#include <string>

#include "platform/engine/engine.h"
#include "shop/gun_shop.h"

// Reads the chooser position anew on each update and each purchase, and keeps no copy, so the
// panel and the buy handler both work from the saved value. The position leads through gun_shop to
// the gun's price and owned marker, which decide the button and the text.
void cashInapp::update() {
    engine::PrefsStore& prefs = engine().prefs();
    int index = prefs.getInt(state::keys::Gunz);
    if (index == gun_shop::kFreeGun) {
        shop::setShown(buybtn, false);
        if (pricegun) pricegun->text = gun_shop::kFreeText;
        return;
    }
    const gun_shop::PaidGun* gun = gun_shop::paidGun(index);
    // A position the chooser cannot hold leaves the panel as it was.
    if (!gun) return;
    bool isOwned = gun_shop::owned(prefs, *gun);
    shop::setShown(buybtn, !isOwned);
    if (pricegun) pricegun->text = isOwned ? gun_shop::kPurchasedText : gun->priceText;
}

void cashInapp::buygunwithcash() {
    engine::PrefsStore& prefs = engine().prefs();
    const gun_shop::PaidGun* gun = gun_shop::paidGun(prefs.getInt(state::keys::Gunz));
    // The null test must come first because the price is read through the pointer. The free gun
    // has no PaidGun entry, so a purchase at position 1 ends here too.
    if (!gun || !shop::canAfford(prefs, gun->price)) {
        shop::setShown(noenoughCoin, true);
        return;
    }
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
