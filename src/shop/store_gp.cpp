// The six-gun shop screen: buttons and the balance follow the saved keys every frame, so a purchase or a
// reward made on any screen shows on the next frame.
#include "shop/store_gp.h"

#include <string>

#include "platform/engine/engine.h"
#include "shop/gun_shop.h"
#include "state/money.h"

// Keeps the six buy buttons and the balance text in step with the saved keys and sells one gun per
// button press. The handlers buygun0 to buygun6 pass a chooser index to buyGun, which turns it
// into a catalogue entry and, through buyButtonOf, into a button. Index 0 has no case of its own
// and is answered by the default branch.
engine::Handle<engine::GameObject>& storeGP::buyButtonOf(int chooserIndex) {
    switch (chooserIndex) {
        case 2:
            return buybtn2;
        case 3:
            return buybtn3;
        case 4:
            return buybtn4;
        case 5:
            return buybtn5;
        case 6:
            return buybtn6;
        default:
            return buybtn0;
    }
}

void storeGP::update() {
    engine::PrefsStore& prefs = engine().prefs();
    if (pricegun)
        pricegun->text = state::cash_text::labelled(state::cash_text::kTotalScoreColon,
                                                    prefs.getInt(state::keys::totalpoints));
    // Chooser index 1 is not sold here. Each index listed must have a catalogue entry, because the
    // result of shopGun is dereferenced.
    for (int index : {2, 3, 4, 5, 6, 0}) {
        const state::ShopGun* gun = state::shopGun(index);
        shop::setShown(buyButtonOf(index), !gun_shop::owned(prefs, *gun));
    }
}

void storeGP::buyGun(int chooserIndex) {
    engine::PrefsStore& prefs = engine().prefs();
    const state::ShopGun& gun = *state::shopGun(chooserIndex);
    if (!shop::canAfford(prefs, gun.price)) {
        shop::setShown(noenoughCoin, true);
        return;
    }
    // The affordability test has to come before this point, as recordPurchase subtracts without
    // checking; a balance equal to the price passes and ends at 0.
    shop::setShown(buyButtonOf(chooserIndex), false);
    gun_shop::recordPurchase(prefs, gun);
    Bgsoundscript::click();
}

void storeGP::buygun0() {
    buyGun(0);
}
void storeGP::buygun2() {
    buyGun(2);
}
void storeGP::buygun3() {
    buyGun(3);
}
void storeGP::buygun4() {
    buyGun(4);
}
void storeGP::buygun5() {
    buyGun(5);
}
void storeGP::buygun6() {
    buyGun(6);
}

void storeGP::watchvideo() {
    gun_shop::watchCashVideo(engine().prefs());
}

void storeGP::closeit() {
    shop::setShown(closestorez, false);
}

void storeGP::closepanel() {
    shop::setShown(closep, false);
}

void storeGP::close_NotenoughCash() {
    shop::dismissNotEnoughCash(noenoughCoin);
}
