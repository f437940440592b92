// The price lists of the two shops. The weapon shop sells four weapons over its own saved keys; the gun
// shop sells the weapon chooser's paid guns over others. They are separate lists, even where a name
// repeats. Read by the shops, the screens that show prices, the bot and the soak test.
#pragma once

#include <array>
#include <string_view>

#include "state/keys.h"

namespace state {

// A weapon of the weapon shop, in the shop's carousel order (shotgun, AK47, M4, sniper rifle).
struct ShopWeapon {
    std::string_view title;
    std::string_view ownedKey;  // 1 once bought
    std::string_view selectKey;
    int price;
};

inline constexpr std::array<ShopWeapon, 4> kWeaponShop{{
    {"SHOTGUN", keys::shotgun, keys::Gun2, 15000},
    {"AK47", keys::ak47, keys::Gun3, 10000},
    {"M4", keys::m4, keys::Gun4, 5000},
    {"SNIPER RIFLE", keys::sniper, keys::Gun5, 3000},
}};

// The weapon chooser's one gun that needs no purchase.
inline constexpr int kFreeGun = 1;
inline constexpr std::string_view kFreeGunText = "FREE TO USE";
inline constexpr std::string_view kPurchasedText = "Purchased";

// A paid gun of the gun shop, by its position in the weapon chooser.
struct ShopGun {
    int chooserIndex;
    int price;
    std::string_view ownedKey;
    // Gun 0 is marked with 1 in the key numbered 1; every other gun with its own index in its own key.
    int ownedValue;
    std::string_view priceText;
};

inline constexpr std::array<ShopGun, 6> kGunShop{{
    {0, 3000, keys::purchazedfinal1, 1, "Price : 3000"},
    {2, 5000, keys::purchazedfinal2, 2, "Price : 5000"},
    {3, 10000, keys::purchazedfinal3, 3, "Price : 10000"},
    {4, 15000, keys::purchazedfinal4, 4, "Price : 15000"},
    {5, 20000, keys::purchazedfinal5, 5, "Price : 20000"},
    {6, 25000, keys::purchazedfinal6, 6, "Price : 25000"},
}};

// The paid gun at a chooser index; null for the free gun and for any index outside the chooser.
constexpr const ShopGun* shopGun(int chooserIndex) {
    for (const ShopGun& g : kGunShop)
        if (g.chooserIndex == chooserIndex) return &g;
    return nullptr;
}

}  // namespace state
