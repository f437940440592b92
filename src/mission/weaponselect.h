// Nine weapon buttons that request their slot directly and close the in-mission store panel, plus the
// store panel's open and close and two buttons that open the weapon chooser.
#pragma once

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/kit/canvas_element.h"

// A canvas element that subscribes to nothing: below a canvas manager it would start hidden with
// nothing to show it, so the scene keeps it outside one.
class weaponselect : public kit::CanvasElement {
public:
    engine::Handle<engine::GameObject> storeclose;  // the in-mission store panel

    void btn0();
    void btn1();
    void btn2();
    void btn3();
    void btn4();
    void btn5();
    void btn6();
    void btn7();
    void btn8();
    void storeopen();
    void closestore();
    void OnWeaponChooseRequest();
    void startstore();

private:
    void requestSlot(int slot);
};
