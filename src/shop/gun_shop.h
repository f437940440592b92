// The steps both cash gun shops (storeGP, cashInapp) share over the gun shop's price list: ownership,
// purchase, the guns a player may carry, and the cash video.
#pragma once

#include <vector>

#include "platform/engine/prefs_store.h"
#include "shop/shop_common.h"
#include "state/keys.h"
#include "state/shop_catalog.h"

namespace gun_shop {

// Only the exact marker counts: any other value in the key leaves the gun for sale.
inline bool owned(const engine::PrefsStore& prefs, const state::ShopGun& g) {
    return prefs.getInt(g.ownedKey) == g.ownedValue;
}

// Marks the gun owned and pays for it; the caller has checked the balance.
inline void recordPurchase(engine::PrefsStore& prefs, const state::ShopGun& g) {
    prefs.setInt(g.ownedKey, g.ownedValue);
    shop::pay(prefs, g.price);
}

// The chooser indexes of the guns the player may take into a mission: the free gun and every gun bought.
inline std::vector<int> usableGuns(const engine::PrefsStore& prefs) {
    std::vector<int> out{state::kFreeGun};
    for (const state::ShopGun& g : state::kGunShop)
        if (owned(prefs, g)) out.push_back(g.chooserIndex);
    return out;
}

// Arms the cash reward and asks the ad manager for the rewarded video that pays it.
void watchCashVideo(engine::PrefsStore& prefs);

}  // namespace gun_shop
