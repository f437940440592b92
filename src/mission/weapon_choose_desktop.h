// The in-mission weapon chooser: shown on WeaponChooseStartRequest, hidden on WeaponChooseFinishRequest,
// and as it starts hiding it asks the player to switch to the selected slot.
#pragma once

#include "platform/kit/weapon_chooser.h"

class WeaponChooseDesktop : public kit::WeaponChooser {
public:
protected:
    void OnStartHiding() override;

private:
    void follow(bool on) override;
};
