// In-mission weapon chooser subscriptions and the weapon request on hiding.
#include "mission/weapon_choose_desktop.h"

#include "events/events.h"

void WeaponChooseDesktop::follow(bool on) {
    WeaponChooser::follow(on);
    Events::WeaponChooseStartRequest.follow(on, this, &WeaponChooseDesktop::show);
    Events::WeaponChooseFinishRequest.follow(on, this, &WeaponChooseDesktop::hide);
}

void WeaponChooseDesktop::OnStartHiding() {
    WeaponChooser::OnStartHiding();
    // The request goes out whenever hiding starts, whatever caused it, with the selection as it
    // stands after the base class has run.
    Events::SwapWeaponRequested.call(selectedButtonId);
}
