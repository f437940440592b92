// In-mission weapon chooser subscriptions and the weapon request on hiding.
#include "mission/weapon_choose_desktop.h"

#include "events/events.h"

// The base class keeps its own subscriptions, so its version has to run here and in Unsubscribe
// too.
void WeaponChooseDesktop::Subscribe() {
    WeaponChooser::Subscribe();
    Events::WeaponChooseStartRequest.subscribe(this, &WeaponChooseDesktop::show);
    Events::WeaponChooseFinishRequest.subscribe(this, &WeaponChooseDesktop::hide);
}

void WeaponChooseDesktop::Unsubscribe() {
    WeaponChooser::Unsubscribe();
    Events::WeaponChooseStartRequest.unsubscribe(this, &WeaponChooseDesktop::show);
    Events::WeaponChooseFinishRequest.unsubscribe(this, &WeaponChooseDesktop::hide);
}

void WeaponChooseDesktop::OnStartHiding() {
    WeaponChooser::OnStartHiding();
    // The request goes out whenever hiding starts, whatever caused it, with the selection as it
    // stands after the base class has run.
    Events::SwapWeaponRequested.call(selectedButtonId);
}
