// The weapon shop variant that sends the player to the main menu's level screen after a purchase and
// keeps its cash display in step with the balance.
#pragma once

#include "shop/weapon_shop_screen.h"

class storescreen1 : public WeaponShopScreen {
public:
    void update() override;

    void storedd();
    void rewardBtn();

protected:
    void buyWeapon(int panel) override;
    void closeShop() override;
};
