// The four weapons of the weapon shop and the handler steps shared by its two screens, storescreen and
// storescreen1; each screen wraps them in its own order of click cues and after-purchase steps.
#pragma once

#include "menu/bgsoundscript.h"
#include "platform/engine/engine.h"
#include "shop/shop_common.h"
#include "state/keys.h"
#include "state/shop_catalog.h"

namespace weapon_shop {

// Carousel positions, first (dearest) to last (cheapest).
enum Panel { kShotgun = 0, kAk47 = 1, kM4 = 2, kSniper = 3 };

// The panel and the buy button of each carousel position, in the order of Panel.
template <class Shop>
engine::Handle<engine::GameObject>& panelOf(Shop& s, Panel p) {
    using Field = engine::Handle<engine::GameObject> Shop::*;
    static constexpr Field kPanels[] = {&Shop::shotgun, &Shop::ak47, &Shop::m4, &Shop::sniper};
    return s.*kPanels[p];
}

template <class Shop>
engine::Handle<engine::GameObject>& buyButtonOf(Shop& s, Panel p) {
    using Field = engine::Handle<engine::GameObject> Shop::*;
    static constexpr Field kButtons[] = {&Shop::buyyshotgun, &Shop::buyak477, &Shop::buym44,
                                         &Shop::buysniperr};
    return s.*kButtons[p];
}

inline bool owned(const engine::PrefsStore& prefs, Panel p) {
    return prefs.getInt(state::kWeaponShop[p].ownedKey) == 1;
}

// Buy buttons are only ever hidden: the scene shows them, ownership takes them away for good.
template <class Shop>
void hideBuyIfOwned(Shop& s, Panel p) {
    if (owned(s.engine().prefs(), p)) shop::setShown(buyButtonOf(s, p), false);
}

template <class Shop>
void hideOwnedBuyButtons(Shop& s) {
    for (Panel p : {kShotgun, kAk47, kM4, kSniper}) hideBuyIfOwned(s, p);
}

template <class Shop>
void playPageSound(Shop& s) {
    if (s.audio) s.audio->playOneShot(s.clip, 1.0f);
}

// The shop always opens on the sniper rifle, whatever was showing when it closed.
template <class Shop>
void open(Shop& s) {
    shop::setShown(s.sniper, true);
    shop::setShown(s.m4, false);
    shop::setShown(s.ak47, false);
    shop::setShown(s.storescreened, true);
    shop::setShown(s.shotgun, false);
    hideBuyIfOwned(s, kShotgun);
}

// Forward steps drop the old panel first; back steps raise the new one (and settle its buy button) first.
template <class Shop>
void step(Shop& s, Panel from, Panel to) {
    playPageSound(s);
    if (to > from) {
        shop::setShown(panelOf(s, from), false);
        shop::setShown(panelOf(s, to), true);
        hideBuyIfOwned(s, to);
    } else {
        shop::setShown(panelOf(s, to), true);
        hideBuyIfOwned(s, to);
        shop::setShown(panelOf(s, from), false);
    }
}

template <class Shop>
void close(Shop& s) {
    playPageSound(s);
    shop::setShown(s.storescreened, false);
}

// Short cash shows the not-enough-cash panel and changes nothing; otherwise the weapon becomes owned and
// is paid for. Returns whether the purchase went through. A weapon already owned is never paid for
// again: a buy button left showing by a second shop screen only disappears.
template <class Shop>
bool buy(Shop& s, Panel p) {
    engine::PrefsStore& prefs = s.engine().prefs();
    const state::ShopWeapon& w = state::kWeaponShop[p];
    if (owned(prefs, p)) {
        shop::setShown(buyButtonOf(s, p), false);
        return false;
    }
    if (!shop::canAfford(prefs, w.price)) {
        shop::setShown(s.noenoughCoin, true);
        return false;
    }
    shop::setShown(buyButtonOf(s, p), false);
    prefs.setInt(w.ownedKey, 1);
    shop::pay(prefs, w.price);
    return true;
}

template <class Shop>
void select(Shop& s, Panel p) {
    s.engine().prefs().setInt(state::kWeaponShop[p].selectKey, 1);
    Bgsoundscript::click();
}

inline void closeNetworkNotice(engine::Engine& e) {
    if (engine::GameObject* notice = e.findWithTag("network")) notice->setActive(false);
    Bgsoundscript::click();
}

}  // namespace weapon_shop
