// The kit's in-mission weapon chooser: a canvas element holding one button per weapon slot; pressing
// one selects it (selectedButtonId). Its own subscriptions keep the selection on the equipped weapon.
#pragma once

#include <vector>

#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/kit/canvas_element.h"

namespace kit {

class WeaponChooser : public CanvasElement {
public:
    std::vector<engine::Handle<engine::Button>> buttons;  // slot i is buttons[i]
    int selectedButtonId = 0;

    void awake() override;  // wires each button to select its slot
    void select(int id);

protected:
    void follow(bool on) override;  // PlayerChangedWeapon keeps selectedButtonId current

private:
    void onPlayerChangedWeapon();
};

}  // namespace kit
