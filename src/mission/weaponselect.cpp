// Weapon buttons and the store panel switch.
#include "mission/weaponselect.h"

#include "events/events.h"

// Turns button presses into event calls. Each numbered handler passes its own fixed slot, 0 to 8,
// through one shared step that raises the swap event and then hides the panel. The weapon chooser
// goes by a separate event, and its two handlers leave the panel alone.
void weaponselect::requestSlot(int slot) {
    Events::SwapWeaponRequested.call(slot);
    engine::setActive(storeclose, false);
}

void weaponselect::btn0() {
    requestSlot(0);
}
void weaponselect::btn1() {
    requestSlot(1);
}
void weaponselect::btn2() {
    requestSlot(2);
}
void weaponselect::btn3() {
    requestSlot(3);
}
void weaponselect::btn4() {
    requestSlot(4);
}
void weaponselect::btn5() {
    requestSlot(5);
}
void weaponselect::btn6() {
    requestSlot(6);
}
void weaponselect::btn7() {
    requestSlot(7);
}
void weaponselect::btn8() {
    requestSlot(8);
}

void weaponselect::storeopen() {
    engine::setActive(storeclose, true);
}
void weaponselect::closestore() {
    engine::setActive(storeclose, false);
}

void weaponselect::OnWeaponChooseRequest() {
    Events::WeaponChooseStartRequest.call();
}
void weaponselect::startstore() {
    Events::WeaponChooseStartRequest.call();
}
