// The in-mission weapon chooser: its buttons pick a slot, and it follows the player's equipped weapon.
#include "platform/kit/weapon_chooser.h"

#include "events/events.h"
#include "platform/kit/player_controller.h"

namespace kit {

// Each listener holds a handle and its own copy of the index, so a press after the chooser is gone
// gets null and does nothing. An empty entry is skipped but keeps its place: the button at index 2
// still selects slot 2.
void WeaponChooser::awake() {
    engine::Handle<WeaponChooser> self(this);
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (engine::Button* b = buttons[i].get()) {
            int id = static_cast<int>(i);
            b->addListener([self, id] {
                if (WeaponChooser* chooser = self.get()) chooser->select(id);
            });
        }
    }
}

void WeaponChooser::follow(bool on) {
    Events::PlayerChangedWeapon.follow(on, this, &WeaponChooser::onPlayerChangedWeapon);
}

void WeaponChooser::select(int id) {
    // Stored as given, with no range check, and the player's weapon is not touched here.
    selectedButtonId = id;
}

void WeaponChooser::onPlayerChangedWeapon() {
    // With no player the old selection stays.
    if (PlayerController* player = PlayerController::of(engine()))
        selectedButtonId = player->currentWeaponSlot();
}

}  // namespace kit
