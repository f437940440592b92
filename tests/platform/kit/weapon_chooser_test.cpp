// The in-mission weapon chooser: its buttons select their slots, and it follows the equipped weapon.
#include "platform/kit/weapon_chooser.h"

#include <gtest/gtest.h>

#include "support/kit_fixture.h"

namespace {

using WeaponChooserTest = KitFixture;

TEST_F(WeaponChooserTest, SelectsByButtonAndFollowsTheEquippedWeapon) {
    auto& p = player();
    auto& panel = e().createObject("Chooser");
    // The panel stays inactive until its three buttons are in the list, so the chooser first
    // becomes active with its slots filled.
    panel.setActive(false);
    auto& chooser = panel.addComponent<kit::WeaponChooser>();
    for (int i = 0; i < 3; ++i) {
        auto& b = e().createObject("slot " + std::to_string(i), &panel);
        chooser.buttons.emplace_back(&b.addComponent<engine::Button>());
    }
    panel.setActive(true);
    chooser.Subscribe();
    frames(1);

    chooser.buttons[2]->click();
    EXPECT_EQ(chooser.selectedButtonId, 2);
    // Slot 4 has no button here, since the list ends at 2, yet the selection must still follow the
    // equipped weapon.
    p.swapWeapon(4);
    EXPECT_EQ(chooser.selectedButtonId, 4);

    // Once unsubscribed, the swap to 1 must leave the selection at 4.
    chooser.Unsubscribe();
    p.swapWeapon(1);
    EXPECT_EQ(chooser.selectedButtonId, 4);
}

}  // namespace
