// The menu's weapon chooser panel: steps through the weapon displays, records the choice for the kit and
// the gun shop, and hands a play press to the main menu through "weaponz".
#pragma once

#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/handle.h"
#include "platform/engine/ui.h"
#include "platform/kit/canvas_element.h"

class WeaponChoose : public kit::CanvasElement {
public:
    engine::Handle<engine::Text> infoText;                    // name of the shown weapon
    std::vector<engine::Handle<engine::GameObject>> weapons;  // display objects; each tag is a weapon name
    int weaponIndex = 0;

    void OnNext();
    void OnPrevious();
    void OnPlay();
    void OnBack();
    void OnStartShowing() override;
    void UpdateInfo();

protected:
    void follow(bool on) override;
};
