// The weapon shop whose close button returns to a main-menu panel of the same scene: four weapon panels
// in a carousel, bought with cash.
#pragma once

#include "shop/weapon_shop_screen.h"

class storescreen : public WeaponShopScreen {
public:
    engine::Handle<engine::GameObject> mainmenu;

    void storedd();
    void rewardBtn();

protected:
    void buyWeapon(int panel) override;
    void closeShop() override;
};
