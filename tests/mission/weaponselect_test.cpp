// The nine weapon buttons request their slot directly and close the store panel; the store and chooser
// buttons open the panel or the chooser.
#include "mission/weaponselect.h"

#include <functional>
#include <vector>

#include "../support/mission_fixture.h"

namespace {

// Presses the weapon panel's buttons by calling the component's methods and watches the effects
// from outside. One subscription records the slots asked for, the other counts chooser requests,
// and the active flag of the store object tells whether the panel is open. The fixture is built
// anew for each test, so both records start empty.
struct WeaponSelectTest : MissionFixture {
    engine::GameObject& store = object("storeclose");
    weaponselect& buttons = object("weaponselect").addComponent<weaponselect>();
    std::vector<int> requested;
    int chooserRequests = 0;

    WeaponSelectTest() {
        buttons.storeclose = &store;
        Events::SwapWeaponRequested.subscribe(this, "record",
                                              [this](int slot) { requested.push_back(slot); });
        Events::WeaponChooseStartRequest.subscribe(this, "count", [this] { ++chooserRequests; });
    }
};

TEST_F(WeaponSelectTest, EachButtonRequestsItsSlotAndClosesTheStore) {
    const std::vector<std::function<void(weaponselect&)>> btn = {
        [](weaponselect& w) { w.btn0(); }, [](weaponselect& w) { w.btn1(); },
        [](weaponselect& w) { w.btn2(); }, [](weaponselect& w) { w.btn3(); },
        [](weaponselect& w) { w.btn4(); }, [](weaponselect& w) { w.btn5(); },
        [](weaponselect& w) { w.btn6(); }, [](weaponselect& w) { w.btn7(); },
        [](weaponselect& w) { w.btn8(); }};
    for (int slot = 0; slot < 9; ++slot) {
        // The button pressed in the previous pass closed the panel, so it must be opened again or
        // the closing check below would prove nothing.
        buttons.storeopen();
        ASSERT_TRUE(store.activeSelf());
        btn[slot](buttons);
        EXPECT_EQ(requested.back(), slot);
        EXPECT_FALSE(store.activeSelf());
    }
    // Looking at the last entry alone would miss a button that raises its request twice; nine
    // presses must leave nine entries.
    EXPECT_EQ(requested.size(), 9u);
}

TEST_F(WeaponSelectTest, StoreAndChooserButtons) {
    buttons.storeopen();
    buttons.closestore();
    EXPECT_FALSE(store.activeSelf());
    buttons.OnWeaponChooseRequest();
    buttons.startstore();
    EXPECT_EQ(chooserRequests, 2);
    EXPECT_TRUE(requested.empty());
}

}  // namespace
