// The in-mission weapon chooser: shown on WeaponChooseStartRequest, hidden on WeaponChooseFinishRequest,
// and as it starts hiding it asks the player to switch to the selected slot.
#pragma once

#include "platform/kit/weapon_chooser.h"

class WeaponChooseDesktop : public kit::WeaponChooser {
public:
    void Subscribe() override {
        WeaponChooser::Subscribe();
        follow(true);
    }
    void Unsubscribe() override {
        WeaponChooser::Unsubscribe();
        follow(false);
    }

protected:
    void OnStartHiding() override;

private:
    // Subscribes (on) or unsubscribes (off) every event it follows: one list for both.
    void follow(bool on);
};
