// The seven guns of the menu's weapon chooser as the two cash gun shops (storeGP, cashInapp) sell them:
// prices, owned markers and price texts by chooser index, and the steps both shops share.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/engine/prefs_store.h"
#include "shop/shop_common.h"
#include "state/keys.h"

namespace gun_shop {

// The chooser's one gun that needs no purchase.
inline constexpr int kFreeGun = 1;
inline constexpr std::string_view kFreeText = "FREE TO USE";
inline constexpr std::string_view kPurchasedText = "Purchased";

struct PaidGun {
    int chooserIndex;
    int price;
    std::string_view ownedKey;
    // Gun 0 is marked with 1 in the key numbered 1; every other gun with its own index in its own key.
    int ownedValue;
    std::string_view priceText;
};

inline constexpr std::array<PaidGun, 6> kPaidGuns{{
    {0, 3000, state::keys::purchazedfinal1, 1, "Price $3,000"},
    {2, 5000, state::keys::purchazedfinal2, 2, "Price $5,000"},
    {3, 10000, state::keys::purchazedfinal3, 3, "Price $10,000"},
    {4, 15000, state::keys::purchazedfinal4, 4, "Price $15,000"},
    {5, 20000, state::keys::purchazedfinal5, 5, "Price $20,000"},
    {6, 25000, state::keys::purchazedfinal6, 6, "Price $25,000"},
}};

// The paid gun at a chooser index; null for the free gun and for any index outside the chooser.
inline const PaidGun* paidGun(int chooserIndex) {
    for (const PaidGun& g : kPaidGuns)
        if (g.chooserIndex == chooserIndex) return &g;
    return nullptr;
}

// Only the exact marker counts: any other value in the key leaves the gun for sale.
inline bool owned(const engine::PrefsStore& prefs, const PaidGun& g) {
    return prefs.getInt(g.ownedKey) == g.ownedValue;
}

// Marks the gun owned and pays for it; the caller has checked the balance.
inline void recordPurchase(engine::PrefsStore& prefs, const PaidGun& g) {
    prefs.setInt(g.ownedKey, g.ownedValue);
    shop::pay(prefs, g.price);
}

// The chooser indexes of the guns the player may take into a mission: the free gun and every gun bought.
inline std::vector<int> usableGuns(const engine::PrefsStore& prefs) {
    std::vector<int> out{kFreeGun};
    for (const PaidGun& g : kPaidGuns)
        if (owned(prefs, g)) out.push_back(g.chooserIndex);
    return out;
}

// Arms the cash reward and asks the ad manager for the rewarded video that pays it.
void watchCashVideo(engine::PrefsStore& prefs);

}  // namespace gun_shop
